#pragma once

#include "app/core/models/table_page_keys.h"

#include <QString>

#include <optional>

// One page load of a list table beyond its filters.
//
// A list screen counts a filter once: after the first load of a filter it
// passes that load's `totalItems` as `knownTotal` for every later page move,
// sort or rows-per-page change of the same filter, and the load runs no
// COUNT. It passes the shown page's `keys` as `from`, and a move to the page
// after or before it (or a reload of it) continues from its rows; the last
// page is read backwards from the end. Other pages skip rows (OFFSET).
struct TablePageRequest {
    std::optional<int> rowsPerPage = 10; // absent: every row on one page
    int page = 1;
    bool isAsc = false;
    std::optional<QString> orderBy; // absent: the table's time column
    std::optional<int> knownTotal;
    std::optional<TablePageKeys> from;
};
