#include "app/core/ui/status_widgets/ups_power_status_core.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/status_widgets/status_icon_sweep.h"
#include "app/core/ui/status_widgets/status_widget_assets.h"
#include "app/core/ui/widgets/server_side_frames.h"
#include "app/core/ui/widgets/shown_ticker.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

#include <cmath>

namespace {

const QString kWarningGlyph = QStringLiteral("assets/icons/ups_power_status_warning.svg");

bool pulses(UpsPowerStatus status)
{
    return status == UpsPowerStatus::batteryMode || status == UpsPowerStatus::connectedAndCharging;
}

// Full to 40 % in 500 ms and back, without end; drawn in two steps each way
// (four frames a second: full, 70 %, 40 %, 70 %), not at the screen's rate:
// every frame wakes the X server, whatever it draws, and on battery that is
// most of what the window costs.
constexpr int kPulseMs = 1000;
constexpr int kPulseSteps = 4;
constexpr auto kPulseFrame = std::chrono::milliseconds((kPulseMs + kPulseSteps / 2) / kPulseSteps);
// What lies beneath the icon is copied again this often while it pulses: a
// change beneath repaints the icon's box too, which drops the copy at once,
// so this only bounds how long a change that slipped by could show. Each
// copy paints every widget beneath the icon, most of what the program adds
// on battery.
constexpr int kBackdropMs = 120000;
// The frames sent ahead are topped up at each reading, or after this long
// without one (a play starts 1.5 s ahead).
constexpr int kTopUpMs = 1200;

qreal stepOpacity(int step)
{
    const qreal phase = qreal(step % kPulseSteps) / kPulseSteps;
    const qreal fall = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
    return 1.0 - 0.6 * fall;
}

// The step the pulse is on `elapsedMs` after it started, whenever the timer
// fired: the same levels in every period.
int pulseStep(qint64 elapsedMs)
{
    return int(std::llround(qreal(elapsedMs) * kPulseSteps / kPulseMs) % kPulseSteps);
}

} // namespace

// The icon itself, drawn for the indicator's current state. While it
// pulses it paints every pixel of its box itself, over a copy of what lies
// beneath it (taken anew after any repaint of its box that was not a frame
// of its own, after any change of look, and every two minutes), so
// that a frame repaints the icon alone and not every widget under it; where
// the X server can keep the pulse's frames, a frame is only a copy there,
// sent seconds ahead for the server to copy at their times while nothing
// else repaints the window.
class PowerStatusIcon : public KitWidget
{
public:
    PowerStatusIcon(UpsPowerStatusCore *owner, QWidget *parent) : KitWidget(parent), m_owner(owner), m_frames(this)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_topUpTimer.setSingleShot(true);
        m_topUpTimer.setInterval(kTopUpMs);
        connect(&m_topUpTimer, &QTimer::timeout, this, [this] { topUp(); });
    }
    QSize sizeHint() const override { return {m_owner->iconSize(), m_owner->iconSize()}; }

    // One pulse frame: over the copy of what lies beneath, taken again when
    // it is old or the icon has moved.
    void pulseFrame(int step)
    {
        // Under a dialog's barrier, or anything else above it, the copy
        // would hold that too: painted through then.
        if (isCovered()) {
            dropBackdrop();
            update();
            return;
        }
        if (m_backdrop.isNull() || m_backdropAge.elapsed() > kBackdropMs
            || (window() && mapTo(window(), QPoint(0, 0)) != m_backdropAt))
            takeBackdrop();
        if (!m_backdrop.isNull() && ServerSideFrames::supported()) {
            if (!m_frames.isLoaded())
                m_frames.load(serverFrames());
            if (m_frames.show(step)) {
                play();
                return;
            }
            m_frames.clear();
        }
        setAttribute(Qt::WA_OpaquePaintEvent, !m_backdrop.isNull());
        m_framePending = true;
        update();
    }
    // Painted through with the widgets beneath again (no pulse, or the
    // look beneath may have changed).
    void dropBackdrop()
    {
        m_backdrop = QPixmap();
        m_backdropImage = QImage();
        letTheTickerRun();
        m_frames.clear();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    int serverFramesShown() const { return m_frames.shownCount(); }
    // Keeps the frames sent ahead of the clock; each reading calls it, and
    // a timer when no reading comes.
    void topUp()
    {
        // The copy beneath is as old as it may get: back to the timer, which
        // takes it again (the frames stay while it has not changed).
        if (m_frames.isPlaying() && m_backdropAge.isValid() && m_backdropAge.elapsed() > kBackdropMs) {
            letTheTickerRun();
            return;
        }
        m_frames.topUp();
        if (m_frames.isPlaying())
            m_topUpTimer.start();
        else
            m_topUpTimer.stop();
    }
    // The step the server's frames show while they are played.
    std::optional<int> playedStep() const
    {
        if (!m_owner->m_pulse || !m_owner->m_pulse->isHeld() || m_frames.lastShown() < 0)
            return std::nullopt;
        return m_frames.lastShown();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A repaint of the window that reaches the icon's box paints the
        // icon too, which stops the copies first (paintEvent); one that does
        // not (the block diagram's lines, fifteen times a second) leaves
        // them playing, so the pulse keeps its steps beside it. Only
        // something now stacked above the icon, which Qt would paint over
        // the box without the icon, stops them here, before it is painted.
        if (watched == m_watched && event->type() == QEvent::UpdateRequest && m_frames.isPlaying() && isCovered()) {
            m_frames.pause();
            QMetaObject::invokeMethod(this, [this] { playAfterPaint(); }, Qt::QueuedConnection);
        }
        return KitWidget::eventFilter(watched, event);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_takingBackdrop)
            return;
        QPainter p(this);
        if (testAttribute(Qt::WA_OpaquePaintEvent) && !m_backdrop.isNull()) {
            p.drawPixmap(0, 0, m_backdrop);
            // Not a frame of ours: what lies beneath changed (a scroll, a
            // new look), so the copy is dropped and the box painted through
            // right after.
            if (!m_framePending)
                QTimer::singleShot(0, this, [this] {
                    dropBackdrop();
                    update();
                });
        } else if (!m_framePending && m_frames.isLoaded()) {
            // Painted by Qt over frames the server showed: their backdrop
            // may be what changed.
            m_frames.pause();
            m_framesStale = true;
            QTimer::singleShot(0, this, [this] { dropBackdrop(); });
        }
        m_framePending = false;
        drawIcon(p, m_owner->iconOpacity());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        KitWidget::resizeEvent(event);
        dropBackdrop();
    }
    void hideEvent(QHideEvent *event) override
    {
        KitWidget::hideEvent(event);
        dropBackdrop();
    }
    void rebuild() override
    {
        KitWidget::rebuild();
        dropBackdrop();
    }

