/*
 * Shows the beeper state of the UPS and toggles it on a click. BeepFace draws the button and turns
 * mouse events into press(), while BeepButton holds the state that the face reads. m_readingOff is
 * the state last reported, empty before the first reading, and m_isBeepDisabled the state last
 * asked for; while they differ, a toggle is pending and the button takes no press. A press flips
 * the second and starts the toggle, and the next reading sets both again. Each change goes through
 * refresh(), which brings tooltip, cursor, animation and visibility into line.
 */
#include "app/core/ui/status_widgets/beep_button.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/run_event/toggle_beep_event.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/data/services/ups_serial/ups_serial_service.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/status_widgets/status_icon_sweep.h"
#include "app/core/ui/status_widgets/status_widget_assets.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The services live in the frame as long as the event that refers to them.
QCoro::Task<void> toggle(StatusWidgetServices services)
{
    // Both pointers must be set, which press() checks before it calls this.
    auto event = std::make_shared<ToggleBeepEvent>(*services.ups, *services.status);
    std::shared_ptr<EventMediator> mediator = services.mediator;
    try {
        if (mediator) {
            QCoro::Task<void> run = mediator->executeEvent(*event);
            co_await run;
        } else {
            // Without the mediator (beeper actions bypass its one-at-a-time
            // rule anyway) the toggle goes to the UPS directly.
            QCoro::Task<void> run = event->call();
            co_await run;
        }
    } catch (...) {
        // A refused toggle shows as the next reading's unchanged state.
    }
}

} // namespace

// The square button face: border, hover fill, press overlay and icon.
class BeepFace : public KitWidget
{
public:
    BeepFace(BeepButton *owner) : KitWidget(nullptr), m_owner(owner)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {m_owner->side(), m_owner->side()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int s = m_owner->side();
        const QRectF square(0, 0, s, s);
        if (!m_owner->m_readingOff) {
            const QString asset = QStringLiteral("assets/icons/beep_loading.svg");
            const QSizeF natural = SvgIcon::naturalSize(asset);
            // The loading picture fills the height and keeps its own proportions; a picture
            // without a height is drawn square, which avoids a division by zero.
            const qreal w = natural.height() > 0 ? s * natural.width() / natural.height() : s;
            m_owner->m_sweep->paint(&p, QRectF((width() - w) / 2.0, 0, w, s), asset);
            return;
        }
        // The early return above guarantees that there is a reading here.
        const bool off = *m_owner->m_readingOff;
        const QColor c = off ? design().alert : design().primary;
        const WidthTier t = tier();
        const qreal radius = t == WidthTier::wide ? 12 : t == WidthTier::medium ? 8 : 6;
        QPainterPath shape;
        // The inset of half a pixel puts the 1 px border on whole pixels, inside the widget.
        shape.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        if (m_owner->m_isHovered)
            p.fillPath(shape, c);
        if (m_pressed) {
            QColor overlay = design().neutral1;
            overlay.setAlphaF(0.2);
            p.fillPath(shape, overlay);
        }
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        const QSizeF icon = t == WidthTier::wide ? QSizeF(32, 26.05) : t == WidthTier::medium ? QSizeF(20, 16.28)
                                                                                               : QSizeF(16, 13.03);
        const QRectF iconBox((s - icon.width()) / 2.0, (s - icon.height()) / 2.0, icon.width(), icon.height());
        SvgIcon::paint(&p, iconBox,
                       off ? QStringLiteral("assets/icons/beep_disabled.svg")
                           : QStringLiteral("assets/icons/beep_enabled.svg"),
                       m_owner->m_isHovered ? QColor(Qt::white) : c);
    }
    void enterEvent(QEnterEvent *) override
    {
        m_owner->m_isHovered = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_owner->m_isHovered = false;
        m_pressed = false;
        update();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press that is refused here leaves m_pressed false, so its release is ignored too.
        if (event->button() != Qt::LeftButton || !m_owner->isPressable())
            return;
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        update();
        // Letting go outside the face cancels the click.
        if (rect().contains(event->position().toPoint()))
            m_owner->press();
    }

private:
    BeepButton *m_owner;
    bool m_pressed = false;
};

