/*
 * Formats a reading for the table. The grading comes first, from StatusSeverity, and each graded
 * number then becomes text with its unit while its grade is carried along unchanged.
 */
#include "status_history/src/interactor/models/status_history_model.h"

#include "app/core/models/status_severity.h"

namespace {

// The unit is appended as it stands, so a space before it belongs to the argument: 60 with " Hz"
// gives "60 Hz", 45 with "%" gives "45%".
WithSeverity<QString> text(const WithSeverity<int> &graded, const QString &unit)
{
    return {QString::number(graded.value) + unit, graded.severity};
}

} // namespace

StatusHistoryModel StatusHistoryModel::fromStatusModel(const StatusModel &status)
{
    const StatusSeverity grades = StatusSeverity::fromStatusModel(status);
    StatusHistoryModel row;
    row.id = {status.id ? QString::number(*status.id) : QString(), Severity::none};
    row.createdAt = {status.createdAt ? status.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString(),
                     Severity::none};
    row.inputVoltage = text(grades.inputVoltage, QStringLiteral(" VAC"));
    // Takes the value alone and sets no grade, so the output voltage is shown ungraded.
    row.outputVoltage = text({grades.outputVoltage.value, Severity::none}, QStringLiteral(" VAC"));
    row.power = text(grades.power, QStringLiteral("%"));
    row.frequency = text(grades.frequency, QStringLiteral(" Hz"));
    if (grades.battery)
        row.batteryCharge = text(*grades.battery, QStringLiteral("%"));
    row.temperature = text(grades.temperature, QStringLiteral(" °C"));
    return row;
}
