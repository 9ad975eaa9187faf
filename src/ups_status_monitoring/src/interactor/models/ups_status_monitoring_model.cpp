/*
 * Turns one status reading into graded slots and the slots into cards. Slots are graded once in
 * fromBlocCall; copyWith then swaps the battery slot before toStatusCardList wraps each slot in
 * its card.
 */
#include "ups_status_monitoring/src/interactor/models/ups_status_monitoring_model.h"

#include "app/utils/severity_utils.h"
#include "ups_status_monitoring/src/interactor/models/status_card_models.h"

UpsStatusMonitoringModel UpsStatusMonitoringModel::fromBlocCall(bool internetConnected, const StatusModel &status)
{
    const bool onBattery = status.powerSource() == PowerSource::battery;
    // Designated initializers must keep the order in which the struct declares its members. The
    // output voltage is only rounded, never graded, and the frequency is rounded before it is
    // graded.
    return UpsStatusMonitoringModel{
        .inputVoltage =
            SeverityUtils::inputVoltage(status.isStabilizerActive(), status.gridFailure(), status.inputVoltage),
        .outputVoltage = {SeverityUtils::round(status.outputVoltage), Severity::none},
        .power = SeverityUtils::power(status.power),
        .frequency = SeverityUtils::frequency(status.gridFailure(), SeverityUtils::round(status.frequency)),
        .battery = SeverityUtils::battery(!onBattery, status.battery.value_or(0)),
        .temperature = SeverityUtils::temperature(status.temperature),
        .internetConnected = SeverityUtils::internetConnected(internetConnected),
        .powerSource =
            SeverityUtils::powerSource(status.isTestInProgress(), status.gridFailure(), status.inputVoltage),
    };
}

// Leaves this model untouched and changes only the battery slot of the copy.
UpsStatusMonitoringModel UpsStatusMonitoringModel::copyWith(const WithSeverity<int> &batterySlot) const
{
    UpsStatusMonitoringModel copy = *this;
    copy.battery = batterySlot;
    return copy;
}

UpsStatusMonitoringModel::CardList UpsStatusMonitoringModel::toStatusCardList() const
{
    // The order is part of the contract: CardListComponent updates its widgets by position, so the
    // same slot must stay at the same index.
    return {
        std::make_shared<InputVoltageCard>(inputVoltage),
        std::make_shared<OutputVoltageCard>(outputVoltage),
        std::make_shared<PowerCard>(power),
        std::make_shared<FrequencyCard>(frequency),
        std::make_shared<InternetConnectedCard>(internetConnected),
        std::make_shared<TemperatureCard>(temperature),
        std::make_shared<BatteryCard>(battery),
        std::make_shared<PowerSourceCard>(powerSource),
    };
}