private:
    // From the step on screen now, at the pulse's own phase; the ticker is
    // held while the server plays them.
    void play()
    {
        ShownTicker *ticker = m_owner->m_pulse;
        if (!ticker || !ticker->isTicking())
            return;
        const auto start = std::chrono::steady_clock::now() - std::chrono::milliseconds(ticker->elapsedMs());
        if (!m_frames.play(start, std::chrono::milliseconds(kPulseMs)))
            return;
        m_playStart = start;
        m_framesStale = false;
        m_topUpTimer.start();
        if (m_watched != window()) {
            if (m_watched)
                m_watched->removeEventFilter(this);
            m_watched = window();
            m_watched->installEventFilter(this);
        }
        ticker->setHeld(true);
    }
    void playAfterPaint()
    {
        ShownTicker *ticker = m_owner->m_pulse;
        if (!ticker || !ticker->isHeld() || m_frames.isPlaying())
            return;
        const bool unchanged = m_frames.isLoaded() && !m_framesStale && isVisible() && window() == m_watched
                               && mapTo(window(), QPoint(0, 0)) == m_backdropAt && !isCovered();
        if (!unchanged || !m_frames.play(m_playStart, std::chrono::milliseconds(kPulseMs)))
            letTheTickerRun();
    }
    // Back to frames from the event loop, from the step on screen.
    void letTheTickerRun()
    {
        m_frames.pause();
        m_topUpTimer.stop();
        ShownTicker *ticker = m_owner->m_pulse;
        if (!ticker || !ticker->isHeld())
            return;
        if (m_frames.lastShown() >= 0)
            m_owner->m_pulseOpacity = stepOpacity(m_frames.lastShown());
        ticker->setHeld(false);
    }

    void drawIcon(QPainter &p, qreal opacity)
    {
        p.setRenderHint(QPainter::Antialiasing);
        const int s = m_owner->iconSize();
        const UpsPowerStatus status = m_owner->m_status;
        const QString asset = upsPowerStatusIcon(status);
        // Height S, width by the artwork's aspect (read from the file once
        // per asset: a frame must not parse it again).
        if (asset != m_naturalOf) {
            m_naturalOf = asset;
            m_natural = SvgIcon::naturalSize(asset);
        }
        const QSizeF natural = m_natural;
        const qreal w = natural.height() > 0 ? s * natural.width() / natural.height() : s;
        const QRectF box((width() - w) / 2.0, (height() - s) / 2.0, w, s);
        switch (status) {
        case UpsPowerStatus::loading:
            m_owner->m_sweep->paint(&p, box, asset);
            break;
        case UpsPowerStatus::failure:
            SvgIcon::paint(&p, QRectF((width() - s) / 2.0, (height() - s) / 2.0, s, s), kWarningGlyph,
                           design().danger);
            break;
        case UpsPowerStatus::batteryMode:
        case UpsPowerStatus::connectedAndCharging:
            p.setOpacity(opacity);
            SvgIcon::paint(&p, box, asset,
                           status == UpsPowerStatus::batteryMode ? design().alert : design().primary);
            break;
        case UpsPowerStatus::connectedAndFullyRecharged:
        case UpsPowerStatus::disconnected:
            SvgIcon::paint(&p, box, asset);
            break;
        }
    }

    // Any widget of the window stacked above some part of the box (a later
    // sibling of the icon or of one of its ancestors).
    bool isCovered() const
    {
        const QWidget *level = this;
        QRect box = rect();
        while (!level->isWindow() && level->parentWidget()) {
            const QWidget *parent = level->parentWidget();
            box.translate(level->pos());
            const QObjectList &siblings = parent->children();
            for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
                const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
                if (above && !above->isWindow() && above->isVisible() && above->geometry().intersects(box))
                    return true;
            }
            level = parent;
        }
        return false;
    }

    // Every step of the pulse over the backdrop, in device pixels.
    QList<QImage> serverFrames()
    {
        QList<QImage> frames;
        for (int step = 0; step < kPulseSteps; ++step) {
            QImage frame(m_backdropImage.size(), QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(m_backdropImage.devicePixelRatio());
            frame.fill(Qt::transparent);
            QPainter p(&frame);
            p.drawImage(0, 0, m_backdropImage);
            drawIcon(p, stepOpacity(step));
            p.end();
            frames.append(frame);
        }
        return frames;
    }

    // What the window shows in the icon's box without the icon.
    void takeBackdrop()
    {
        QWidget *top = window();
        if (!top || !isVisible() || size().isEmpty()) {
            dropBackdrop();
            return;
        }
        const qreal dpr = devicePixelRatioF();
        QPixmap backdrop(size() * dpr);
        backdrop.setDevicePixelRatio(dpr);
        backdrop.fill(Qt::transparent);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        m_takingBackdrop = true;
        const QPoint at = mapTo(top, QPoint(0, 0));
        top->render(&backdrop, QPoint(), QRegion(QRect(at, size())),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
        m_takingBackdrop = false;
        const QImage image = backdrop.toImage();
        // The frames the server holds stay while nothing beneath changed.
        if (at != m_backdropAt || image != m_backdropImage)
            m_frames.clear();
        m_backdropAt = at;
        m_backdrop = backdrop;
        m_backdropImage = image;
        m_backdropAge.start();
    }

    UpsPowerStatusCore *m_owner;
    QPixmap m_backdrop;
    QImage m_backdropImage;
    QElapsedTimer m_backdropAge;
    QPoint m_backdropAt; // where in the window it was taken
    QString m_naturalOf;
    QSizeF m_natural;
    ServerSideFrames m_frames;
    QPointer<QWidget> m_watched; // the window whose repaints pause the frames
    QTimer m_topUpTimer;
    std::chrono::steady_clock::time_point m_playStart;
    bool m_framesStale = false; // Qt painted the box over them
    bool m_takingBackdrop = false;
    bool m_framePending = false; // the next paint is a pulse frame
};

UpsPowerStatusCore::UpsPowerStatusCore(StatusWidgetServices services, QWidget *parent)
    : KitWidget(parent), m_services(std::move(services))
{
    StatusWidgetAssets::init();
    setObjectName(QStringLiteral("upsPowerStatus"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_icon = new PowerStatusIcon(this, nullptr);
    m_sweep = new StatusIconSweep(m_icon);
    m_pulse = new ShownTicker(m_icon, kPulseFrame, [this] { stepPulse(); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_tooltip = new TooltipCore({.child = m_icon, .enabled = false}, this);
    row->addWidget(m_tooltip);

    m_isConnected = m_services.connection && m_services.connection->isConnected();
    m_status = m_isConnected ? UpsPowerStatus::loading : UpsPowerStatus::disconnected;
    if (m_services.status)
        connect(m_services.status.get(), &GetStatusService::statusReceived, this,
                &UpsPowerStatusCore::updateUpsStatus);
    if (m_services.connection)
        connect(m_services.connection.get(), &GetConnectionStateService::connectionStateChanged, this,
                [this](bool connected) {
                    m_isConnected = connected;
                    if (!connected)
                        setStatus(UpsPowerStatus::disconnected);
                });
    readBattery();
    refresh();
}

UpsPowerStatusCore::~UpsPowerStatusCore() = default;

qreal UpsPowerStatusCore::iconOpacity() const
{
    if (!pulses(m_status))
        return 1.0;
    const std::optional<int> played = static_cast<const PowerStatusIcon *>(m_icon)->playedStep();
    return played ? stepOpacity(*played) : m_pulseOpacity;
}

bool UpsPowerStatusCore::isAnimating() const
{
    return m_pulse->isTicking() || m_sweep->isRunning();
}

int UpsPowerStatusCore::pulseFrames() const
{
    return m_pulse->ticks();
}

int UpsPowerStatusCore::serverFramesShown() const
{
    return static_cast<const PowerStatusIcon *>(m_icon)->serverFramesShown();
}

void UpsPowerStatusCore::stepPulse()
{
    const int step = pulseStep(m_pulse->elapsedMs());
    const qreal opacity = stepOpacity(step);
    if (qFuzzyCompare(opacity, m_pulseOpacity))
        return;
    m_pulseOpacity = opacity;
    static_cast<PowerStatusIcon *>(m_icon)->pulseFrame(step);
}

int UpsPowerStatusCore::iconSize() const
{
    return StatusWidgetAssets::iconSide(tier());
}

QSize UpsPowerStatusCore::sizeHint() const
{
    return m_tooltip->sizeHint();
}

void UpsPowerStatusCore::readBattery()
{
    const std::optional<double> estimate = m_services.charge ? m_services.charge->value() : std::nullopt;
    m_battery = estimate ? int(std::lround(*estimate)) : 100;
}

void UpsPowerStatusCore::updateUpsStatus(const std::optional<StatusModel> &reading)
{
    static_cast<PowerStatusIcon *>(m_icon)->topUp();
    if (!reading) {
        setStatus(m_isConnected ? UpsPowerStatus::loading : UpsPowerStatus::disconnected);
        return;
    }
    readBattery();
    if (reading->hasFailure())
        setStatus(UpsPowerStatus::failure);
    else if (reading->powerSource() == PowerSource::battery)
        setStatus(UpsPowerStatus::batteryMode);
    else if (m_battery >= 100)
        setStatus(UpsPowerStatus::connectedAndFullyRecharged);
    else
        setStatus(UpsPowerStatus::connectedAndCharging);
}

void UpsPowerStatusCore::setStatus(UpsPowerStatus status)
{
    // A reading that shows what is shown already repaints nothing.
    if (m_shownBattery && status == m_status && m_battery == *m_shownBattery)
        return;
    m_status = status;
    refresh();
}

void UpsPowerStatusCore::refresh()
{
    const bool withTooltip = m_status != UpsPowerStatus::loading && m_status != UpsPowerStatus::failure;
    const bool disconnected = m_status == UpsPowerStatus::disconnected;
    QString message = upsPowerStatusText(m_status);
    const qsizetype mark = message.indexOf(QLatin1Char('_'));
    if (mark >= 0)
        message.replace(mark, 1, QString::number(m_battery));
    m_tooltipTitle = withTooltip ? (disconnected ? QStringLiteral("UPS não conectado")
                                                 : QStringLiteral("Fonte de Energia"))
                                 : QString();
    m_tooltipMessage = withTooltip ? message : QString();
    m_tooltip->setProps({.child = m_icon,
                         .title = m_tooltipTitle,
                         .message = m_tooltipMessage,
                         .backgroundColor = disconnected ? std::optional<QColor>(design().danger) : std::nullopt,
                         .enabled = withTooltip});
    if (!pulses(m_status) || !m_pulse->isRunning())
        m_pulseOpacity = 1.0;
    // A change of state or look: painted through once more.
    static_cast<PowerStatusIcon *>(m_icon)->dropBackdrop();
    m_pulse->setRunning(pulses(m_status));
    m_sweep->setRunning(m_status == UpsPowerStatus::loading);
    m_shownBattery = m_battery;
    m_icon->update();
}

void UpsPowerStatusCore::rebuild()
{
    KitWidget::rebuild();
    m_icon->setFixedSize(m_icon->sizeHint());
    refresh();
    updateGeometry();
}
