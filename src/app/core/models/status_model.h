#pragma once

#include "app/utils/power_source.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// One UPS reading: what the status reply says, plus the battery-charge
// estimate and, once stored, the row's id and time.
struct StatusModel {
    // Bits of `status`; the first character of the reply's bit field is bit 7.
    static constexpr int GridFailureBit = 0x80;
    static constexpr int StabilizerBit = 0x20;
    static constexpr int FailureBit = 0x10;
    static constexpr int TestBit = 0x04;
    static constexpr int TurningOffBit = 0x02;
    static constexpr int BeeperOffBit = 0x01;

    std::optional<int> id;
    double inputVoltage = 0;
    double outputVoltage = 0;
    int power = 0;
    double frequency = 0;
    std::optional<double> battery;
    double batteryVoltage = 0;
    double temperature = 0;
    int status = 0;
    std::optional<QDateTime> createdAt;

    // The reading of a whole status reply ("Q1"); none when the reply is not
    // one.
    static std::optional<StatusModel> parse(const QString &reply);

    // The reading from a status reply's values: no input below 5 V (no
    // frequency then either), a frequency over 100 read as 60 Hz and a
    // temperature over 150 given in tenths.
    static StatusModel fromReading(double input, double output, int power, double frequency, double batteryVoltage,
                                   double temperature, int status);

    // One status_history row by column name. A missing or malformed column
    // throws std::invalid_argument naming it.
    static StatusModel fromSQLite(const QVariantMap &row);

    // Export form, by export key. Throws std::logic_error without `createdAt`.
    QVariantMap toMap() const;

    // The exported columns in order: export key and header.
    static const QList<QPair<QString, QString>> &columns();

    // Absent arguments keep the current value.
    StatusModel copyWith(std::optional<double> battery = std::nullopt,
                         std::optional<QDateTime> createdAt = std::nullopt,
                         std::optional<int> id = std::nullopt) const;

    bool gridFailure() const { return status & GridFailureBit; }
    bool isStabilizerActive() const { return status & StabilizerBit; }
    bool hasFailure() const { return status & FailureBit; }
    bool isTestInProgress() const { return status & TestBit; }
    bool isTurningOff() const { return status & TurningOffBit; }
    PowerSource powerSource() const;

    bool operator==(const StatusModel &) const = default;
};
