/*
 * Runs a toast from slide-in to slide-out, drawing all of it by hand. One animation, m_controller,
 * drives both slides through place(), and m_leaving tells its finished handler which of the two
 * has ended. After the slide-in a timer polls the time shown, which stands still while the pointer
 * is on the card; the time limit, the action and the close button all end in slideOut(), and
 * onClose follows when that slide is over. layoutCard() works in the card's own coordinates, so
 * painting and hit tests share its rectangles through the same hover transform.
 */
#include "app/core/ui/popups/snack_bar_core.h"

#include "app/core/ui/widgets/svg_icon.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace {
constexpr int kTop = 72;
constexpr int kRight = 12;
constexpr int kPadding = 16;
constexpr int kIconGap = 10;
constexpr int kRowGap = 16;
constexpr int kCloseSize = 20;
constexpr int kClosePadding = 2;
constexpr qreal kHoverScale = 1.05;
constexpr qreal kHoverShift = 16.8;
// Room around the card for its shadow and its enlarged, shifted look.
const QMargins kRoom(20, 4, 4, 4);

// A cubic curve from (0, 0) to (1, 1) with the two given control points.
QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}
} // namespace

SnackBarCore::SnackBarCore(Props props, QWidget *root)
    : KitWidget(root), m_props(std::move(props)), m_look(snackBarLook(m_props.type)),
      m_controller(new QVariantAnimation(this)), m_hover(new QVariantAnimation(this)),
      m_check(new QTimer(this))
{
    setObjectName(QStringLiteral("snackBar"));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // The card hangs from the root's right edge, so it has to follow the root's resizes.
    root->installEventFilter(this);

    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(1200);
    m_controller->setEasingCurve(bezier(0.18, 1.0, 0.04, 1.0));
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] { place(); });
    // Reached when a slide runs to its end; stop() in the middle of one does not emit finished, so
    // an interrupted slide-in does not start the timer.
    connect(m_controller, &QVariantAnimation::finished, this, [this] {
        if (m_leaving) {
            if (!m_closed) {
                m_closed = true;
                hide();
                if (auto onClose = m_props.onClose)
                    onClose();
            }
            return;
        }
        // Slid in: the first check comes one second later.
        m_check->start();
    });

    m_hover->setDuration(700);
    m_hover->setStartValue(0.0);
    m_hover->setEndValue(1.0);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });

    m_check->setInterval(1000);
    connect(m_check, &QTimer::timeout, this, &SnackBarCore::checkDisplayTime);

    // The clock starts before the slide-in, so those 1.2 seconds count as time shown.
    m_running.start();
    // place() needs the card size from layoutCard(), and both run before show() so that the card
    // first appears above the window and not in its final place.
    layoutCard();
    place();
    show();
    raise();
    m_controller->start();
}

int SnackBarCore::cardWidth() const { return byTier(tier(), 320, 352, 400); }

QFont SnackBarCore::messageFont() const
{
    TextStyle style = theme().text.titleSmall.withWeight(500);
    style.size = window()->width() <= 1024 ? 12 : 16;
    return style.font(font());
}

QFont SnackBarCore::actionFont() const
{
    TextStyle style;
    style.family = AppDesign::kFontFamily;
    style.size = fromMedium() ? 16 : 12;
    style.weight = 900;
    return style.font(font());
}

// Lays out two rows, icon with message and action with close button, each item centred in the
// height of its row. For a card 400 wide with an icon of 30 the message gets 400 - 32 - 30 - 10 =
// 328; the close box of 24 starts at 360 and the action ends 16 before it, at 344.
void SnackBarCore::layoutCard()
{
    const int w = cardWidth();
    const int icon = byTier(tier(), 20, 25, 30);
    const qreal textWidth = w - 2 * kPadding - icon - kIconGap;
    const QFontMetricsF fm(messageFont());
    // The height of 10000 is just a generous bound: the text wraps at textWidth and reports the
    // height it needs.
    const QRectF text = fm.boundingRect(QRectF(0, 0, textWidth, 10000),
        Qt::TextWordWrap | Qt::AlignLeft, m_props.message);
    const qreal row1 = qMax<qreal>(icon, text.height());
    m_iconRect = QRectF(kPadding, kPadding + (row1 - icon) / 2, icon, icon);
    m_messageRect = QRectF(kPadding + icon + kIconGap, kPadding + (row1 - text.height()) / 2,
        textWidth, text.height());

    const QFontMetricsF afm(actionFont());
    const qreal actionW = afm.horizontalAdvance(m_look.actionLabel) + 4;
    const qreal closeBox = kCloseSize + 2 * kClosePadding;
    const qreal row2 = qMax<qreal>(closeBox, afm.height());
    const qreal row2Top = kPadding + row1 + kRowGap;
    m_closeRect = QRectF(w - kPadding - closeBox, row2Top + (row2 - closeBox) / 2, closeBox, closeBox);
    m_actionRect = QRectF(m_closeRect.left() - 16 - actionW, row2Top + (row2 - afm.height()) / 2,
        actionW, afm.height());
    m_cardSize = QSizeF(w, row2Top + row2 + kPadding);
}

