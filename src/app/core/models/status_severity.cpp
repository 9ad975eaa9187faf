/*
 * Passes the values of one status reading to SeverityUtils for grading, then lays the results out
 * as a list of events. withSeverity calls fromStatusModel first, wraps the ints and bools in
 * QVariant so that they fit one vector, and adds the battery entries when they are present. The
 * output voltage is not graded: it is given Severity::none here.
 */
#include "app/core/models/status_severity.h"

#include "app/utils/severity_utils.h"

namespace {

template <typename T>
WithSeverity<QVariant> erased(const WithSeverity<T> &graded)
{
    return {QVariant::fromValue(graded.value), graded.severity};
}

} // namespace

StatusSeverity StatusSeverity::fromStatusModel(const StatusModel &status)
{
    std::optional<WithSeverity<int>> battery;
    std::optional<WithSeverity<bool>> outOfBattery;
    // Both slots are filled together, so neither is present without the other. The first is graded
    // from the unrounded charge, the second from the rounded one.
    if (status.battery) {
        battery = SeverityUtils::battery(status.powerSource() != PowerSource::battery, *status.battery);
        outOfBattery = SeverityUtils::outOfBattery(SeverityUtils::round(*status.battery));
    }
    // The values are matched to the struct's fields by position, so a new field must go to the
    // same place in both. The last one reuses the gridFailure grading for hasFailure().
    return {
        SeverityUtils::inputVoltage(status.isStabilizerActive(), status.gridFailure(), status.inputVoltage),
        {SeverityUtils::round(status.outputVoltage), Severity::none},
        SeverityUtils::power(status.power),
        SeverityUtils::frequency(status.gridFailure(), SeverityUtils::round(status.frequency)),
        battery,
        SeverityUtils::temperature(status.temperature),
        SeverityUtils::gridFailure(status.gridFailure()),
        SeverityUtils::overload(status.power, status.isTurningOff()),
        outOfBattery,
        SeverityUtils::gridFailure(status.hasFailure()),
    };
}

StatusSeverity::Graded StatusSeverity::withSeverity(const StatusModel &status)
{
    const StatusSeverity s = fromStatusModel(status);
    Graded graded = {
        {EventType::inputVoltage, erased(s.inputVoltage)},
        {EventType::power, erased(s.power)},
        {EventType::frequency, erased(s.frequency)},
        {EventType::temperature, erased(s.temperature)},
    };
    if (s.battery)
        graded.emplace_back(EventType::lowBattery, erased(*s.battery));
    graded.emplace_back(EventType::gridFailure, erased(s.gridFailure));
    graded.emplace_back(EventType::overload, erased(s.overload));
    if (s.outOfBattery)
        graded.emplace_back(EventType::outOfBattery, erased(*s.outOfBattery));
    graded.emplace_back(EventType::criticalFailure, erased(s.criticalFailure));
    return graded;
}
