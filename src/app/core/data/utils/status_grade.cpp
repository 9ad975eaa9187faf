/*
 * Packs a reading's state in five areas into one number and picks the numbers a state filter
 * allows. code() writes the SQL that computes the number; bandOf() and inGrade() take it apart
 * again in C++, so weights and band order have to agree on both sides. codesOf() tries each code
 * against the filter and returns the matches in ascending order.
 */
#include "app/core/data/utils/status_grade.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

const std::array<QString, 5> &areas()
{
    static const std::array<QString, 5> names = {QStringLiteral("power"), QStringLiteral("frequency"),
                                                 QStringLiteral("input_voltage"), QStringLiteral("battery_charge"),
                                                 QStringLiteral("temperature")};
    return names;
}

// The band (0 none, 1 alert, 2 danger) of a three-band area in `code`.
int bandOf(int code, const QString &area)
{
    // The weights are 8 and then three times the one before, so dividing and taking modulo 3
    // isolates one area. For code 465, frequency is 465 / 8 % 3 = 1, temperature 1, power 0 and
    // battery_charge 2.
    if (area == QLatin1String("frequency"))
        return code / 8 % 3;
    if (area == QLatin1String("temperature"))
        return code / 24 % 3;
    if (area == QLatin1String("power"))
        return code / 72 % 3;
    return code / 216 % 3; // battery_charge
}

bool inGrade(int code, StatusGrade::Grade grade, const QString &area)
{
    if (area == QLatin1String("input_voltage")) {
        // The other weights are multiples of 8, so the low three bits are the status flags alone.
        // The grades are not exclusive here: code 5 is both alert and danger.
        const bool stabiliser = code & 1, bit64 = code & 2, mainsFailure = code & 4;
        switch (grade) {
        case StatusGrade::Grade::none:
            return !stabiliser && !bit64;
        case StatusGrade::Grade::alert:
            return stabiliser;
        case StatusGrade::Grade::danger:
            return mainsFailure;
        }
    }
    return bandOf(code, area) == static_cast<int>(grade);
}

} // namespace

std::optional<StatusGrade::Grade> StatusGrade::named(const QString &name)
{
    if (name == QLatin1String("none"))
        return Grade::none;
    if (name == QLatin1String("alert"))
        return Grade::alert;
    if (name == QLatin1String("danger"))
        return Grade::danger;
    return std::nullopt;
}

bool StatusGrade::isArea(const QString &area)
{
    return std::find(areas().begin(), areas().end(), area) != areas().end();
}

QString StatusGrade::code(const QString &row)
{
    const auto band = [&row](const char *column, const char *none, const char *alert) {
        const QString c = row + QLatin1String(column);
        return QStringLiteral("(CASE WHEN %1 THEN 0 WHEN %2 THEN 1 ELSE 2 END)")
            .arg(QString::fromLatin1(none).arg(c), QString::fromLatin1(alert).arg(c));
    };
    const QString status = row + QStringLiteral("status");
    // SQLite comparisons yield 0 or 1, so the flags add 1, 2 and 4, and the largest code is 7 + 16
    // + 48 + 144 + 432 = 647. Indexes and counts already in a file keep the old rule when this
    // text changes, so such a change needs them rebuilt.
    return QStringLiteral("((%1 & 32) <> 0) + 2 * ((%1 & 64) <> 0) + 4 * ((%1 & 128) <> 0)").arg(status)
           + QStringLiteral(" + 8 * ") + band("frequency", "ROUND(%1) BETWEEN 59 AND 61", "ROUND(%1) IN (58, 62)")
           + QStringLiteral(" + 24 * ") + band("temperature", "%1 < 75", "%1 < 95")
           + QStringLiteral(" + 72 * ") + band("power", "%1 < 80", "%1 < 100")
           + QStringLiteral(" + 216 * ") + band("battery_charge", "%1 >= 50", "%1 > 15");
}

QList<int> StatusGrade::codesOf(Grade grade, const std::optional<QString> &area)
{
    QList<int> codes;
    if (area && !isArea(*area))
        return codes;
    for (int code = 0; code < CodeCount; ++code) {
        bool selected;
        if (area) {
            selected = inGrade(code, grade, *area);
        } else if (grade == Grade::none) {
            // Without an area, none must hold in all five, while one area is enough for alert or
            // danger; a code can therefore be in both of those lists.
            selected = std::all_of(areas().begin(), areas().end(), [&](const QString &a) { return inGrade(code, grade, a); });
        } else {
            selected = std::any_of(areas().begin(), areas().end(), [&](const QString &a) { return inGrade(code, grade, a); });
        }
        if (selected)
            codes.append(code);
    }
    return codes;
}
