/*
 * Builds the drawer's scrollable column of entries and paints the panel behind it. The current
 * path is read once, when the column is built, and decides which entry or group is highlighted.
 * Rows inside the groups report back through shared callbacks that navigate, or close the drawer
 * and open a dialog. The two groups hold each other in check: opening one collapses the other.
 */
#include "app/root/drawer_component.h"

#include "app/root/drawer_expansion_widget.h"
#include "app/root/menu_item_widget.h"
#include "app/utils/design_system/app_design.h"
#include "platform/navigation/navigator.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The edit page's path continues after this prefix, so it is matched by its start and not as a
// whole.
const QString kEditTaskPrefix = QStringLiteral("/scheduled_task_list/edit_tasks/");
}

// The navigator is kept by reference and used by later taps, so it must outlive the drawer.
DrawerComponent::DrawerComponent(Navigator &navigator, Actions actions, QWidget *parent)
    : KitWidget(parent), m_navigator(navigator), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("drawer"));
    auto *layout = new QVBoxLayout(this);
    // Leaves 3 pixels free at the top and bottom for the border strips drawn by paintEvent().
    layout->setContentsMargins(0, 3, 0, 3);
    build();
}

bool DrawerComponent::belongsToControlPanel(const QString &path)
{
    static const QStringList paths{
        QStringLiteral("/scheduled_task_list/"), QStringLiteral("/scheduled_task_list/schedule_tasks/"),
        QStringLiteral("/events_and_failures/"), QStringLiteral("/status_history/"), QStringLiteral("/autonomy_test/")};
    // The edit prefix counts only with something after it: "/scheduled_task_list/edit_tasks/7"
    // belongs to the group, the bare prefix does not. The other paths must match exactly,
    // including the final slash.
    return paths.contains(path) || (path.startsWith(kEditTaskPrefix) && path.size() > kEditTaskPrefix.size());
}

bool DrawerComponent::belongsToSettings(const QString &path)
{
    // Some of these pages, such as "/snmp/", have no row in the drawer; listing them here still
    // highlights the group's header while they are open.
    static const QStringList paths{QStringLiteral("/ups_history_management/"), QStringLiteral("/server/"),
                                   QStringLiteral("/snmp/"), QStringLiteral("/remote_connection/"),
                                   QStringLiteral("/oberix/"), QStringLiteral("/email_server/"),
                                   QStringLiteral("/telegram/"), QStringLiteral("/shutdown/")};
    return paths.contains(path);
}

QSize DrawerComponent::sizeHint() const
{
    return {byTier(tier(), 280, 320, 400), 600};
}

QString DrawerComponent::currentPath() const
{
    const QString path = m_navigator.currentPath();
    // An empty path from the navigator counts as the home page, so comparisons with "/" work in
    // that case too.
    return path.isEmpty() ? QStringLiteral("/") : path;
}

void DrawerComponent::navigateFromGroup(const QString &path)
{
    // The path is asked for again at the tap, not taken from the one read in build().
    if (path == currentPath()) {
        if (m_actions.close)
            m_actions.close();
        return;
    }
    m_navigator.navigate(path);
}

void DrawerComponent::rebuild()
{
    // Only the width and the painting are renewed. The entries are not built again, so an open
    // group stays open and the highlights stay as build() set them.
    setFixedWidth(byTier(tier(), 280, 320, 400));
    update();
}

