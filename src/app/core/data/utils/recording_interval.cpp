/*
 * Turns the four units into names and Portuguese labels, and a name back into its unit; fromName
 * compares against name() over values(), so one spelling of each name serves both directions.
 */
#include "app/core/data/utils/recording_interval.h"

const QList<RecordingInterval> &RecordingInterval::values()
{
    static const QList<RecordingInterval> all = {day, week, month, year};
    return all;
}

std::optional<RecordingInterval> RecordingInterval::fromName(QStringView name)
{
    for (const RecordingInterval interval : values()) {
        // The comparison is exact: "Day" or an empty name gives none.
        if (interval.name() == name)
            return interval;
    }
    return std::nullopt;
}

QString RecordingInterval::name() const
{
    switch (m_value) {
    case day:
        return QStringLiteral("day");
    case week:
        return QStringLiteral("week");
    case month:
        return QStringLiteral("month");
    case year:
        return QStringLiteral("year");
    }
    // Reached only if m_value holds a number outside the enum.
    return {};
}

QString RecordingInterval::label() const
{
    switch (m_value) {
    case day:
        return QStringLiteral("Dia");
    case week:
        return QStringLiteral("Semana");
    case month:
        return QStringLiteral("Mês");
    case year:
        return QStringLiteral("Ano");
    }
    return {};
}
