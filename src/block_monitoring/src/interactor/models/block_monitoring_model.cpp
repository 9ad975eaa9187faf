/*
 * Grades a raw status reading into display slots and lists them as panel rows. The battery slot is
 * provisional: copyWith() later swaps in one graded from the charge estimate.
 */
#include "block_monitoring/src/interactor/models/block_monitoring_model.h"

#include "app/utils/severity_utils.h"

BlockMonitoringModel BlockMonitoringModel::fromStatusModel(const StatusModel &status)
{
    // Taken from the raw status, because the model's own onBattery() needs the graded power
    // source, which is not there yet.
    const bool onBattery = status.powerSource() == PowerSource::battery;
    // The designated initialisers must keep the order in which the header declares the fields.
    return BlockMonitoringModel{
        .inputVoltage =
            SeverityUtils::inputVoltage(status.isStabilizerActive(), status.gridFailure(), status.inputVoltage),
        .outputVoltage = {SeverityUtils::round(status.outputVoltage), Severity::none},
        .power = SeverityUtils::power(status.power),
        .frequency = SeverityUtils::frequency(status.gridFailure(), status.frequency),
        .battery = SeverityUtils::battery(!onBattery, status.battery.value_or(0)),
        .temperature = SeverityUtils::temperature(status.temperature),
        .powerSource =
            SeverityUtils::powerSource(status.isTestInProgress(), status.gridFailure(), status.inputVoltage),
    };
}

BlockMonitoringModel BlockMonitoringModel::copyWith(const WithSeverity<int> &batterySlot) const
{
    // The receiver is left unchanged, so a model held const by an event can be used here.
    BlockMonitoringModel copy = *this;
    copy.battery = batterySlot;
    return copy;
}

// The power source has no row; it reaches the diagram through onBattery().
std::vector<BlockMonitoringStatusListModel> BlockMonitoringModel::toStatusList() const
{
    // Units bring their own leading space where one is wanted, since valueText() joins number and
    // unit directly.
    auto row = [](const WithSeverity<int> &slot, const char *label, const char *unit, const char *icon) {
        return BlockMonitoringStatusListModel{
            .value = slot.value,
            .label = QString::fromUtf8(label),
            .severity = slot.severity,
            .iconPath = QString::fromUtf8(icon),
            .unit = QString::fromUtf8(unit),
        };
    };
    return {
        row(inputVoltage, "Tensão de Entrada", " V", "assets/icons/plug.svg"),
        row(frequency, "Frequência de Entrada", " Hz", "assets/icons/ups_frequency.svg"),
        row(outputVoltage, "Tensão de Saída", " V", "assets/icons/ups_voltage.svg"),
        row(power, "Potência de Saída", "%", "assets/icons/ups_power.svg"),
        row(temperature, "Temperatura", " °C", "assets/icons/temperature.svg"),
        row(battery, "Carga da Bateria", "%", "assets/icons/battery_charge.svg"),
    };
}
