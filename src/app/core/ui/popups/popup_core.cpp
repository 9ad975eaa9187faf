/*
 * Builds a dialog as a column of title row, padded content and button row inside a scroll area,
 * and paints the card behind it. The constructor creates the widgets once; rebuild() then sets
 * what depends on the design and the width tier: fonts, colours, paddings and widths. A press runs
 * the handler from the props if there is one, and otherwise goes through closeWith() to the
 * surrounding DialogRoute. The size flows outward: the body's layout gives sizeHint(), and the
 * event filter on the body reports each layout change to whatever holds the popup.
 */
#include "app/core/ui/popups/popup_core.h"

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_panel.h"
#include "app/core/ui/widgets/icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kShadow = PopupPanel::shadowRoom;

// Changes one role in a copy of the label's palette and sets it back, so its other colours stay as
// they were.
void applyStyle(QLabel *label, const TextStyle &style, const QFont &base)
{
    label->setFont(style.font(base));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style.color);
    label->setPalette(pal);
}
} // namespace

PopupCore::PopupCore(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    // These margins keep the scroll area on the card and off the strip where paintEvent() draws
    // the shadow.
    outer->setContentsMargins(kShadow, kShadow, kShadow, kShadow);
    outer->addWidget(m_scroll);

    m_body = new QWidget;
    m_body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_body);
    column->setSpacing(0);
    // Holds the body at no less than its layout's minimum size, so in a low window the scroll area
    // scrolls it instead of squashing its rows.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    m_titleRow = new QWidget(m_body);
    auto *titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(m_props.title, m_titleRow);
    m_title->setWordWrap(true);
    m_title->setObjectName(QStringLiteral("popupTitle"));
    titleRow->addWidget(m_title, 1, Qt::AlignVCenter);
    m_close = new IconButton(m_titleRow);
    m_close->setObjectName(QStringLiteral("popupClose"));
    m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_close->setOnPressed([this] {
        // Called through a local copy, so the function object outlives the call even if the
        // handler destroys this popup and m_props with it. The two buttons below do the same.
        if (auto onClose = m_props.onClose)
            onClose();
        else
            closeWith(QVariant());
    });
    m_close->setVisible(m_props.showClose);
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addWidget(m_titleRow);

    m_contentBox = new QWidget(m_body);
    auto *contentColumn = new QVBoxLayout(m_contentBox);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(12);
    m_subtitle = new QLabel(m_props.subtitle, m_contentBox);
    m_subtitle->setWordWrap(true);
    m_subtitle->setObjectName(QStringLiteral("popupSubtitle"));
    // A hidden label takes neither its height nor the 12 px of spacing, so the content moves up to
    // the top of the box.
    m_subtitle->setVisible(!m_props.subtitle.isEmpty());
    contentColumn->addWidget(m_subtitle);
    if (m_props.content) {
        // From here on the content belongs to the box and is deleted with it.
        m_props.content->setParent(m_contentBox);
        contentColumn->addWidget(m_props.content);
    }
    auto *contentPad = new QWidget(m_body);
    contentPad->setObjectName(QStringLiteral("popupContentPad"));
    auto *padRow = new QHBoxLayout(contentPad);
    padRow->setSpacing(0);
    // The box moves from the body into the pad. rebuild() relies on this, as it reaches the pad's
    // margins through m_contentBox->parentWidget().
    m_contentBox->setParent(contentPad);
    padRow->addWidget(m_contentBox, 0, Qt::AlignLeft);
    padRow->addStretch(1);
    column->addWidget(contentPad);

    m_actions = new QWidget(m_body);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(16);
    actions->addStretch(1);
    const ButtonStatus buttonStatus = buttonStatusFor(m_props.status);
    // Without a text no button is made and m_secondary stays null, so callers of secondaryButton()
    // must check it.
    if (m_props.secondaryText) {
        m_secondary = new ButtonCore({.label = *m_props.secondaryText,
                                         .onPressed = [this] {
                                             if (auto f = m_props.onSecondary)
                                                 f();
                                             else
                                                 closeWith(kCancel);
                                         },
                                         .enabled = m_props.enabled,
                                         .icon = {},
                                         .type = ButtonType::outline,
                                         .status = buttonStatus},
            m_actions);
        m_secondary->setObjectName(QStringLiteral("popupSecondary"));
        actions->addWidget(m_secondary);
    }
    m_primary = new ButtonCore({.label = m_props.primaryText,
                                   .onPressed = [this] {
                                       if (auto f = m_props.onPrimary)
                                           f();
                                       else
                                           closeWith(kOk);
                                   },
                                   .enabled = m_props.enabled,
                                   .icon = {},
                                   .type = ButtonType::filled,
                                   .status = buttonStatus},
        m_actions);
    m_primary->setObjectName(QStringLiteral("popupPrimary"));
    actions->addWidget(m_primary);
    column->addWidget(m_actions);

    m_scroll->setWidget(m_body);
    m_body->setAutoFillBackground(false);
    // The body scrolls inside; a body that grows (its texts polished or
    // re-laid once the window shows) must grow the dialog, not the scroll.
    m_body->installEventFilter(this);
    rebuild();
}

