/*
 * Writes numbers and times as bare bytes, with no terminating zero, into a buffer that must hold
 * MaxLength bytes. real() and storedDateTime() refuse what they do not cover, while integer()
 * needs no refusal because a 64-bit number takes at most 20 characters.
 */
#include "app/core/data/services/export_data/writers/export_cell_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The caller must have checked that the range lies within text. Signs and blanks are refused like
// any other non-digit.
bool digits(QByteArrayView text, qsizetype from, qsizetype count, int &value)
{
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// month must be 1 to 12, as it indexes the table. 2000 and 2024 are leap years, 1900 is not.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

int ExportCellFormat::integer(qint64 value, char *out)
{
    const auto result = std::to_chars(out, out + MaxLength, value);
    return static_cast<int>(result.ptr - out);
}

int ExportCellFormat::real(double value, char *out)
{
    // Very large, very small, negative zero and non-finite values keep the
    // general path: their digits are not worth a second implementation.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15 || (value != 0 && std::fabs(value) < 1e-4)
        || (value == 0 && std::signbit(value)))
        return -1;
    // Two bytes are held back for the ".0" added below. Without a precision, to_chars writes the
    // shortest digits that read back as the same double.
    const auto result = std::to_chars(out, out + MaxLength - 2, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return -1;
    int length = static_cast<int>(result.ptr - out);
    // 220 comes out as "220" and grows to "220.0", length 5.
    if (!std::memchr(out, '.', length)) {
        out[length++] = '.';
        out[length++] = '0';
    }
    return length;
}

bool ExportCellFormat::storedDateTime(QByteArrayView stored, char *out)
{
    // The forms the stored rows are read in: "yyyy-MM-dd HH:mm:ss",
    // "yyyy-MM-dd HH:mm:ss.zzz" and "yyyy-MM-ddTHH:mm:ss".
    const qsizetype size = stored.size();
    // Comes first because all the fixed positions read below rely on it.
    if (size != 19 && size != 23)
        return false;
    if (stored[4] != '-' || stored[7] != '-' || stored[13] != ':' || stored[16] != ':')
        return false;
    if (size == 19 ? (stored[10] != ' ' && stored[10] != 'T') : stored[10] != ' ')
        return false;
    // The milliseconds are checked but not shown, so a time ending in 09.987 is cut to 09, not
    // rounded.
    int year, month, day, hour, minute, second, millis;
    if (!digits(stored, 0, 4, year) || !digits(stored, 5, 2, month) || !digits(stored, 8, 2, day)
        || !digits(stored, 11, 2, hour) || !digits(stored, 14, 2, minute) || !digits(stored, 17, 2, second))
        return false;
    if (size == 23 && (stored[19] != '.' || !digits(stored, 20, 3, millis)))
        return false;
    // The month is tested before daysInMonth() uses it; 2023-02-29 is refused here.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59
        || second > 59)
        return false;
    const char *s = stored.data();
    // "2024-03-05 07:08:09" becomes "05/03/2024 07:08:09".
    const char shown[19] = {s[8],  s[9],  '/',   s[5],  s[6],  '/',   s[0],  s[1],  s[2], s[3],
                            ' ',   s[11], s[12], ':',   s[14], s[15], ':',   s[17], s[18]};
    std::memcpy(out, shown, sizeof shown);
    return true;
}
