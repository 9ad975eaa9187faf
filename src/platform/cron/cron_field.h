#pragma once

#include <QString>

// One field of a cron schedule: a single value, "*" (every value) or "*/k"
// (the multiples of k within the field's range).
class CronField
{
public:
    enum class Kind { value, any, step };

    static CronField value(int value) { return CronField(Kind::value, value); }
    static CronField any() { return CronField(Kind::any, 1); }
    static CronField every(int k) { return CronField(Kind::step, k); }

    // "5", "*" or "*/5". Throws std::invalid_argument on anything else; the
    // range is checked by the schedule that holds the field.
    static CronField parse(const QString &text);

    Kind kind() const { return m_kind; }
    // The value of a single-value field, or k of a step field.
    int number() const { return m_number; }

    bool matches(int value) const;
    QString toString() const;

    bool operator==(const CronField &) const = default;

private:
    CronField(Kind kind, int number) : m_kind(kind), m_number(number) {}

    Kind m_kind;
    int m_number;
};
