/*
 * Estimates how many bytes a retention choice will take and formats byte counts for display. One
 * day at one reading every 60 seconds is 1,440 rows, or 54,720 bytes, shown as "53.4 KB".
 */
#include "ups_history_management/src/interactor/models/storage_size.h"

#include <cmath>

namespace {

int daysOf(RecordingInterval interval)
{
    switch (interval) {
    case RecordingInterval::day:
        return 1;
    case RecordingInterval::week:
        return 7;
    case RecordingInterval::month:
        return 30;
    case RecordingInterval::year:
        return 365;
    }
    return 1;
}

// `value` with one decimal, a point as separator, ties away from zero.
QString oneDecimal(double value)
{
    // Rounding to whole tenths first keeps the two printed parts consistent: 53.4375 becomes 534,
    // then 53 and 4.
    const qint64 tenths = qint64(std::round(value * 10.0));
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(std::abs(tenths % 10));
}

} // namespace

qint64 rowsPerDay(int seconds)
{
    // Guards the division below; such an interval stores nothing.
    if (seconds <= 0)
        return 0;
    return qint64(std::round(60.0 / seconds * 60.0 * 24.0));
}

std::optional<qint64> totalHardDiskStorageSizeInBytes(std::optional<int> period,
                                                      std::optional<RecordingInterval> interval,
                                                      std::optional<int> seconds)
{
    if (!period || !interval || !seconds)
        return std::nullopt;
    // One month at 60 seconds is 1,440 × 30 × 1 × 38 = 1,641,600 bytes.
    return rowsPerDay(*seconds) * daysOf(*interval) * qint64(*period) * bytesPerStoredReading;
}

QString convertBytes(std::optional<qint64> bytes)
{
    if (!bytes)
        return QStringLiteral("0");
    constexpr qint64 mega = 1048576;
    constexpr qint64 giga = 1073741824;
    // The limits are exclusive: 1,048,576 bytes already reads "1.0 MB".
    if (*bytes < mega)
        return oneDecimal(double(*bytes) / 1024.0) + QStringLiteral(" KB");
    if (*bytes < giga)
        return oneDecimal(double(*bytes) / double(mega)) + QStringLiteral(" MB");
    return oneDecimal(double(*bytes) / double(giga)) + QStringLiteral(" GB");
}
