/*
 * Paints a device card by hand and animates its height between a closed and an open size. The
 * animation writes m_progress, from which sizeHint() derives the height and paintEvent() the
 * arrow's angle; the layout then resizes the card, and resizeEvent() places the button again. The
 * button is a real child widget, shown only when the card is high enough for it. It opens a
 * confirmation dialog, which the card remembers in m_dialog to avoid a second one and to close it
 * on destruction.
 */
#include "remote_connection/src/ui/widgets/connection_card_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/soft_shadow.h"
#include "app/core/ui/widgets/svg_icon.h"
#include "remote_connection/src/ui/widgets/remote_connection_assets.h"
#include "remote_connection/src/ui/widgets/tutorial_remote_connection_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kPadding = 16;
constexpr int kAvatar = 48;
// Drawn around the card's box, so sizeHint(), layoutContent() and paintEvent() all leave its reach
// free on every side.
const SoftShadow kShadow{QColor(0, 0, 0, 50), QPointF(0, 2), 8, 0};
} // namespace

ConnectionCardWidget::ConnectionCardWidget(QWidget *parent)
    : KitWidget(parent), m_animation(new QVariantAnimation(this))
{
    RemoteConnectionAssets::init();
    setObjectName(QStringLiteral("ConnectionCardWidget"));
    // With a fixed vertical policy the layout takes the height from sizeHint(), which is how the
    // animation makes the card grow.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_animation->setDuration(500);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // updateGeometry() only asks the layout for a new height, which arrives later as a resize. The
    // repaint is requested as well because the arrow turns even on a step where the rounded height
    // stays the same.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        updateGeometry();
        layoutContent();
        update();
    });
    m_disconnect = new ButtonCore({.label = QStringLiteral("Desconectar"),
                                   .onPressed = [this] { askDisconnect(); },
                                   .type = ButtonType::filled,
                                   .status = ButtonStatus::error},
                                  this);
    m_disconnect->setObjectName(QStringLiteral("disconnectButton"));
}

ConnectionCardWidget::~ConnectionCardWidget()
{
    // Its own dialog goes with it.
    if (m_dialog)
        m_dialog->close();
}

int ConnectionCardWidget::closedHeight() const { return fromMedium() ? 93 : 82; }

int ConnectionCardWidget::openHeight() const { return byTier(tier(), 164, 183, 200); }

// With 82 closed and 164 open, a progress of 0.5 gives 123, plus the shadow's reach above and
// below.
QSize ConnectionCardWidget::sizeHint() const
{
    const qreal h = closedHeight() + (openHeight() - closedHeight()) * m_progress;
    return {300, int(std::lround(h)) + int(kShadow.reach()) * 2};
}

void ConnectionCardWidget::toggle()
{
    m_open = !m_open;
    m_animation->stop();
    // Starting from the progress drawn now keeps a tap during the movement from making the card
    // jump: tapped at 0.4 while opening, it runs from 0.4 back to 0.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(m_open ? 1.0 : 0.0);
    m_animation->start();
}

// Acts on the release, so a press dragged off the card before letting go does not toggle it.
void ConnectionCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

void ConnectionCardWidget::askDisconnect()
{
    // One dialog at a time. A destroyed dialog reads as null here, and one that is closed but
    // still exists does not block a new one.
    if (m_dialog && !m_dialog->isClosed())
        return;
    // Either button closes it; disconnecting does nothing more, as there is
    // no pairing to undo.
    auto *popup = new PopupCore(
        {.title = kDisconnectTitle,
         .subtitle = QStringLiteral("Ao desconectar um aparelho ele não terá mais acesso aos dados desse software, e "
                                    "deve ler o QR code novamente para se reconectar"),
         .status = PopupStatus::warning,
         .secondaryText = QStringLiteral("Cancelar"),
         .primaryText = QStringLiteral("Desconectar"),
         .showClose = true});
    m_dialog = showDialog(this, popup, slideFromAbove());
}

void ConnectionCardWidget::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    layoutContent();
}

void ConnectionCardWidget::rebuild()
{
    KitWidget::rebuild();
    updateGeometry();
    layoutContent();
}

// The button's place is measured from the box's top with the full open height, so it stays still
// while the card grows; only its visibility depends on the present height.
void ConnectionCardWidget::layoutContent()
{
    // Guards against a call made before the constructor has created the button.
    if (!m_disconnect)
        return;
    const int reach = int(kShadow.reach());
    const QRect box = rect().adjusted(reach, reach, -reach, -reach);
    const QSize button = m_disconnect->sizeHint();
    // Placed where the open card shows it; the closed card clips it away.
    const int top = box.top() + openHeight() - kPadding - button.height();
    m_disconnect->setGeometry(box.right() - kPadding - button.width(), top, button.width(), button.height());
    // QRect::bottom() is one less than top plus height, hence the + 1. With an open height of 200
    // and a button 40 high, the button ends 184 below the box's top, so it shows once the box is
    // at least 184 high.
    const bool visible = top + button.height() <= box.bottom() + 1;
    m_disconnect->setVisible(visible);
}

void ConnectionCardWidget::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int reach = int(kShadow.reach());
    const QRectF box = QRectF(rect()).adjusted(reach, reach, -reach, -reach);
    kShadow.paint(p, box, 12);
    QPainterPath card;
    card.addRoundedRect(box, 12, 12);
    p.fillPath(card, d.surface);
    // Set after the shadow, which lies outside the card and would be cut off by this clip.
    p.setClipPath(card);

    const qreal rowHeight = closedHeight() - 2 * kPadding;
    // The avatar is centred in the closed row and then raised by 10 to make room for the activity
    // line. Closed at 93, the row is 61 high and the avatar starts 16 + 6.5 - 10 = 12.5 below the
    // box's top.
    const QRectF avatar(box.left() + kPadding, box.top() + kPadding + (rowHeight - kAvatar) / 2.0 - 10, kAvatar,
                        kAvatar);
    QPainterPath circle;
    circle.addEllipse(avatar);
    p.fillPath(circle, d.iconBackground);
    SvgIcon::paint(&p, avatar.adjusted(12, 12, -12, -12), QStringLiteral("assets/icons/apple.svg"), d.primary);

    p.setPen(d.text);
    p.setFont(d.p1(d.text, 700).font(font()));
    // In a box 300 wide the name spans 80 to 244, and the arrow starts at 260.
    const QRectF name(avatar.right() + 16, avatar.top(), box.width() - kAvatar - 3 * kPadding - 40, kAvatar);
    p.drawText(name, Qt::AlignVCenter | Qt::AlignLeft, kName);

    // The arrow turns with the card.
    const QRectF arrow(box.right() - kPadding - 24, avatar.center().y() - 12, 24, 24);
    p.save();
    // Moving the origin to the arrow's centre and back makes it turn in place instead of around
    // the widget's corner. Half open is 90 degrees, open 180.
    p.translate(arrow.center());
    p.rotate(180 * m_progress);
    p.translate(-arrow.center());
    SvgIcon::paint(&p, arrow, QStringLiteral("assets/icons/arrow_down.svg"), d.text);
    p.restore();

    p.setFont(d.p2(d.secondaryText).font(font()));
    p.setPen(d.secondaryText);
    const QRectF activity(avatar.left(), avatar.bottom() + 8, box.width() - 2 * kPadding, 20);
    p.drawText(activity, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Atividade:") + QStringLiteral(" Última sessão ativa hoje às 11:00"));
}
