#include "scheduled_task_list/src/ui/components/beep_checkboxes.h"

#include "app/core/data/services/get_status/get_status_service.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "scheduled_task_list/src/ui/widgets/info_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *row(QWidget *parent, QWidget *box, QWidget *info)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(box, 1);
    layout->addWidget(info, 0, Qt::AlignVCenter);
    return line;
}

bool beeperOnIn(const GetStatusService *status)
{
    const std::optional<StatusModel> last = status ? status->lastStatus() : std::nullopt;
    return !last || !(last->status & StatusModel::BeeperOffBit);
}

} // namespace

BeepCheckboxes::BeepCheckboxes(Props props, GetStatusService *status, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props)), m_status(status)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_enable = new CheckboxWithLabelCore({.label = QStringLiteral("Ativar bipe")}, nullptr);
    m_disable = new CheckboxWithLabelCore({.label = QStringLiteral("Desativar bipe")}, nullptr);
    m_enableInfo = new InfoIcon(QStringLiteral("Nota"), enableNote, nullptr);
    m_disableInfo = new InfoIcon(QStringLiteral("Nota"), disableNote, nullptr);
    layout->addWidget(row(this, m_enable, m_enableInfo));
    layout->addWidget(row(this, m_disable, m_disableInfo));
    if (m_status)
        connect(m_status, &GetStatusService::statusReceived, this, [this] { apply(); });
    apply();
}

void BeepCheckboxes::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

bool BeepCheckboxes::beeperOn() const { return beeperOnIn(m_status); }

bool BeepCheckboxes::blocks(std::optional<ScheduleEvent> event, std::optional<ScheduleFrequency> frequency,
                            const GetStatusService *status)
{
    if (frequency != ScheduleFrequency::immediately)
        return false;
    if (event == ScheduleEvent::enableBeep)
        return beeperOnIn(status);
    if (event == ScheduleEvent::disableBeep)
        return !beeperOnIn(status);
    return false;
}

void BeepCheckboxes::apply()
{
    const bool chosen = m_props.frequency.has_value();
    const bool enableBlocked = blocks(ScheduleEvent::enableBeep, m_props.frequency, m_status);
    const bool disableBlocked = blocks(ScheduleEvent::disableBeep, m_props.frequency, m_status);
    const auto onTap = m_props.onTap;
    auto tap = [onTap](ScheduleEvent event) {
        return [onTap, event](bool) {
            if (onTap)
                onTap(event);
        };
    };
    m_enable->setProps({.onChanged = tap(ScheduleEvent::enableBeep),
                        .value = m_props.event == ScheduleEvent::enableBeep,
                        .label = QStringLiteral("Ativar bipe"),
                        .enabled = chosen && !enableBlocked});
    m_disable->setProps({.onChanged = tap(ScheduleEvent::disableBeep),
                         .value = m_props.event == ScheduleEvent::disableBeep,
                         .label = QStringLiteral("Desativar bipe"),
                         .enabled = chosen && !disableBlocked});
    m_enableInfo->setVisible(enableBlocked);
    m_disableInfo->setVisible(disableBlocked);
}