BeepButton::BeepButton(StatusWidgetServices services, QWidget *parent)
    : KitWidget(parent), m_services(std::move(services))
{
    StatusWidgetAssets::init();
    setObjectName(QStringLiteral("beepButton"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_face = new BeepFace(this);
    m_sweep = new StatusIconSweep(m_face);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_tooltip = new TooltipCore({.child = m_face, .enabled = false}, this);
    row->addWidget(m_tooltip);

    // The state when built: a page opened while no UPS is connected shows
    // no control rather than waiting for the next change.
    if (m_services.connection) {
        m_connected = m_services.connection->isConnected();
        connect(m_services.connection.get(), &GetConnectionStateService::connectionStateChanged, this,
                [this](bool connected) {
                    m_connected = connected;
                    refresh();
                });
    }
    // Readings reach follow(), which alone fills m_readingOff; without this service the button
    // stays in its loading look.
    if (m_services.status)
        connect(m_services.status.get(), &GetStatusService::statusReceived, this, &BeepButton::follow);
    // Comes last because it uses the face, the sweep and the tooltip, and the connection state
    // read above.
    refresh();
}

BeepButton::~BeepButton() = default;

int BeepButton::side() const
{
    return StatusWidgetAssets::iconSide(tier());
}

// False before the first reading and while a toggle is pending. With a reported state of on, a
// press asks for off, and the two differ until the next reading.
bool BeepButton::isPressable() const
{
    return m_readingOff && m_isBeepDisabled == *m_readingOff;
}

void BeepButton::follow(const std::optional<StatusModel> &reading)
{
    // An empty reading keeps the last known state on screen.
    if (!reading)
        return;
    const bool off = (reading->status & StatusModel::BeeperOffBit) != 0;
    // The same beeper state again changes nothing on screen.
    if (m_readingOff == off && m_isBeepDisabled == off)
        return;
    m_readingOff = off;
    m_isBeepDisabled = off;
    refresh();
}

void BeepButton::press()
{
    if (!isPressable() || !m_services.ups || !m_services.status)
        return;
    // Flipped before the toggle starts, so that a reading arriving during it finds the request
    // already made and can settle it.
    m_isBeepDisabled = !m_isBeepDisabled;
    // The returned task is dropped; the coroutine carries on by itself with its own copy of the
    // services.
    toggle(m_services);
    emit pressed();
    refresh();
}

void BeepButton::refresh()
{
    // Without a UPS the control takes no room at all.
    const bool shown = isShowingControl();
    // Compared before setVisible() alters it: hidden but to be shown, or the reverse, is a change.
    // isHidden() is the widget's own flag, whereas isVisible() would also be false under a hidden
    // parent.
    const bool changed = shown == m_tooltip->isHidden();
    m_tooltip->setVisible(shown);
    if (m_readingOff) {
        const bool off = *m_readingOff;
        m_tooltipTitle = off ? QStringLiteral("Bipe Desativado") : QStringLiteral("Bipe Ativado");
        m_tooltipMessage = off ? QStringLiteral("Clique no ícone para ativar o bipe.")
                               : QStringLiteral("Clique no ícone para desativar o bipe.");
        m_tooltip->setProps({.child = m_face, .title = m_tooltipTitle, .message = m_tooltipMessage, .enabled = true});
    } else {
        m_tooltipTitle.clear();
        m_tooltipMessage.clear();
        m_tooltip->setProps({.child = m_face, .enabled = false});
    }
    m_face->setEnabled(isPressable());
    m_face->setCursor(isPressable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The loading animation runs just while the control is shown and no reading has come.
    m_sweep->setRunning(shown && !m_readingOff);
    m_face->update();
    updateGeometry();
    // Emitted last, when the size and state that a listener may ask for are up to date.
    if (changed)
        emit shownChanged();
}

QSize BeepButton::sizeHint() const
{
    return isShowingControl() ? m_tooltip->sizeHint() : QSize(0, 0);
}

bool BeepButton::isShowingControl() const
{
    // An unknown connection state counts as connected, so without a connection service the control
    // is shown.
    return !m_connected || *m_connected;
}

void BeepButton::rebuild()
{
    KitWidget::rebuild();
    // The side depends on the width tier, so the fixed size is renewed before refresh() announces
    // the new geometry.
    m_face->setFixedSize(m_face->sizeHint());
    refresh();
}
