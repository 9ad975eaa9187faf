/*
 * Lists the export frequencies and gives each an English name and a Portuguese label. fromName()
 * walks the list and compares against name(), so a new frequency has to be added to the list as
 * well as to both switches.
 */
#include "app/core/data/utils/exporting_frequency.h"

const QList<ExportingFrequency> &ExportingFrequency::values()
{
    // Kept in enum order, so that a position in the list equals index().
    static const QList<ExportingFrequency> all = {daily, weekly, monthly, annually};
    return all;
}

std::optional<ExportingFrequency> ExportingFrequency::fromName(QStringView name)
{
    for (const ExportingFrequency frequency : values()) {
        // The match is exact and case-sensitive: "daily" is found, "Daily" is not.
        if (frequency.name() == name)
            return frequency;
    }
    return std::nullopt;
}

QString ExportingFrequency::name() const
{
    switch (m_value) {
    case daily:
        return QStringLiteral("daily");
    case weekly:
        return QStringLiteral("weekly");
    case monthly:
        return QStringLiteral("monthly");
    case annually:
        return QStringLiteral("annually");
    }
    return {};
}

QString ExportingFrequency::label() const
{
    switch (m_value) {
    case daily:
        return QStringLiteral("Diariamente");
    case weekly:
        return QStringLiteral("Semanalmente");
    case monthly:
        return QStringLiteral("Mensalmente");
    case annually:
        return QStringLiteral("Anualmente");
    }
    return {};
}
