#include "app/core/ui/status_widgets/ups_power_status_core.h"

#include "app/core/data/services/battery_charge/battery_charge_service.h"
#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/data/services/ups_serial/get_connection_state_service.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/status_widgets/status_icon_sweep.h"
#include "app/core/ui/status_widgets/status_widget_assets.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QString kWarningGlyph = QStringLiteral("assets/icons/ups_power_status_warning.svg");

bool pulses(UpsPowerStatus status)
{
    return status == UpsPowerStatus::batteryMode || status == UpsPowerStatus::connectedAndCharging;
}

} // namespace

// The icon itself, drawn for the indicator's current state.
class PowerStatusIcon : public KitWidget
{
public:
    PowerStatusIcon(UpsPowerStatusCore *owner, QWidget *parent) : KitWidget(parent), m_owner(owner)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {m_owner->iconSize(), m_owner->iconSize()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int s = m_owner->iconSize();
        const UpsPowerStatus status = m_owner->m_status;
        const QString asset = upsPowerStatusIcon(status);
        // Height S, width by the artwork's aspect.
        const QSizeF natural = SvgIcon::naturalSize(asset);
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
            p.setOpacity(m_owner->iconOpacity());
            SvgIcon::paint(&p, box, asset,
                           status == UpsPowerStatus::batteryMode ? design().alert : design().primary);
            break;
        case UpsPowerStatus::connectedAndFullyRecharged:
        case UpsPowerStatus::disconnected:
            SvgIcon::paint(&p, box, asset);
            break;
        }
    }

private:
    UpsPowerStatusCore *m_owner;
};

UpsPowerStatusCore::UpsPowerStatusCore(StatusWidgetServices services, QWidget *parent)
    : KitWidget(parent), m_services(std::move(services)), m_animation(new QVariantAnimation(this))
{
    StatusWidgetAssets::init();
    setObjectName(QStringLiteral("upsPowerStatus"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // 1.0 to 0.4 in 500 ms and back, without end.
    m_animation->setDuration(1000);
    m_animation->setStartValue(1.0);
    m_animation->setKeyValueAt(0.5, 0.4);
    m_animation->setEndValue(1.0);
    m_animation->setLoopCount(-1);

    m_icon = new PowerStatusIcon(this, nullptr);
    m_sweep = new StatusIconSweep(m_icon);
    connect(m_animation, &QVariantAnimation::valueChanged, m_icon, qOverload<>(&QWidget::update));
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
    return pulses(m_status) ? m_animation->currentValue().toReal() : 1.0;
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
    if (pulses(m_status)) {
        if (m_animation->state() != QAbstractAnimation::Running)
            m_animation->start();
    } else {
        m_animation->stop();
    }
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