bool PopupCore::eventFilter(QObject *watched, QEvent *event)
{
    // updateGeometry() makes the layout around the popup ask for sizeHint() again, which reads the
    // body's new size.
    if (watched == m_body && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return KitWidget::eventFilter(watched, event);
}

QColor PopupCore::closeIconColor(const AppDesign &d, PopupStatus status)
{
    switch (status) {
    case PopupStatus::warning: return d.alert;
    case PopupStatus::error: return d.danger;
    // Success leaves the switch and shares the final return, which also covers a value outside the
    // enum.
    case PopupStatus::success: break;
    }
    return d.primary;
}

ButtonStatus PopupCore::buttonStatusFor(PopupStatus status)
{
    switch (status) {
    case PopupStatus::warning: return ButtonStatus::warning;
    case PopupStatus::error: return ButtonStatus::error;
    case PopupStatus::success: break;
    }
    return ButtonStatus::none;
}

void PopupCore::closeWith(const QVariant &result)
{
    // Outside a DialogRoute nothing happens: the popup stays and the result is dropped.
    if (DialogRoute *route = DialogRoute::of(this))
        route->close(result);
}

void PopupCore::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const int pad = byTier(t, 16, 16, 32);
    applyStyle(m_title, t == WidthTier::wide ? d.h4({}, 900) : d.p1({}, 900), font());
    applyStyle(m_subtitle, t == WidthTier::wide ? d.p1() : d.p2(), font());
    m_close->setIconSize(byTier(t, 20, 25, 25));
    m_close->setTint(closeIconColor(d, m_props.status));
    // The width is fixed so that the wrapped texts get a definite height. With the largest values,
    // 536 plus a padding of 32 on both sides makes a body 600 wide, unless the title or the
    // buttons need more.
    const int contentWidth = byTier(t, 408, 472, 536);
    m_contentBox->setFixedWidth(contentWidth);
    m_titleRow->layout()->setContentsMargins(pad, pad, pad, 0);
    m_contentBox->parentWidget()->layout()->setContentsMargins(pad, 12, pad, 0);
    m_actions->layout()->setContentsMargins(pad, pad, pad, pad);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    // Comes after all fonts, widths and margins, since it measures the body with them.
    m_body->adjustSize();
    updateGeometry();
    update();
}

QSize PopupCore::sizeHint() const
{
    // The body's layout may not have run yet when a dialog first asks.
    m_body->layout()->activate();
    // Adds the shadow strip on both sides: a body of 600 by 300 gives 612 by 312.
    const QSize body = m_body->sizeHint();
    return body + QSize(2 * kShadow, 2 * kShadow);
}

void PopupCore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PopupPanel::paint(p, rect(), design().surface);
}
