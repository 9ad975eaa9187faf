/*
 * Builds the frame around a page and keeps its floating parts in place. build() creates the bar,
 * the scroll area, the two slots, the scrim and the drawer; rebuild() then sets the sizes for the
 * width tier and ends in place(), which positions what lies outside a layout. The constructor that
 * takes a RouteContext runs the other one first and then fills the slots from the injector. Once
 * the page is shown, attachWindow() registers it with its AppWindow, whose close request comes
 * back through onWindowClose() and opens a PreventClosePopup.
 */
#include "app/root/root_page.h"

#include "app/app_bloc/app_bloc.h"
#include "app/core/ui/breadcrumb/breadcrumb_core.h"
#include "app/core/data/utils/normalize_route.h"
#include "app/utils/tutorial/tutorial_data.h"
#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/status_widgets/beep_button.h"
#include "app/core/ui/status_widgets/ups_power_status_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_icon.h"
#include "app/core/ui/widgets/svg_image.h"
#include "app/root/app_window.h"
#include "app/root/drawer_component.h"
#include "app/root/ongoing_run_watcher.h"
#include "app/root/running_event_button_widget.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "platform/di/injector.h"
#include "app/root/prevent_close_popup.h"
#include "app/root/root_assets.h"
#include "app/root/support_contacts.h"
#include "app/utils/design_system/app_design.h"
#include "app/utils/design_system/app_theme.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "platform/di/injector.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The app bar's background in the theme's colour.
class AppBar : public KitWidget
{
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().appBarBackground);
    }
};

// "Contraste" and "Ajuda": a white text (from 1024 pixels up) and an icon.
class AppBarTextButton : public KitWidget
{
public:
    // The icon is a function, asked again at each paint, so a changed icon needs no more than
    // update(). It must not be empty, since paintEvent() calls it unchecked; onPressed may be.
    AppBarTextButton(QString text, std::function<QString()> icon, std::function<void()> onPressed, QWidget *parent)
        : KitWidget(parent), m_text(std::move(text)), m_icon(std::move(icon)), m_onPressed(std::move(onPressed))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("appBarButton:") + m_text);
    }

    bool showsText() const { return fromMedium(); }

    // Must add up to what paintEvent() draws. With a 20 pixel icon and a text 70 wide the hint is
    // 20 + 16 + 70 + 16 = 122: the text runs from 8 to 78, the icon from 94 to 114, and 8 pixels
    // stay free at the right. Without the text it is 36.
    QSize sizeHint() const override
    {
        const int iconSize = tier() == WidthTier::wide ? 25 : 20;
        int w = iconSize + 16;
        if (showsText())
            w += QFontMetrics(design().p1(QColor(Qt::white), 900).font(font())).horizontalAdvance(m_text) + 16;
        return {w, 40};
    }

protected:
    void rebuild() override
    {
        setProperty("showsText", showsText());
        updateGeometry();
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_hovered)
            p.fillRect(rect(), QColor(255, 255, 255, 30));
        const int iconSize = tier() == WidthTier::wide ? 25 : 20;
        int x = 8;
        if (showsText()) {
            const TextStyle style = design().p1(QColor(Qt::white), 900);
            p.setFont(style.font(font()));
            p.setPen(Qt::white);
            const int tw = p.fontMetrics().horizontalAdvance(m_text);
            p.drawText(QRect(x, 0, tw, height()), Qt::AlignVCenter, m_text);
            x += tw + 16;
        }
        SvgIcon::paint(&p, QRectF(x, (height() - iconSize) / 2.0, iconSize, iconSize), m_icon(), Qt::white);
    }
    // Acts on release and only inside the button, so dragging off before letting go calls the
    // press back.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPressed)
            m_onPressed();
    }
    void enterEvent(QEnterEvent *) override { m_hovered = true; update(); }
    void leaveEvent(QEvent *) override { m_hovered = false; update(); }

private:
    QString m_text;
    std::function<QString()> m_icon;
    std::function<void()> m_onPressed;
    bool m_hovered = false;
};

// Behind the open drawer: takes a click outside it to close it, and dims
// nothing.
class DrawerScrim : public QWidget
{
public:
    DrawerScrim(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap)) {}