void SnackBarCore::rebuild()
{
    layoutCard();
    place();
    update();
}

void SnackBarCore::place()
{
    QWidget *root = parentWidget();
    if (!root)
        return;
    const qreal t = m_controller->currentValue().isValid() ? m_controller->currentValue().toReal() : 0.0;
    // The whole layer slides from one window height above its place.
    const qreal offset = (t - 1.0) * root->height();
    const QSize card = m_cardSize.toSize();
    // The hovered card grows right and down from its top left corner, so the widget is made larger
    // by that growth in advance and the enlarged card is not cut off.
    const int extraW = qCeil(card.width() * (kHoverScale - 1));
    const int extraH = qCeil(card.height() * (kHoverScale - 1));
    const QRect r(root->width() - kRight - card.width() - kRoom.left(), kTop + qRound(offset) - kRoom.top(),
        card.width() + kRoom.left() + kRoom.right() + extraW,
        card.height() + kRoom.top() + kRoom.bottom() + extraH);
    setGeometry(r);
}

// Undoes the translate and scale of paintEvent(), so the two must change together. Fully hovered,
// the origin is (3.2, 4) and the scale 1.05, so the widget point (24.2, 25) becomes (20, 20) on
// the card.
QPointF SnackBarCore::toCard(const QPointF &pos) const
{
    const qreal h = m_hover->currentValue().isValid() ? m_hover->currentValue().toReal() : 0.0;
    const qreal scale = 1 + (kHoverScale - 1) * h;
    const QPointF origin(kRoom.left() - kHoverShift * h, kRoom.top());
    return (pos - origin) / scale;
}

void SnackBarCore::paintEvent(QPaintEvent *)
{
    const qreal h = m_hover->currentValue().isValid() ? m_hover->currentValue().toReal() : 0.0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kRoom.left() - kHoverShift * h, kRoom.top());
    p.scale(1 + (kHoverScale - 1) * h, 1 + (kHoverScale - 1) * h);

    const QRectF card = cardRect();
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    // Shadows: a soft black one and a hard accent line along the bottom.
    for (int i = 3; i > 0; --i) {
        QPainterPath s;
        s.addRoundedRect(card.adjusted(-i / 2.0, -i / 2.0 + 1, i / 2.0, i / 2.0 + 1), 16, 16);
        p.fillPath(s, QColor(0, 0, 0, 25));
    }
    QPainterPath accent;
    // Drawn 2 px lower and then covered by the card, so that just a strip along the bottom edge
    // remains in sight.
    accent.addRoundedRect(card.translated(0, 2), 16, 16);
    p.fillPath(accent, m_look.accent);
    p.fillPath(shape, theme().colors.secondary);

    SvgIcon::paint(&p, m_iconRect, m_look.icon, m_look.accent);
    p.setFont(messageFont());
    p.setPen(theme().text.titleSmall.color);
    p.drawText(m_messageRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_props.message);

    if (m_actionHovered || m_actionPressed) {
        QColor overlay = m_look.accent;
        overlay.setAlphaF(m_actionPressed ? 0.2 : 0.1);
        QPainterPath label;
        label.addRoundedRect(m_actionRect.adjusted(-4, -2, 4, 2), 4, 4);
        p.fillPath(label, overlay);
    }
    p.setFont(actionFont());
    p.setPen(m_look.accent);
    p.drawText(m_actionRect, Qt::AlignCenter, m_look.actionLabel);
    const QRectF close = m_closeRect.adjusted(kClosePadding, kClosePadding, -kClosePadding, -kClosePadding);
    SvgIcon::paint(&p, close, QStringLiteral("assets/icons/close.svg"), m_look.accent);
}

