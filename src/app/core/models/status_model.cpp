/*
 * Builds UPS readings from two sources and lays them out for export. A live reply goes through
 * parse to fromReading, which corrects the raw values; a stored row goes through fromSQLite, which
 * makes no such corrections but rounds some values. A live reading has no battery charge, id or
 * time until copyWith adds them, and toMap refuses a reading without a time. The row helpers
 * report a bad column by throwing with its name.
 */
#include "app/core/models/status_model.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace {

// Gives the trimmed text of a column that must be present and not null. An empty text passes here,
// but the number and date helpers then refuse it.
QString requiredText(const QVariantMap &row, const char *column)
{
    const auto it = row.constFind(QLatin1String(column));
    if (it == row.constEnd() || it->isNull())
        throw std::invalid_argument(std::string("status row: missing column ") + column);
    return it->toString().trimmed();
}

// Reading by way of text lets a column hold either a number or its text form.
double rowNumber(const QVariantMap &row, const char *column)
{
    bool ok = false;
    const double value = requiredText(row, column).toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("status row: malformed column ") + column);
    return value;
}

// Only whole numbers pass: the text "12" is accepted and "12.0" throws.
int rowInt(const QVariantMap &row, const char *column)
{
    bool ok = false;
    const int value = requiredText(row, column).toInt(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("status row: malformed column ") + column);
    return value;
}

QDateTime rowDateTime(const QVariantMap &row, const char *column)
{
    const QString text = requiredText(row, column);
    // Each format must fit the whole text, so a time ending in ".250" fails the first and is taken
    // by the second. None of them carries a zone, so the result is in local time.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    throw std::invalid_argument(std::string("status row: malformed column ") + column);
}

} // namespace

// For example, "(220.0 220.0 219.5 045 60.0 13.5 25.0 00000001" gives input 220, output 219.5,
// power 45, frequency 60, battery voltage 13.5, temperature 25 and status 1.
std::optional<StatusModel> StatusModel::parse(const QString &reply)
{
    // "(" and the input voltage, the input fault voltage (a number or
    // "@@@.@", not used), the output voltage, the load as three digits, the
    // frequency, the battery voltage, the temperature and the eight status
    // bits (the first is bit 7), one blank between each and nothing after
    // them. Each number is digits, a point and digits, at most five
    // characters wide: a wider one is noise on the line, and would reach the
    // grading and the database as an absurd value. The temperature alone may
    // be below zero ("-5.0").
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        R"(\((?=[0-9.]{3,5} )([0-9]+\.[0-9]+) (?:(?=[0-9.]{3,5} )[0-9]+\.[0-9]+|@@@\.@))"
        R"( (?=[0-9.]{3,5} )([0-9]+\.[0-9]+) ([0-9]{3}) (?=[0-9.]{3,5} )([0-9]+\.[0-9]+))"
        R"( (?=[0-9.]{3,5} )([0-9]+\.[0-9]+) (?=[-0-9.]{3,5} )(-?[0-9]+\.[0-9]+) ([01]{8}))")));
    // The anchored pattern has to cover the entire reply, so a line ending left on it makes the
    // match fail.
    const QRegularExpressionMatch match = pattern.match(reply);
    if (!match.hasMatch())
        return std::nullopt;
    // The input fault voltage has no capture group, so field 2 is already the output voltage.
    const auto number = [&](int field) { return match.capturedView(field).toDouble(); };
    // The bit field is read in base 2: "10000100" becomes 0x84, which sets GridFailureBit and
    // TestBit.
    return fromReading(number(1), number(2), match.capturedView(3).toInt(), number(4), number(5), number(6),
                       match.capturedView(7).toInt(nullptr, 2));
}

