/*
 * Converts the SMTP settings to and from JSON. Stored text enters through fromLocalStorage, which
 * checks that it is a JSON object, and goes on to fromJson, which checks each field, so a caller
 * gets either a complete model or an exception. toJson writes the same keys that fromJson demands,
 * so a key added to one has to be added to the other.
 */
#include "app/core/models/email_server_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

QJsonObject EmailServerModel::toJson() const
{
    return QJsonObject{{QStringLiteral("server"), server},
                       {QStringLiteral("port"), port},
                       {QStringLiteral("username"), username},
                       {QStringLiteral("password"), password},
                       {QStringLiteral("ssl"), ssl},
                       {QStringLiteral("recipients"), QJsonArray::fromStringList(recipients)}};
}

EmailServerModel EmailServerModel::fromJson(const QJsonObject &json)
{
    // A missing key yields an undefined QJsonValue, which fails these type tests too, so absence
    // and a wrong type end in the same exception.
    const auto require = [&json](const char *key, bool (QJsonValue::*is)() const) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!(value.*is)())
            throw std::invalid_argument(std::string("E-mail server record: bad or missing ") + key);
        return value;
    };
    const QJsonValue port = require("port", &QJsonValue::isDouble);
    // JSON numbers are doubles, and toInt gives 0 for one that is not a whole int: 25.5 is
    // compared with 0 and refused, 25 passes.
    if (port.toDouble() != double(port.toInt()))
        throw std::invalid_argument("E-mail server record: bad or missing port");
    EmailServerModel model;
    model.server = require("server", &QJsonValue::isString).toString();
    model.port = port.toInt();
    model.username = require("username", &QJsonValue::isString).toString();
    model.password = require("password", &QJsonValue::isString).toString();
    model.ssl = require("ssl", &QJsonValue::isBool).toBool();
    // An empty array is accepted and leaves the list empty; a single entry that is not a text
    // rejects the whole record.
    for (const QJsonValue &recipient : require("recipients", &QJsonValue::isArray).toArray()) {
        if (!recipient.isString())
            throw std::invalid_argument("E-mail server record: bad recipient");
        model.recipients.append(recipient.toString());
    }
    return model;
}

EmailServerModel EmailServerModel::fromLocalStorage(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        throw std::invalid_argument("E-mail server record is not a JSON object");
    return fromJson(document.object());
}

QString EmailServerModel::toString() const
{
    return QStringLiteral("EmailServerModel(server: %1, port: %2, username: %3, ssl: %4, recipients: [%5])")
        .arg(server)
        .arg(port)
        .arg(username, ssl ? QStringLiteral("true") : QStringLiteral("false"), recipients.join(QStringLiteral(", ")));
}
