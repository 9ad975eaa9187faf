/*
 * Turns one status_history row into a row of export cells, by a fast path that formats the stored
 * values directly and a general path that goes through StatusModel. append() finds the column
 * indexes on its first row, then tries appendFast(), which returns false as soon as a value is not
 * in the plain stored form. Some cells may have been appended by then, so append() drops the
 * partial row before appendGeneral() writes the whole row anew. Both paths must give the same
 * texts, so a change in how StatusModel reads or shows a value has to be matched in appendFast().
 */
#include "app/core/data/services/export_data/status_history_export_cells.h"

#include "app/core/data/services/export_data/writers/export_cell_format.h"
#include "app/core/data/services/export_data/writers/export_cell_text.h"
#include "app/core/models/status_model.h"

#include <cmath>
#include <limits>

namespace {

// Must keep the order of the Column enum, whose values index this array: Names[power] is entry 3,
// "power".
constexpr const char *Names[] = {"id", "input_voltage", "output_voltage", "power", "frequency", "battery_charge",
                                 "battery_voltage", "temperature", "status", "created_at"};

// Integers up to 2^53 are exact as doubles, as StatusModel reads them.
constexpr qint64 ExactInteger = qint64(1) << 53;

// The column as StatusModel reads a number, when it is a plain stored one.
bool number(const SqlRowView &row, int column, double &value)
{
    switch (row.type(column)) {
    case SqlRowView::Type::integer: {
        const qint64 i = row.integer(column);
        // 9007199254740992 (2^53) still passes; 9007199254740993 has no exact double and is
        // refused rather than rounded.
        if (i > ExactInteger || i < -ExactInteger)
            return false;
        value = static_cast<double>(i);
        return true;
    }
    case SqlRowView::Type::real:
        value = row.real(column);
        return std::isfinite(value);
    default:
        return false;
    }
}

// Accepts only integer storage within the range of int: 2147483647 passes, while 2147483648 and a
// stored real 5.0 do not. value may have been set even when the result is false.
bool whole(const SqlRowView &row, int column, qint64 &value)
{
    if (row.type(column) != SqlRowView::Type::integer)
        return false;
    value = row.integer(column);
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

bool StatusHistoryExportCells::resolve(const SqlRowView &row)
{
    // Set once and never reset, so the indexes found on the first row serve all later ones; the
    // rows given to one object must share one column layout.
    m_resolved = true;
    // The fast path writes the columns in this order; should the exported
    // columns ever change, every row takes the general path.
    static const QStringList fastOrder = {QStringLiteral("createdAt"), QStringLiteral("inputVoltage"),
                                          QStringLiteral("outputVoltage"), QStringLiteral("frequency"),
                                          QStringLiteral("temperature"), QStringLiteral("power"),
                                          QStringLiteral("batteryCharge")};
    QStringList exported;
    for (const auto &column : StatusModel::columns())
        exported.append(column.first);
    m_complete = exported == fastOrder;
    for (int c = 0; c < count; ++c) {
        m_index[c] = row.indexOf(Names[c]);
        // A missing column leaves a negative index, and m_complete keeps appendFast() from ever
        // using it.
        if (m_index[c] < 0)
            m_complete = false;
    }
    return m_complete;
}

void StatusHistoryExportCells::append(const SqlRowView &row, ExportCells &cells)
{
    if (!m_resolved)
        resolve(row);
    if (m_complete && appendFast(row, cells))
        return;
    cells.dropPartialRow();
    appendGeneral(row, cells);
}

bool StatusHistoryExportCells::appendFast(const SqlRowView &row, ExportCells &cells) const
{
    // Everything StatusModel::fromSQLite checks, checked first: a row it
    // would refuse, or read otherwise, takes the general path.
    if (row.type(m_index[id]) != SqlRowView::Type::null) {
        // A null id is accepted, since the id is only checked here and never exported.
        qint64 rowId;
        if (!whole(row, m_index[id], rowId))
            return false;
    }
    // The battery voltage and the status are read for their checks alone; neither becomes a cell.
    double inputValue, outputValue, frequencyValue, batteryValue, batteryVoltageValue, temperatureValue;
    qint64 powerValue, statusValue;
    if (!number(row, m_index[inputVoltage], inputValue) || !number(row, m_index[outputVoltage], outputValue)
        || !number(row, m_index[frequency], frequencyValue) || !number(row, m_index[batteryCharge], batteryValue)
        || !number(row, m_index[batteryVoltage], batteryVoltageValue)
        || !number(row, m_index[temperature], temperatureValue) || !whole(row, m_index[power], powerValue)
        || !whole(row, m_index[status], statusValue))
        return false;
    if (row.type(m_index[createdAt]) != SqlRowView::Type::text)
        return false;

    char text[ExportCellFormat::MaxLength];
    if (!ExportCellFormat::storedDateTime(row.text(m_index[createdAt]), text))
        return false;
    // The order of StatusModel::columns(): time, input, output, frequency,
    // temperature, power, battery.
    cells.append(QByteArrayView(text, 19));
    // The first three are rounded to whole numbers yet written as reals, so 219.6 becomes "220.0";
    // the temperature keeps its decimals.
    for (const double value :
         {std::round(inputValue), std::round(outputValue), std::round(frequencyValue), temperatureValue}) {
        const int length = ExportCellFormat::real(value, text);
        // An input of -0.4 passes number() but rounds to negative zero, which real() refuses, so
        // the row is given up here with its time cell already appended.
        if (length < 0)
            return false;
        cells.append(QByteArrayView(text, length));
    }
    cells.append(QByteArrayView(text, ExportCellFormat::integer(powerValue, text)));
    const int length = ExportCellFormat::real(batteryValue, text);
    if (length < 0)
        return false;
    cells.append(QByteArrayView(text, length));
    cells.endRow();
    return true;
}

void StatusHistoryExportCells::appendGeneral(const SqlRowView &row, ExportCells &cells)
{
    // A key absent from the map gives an invalid QVariant and so an empty text, which keeps the
    // number of cells equal to the number of columns.
    const QVariantMap values = StatusModel::fromSQLite(row.toRow()).toMap();
    for (const auto &[key, label] : StatusModel::columns())
        cells.append(exportCellText(values.value(key)));
    cells.endRow();
}
