#pragma once

#include "app/core/models/date_and_time.h"
#include "app/core/models/filter_query.h"

#include <QList>
#include <QString>

#include <optional>

// A condition the user chose, shown as a chip with `label`. Date and time
// filters are FilterTypes made by DateFilter and TimeFilter; they carry their
// kind and bound, so a list of FilterType keeps them apart.
struct FilterType : FilterQuery {
    enum class Kind { choice, date, time };

    QString label;
    Kind kind = Kind::choice;
    std::optional<DateAndTime> bound;

    FilterType() = default;
    FilterType(QString label, QString column, SqlOperator op, QVariant value)
        : FilterQuery{std::move(column), op, std::move(value)}, label(std::move(label)) {}

    // A plain FilterType with the same label, column and operator.
    FilterType copyWith(QVariant newValue) const { return FilterType(label, column, op, std::move(newValue)); }

    // The conditions a list of filters queries with: time filters only keep
    // the chosen times for the filter dialog and never reach a statement.
    static QList<FilterQuery> queriesOf(const QList<FilterType> &filters)
    {
        QList<FilterQuery> queries;
        for (const FilterType &filter : filters) {
            if (filter.kind != Kind::time)
                queries.append(filter);
        }
        return queries;
    }

    bool operator==(const FilterType &) const = default;
};