protected:
    // The base handler is not called, so the event stays accepted and the click does not travel on
    // to the page area underneath. It reacts to whichever mouse button is pressed.
    void mousePressEvent(QMouseEvent *) override
    {
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// The other constructor has built the whole frame before this body runs, so the slots and their
// layouts exist here.
RootPage::RootPage(const RouteContext &context, QWidget *child, QWidget *parent)
    : RootPage(*context.get<Navigator>(), context.injector->tryGet<AppThemeBloc>(), child, parent)
{
    // Set only after build(), which is fine because the handlers made there read m_appBloc when
    // they are pressed, not when they are created.
    m_appBloc = context.injector->tryGet<AppBloc>();
    m_runs = context.injector->tryGet<OngoingRunWatcher>();
    auto exportData = context.injector->tryGet<ExportDataService>();
    if (m_runs || exportData) {
        auto *running = new RunningEventButtonWidget(m_runs, exportData, m_runningSlot);
        m_runningSlot->layout()->addWidget(running);
        connect(running, &RunningEventButtonWidget::changed, this, [this] { place(); });
        place();
    }
    if (m_runs) {
        // Held weakly, so a copy of this function does not keep the watcher alive; a watcher that
        // is gone reads as nothing running.
        std::weak_ptr<OngoingRunWatcher> runs = m_runs;
        m_ongoing = [runs]() -> std::optional<RunningAction> {
            auto watcher = runs.lock();
            return watcher ? watcher->ongoingAction() : std::nullopt;
        };
    }
    addStatusWidgets(context);
}

void RootPage::showTutorial()
{
    // A screen without tutorial content shows nothing.
    const auto pages = TutorialData::pagesFor(NormalizeRoute::normalize(m_navigator.currentPath()));
    if (pages && m_appBloc)
        m_appBloc->add<ShowTutorialEvent>(*pages, false);
}

// Both status widgets are created whatever the injector finds, unlike the running-events button,
// which needs at least one of its two services.
void RootPage::addStatusWidgets(const RouteContext &context)
{
    Injector &injector = *context.injector;
    const StatusWidgetServices services{.connection = injector.tryGet<GetConnectionStateService>(),
                                        .status = injector.tryGet<GetStatusService>(),
                                        .charge = injector.tryGet<BatteryChargeService>(),
                                        .ups = injector.tryGet<UpsSerialService>(),
                                        .mediator = injector.tryGet<EventMediator>()};
    // The beeper control first, the power-source indicator at the right.
    auto *beep = new BeepButton(services, m_statusSlot);
    m_statusSlot->layout()->addWidget(beep);
    m_statusSlot->layout()->addWidget(new UpsPowerStatusCore(services, m_statusSlot));
    connect(beep, &BeepButton::shownChanged, this, [this] { place(); });
    place();
}

RootPage::RootPage(Navigator &navigator, std::shared_ptr<AppThemeBloc> themeBloc, QWidget *child, QWidget *parent)
    : KitWidget(parent), m_navigator(navigator), m_themeBloc(std::move(themeBloc))
{
    // Comes before build(), whose icons and logo are read from these resources.
    RootAssets::init();
    setObjectName(QStringLiteral("rootPage"));
    build(child);
}

// The window may outlive the page and would otherwise go on calling a destroyed listener. m_window
// is null if the window went first.
RootPage::~RootPage()
{
    if (m_window)
        m_window->removeListener(this);
}

// Creates each part once, and the order matters at the end: rebuild() reaches into the bar, the
// scroll area and the slots, and its place() uses m_drawer unchecked, so those must exist by then.
void RootPage::build(QWidget *child)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_appBar = new AppBar(this);
    m_appBar->setObjectName(QStringLiteral("appBar"));
    auto *bar = new QHBoxLayout(m_appBar);
    bar->setContentsMargins(8, 0, 24, 0);
    bar->setSpacing(0);
    auto *menu = new IconButton(m_appBar);
    menu->setObjectName(QStringLiteral("menuButton"));
    menu->setIcon(QStringLiteral("assets/icons/menu.svg"));
    menu->setTint(Qt::white);
    menu->setPadding(8);
    menu->setOnPressed([this] { toggleDrawer(); });
    bar->addWidget(menu);
    bar->addSpacing(16);
    auto *logo = new SvgImage(QStringLiteral("assets/images/corvane_logo.svg"), QSize(32, 32), QColor(), m_appBar);
    logo->setObjectName(QStringLiteral("logo"));
    bar->addWidget(logo);
    auto *divider = new QWidget(m_appBar);
    divider->setObjectName(QStringLiteral("titleDivider"));
    divider->setFixedSize(32, 28);
    divider->setStyleSheet(QStringLiteral("background: transparent; border-left: 4px solid white; margin-left: 14px;"));
    bar->addWidget(divider);
    auto *title = new QLabel(QStringLiteral("Vantelo"), m_appBar);
    title->setObjectName(QStringLiteral("appTitle"));
    bar->addWidget(title);
    bar->addStretch(1);
    m_themeButton = new AppBarTextButton(
        QStringLiteral("Contraste"),
        [this] {
            // Without a theme bloc the button shows the dark icon, and pressing it does nothing.
            const bool dark = !m_themeBloc || m_themeBloc->showsDark();
            return dark ? QStringLiteral("assets/icons/dark_mode_icon.svg")
                        : QStringLiteral("assets/icons/light_mode_icon.svg");
        },
        [this] {
            if (m_themeBloc)
                m_themeBloc->add<ToggleAppThemeEvent>();
        },
        m_appBar);
    bar->addWidget(m_themeButton);
    bar->addSpacing(32);
    m_helpButton = new AppBarTextButton(QStringLiteral("Ajuda"), [] { return QStringLiteral("assets/icons/help.svg"); },
                                        [this] { showTutorial(); }, m_appBar);
    bar->addWidget(m_helpButton);
    column->addWidget(m_appBar);
    // A repaint is enough, as the button asks for its icon while painting. The connection ends
    // with the page, even if the bloc lives on.
    if (m_themeBloc)
        connect(m_themeBloc.get(), &BlocBase::stateChanged, this, [this] { m_themeButton->update(); });

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("pageArea"));
    column->addWidget(m_body, 1);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    m_breadcrumbSlot = new QWidget(m_body);
    m_breadcrumbSlot->setObjectName(QStringLiteral("breadcrumbSlot"));
    auto *crumbLayout = new QHBoxLayout(m_breadcrumbSlot);
    crumbLayout->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addWidget(m_breadcrumbSlot);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("pageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, which is what lets the page be centred in it below.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame's background shows through the area and what it holds (and
    // through the areas inside the page). The scroll bars are left out: a
    // rule that reaches them replaces the application style's bars.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, "
                                           "QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; }"));
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 16, 0, 16);
    m_child = child;
    if (m_child)
        holderLayout->addWidget(m_child, 0, Qt::AlignHCenter);
    // Takes up the spare height, so a page shorter than the viewport stays at the top.
    holderLayout->addStretch(1);
    m_scroll->setWidget(holder);
    bodyColumn->addWidget(m_scroll, 1);

    // Beeper button and power status go here; the running-events button
    // sits at the bottom right.
    m_statusSlot = new QWidget(m_body);
    m_statusSlot->setObjectName(QStringLiteral("statusSlot"));
    auto *statusRow = new QHBoxLayout(m_statusSlot);
    statusRow->setContentsMargins(0, 0, 0, 0);
    m_runningSlot = new QWidget(m_body);
    m_runningSlot->setObjectName(QStringLiteral("runningEventsSlot"));
    auto *runningLayout = new QHBoxLayout(m_runningSlot);
    runningLayout->setContentsMargins(0, 0, 0, 0);
    // The two slots float over the page, outside any layout: they take their
    // size again whenever what they hold asks for another (a widget built
    // before the page was placed sizes itself only once it is shown).
    m_statusSlot->installEventFilter(this);
    m_runningSlot->installEventFilter(this);

    // Not kept in a member: the other methods find it by its object name, so the name here and in
    // their findChild() calls must stay the same.
    auto *scrim = new DrawerScrim([this] { closeDrawer(); }, m_body);
    scrim->setObjectName(QStringLiteral("drawerScrim"));
    scrim->hide();
    makeDrawer();
    rebuild();
}

