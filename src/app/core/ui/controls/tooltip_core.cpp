/*
 * Shows a text box near a wrapped widget after the pointer has stayed on it for a set delay.
 * TooltipCore watches the child through an event filter: entering starts a one-shot timer whose
 * timeout calls showTooltip, while leaving, pressing or hiding cancels the wait and removes the
 * box. TooltipBox measures its wrapped text to find its own size and is placed in the overlay
 * root, outside the wrapper's layout. m_box tracks the single box on screen and is null when there
 * is none.
 */
#include "app/core/ui/controls/tooltip_core.h"

#include "app/core/ui/popups/overlay_root.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kPadX = 16;
constexpr int kPadY = 12;
constexpr int kTitleGap = 4;
constexpr int kBelow = 8;
} // namespace

TooltipBox::TooltipBox(QString title, QString message, std::optional<QColor> background, QWidget *parent)
    : KitWidget(parent), m_title(std::move(title)), m_message(std::move(message)),
      m_background(background.value_or(QColor::fromRgba(0xFF444444)))
{
    setObjectName(QStringLiteral("tooltip"));
    // The box must not take the pointer: if it overlapped the child, the child would get a Leave
    // and hide it again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

void TooltipBox::rebuild()
{
    // Width and fonts depend on the tier, so the wrapped height has to be measured anew.
    setFixedSize(sizeHint());
    update();
}

int TooltipBox::boxWidth() const { return byTier(tier(), 200, 250, 296); }

QFont TooltipBox::titleFont() const
{
    return (fromMedium() ? design().h4(Qt::white) : design().p1(Qt::white)).font(font());
}

QFont TooltipBox::messageFont() const
{
    return (fromMedium() ? design().p1(Qt::white) : design().p2(Qt::white)).font(font());
}

QRectF TooltipBox::titleRect() const
{
    if (m_title.isEmpty())
        return QRectF(kPadX, kPadY, boxWidth() - 2 * kPadX, 0);
    const QFontMetricsF fm(titleFont());
    // The height of 10000 only gives the wrapped text room to grow; just the measured height is
    // used.
    const QRectF r = fm.boundingRect(QRectF(0, 0, boxWidth() - 2 * kPadX, 10000), Qt::TextWordWrap, m_title);
    return QRectF(kPadX, kPadY, boxWidth() - 2 * kPadX, r.height());
}

QRectF TooltipBox::messageRect() const
{
    const QRectF title = titleRect();
    // Without a title the gap goes too. A title 20 high ends at 32, so the message starts at 36.
    const qreal top = m_title.isEmpty() ? kPadY : title.bottom() + kTitleGap;
    const QFontMetricsF fm(messageFont());
    const QRectF r = fm.boundingRect(QRectF(0, 0, boxWidth() - 2 * kPadX, 10000), Qt::TextWordWrap, m_message);
    return QRectF(kPadX, top, boxWidth() - 2 * kPadX, r.height());
}

// Rounding up keeps a fractional height from cutting into the bottom padding.
QSize TooltipBox::sizeHint() const { return {boxWidth(), qCeil(messageRect().bottom() + kPadY)}; }

void TooltipBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(box, m_background);
    p.setPen(Qt::white);
    if (!m_title.isEmpty()) {
        p.setFont(titleFont());
        p.drawText(titleRect(), Qt::TextWordWrap | Qt::AlignLeft, m_title);
    }
    p.setFont(messageFont());
    p.drawText(messageRect(), Qt::TextWordWrap | Qt::AlignLeft, m_message);
}

TooltipCore::TooltipCore(Props props, QWidget *parent) : KitWidget(parent), m_wait(new QTimer(this))
{
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &TooltipCore::showTooltip);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Comes last because setProps adds the child to the layout and, without an enabled child,
    // stops the timer through hideTooltip.
    setProps(std::move(props));
}

TooltipCore::~TooltipCore()
{
    // The box belongs to the overlay root, so it would outlive this wrapper. The QPointer is null
    // if the root has already deleted it.
    if (m_box)
        delete m_box.data();
}

void TooltipCore::setProps(Props props)
{
    QWidget *oldChild = m_props.child;
    // A tooltip on screen says what it describes now, not what it did.
    const bool reword = m_box && (props.title != m_props.title || props.message != m_props.message ||
                                  props.backgroundColor != m_props.backgroundColor || props.margin != m_props.margin);
    m_props = std::move(props);
    if (oldChild && oldChild != m_props.child) {
        oldChild->removeEventFilter(this);
        layout()->removeWidget(oldChild);
    }
    if (m_props.child && m_props.child != oldChild) {
        m_props.child->setParent(this);
        layout()->addWidget(m_props.child);
        m_props.child->installEventFilter(this);
    }
    if (m_props.child) {
        if (m_props.enabled)
            m_props.child->setCursor(Qt::PointingHandCursor);
        else
            m_props.child->unsetCursor();
    }
    if (!m_props.enabled || !m_props.child) {
        hideTooltip();
    } else if (reword) {
        // Deleted at once and rebuilt without the delay; showTooltip would return early while
        // m_box was still set.
        delete m_box.data();
        m_box = nullptr;
        showTooltip();
    }
}

void TooltipCore::showTooltip()
{
    if (!m_props.enabled || !m_props.child || m_box)
        return;
    QWidget *root = overlayRootOf(this);
    if (!root)
        return;
    auto *box = new TooltipBox(m_props.title, m_props.message, m_props.backgroundColor, root);
    const QMargins margin = m_props.margin.value_or(QMargins());
    const QSize size = box->sizeHint();
    const QPoint below = m_props.child->mapTo(root, QPoint(m_props.child->width() / 2, m_props.child->height()));
    // Centred below the child, in root coordinates. The flip above needs the box height, so the
    // size is known first.
    int x = below.x() - size.width() / 2;
    int y = below.y() + kBelow + margin.top();
    if (y + size.height() > root->height()) // no room below: above the child
        y = m_props.child->mapTo(root, QPoint(0, 0)).y() - kBelow - margin.bottom() - size.height();
    // A box 200 wide over a child centred at 50 would start at -50 and is moved to the left
    // margin. The inner qMax keeps the upper bound from falling below the lower one in a narrow
    // root.
    x = qBound(margin.left(), x, qMax(margin.left(), root->width() - size.width() - margin.right()));
    box->setGeometry(x, qMax(0, y), size.width(), size.height());
    box->show();
    box->raise();
    m_box = box;
}

void TooltipCore::hideTooltip()
{
    // Stopping the timer also cancels a tooltip still waiting to appear.
    m_wait->stop();
    // Deletion waits for the event loop, but m_box is cleared right away, so a new box can be
    // shown before the old one is gone.
    if (m_box)
        m_box->deleteLater();
    m_box = nullptr;
}

bool TooltipCore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_props.child) {
        switch (event->type()) {
        case QEvent::Enter:
            if (m_props.enabled)
                m_wait->start(int(m_props.waitDuration.count()));
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            hideTooltip();
            break;
        default: break;
        }
    }
    return KitWidget::eventFilter(watched, event);
}
