/*
 * Skips repeated blanks and drops a third part, so "2025-02-28  08:00:00 x" gives "2025-02-28
 * 08:00:00".
 */
#include "app/core/data/utils/sql_connection.h"

#include <QStringList>

QString SQLConnection::convertToSQLiteDateFormat(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.mid(0, 2).join(QLatin1Char(' '));
}
