#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The actions a user can run now or schedule.
//
// `label()` is the text shown for the action. `storedText()` is what the
// scheduled_tasks events column holds: the label, except that the minutes test
// carries its minutes ("Teste bateria (5m)") and disabling the beeper is
// stored apart from enabling it, so a "disable" task never reads back as
// "enable". Rows holding plain "Bipe" still load, as enabling the beeper.
class ScheduleEvent
{
public:
    enum Value : int {
        quickTest,
        minutesTest,
        lowBatteryTest,
        shutdownPC,
        shutdownUPS,
        restartUPS,
        shutdownPCAndNobreak,
        shutdownPCAndRestartNobreak,
        enableBeep,
        disableBeep,
        cancel,
    };

    // An events text read back: the action, and the minutes of a minutes test.
    struct Stored {
        Value event;
        std::optional<int> minutes;
        bool operator==(const Stored &) const = default;
    };

    // The default exists for containers and meta-types only.
    constexpr ScheduleEvent() : m_value(quickTest) {}
    constexpr ScheduleEvent(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const QList<ScheduleEvent> &values();
    static std::optional<ScheduleEvent> fromName(QStringView name);

    int index() const { return m_value; }
    QString name() const;
    QString toString() const;
    QString label() const;

    // The events text for this action. A minutes test needs its minutes
    // (std::invalid_argument otherwise); other actions ignore them.
    QString storedText(std::optional<int> minutes = std::nullopt) const;

    // The action an events text names, or none when it names no action.
    static std::optional<Stored> fromStoredText(const QString &text);

    // Every stored text of the actions shown with that label, for filters
    // on a label ("Bipe" gives both beeper texts).
    static QStringList storedTextsForLabel(const QString &label);

private:
    Value m_value;
};
