#pragma once

#include "app/core/data/services/export_data/export_cells.h"
#include "app/core/data/services/sqlite/sql_row_view.h"

#include <array>

// Appends the export cells of status_history rows (the columns of
// StatusModel::columns(), in order) formatted straight from the stored
// values: the stored created_at text is already local time, so it is only
// rearranged, never converted. A row whose stored values are not the plain
// numbers and time texts the program writes goes through
// StatusModel::fromSQLite and toMap, as every row once did, so the cells are
// the same either way. One object per read: it looks the columns up once.
class StatusHistoryExportCells
{
public:
    // Throws std::invalid_argument for a row StatusModel cannot read.
    void append(const SqlRowView &row, ExportCells &cells);

private:
    enum Column { id, inputVoltage, outputVoltage, power, frequency, batteryCharge, batteryVoltage, temperature,
                  status, createdAt, count };

    bool resolve(const SqlRowView &row);
    bool appendFast(const SqlRowView &row, ExportCells &cells) const;
    static void appendGeneral(const SqlRowView &row, ExportCells &cells);

    bool m_resolved = false;
    bool m_complete = false;
    std::array<int, count> m_index{};
};
