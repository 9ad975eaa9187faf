#pragma once

#include <QList>
#include <QString>

#include <optional>

// How often the status history is exported automatically.
class ExportingFrequency
{
public:
    enum Value : int { daily, weekly, monthly, annually };

    // The default exists for containers and meta-types only.
    constexpr ExportingFrequency() : m_value(daily) {}
    constexpr ExportingFrequency(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const QList<ExportingFrequency> &values();
    // The member of that name ("daily" … "annually"), or none.
    static std::optional<ExportingFrequency> fromName(QStringView name);

    int index() const { return m_value; }
    QString name() const;
    // "Diariamente", "Semanalmente", "Mensalmente", "Anualmente".
    QString label() const;

private:
    Value m_value;
};