// Leaves a new, hidden drawer in m_drawer; showing, raising and placing it is up to the caller.
// Since build() calls this once, the pointer is set for the methods that use it without a check.
void RootPage::makeDrawer()
{
    if (m_drawer) {
        // Deletion waits for the event loop, so the old drawer is hidden now to keep it from
        // showing next to the new one.
        m_drawer->hide();
        m_drawer->deleteLater();
    }
    DrawerComponent::Actions actions;
    actions.close = [this] { closeDrawer(); };
    actions.showSupport = [this] { showSupport(); };
    // The battery-change dialog is raised through the app-wide state holder.
    actions.showBatteryChange = [this] {
        // The drawer goes first, so that neither it nor the scrim is left open behind the dialog.
        closeDrawer();
        if (m_appBloc)
            m_appBloc->add<ShowBatteryChangeEvent>();
    };
    m_drawer = new DrawerComponent(m_navigator, std::move(actions), m_body);
    m_drawer->hide();
}

// isVisible() also depends on the parents, so this is false while the page itself is hidden, even
// for a drawer left open.
bool RootPage::isDrawerOpen() const { return m_drawer && m_drawer->isVisible(); }

void RootPage::openDrawer()
{
    // Built afresh on opening: the router names the page's path only once
    // the page stands.
    makeDrawer();
    // The scrim is raised before the drawer. The other way round it would lie on top and take the
    // clicks meant for the drawer's entries.
    if (auto *scrim = m_body->findChild<QWidget *>(QStringLiteral("drawerScrim"))) {
        scrim->show();
        scrim->raise();
    }
    m_drawer->show();
    m_drawer->raise();
    // The drawer is new and has no geometry yet. Called after show(), since place() restacks the
    // scrim and the drawer only when the drawer is visible.
    place();
}

