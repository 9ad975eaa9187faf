#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <functional>
#include <optional>

class CheckboxWithLabelCore;
class GetStatusService;
class InfoIcon;

// "Ativar bipe" and "Desativar bipe". For an immediate action only the one
// that changes the beeper is offered, so it follows the live readings: the
// beeper bit of the last reading (set means off; no reading counts as on).
class BeepCheckboxes : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        std::optional<ScheduleEvent> event;
        std::optional<ScheduleFrequency> frequency;
        std::function<void(ScheduleEvent)> onTap;
    };

    static inline const QString enableNote =
        QStringLiteral("Não é possível ativar o bipe imediatamente pois ele já está ativo.");
    static inline const QString disableNote =
        QStringLiteral("Não é possível desativar o bipe imediatamente pois ele já está desativado.");

    // Listens to `status` for as long as it is shown (none: no reading).
    BeepCheckboxes(Props props, GetStatusService *status, QWidget *parent = nullptr);

    void setProps(Props props);
    CheckboxWithLabelCore *enableBox() const { return m_enable; }
    CheckboxWithLabelCore *disableBox() const { return m_disable; }
    InfoIcon *enableInfo() const { return m_enableInfo; }
    InfoIcon *disableInfo() const { return m_disableInfo; }
    bool beeperOn() const;
    // Whether `event` is a beeper action that cannot run now: an immediate
    // one that would leave the beeper as it is (no reading counts as on).
    static bool blocks(std::optional<ScheduleEvent> event, std::optional<ScheduleFrequency> frequency,
                       const GetStatusService *status);

private:
    void apply();

    Props m_props;
    GetStatusService *m_status;
    CheckboxWithLabelCore *m_enable;
    CheckboxWithLabelCore *m_disable;
    InfoIcon *m_enableInfo;
    InfoIcon *m_disableInfo;
};
