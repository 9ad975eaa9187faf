/*
 * Holds one event and serialises it for the Oberix server, adding two fixed name texts that have
 * no member of their own.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// One event pushed to the Oberix server.
struct OberixSendEventParams {
    QString eventId;
    qint64 eventTime = 0;
    QString eventSourceCode;
    QString eventTypeCode;
    QString remark;

    QJsonObject toJson() const
    {
        // eventTime goes out as a JSON number, and an empty text field is written as "" rather
        // than left out.
        return {{QStringLiteral("eventId"), eventId},
                {QStringLiteral("eventTime"), eventTime},
                {QStringLiteral("eventSourceCode"), eventSourceCode},
                {QStringLiteral("eventSourceName"), QStringLiteral("source")},
                {QStringLiteral("eventTypeCode"), eventTypeCode},
                {QStringLiteral("eventTypeName"), QStringLiteral("trigger")},
                {QStringLiteral("remark"), remark}};
    }
};
