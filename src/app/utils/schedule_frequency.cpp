/*
 * Ties each repeat frequency to an identifier and a Portuguese label through one table, and finds
 * a frequency again by walking values() and comparing the texts.
 */
#include "app/utils/schedule_frequency.h"

namespace {

struct FrequencyData {
    const char *name;
    QString label;
};

// Rows are picked by enum value, so a new frequency needs its row at the same position here and an
// entry in values() to be found by the lookups.
const FrequencyData &dataOf(ScheduleFrequency frequency)
{
    static const FrequencyData rows[] = {
        {"immediately", QStringLiteral("Imediatamente")},
        {"once", QStringLiteral("Uma vez")},
        {"daily", QStringLiteral("Diariamente")},
        {"weekly", QStringLiteral("Semanalmente")},
        {"monthly", QStringLiteral("Mensalmente")},
    };
    return rows[frequency.index()];
}

} // namespace

const QList<ScheduleFrequency> &ScheduleFrequency::values()
{
    static const QList<ScheduleFrequency> all = {immediately, once, daily, weekly, monthly};
    return all;
}

std::optional<ScheduleFrequency> ScheduleFrequency::fromName(QStringView name)
{
    for (const ScheduleFrequency frequency : values()) {
        if (name == QLatin1String(dataOf(frequency).name))
            return frequency;
    }
    return std::nullopt;
}

std::optional<ScheduleFrequency> ScheduleFrequency::fromLabel(QStringView label)
{
    for (const ScheduleFrequency frequency : values()) {
        // The match is exact, including case: "Diariamente" gives daily, "diariamente" gives none.
        if (label == dataOf(frequency).label)
            return frequency;
    }
    return std::nullopt;
}

QString ScheduleFrequency::name() const { return QLatin1String(dataOf(*this).name); }
QString ScheduleFrequency::toString() const { return QStringLiteral("ScheduleFrequency.") + name(); }
QString ScheduleFrequency::label() const { return dataOf(*this).label; }
