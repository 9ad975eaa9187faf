/*
 * Fixes the text exportCellText gives for each kind of value a cell may hold, as a table of
 * variants and expected strings.
 */
#include "app/core/data/services/export_data/writers/export_cell_text.h"

#include <gtest/gtest.h>

TEST(ExportCellText, FormsOfEachValueKind)
{
    // The variant's type decides the form, not the number alone: the integer 220 stays "220", the
    // double becomes "220.0". Large doubles are written out without an exponent, and both null
    // forms give empty text.
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QStringLiteral("01/02/2024 10:00:00"), QStringLiteral("01/02/2024 10:00:00")},
        {QStringLiteral(""), QStringLiteral("")},
        {220, QStringLiteral("220")},
        {-3, QStringLiteral("-3")},
        {qint64(10000000000), QStringLiteral("10000000000")},
        {220.0, QStringLiteral("220.0")},
        {59.9, QStringLiteral("59.9")},
        {0.1 + 0.2, QStringLiteral("0.30000000000000004")},
        {1e21, QStringLiteral("1000000000000000000000.0")},
        {-0.5, QStringLiteral("-0.5")},
        {true, QStringLiteral("true")},
        {false, QStringLiteral("false")},
        {QVariant(), QStringLiteral("")},
        {QVariant::fromValue(nullptr), QStringLiteral("")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportCellText(c.value), c.text) << c.value.typeName();
}