void SnackBarCore::mousePressEvent(QMouseEvent *event)
{
    m_actionPressed = event->button() == Qt::LeftButton && m_actionRect.contains(toCard(event->position()));
    update();
}

void SnackBarCore::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_actionPressed = false;
    update();
    const QPointF at = toCard(event->position());
    if (m_actionRect.contains(at))
        pressAction();
    else if (m_closeRect.contains(at))
        pressClose();
}

void SnackBarCore::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = toCard(event->position());
    const bool onButton = m_actionRect.contains(at) || m_closeRect.contains(at);
    if (m_actionHovered != m_actionRect.contains(at)) {
        m_actionHovered = !m_actionHovered;
        update();
    }
    setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SnackBarCore::enterEvent(QEnterEvent *)
{
    if (m_hovered)
        return;
    m_hovered = true;
    // Pauses the display time: what has run so far is banked and the clock made invalid. A toast
    // shown for 2 seconds and then hovered for 5 still counts 2.
    if (m_running.isValid()) {
        m_accumulated += m_running.elapsed();
        m_running.invalidate();
    }
    // Turning the direction round lets a running animation go back from where it is, without a
    // jump; start() is for one that has stopped.
    m_hover->setDirection(QAbstractAnimation::Forward);
    if (m_hover->state() != QAbstractAnimation::Running)
        m_hover->start();
}

void SnackBarCore::leaveEvent(QEvent *)
{
    if (!m_hovered)
        return;
    m_hovered = false;
    m_actionHovered = false;
    m_actionPressed = false;
    if (!m_running.isValid())
        m_running.start();
    m_hover->setDirection(QAbstractAnimation::Backward);
    if (m_hover->state() != QAbstractAnimation::Running)
        m_hover->start();
}

qint64 SnackBarCore::displayedMs() const
{
    return m_accumulated + (m_running.isValid() ? m_running.elapsed() : 0);
}

// Polled once a second. Without hovering the checks fall about 2.2, 3.2, 4.2, 5.2 and 6.2 seconds
// after the start, so the toast leaves at the last of these, the first beyond kDisplayMs.
void SnackBarCore::checkDisplayTime()
{
    if (m_leaving || m_closed || !isVisible()) {
        m_check->stop();
        return;
    }
    if (displayedMs() > kDisplayMs) {
        m_check->stop();
        // Freezes the total; it must be read before the clock is invalidated, or the running part
        // would be lost.
        m_accumulated = displayedMs();
        m_running.invalidate();
        slideOut();
    }
}

void SnackBarCore::pressAction()
{
    // The action runs at most once, and not once the toast is on its way out.
    if (m_leaving || m_actionRun)
        return;
    // Set before the call, so a press arriving while the action runs does not run it again.
    m_actionRun = true;
    if (auto action = m_props.action)
        action();
    // If the action has shown another toast, dismissNow() has already closed this one and
    // slideOut() returns at once.
    slideOut();
}

void SnackBarCore::pressClose()
{
    if (m_leaving)
        return;
    slideOut();
}

void SnackBarCore::slideOut()
{
    if (m_leaving || m_closed)
        return;
    m_leaving = true;
    m_check->stop();
    m_controller->stop();
    // Leaves from the present position, so a toast closed halfway through its slide-in turns back
    // from there.
    const qreal from = m_controller->currentValue().isValid() ? m_controller->currentValue().toReal() : 1.0;
    m_controller->setStartValue(from);
    m_controller->setEndValue(0.0);
    m_controller->setDuration(600);
    m_controller->setEasingCurve(bezier(0.35, 0.91, 0.33, 0.97));
    m_controller->start();
}

void SnackBarCore::dismissNow()
{
    // With both flags set, later presses and timer checks do nothing. Deletion waits for the event
    // loop, because this may be called from within the toast's own action.
    m_closed = true;
    m_leaving = true;
    m_check->stop();
    m_controller->stop();
    hide();
    deleteLater();
}

bool SnackBarCore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        rebuild();
    return KitWidget::eventFilter(watched, event);
}
