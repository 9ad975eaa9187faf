/*
 * Writes date-times and filter values as the texts to compare, and reads stored times back. The
 * year comes first and the fields are zero-padded, so comparing two texts of one form orders them
 * by time.
 */
#include "app/core/data/utils/sql_value_text.h"

#include <stdexcept>

QString SqlValueText::dateTime(const QDateTime &value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString SqlValueText::storedDateTime(const QDateTime &value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime SqlValueText::parseDateTime(const QString &text)
{
    // The longer format goes first: the shorter one would also match its text, cut to 19
    // characters, and drop the milliseconds.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime parsed = QDateTime::fromString(text.left(format.size()), format);
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

QString SqlValueText::conditionValue(const QVariant &value, bool comparedWithCreatedAt)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits bring any finite double back unchanged.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        // created_at has no milliseconds, so a value ending in ".000" would sort after an equal
        // time.
        return comparedWithCreatedAt ? storedDateTime(value.toDateTime()) : dateTime(value.toDateTime());
    default:
        throw std::invalid_argument(std::string("A filter value of type ") + value.metaType().name()
                                    + " cannot be compared");
    }
}
