/*
 * Chooses the text of a QVariant by the type it holds; a type without a case of its own falls back
 * to QVariant::toString().
 */
#include "app/core/data/services/export_data/writers/export_cell_text.h"

#include <QLocale>

#include <cmath>

namespace {

// Infinities and NaN return early, so they get no ".0".
QString realText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // The 'f' format avoids exponents: 1e20 is written out as 1 and twenty zeros, then ".0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString exportCellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Signed and unsigned types go separate ways so that an unsigned value above the qint64 range
    // does not turn negative.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
        return realText(value.toDouble());
    case QMetaType::Float:
        return realText(static_cast<double>(value.toFloat()));
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    default:
        return value.toString();
    }
}
