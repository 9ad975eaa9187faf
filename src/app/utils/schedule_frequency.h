#pragma once

#include <QList>
#include <QString>

#include <optional>

// How a task repeats. The label is also the text the scheduled_tasks table
// stores ("Imediatamente" is never stored: such tasks run at once).
class ScheduleFrequency
{
public:
    enum Value : int {
        immediately,
        once,
        daily,
        weekly,
        monthly,
    };

    // The default exists for containers and meta-types only.
    constexpr ScheduleFrequency() : m_value(immediately) {}
    constexpr ScheduleFrequency(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const QList<ScheduleFrequency> &values();
    static std::optional<ScheduleFrequency> fromName(QStringView name);
    // The first frequency whose label equals the text, or none.
    static std::optional<ScheduleFrequency> fromLabel(QStringView label);

    int index() const { return m_value; }
    QString name() const;
    QString toString() const;
    QString label() const;

private:
    Value m_value;
};