void RootPage::closeDrawer()
{
    m_drawer->hide();
    if (auto *scrim = m_body->findChild<QWidget *>(QStringLiteral("drawerScrim")))
        scrim->hide();
}

void RootPage::toggleDrawer()
{
    if (isDrawerOpen())
        closeDrawer();
    else
        openDrawer();
}

// Applies what depends on the width tier. It only adjusts existing widgets, so it can run again at
// any time after build(), and it ends in place() because the slots' spacing and the drawer's width
// change with the tier.
void RootPage::rebuild()
{
    const WidthTier t = tier();
    const bool wide = t == WidthTier::wide;
    m_appBar->setFixedHeight(byTier(t, 72, 80, 96));
    if (auto *menu = m_appBar->findChild<IconButton *>(QStringLiteral("menuButton")))
        menu->setIconSize(byTier(t, 20, 25, 30));
    if (auto *logo = m_appBar->findChild<SvgImage *>(QStringLiteral("logo")))
        logo->setImageSize(wide ? QSize(50, 50) : QSize(32, 32));
    if (auto *title = m_appBar->findChild<QLabel *>(QStringLiteral("appTitle"))) {
        QFont f(AppDesign::kFontFamily);
        f.setWeight(QFont::Bold);
        f.setPixelSize(byTier(t, 24, 28, 40));
        title->setFont(f);
        title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    if (auto *holder = m_scroll->widget())
        holder->layout()->setContentsMargins(0, wide ? 32 : 16, 0, wide ? 32 : 16);
    if (auto *row = m_statusSlot->layout())
        row->setSpacing(byTier(t, 8, 16, 24));
    // The buttons work out their own width from the tier in sizeHint(); updateGeometry() makes the
    // bar's layout ask for it again, and update() redraws them with or without the text.
    for (auto *button : {m_themeButton, m_helpButton}) {
        button->setProperty("showsText", t != WidthTier::narrow);
        button->updateGeometry();
        button->update();
    }
    place();
}

void RootPage::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    place();
}

// Sets the geometry and the stacking of the scrim, the drawer and the two slots, none of which is
// in a layout. It must run again after anything that changes the body's size, the tier or a slot's
// contents; repeating it without a change does no harm.
void RootPage::place()
{
    if (!m_body)
        return;
    const QSize area = m_body->size();
    if (auto *scrim = m_body->findChild<QWidget *>(QStringLiteral("drawerScrim")))
        scrim->setGeometry(QRect(QPoint(0, 0), area));
    m_drawer->setFixedWidth(byTier(tier(), 280, 320, 400));
    // setFixedWidth() has already resized the drawer, so width() is the new tier's value here. The
    // drawer covers the full height of the body at its left edge.
    m_drawer->setGeometry(0, 0, m_drawer->width(), area.height());
    // The slots keep 32 pixels from the right edge. In a body of 1200 by 800, a status slot of 200
    // by 40 lands at x = 1200 - 32 - 200 = 968, y = 16, and a running slot of 56 by 56 at x =
    // 1112, y = 800 - 32 - 56 = 712.
    const QSize status = m_statusSlot->sizeHint();
    m_statusSlot->setGeometry(area.width() - 32 - status.width(), 16, status.width(), status.height());
    const QSize running = m_runningSlot->sizeHint();
    m_runningSlot->setGeometry(area.width() - 32 - running.width(), area.height() - 32 - running.height(),
                               running.width(), running.height());
    m_statusSlot->raise();
    m_runningSlot->raise();
    // The slots have just been raised, so with an open drawer the scrim and then the drawer must
    // go above them again; otherwise the slots would stay clickable on top of the scrim.
    if (isDrawerOpen()) {
        if (auto *scrim = m_body->findChild<QWidget *>(QStringLiteral("drawerScrim")))
            scrim->raise();
        m_drawer->raise();
    }
}

