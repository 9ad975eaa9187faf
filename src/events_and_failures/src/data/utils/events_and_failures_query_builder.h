#pragma once

#include "app/core/data/utils/sql_condition.h"
#include "app/core/data/utils/table_query.h"
#include "app/core/models/filter_query.h"

#include <QList>

// The condition of an events_and_failures query, one term per filter joined
// by AND: the event "Teste bateria (minutos)" is every minutes test, whatever
// its minutes; a like filter selects the texts that start with its value; any
// other filter compares its column with its bound value.
class EventsAndFailuresQueryBuilder
{
public:
    // The event text that stands for every minutes test.
    static const QString &minutesTestText();

    // Throws std::invalid_argument for a column the table does not have.
    static SqlCondition build(const QList<FilterQuery> &filters);

    static const TableQuery &table();
};