StatusModel StatusModel::fromReading(double input, double output, int power, double frequency, double batteryVoltage,
                                     double temperature, int status)
{
    // Exactly 5 still counts as no input; 5.1 is kept.
    const bool noInput = input <= 5;
    StatusModel model;
    model.inputVoltage = noInput ? 0 : input;
    model.outputVoltage = output;
    model.power = power;
    // The missing input is tested first, so a frequency over 100 does not become 60 when there is
    // no input. Otherwise 50 and 100 stay as they are and 199.9 becomes 60.
    model.frequency = noInput ? 0 : (frequency > 100 ? 60 : frequency);
    model.batteryVoltage = batteryVoltage;
    // A value of 255 becomes 25.5, while 150 is kept.
    model.temperature = temperature > 150 ? temperature / 10 : temperature;
    model.status = status;
    return model;
}

StatusModel StatusModel::fromSQLite(const QVariantMap &row)
{
    StatusModel model;
    // Only the id may be missing or null. One that is present but malformed still throws through
    // rowInt.
    const auto id = row.constFind(QStringLiteral("id"));
    if (id != row.constEnd() && !id->isNull())
        model.id = rowInt(row, "id");
    // Input voltage, output voltage and frequency are rounded to whole numbers, 219.6 to 220, so a
    // stored reading can differ from the live one. The battery values and the temperature keep
    // their fractions.
    model.inputVoltage = std::round(rowNumber(row, "input_voltage"));
    model.outputVoltage = std::round(rowNumber(row, "output_voltage"));
    model.power = rowInt(row, "power");
    model.frequency = std::round(rowNumber(row, "frequency"));
    // The charge is optional in the model but required here: a null battery_charge throws.
    model.battery = rowNumber(row, "battery_charge");
    model.batteryVoltage = rowNumber(row, "battery_voltage");
    model.temperature = rowNumber(row, "temperature");
    model.status = rowInt(row, "status");
    model.createdAt = rowDateTime(row, "created_at");
    return model;
}

QVariantMap StatusModel::toMap() const
{
    // This check must come before the map is built, because the last entry dereferences createdAt.
    if (!createdAt)
        throw std::logic_error("status export needs the time the reading was stored");
    return {
        {QStringLiteral("id"), id ? QVariant(*id) : QVariant()},
        {QStringLiteral("inputVoltage"), inputVoltage},
        {QStringLiteral("outputVoltage"), outputVoltage},
        {QStringLiteral("power"), power},
        {QStringLiteral("frequency"), frequency},
        {QStringLiteral("batteryCharge"), battery ? QVariant(*battery) : QVariant()},
        {QStringLiteral("batteryVoltage"), batteryVoltage},
        {QStringLiteral("temperature"), temperature},
        {QStringLiteral("status"), status},
        {QStringLiteral("createdAt"), createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))},
    };
}

const QList<QPair<QString, QString>> &StatusModel::columns()
{
    // The keys are those of toMap, so the charge is "batteryCharge" and not the member name
    // battery. The id, battery voltage and status are in the map but have no header.
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("createdAt"), QStringLiteral("Data & Hora")},
        {QStringLiteral("inputVoltage"), QStringLiteral("Tensão de Entrada (V)")},
        {QStringLiteral("outputVoltage"), QStringLiteral("Tensão de Saída (V)")},
        {QStringLiteral("frequency"), QStringLiteral("Frequência (Hz)")},
        {QStringLiteral("temperature"), QStringLiteral("Temperatura (°C)")},
        {QStringLiteral("power"), QStringLiteral("Potência (%)")},
        {QStringLiteral("batteryCharge"), QStringLiteral("Bateria (%)")},
    };
    return list;
}

// Fills in what a live reading lacks and leaves this object unchanged. Since an empty argument
// keeps the current value, a field can't be cleared this way.
StatusModel StatusModel::copyWith(std::optional<double> newBattery, std::optional<QDateTime> newCreatedAt,
                                  std::optional<int> newId) const
{
    StatusModel copy = *this;
    if (newBattery)
        copy.battery = newBattery;
    if (newCreatedAt)
        copy.createdAt = newCreatedAt;
    if (newId)
        copy.id = newId;
    return copy;
}

PowerSource StatusModel::powerSource() const
{
    // The source depends on two status bits and the input voltage, which fromReading has already
    // set to 0 when there is no input.
    return PowerSource::from(isTestInProgress(), gridFailure(), inputVoltage);
}
