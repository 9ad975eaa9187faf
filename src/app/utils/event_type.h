#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The kinds of events the system records and notifies, with the texts every
// channel uses. A "_" in a text stands for the event's value.
class EventType
{
public:
    enum Value : int {
        criticalFailure,
        gridFailure,
        gridReestablished,
        inputVoltage,
        frequency,
        power,
        temperature,
        overload,
        shutdownInitiated,
        shutdownSuspended,
        lowBattery,
        outOfBattery,
        batteryRecovered,
        quickTestSuccess,
        quickTestCanceled,
        quickTestFailed,
        testSuccess,
        testCanceled,
        testFailed,
        lowBatteryTestSuccess,
        lowBatteryTestCanceled,
        lowBatteryTestFailed,
        unknownTestResult,
        changeBatteryWarning,
        webConnection,
        upsConnection,
        blockedEvent,
        shutdownPC,
        shutdownPCandUPS,
        shutdownPCandRestartUPS,
        shutdownUPS,
        restartUPS,
        shutdownCanceled,
        beepActivated,
        beepDeactivated,
    };

    // The default exists for containers and meta-types only.
    constexpr EventType() : m_value(criticalFailure) {}
    constexpr EventType(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Every kind, in index order.
    static const QList<EventType> &values();
    // The kind with that name ("gridFailure"), or none.
    static std::optional<EventType> fromName(QStringView name);
    // The kinds with those names, in the same order; an unknown name throws
    // std::invalid_argument.
    static QList<EventType> toEventTypeList(const QStringList &names);

    int index() const { return m_value; }
    QString name() const;
    // "EventType.gridFailure".
    QString toString() const;

    QString description() const;
    QString alertDescription() const;
    QString title() const;
    QString notificationMessage() const;
    bool isFailure() const;
    std::optional<QString> primaryButtonText() const;
    std::optional<QString> secondaryButtonText() const;
    // Whether the in-app dialog shows the event.
    bool isVisible() const;

    // The texts with every "_" replaced by the value; unchanged without one.
    QString getDescription(const std::optional<QString> &value) const;
    QString getAlertDescription(const std::optional<QString> &value) const;
    QString getNotificationMessage(const std::optional<QString> &value) const;

private:
    Value m_value;
};

inline size_t qHash(EventType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}
