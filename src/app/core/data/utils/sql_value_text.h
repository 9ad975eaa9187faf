#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The text forms in which values are bound and compared.
struct SqlValueText {
    // A local date-time as "yyyy-MM-dd HH:mm:ss.zzz" (scheduled_tasks.date_time).
    static QString dateTime(const QDateTime &value);
    // A local date-time as the database writes created_at, "yyyy-MM-dd HH:mm:ss".
    static QString storedDateTime(const QDateTime &value);
    // The text of a created_at value read back.
    static QDateTime parseDateTime(const QString &text);

    // A condition value as text: a text unchanged, a number in decimal, a
    // boolean as "true"/"false", a date-time by `dateTime`, or by
    // `storedDateTime` when it is compared with created_at. Throws
    // std::invalid_argument for anything else (a time of day included).
    static QString conditionValue(const QVariant &value, bool comparedWithCreatedAt);
};
