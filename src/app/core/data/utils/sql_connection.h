#pragma once

#include <QString>

struct SQLConnection {
    // The date_time text of a date-time's text: its first two blank-separated
    // parts, date and time, joined by one blank.
    static QString convertToSQLiteDateFormat(const QString &text);
};
