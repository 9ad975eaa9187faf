#pragma once

#include "app/core/data/utils/table_query.h"

// The list queries of the two event-history tables, by creation time
// (status_history and scheduled_tasks have theirs beside their own SQL).
struct HistoryTableQueries {
    static const TableQuery &eventsAndFailures();
    static const TableQuery &autonomyTests();
};