void RootPage::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // The page can be built before it sits in a window, so the window is looked up on showing.
    attachWindow();
    updateBreadcrumb();
}

void RootPage::updateBreadcrumb()
{
    // The router names the page's path once the page stands, so the trail is
    // made when the page is shown.
    const QString path = m_navigator.currentPath();
    // Showing the page again under the same path keeps the trail it has.
    if (m_breadcrumb && m_breadcrumbPath == path)
        return;
    // Deleted at once rather than later, so the slot's layout never holds two trails. On the first
    // showing the pointer is null and nothing happens.
    delete m_breadcrumb;
    m_breadcrumbPath = path;
    m_breadcrumb = new BreadcrumbCore(path, m_navigator, m_breadcrumbSlot);
    m_breadcrumbSlot->layout()->addWidget(m_breadcrumb);
}

bool RootPage::event(QEvent *event)
{
    // Covers a page that is itself moved to another parent. When one of its ancestors moves
    // instead, this event does not reach the page, and showEvent() catches up.
    if (event->type() == QEvent::ParentChange)
        attachWindow();
    return KitWidget::event(event);
}

bool RootPage::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_statusSlot || watched == m_runningSlot) && event->type() == QEvent::LayoutRequest) {
        // The slot's layout is invalidated by now, so its size hint is fresh.
        place();
    }
    return KitWidget::eventFilter(watched, event);
}

// Can be called as often as needed: the same window returns early, so the page is not registered
// twice. A page taken out of its window is removed from the old one and keeps m_window null until
// it finds another.
void RootPage::attachWindow()
{
    AppWindow *window = AppWindow::of(this);
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeListener(this);
    m_window = window;
    if (!m_window)
        return;
    m_window->addListener(this);
    // The close button only asks from now on, for the rest of the run.
    m_window->setPreventClose(true);
    update();
}

void RootPage::onWindowClose()
{
    if (!m_window || !m_window->isPreventClose())
        return;
    // Read once, when the close is asked for. The dialog keeps this snapshot, and if the run ends
    // while the dialog is open, the watcher's ticket turns its cancel into a no-op.
    std::optional<RunningAction> ongoing = m_ongoing ? m_ongoing() : std::nullopt;
    // Only a page on screen answers: one being replaced stays quiet.
    if (!isVisible() || (m_closeDialog && !m_closeDialog->isClosed()))
        return;
    // The callbacks capture the window through a QPointer and not the page, so they stay valid if
    // the page or the window is destroyed while the dialog is open.
    QPointer<AppWindow> window = m_window;
    auto *popup = new PreventClosePopup(
        [window] {
            if (window)
                window->hideWindow();
        },
        [window] {
            if (window)
                window->destroyWindow();
        },
        std::move(ongoing));
    m_closeDialog = showDialog(this, popup);
}

// Lists the support contacts as one rich-text label per line. The text styles are chosen when the
// popup opens, so a later change of tier leaves an open popup as it is.
void RootPage::showSupport()
{
    const bool wide = tier() == WidthTier::wide;
    const AppDesign &d = design();
    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : supportContacts()) {
        auto *line = new QLabel(content);
        const TextStyle labelStyle = wide ? d.p1(d.text, 900) : d.p2(d.text, 900);
        const TextStyle valueStyle = wide ? d.p1(d.text) : d.p2(d.text);
        line->setTextFormat(Qt::RichText);
        // The label parses its text as HTML, so both parts are escaped to keep characters such as
        // < and & literal. Passing them in one arg() call also keeps a %2 inside the label from
        // being taken for the second placeholder.
        line->setText(QStringLiteral("<span style='font-weight:900'>%1</span>%2")
                          .arg(label.toHtmlEscaped(), value.toHtmlEscaped()));
        line->setFont(valueStyle.font(font()));
        // One colour serves the whole line, name and value; only the weight differs, and that
        // comes from the span.
        line->setStyleSheet(QStringLiteral("color: %1;").arg(labelStyle.color.name()));
        lines->addWidget(line);
    }
    PopupCore::Props props;
    props.title = QStringLiteral("Suporte Corvane");
    props.status = PopupStatus::success;
    props.content = content;
    props.primaryText = QStringLiteral("Ok");
    props.showClose = true;
    DialogOptions options;
    options.barrierDismissible = false;
    showDialog(this, new PopupCore(std::move(props)), options);
}
