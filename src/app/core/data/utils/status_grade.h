#pragma once

#include <QList>
#include <QString>

#include <optional>

// The grades of a stored reading as the history's state filters see them,
// folded into one small number, the reading's grade code, so that one index
// on that code serves every state filter:
//
//   bit 0   status bit 32 (stabiliser) set          input voltage "alert"
//   bit 1   status bit 64 set                       (with bit 0 clear: not "none")
//   bit 2   status bit 128 (mains failure) set      input voltage "danger"
//   × 8     frequency, rounded: 59..61 / 58, 62 / other    0 none, 1 alert, 2 danger
//   × 24    temperature: < 75 / < 95 / other
//   × 72    power: < 80 / < 100 / other
//   × 216   battery_charge: >= 50 / > 15 / other
//
// Each band is tested as the history filter's own thresholds are, with
// SQLite's comparisons, so a code stands for exactly the rows those
// conditions select, odd stored values included.
class StatusGrade
{
public:
    enum class Grade { none, alert, danger };

    static constexpr int CodeCount = 648;

    // "none", "alert", "danger"; nothing for any other text.
    static std::optional<Grade> named(const QString &name);
    // One of "input_voltage", "temperature", "battery_charge", "frequency",
    // "power".
    static bool isArea(const QString &area);

    // The code of a status_history row in SQL; `row` prefixes every column
    // ("NEW." in a trigger). Without a prefix it is the indexed expression.
    static QString code(const QString &row = {});

    // The codes of the rows that `grade` selects in `area` or, without an
    // area, as a whole ("none": every area normal; "alert", "danger": any
    // area so). An unknown area selects no code.
    static QList<int> codesOf(Grade grade, const std::optional<QString> &area);
};