void DrawerComponent::build()
{
    setFixedWidth(byTier(tier(), 280, 320, 400));
    const QString path = currentPath();
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frame's background shows through the area and what it holds (and
    // through the areas inside the page). The scroll bars are left out: a
    // rule that reaches them replaces the application style's bars.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, "
                                         "QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; }"));
    // Created without a parent, because the scroll area takes ownership in setWidget() below.
    auto *body = new QWidget;
    m_body = body;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    auto navigate = [this](const QString &target) { return [this, target] { m_navigator.navigate(target); }; };
    column->addWidget(new MenuItemWidget(QStringLiteral("Início"), QStringLiteral("assets/icons/home.svg"),
                                         navigate(QStringLiteral("/")), path == QLatin1String("/"), body));
    column->addWidget(new MenuItemWidget(QStringLiteral("Monitor"), QStringLiteral("assets/icons/monitor.svg"),
                                         navigate(QStringLiteral("/block_monitoring/")),
                                         path == QLatin1String("/block_monitoring/"), body));

    auto onNavigate = [this](const QString &target) { navigateFromGroup(target); };
    // Shared by both groups for their action entries. The drawer is closed first and the dialog
    // requested second; either callback may be empty.
    auto onAction = [this] {
        if (m_actions.close)
            m_actions.close();
        if (m_actions.showBatteryChange)
            m_actions.showBatteryChange();
    };

    DrawerExpansionWidget::Props control;
    control.title = QStringLiteral("Painel de Controle");
    control.icon = QStringLiteral("assets/icons/control_panel.svg");
    // The header's highlight comes from the path, not from the rows, so it also covers pages that
    // have no row of their own.
    control.highlighted = belongsToControlPanel(path);
    control.currentPath = path;
    control.onNavigate = onNavigate;
    control.onAction = onAction;
    // The settings group does not exist yet at this point, so the pointer is read when the
    // callback runs. Collapsing the other group does not call its onExpanded, so the two callbacks
    // cannot set each other off.
    control.onExpanded = [this] {
        if (_settingsController)
            _settingsController->setExpanded(false);
    };
    control.children = {
        ListTileModel::asDropdown(QStringLiteral("/scheduled_task_list/"),
                                  {{QStringLiteral("Agendar Tarefas"), QStringLiteral("/scheduled_task_list/schedule_tasks/")},
                                   {QStringLiteral("Lista de Tarefas Agendadas"), QStringLiteral("/scheduled_task_list/")}},
                                  QStringLiteral("Agendamento de tarefas")),
        {QStringLiteral("Histórico de Eventos e Falhas"), QStringLiteral("/events_and_failures/")},
        {QStringLiteral("Histórico do UPS"), QStringLiteral("/status_history/")},
        {QStringLiteral("Histórico de Testes de Autonomia"), QStringLiteral("/autonomy_test/")},
    };
    _controlPanelController = new DrawerExpansionWidget(std::move(control), body);
    column->addWidget(_controlPanelController);

    DrawerExpansionWidget::Props settings;
    settings.title = QStringLiteral("Configurações");
    settings.icon = QStringLiteral("assets/icons/settings.svg");
    settings.highlighted = belongsToSettings(path);
    settings.currentPath = path;
    settings.onNavigate = onNavigate;
    settings.onAction = onAction;
    settings.onExpanded = [this] {
        if (_controlPanelController)
            _controlPanelController->setExpanded(false);
    };
    // The action flag makes the row call onAction when tapped and keeps it from being shown as the
    // current page, so its route can stay empty.
    ListTileModel battery{QStringLiteral("Aviso de Troca da Bateria"), QString()};
    battery.isAction = true;
    // The "/" given to the nested group is not a page to open: a non-empty route is what makes the
    // widget treat a group as nested. It does not light up on the home page, since entries with a
    // dropdown are never current.
    settings.children = {
        {QStringLiteral("Gestão do Histórico do UPS"), QStringLiteral("/ups_history_management/")},
        ListTileModel::asDropdown(QStringLiteral("/"),
                                  {{QStringLiteral("Conexão Oberix"), QStringLiteral("/oberix/")},
                                   {QStringLiteral("Alertas por E-mail"), QStringLiteral("/email_server/")},
                                   {QStringLiteral("Alertas por Telegram"), QStringLiteral("/telegram/")}},
                                  QStringLiteral("Conexão")),
        {QStringLiteral("Shutdown"), QStringLiteral("/shutdown/")},
        battery,
    };
    _settingsController = new DrawerExpansionWidget(std::move(settings), body);
    column->addWidget(_settingsController);

    // Passed as not selected because it opens a dialog and has no page that could be current.
    column->addWidget(new MenuItemWidget(QStringLiteral("Suporte"), QStringLiteral("assets/icons/support.svg"),
                                         [this] {
                                             if (m_actions.close)
                                                 m_actions.close();
                                             if (m_actions.showSupport)
                                                 m_actions.showSupport();
                                         },
                                         false, body));
    // Takes up the spare height, so the entries stay together at the top when they are shorter
    // than the drawer.
    column->addStretch(1);
    // The body gets its layout before it is handed over, as QScrollArea requires for the widget to
    // be shown.
    scroll->setWidget(body);
    layout()->addWidget(scroll);
}

void DrawerComponent::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r = rect();
    const qreal radius = 16;
    // Three corners are square; only the bottom right one is rounded, by a curve that starts 16
    // pixels above the corner and ends 16 pixels to its left.
    shape.moveTo(r.topLeft());
    shape.lineTo(r.topRight());
    shape.lineTo(r.right(), r.bottom() - radius);
    shape.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    shape.lineTo(r.bottomLeft());
    shape.closeSubpath();
    p.fillPath(shape, d.surface);
    p.fillRect(QRectF(0, 0, width(), 3), d.drawerBorder);
    // The bottom strip stops one radius short of the right edge; at full width it would paint over
    // the area cut away by the rounded corner.
    p.fillRect(QRectF(0, height() - 3, width() - radius, 3), d.drawerBorder);
}
