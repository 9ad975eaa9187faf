#include "app/core/models/status_model.h"

#include "platform/hot_path.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <stdexcept>

namespace {

// Views into the reply: a reading's tokens cost no allocation.
using Tokens = QVarLengthArray<QStringView, 16>;

// The number tokens of a reply, as the pattern -?\d+\.\d+|\d+|@@@\.@ finds
// them: by hand for a plain ASCII reply (every real one), which spares a
// regular-expression search per reading; anything else goes to the pattern.
Tokens replyTokens(const QString &reply)
{
    static const QRegularExpression token(QStringLiteral(R"(-?\d+\.\d+|\d+|@@@\.@)"));
    Tokens tokens;
    if (!std::all_of(reply.begin(), reply.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        for (auto it = token.globalMatch(reply); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            tokens.append(QStringView(reply).mid(match.capturedStart(), match.capturedLength()));
        }
        return tokens;
    }
    const qsizetype size = reply.size();
    auto isDigit = [&](qsizetype i) { return i < size && reply[i] >= u'0' && reply[i] <= u'9'; };
    auto digitsEnd = [&](qsizetype i) {
        while (isDigit(i))
            ++i;
        return i;
    };
    static const QString missing = QStringLiteral("@@@.@");
    qsizetype i = 0;
    while (i < size) {
        const qsizetype digits = reply[i] == u'-' ? i + 1 : i;
        if (isDigit(digits)) {
            qsizetype end = digitsEnd(digits);
            if (end < size && reply[end] == u'.' && isDigit(end + 1)) {
                end = digitsEnd(end + 1);
                tokens.append(QStringView(reply).mid(i, end - i));
                i = end;
                continue;
            }
            // Only a decimal number takes the sign.
            if (digits == i) {
                tokens.append(QStringView(reply).mid(i, end - i));
                i = end;
                continue;
            }
        }
        if (QStringView(reply).mid(i).startsWith(missing)) {
            tokens.append(missing);
            i += missing.size();
            continue;
        }
        ++i;
    }
    return tokens;
}

// A token's value as QString::toDouble reads it; a plain ASCII token (every
// real one) without the locale machinery.
std::optional<double> tokenValue(QStringView token)
{
    char ascii[32];
    const qsizetype size = token.size();
    if (size > 0 && size < qsizetype(sizeof ascii)) {
        bool plain = true;
        for (qsizetype i = 0; i < size && plain; ++i) {
            const char16_t c = token[i].unicode();
            plain = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
            ascii[i] = char(c);
        }
        double value = 0;
        if (plain) {
            const auto [end, error] = std::from_chars(ascii, ascii + size, value);
            if (error == std::errc() && end == ascii + size)
                return value;
        }
    }
    bool ok = false;
    const double value = token.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

double toNumber(QStringView token)
{
    const std::optional<double> value = tokenValue(token);
    if (!value)
        throw std::invalid_argument("status reply: not a number: " + token.toString().toStdString());
    return *value;
}

QString requiredText(const QVariantMap &row, const char *column)
{
    const auto it = row.constFind(QLatin1String(column));
    if (it == row.constEnd() || it->isNull())
        throw std::invalid_argument(std::string("status row: missing column ") + column);
    return it->toString().trimmed();
}

double rowNumber(const QVariantMap &row, const char *column)
{
    bool ok = false;
    const double value = requiredText(row, column).toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(std::string("status row: malformed column ") + column);
    return value;
}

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
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime value = QDateTime::fromString(text, QLatin1String(format));
        if (value.isValid())
            return value;
    }
    throw std::invalid_argument(std::string("status row: malformed column ") + column);
}

} // namespace

StatusModel StatusModel::parse(const QString &reply)
{
    // Only a decimal number takes a sign: the temperature can be below zero.
    const Tokens tokens = replyTokens(reply);
    if (tokens.size() < 8)
        throw std::invalid_argument("status reply has fewer than eight fields: " + reply.toStdString());

    // Token 1, the input fault voltage, is not used.
    const double input = toNumber(tokens[0]);
    const double frequency = toNumber(tokens[4]);
    const double temperature = toNumber(tokens[6]);
    bool ok = false;
    const int power = tokens[3].toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument("status reply: malformed load: " + tokens[3].toString().toStdString());
    const int status = tokens[7].toInt(&ok, 2);
    if (!ok)
        throw std::invalid_argument("status reply: malformed status bits: " + tokens[7].toString().toStdString());

    return fromReading(input, toNumber(tokens[2]), power, frequency, toNumber(tokens[5]), temperature, status);
}

VANTELO_HOT_PATH
StatusModel StatusModel::fromReading(double input, double output, int power, double frequency, double batteryVoltage,
                                     double temperature, int status)
{
    const bool noInput = input <= 5;
    StatusModel model;
    model.inputVoltage = noInput ? 0 : input;
    model.outputVoltage = output;
    model.power = power;
    model.frequency = noInput ? 0 : (frequency > 100 ? 60 : frequency);
    model.batteryVoltage = batteryVoltage;
    model.temperature = temperature > 150 ? temperature / 10 : temperature;
    model.status = status;
    return model;
}

StatusModel StatusModel::fromSQLite(const QVariantMap &row)
{
    StatusModel model;
    const auto id = row.constFind(QStringLiteral("id"));
    if (id != row.constEnd() && !id->isNull())
        model.id = rowInt(row, "id");
    model.inputVoltage = std::round(rowNumber(row, "input_voltage"));
    model.outputVoltage = std::round(rowNumber(row, "output_voltage"));
    model.power = rowInt(row, "power");
    model.frequency = std::round(rowNumber(row, "frequency"));
    model.battery = rowNumber(row, "battery_charge");
    model.batteryVoltage = rowNumber(row, "battery_voltage");
    model.temperature = rowNumber(row, "temperature");
    model.status = rowInt(row, "status");
    model.createdAt = rowDateTime(row, "created_at");
    return model;
}

QVariantMap StatusModel::toMap() const
{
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
    return PowerSource::from(isTestInProgress(), gridFailure(), inputVoltage);
}
