#pragma once

#include <QList>
#include <QString>

#include <optional>

// The unit of the status history's retention period.
class RecordingInterval
{
public:
    enum Value : int { day, week, month, year };

    // The default exists for containers and meta-types only.
    constexpr RecordingInterval() : m_value(day) {}
    constexpr RecordingInterval(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const QList<RecordingInterval> &values();
    // The member of that name ("day" … "year"), or none.
    static std::optional<RecordingInterval> fromName(QStringView name);

    int index() const { return m_value; }
    QString name() const;
    // "Dia", "Semana", "Mês", "Ano".
    QString label() const;

private:
    Value m_value;
};
