/*
 * Checks that the grade codes used to filter the status history select the same rows as plain SQL
 * conditions. A table is filled with every combination of values around the thresholds, then each
 * grade is queried twice, by its codes and by the reference condition, and the ids are compared.
 * This is done for each area and then for all areas together.
 */
#include "app/core/data/utils/status_grade.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "support/temporary_database.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The history filter's conditions as plain SQL, one per area and grade: what
// the grade codes must select, row for row.
struct AreaConditions {
    const char *area;
    std::array<const char *, 3> grades; // none, alert, danger
};
// An area's three conditions need not split the rows between them: a status of 128 meets both
// "none" and "danger" for the input voltage. Frequencies are rounded before they are compared, so
// 57.4 becomes 57 and is danger, while 57.5 becomes 58 and is alert.
const AreaConditions Reference[] = {
    {"input_voltage", {"(status & 96) = 0", "(status & 32) <> 0", "(status & 128) <> 0"}},
    {"frequency",
     {"ROUND(frequency) BETWEEN 59 AND 61", "ROUND(frequency) IN (58, 62)",
      "(ROUND(frequency) <= 57 OR ROUND(frequency) >= 63)"}},
    {"temperature", {"temperature < 75", "(temperature >= 75 AND temperature < 95)", "temperature >= 95"}},
    {"power", {"power < 80", "(power >= 80 AND power < 100)", "power >= 100"}},
    {"battery_charge", {"battery_charge >= 50", "(battery_charge > 15 AND battery_charge < 50)", "battery_charge <= 15"}},
};

QList<qint64> idsWhere(TemporaryDatabase &db, const QString &condition)
{
    // Both sides of a comparison are sorted by id, so equal lists mean the same rows.
    QList<qint64> ids;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT id FROM status_history WHERE ") + condition
                                      + QStringLiteral(" ORDER BY id")))
        ids.append(row.value(QStringLiteral("id")).toLongLong());
    return ids;
}

} // namespace

// Every combination of values at and around each threshold, odd stored texts
// among them: each grade, in each area and as a whole, selects exactly the
// rows the plain conditions select.
TEST(StatusGradeTest, TheCodesSelectWhatTheHistoryFiltersConditionsSelect)
{
    TemporaryDatabase db;
    const QVariantList statuses = {0, 32, 64, 96, 128, 160, 224};
    // SQLite's ROUND turns text that is not a number into 0, so "n/d" falls under danger.
    const QVariantList frequencies = {56.5, 57.4, 57.5, 58.0, 58.5, 61.5, 61.6, 62.5, 63, QStringLiteral("n/d")};
    // SQLite sorts this text after the numbers, so it meets the danger condition; the codes have
    // to agree.
    const QVariantList temperatures = {74.9, 75, 94.9, 95, QStringLiteral("quente")};
    const QVariantList powers = {79, 80, 99.5, 100};
    const QVariantList charges = {15, 15.5, 49.9, 50, QStringLiteral("")};
    const auto handle = db.database();
    waitForTask(handle->transaction([&](SqlExecutor &executor) {
        // The five lists give 7 * 10 * 5 * 4 * 5 = 7000 rows, all in one transaction to avoid a
        // commit for each. The values are bound in the order of the placeholders, which is not the
        // order of the loops.
        for (const QVariant &status : statuses)
            for (const QVariant &frequency : frequencies)
                for (const QVariant &temperature : temperatures)
                    for (const QVariant &power : powers)
                        for (const QVariant &charge : charges)
                            executor.insert(QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, "
                                                           "power, frequency, battery_charge, battery_voltage, "
                                                           "temperature, status) VALUES (220, 220, ?, ?, ?, 27, ?, ?)"),
                                            {power, frequency, charge, temperature, status});
    }));

    const char *gradeNames[] = {"none", "alert", "danger"};
    for (int g = 0; g < 3; ++g) {
        // Relies on the enum running none, alert, danger from 0, the order also used by gradeNames
        // and the reference conditions.
        const auto grade = static_cast<StatusGrade::Grade>(g);
        QStringList whole;
        for (const AreaConditions &area : Reference) {
            SCOPED_TRACE(std::string(gradeNames[g]) + " in " + area.area);
            const QList<qint64> expected = idsWhere(db, QString::fromLatin1(area.grades[g]));
            // Two empty lists would be equal and prove nothing, so each condition must select some
            // rows.
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(idsWhere(db, StatusHistoryQueryBuilder::gradeTest(
                                       StatusGrade::codesOf(grade, QString::fromLatin1(area.area)))),
                      expected);
            whole.append(QStringLiteral("(%1)").arg(QString::fromLatin1(area.grades[g])));
        }
        SCOPED_TRACE(gradeNames[g]);
        // A reading as a whole is "none" only if every area is, but one area is enough for alert
        // or danger. One row can thus count as both alert and danger.
        const QString joiner = grade == StatusGrade::Grade::none ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        const QList<qint64> expected = idsWhere(db, whole.join(joiner));
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(idsWhere(db, StatusHistoryQueryBuilder::gradeTest(StatusGrade::codesOf(grade, std::nullopt))), expected);
    }
    // An area that has no grades yields no codes.
    EXPECT_TRUE(StatusGrade::codesOf(StatusGrade::Grade::alert, QStringLiteral("status")).isEmpty());
}
