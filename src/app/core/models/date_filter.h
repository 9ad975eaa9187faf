/*
 * Builds the inclusive lower and upper conditions on created_at, tagged with a kind and a bound so
 * that a list of filters can tell the two ends apart and FilterType::queriesOf passes both on.
 */
#pragma once

#include "app/core/models/filter_type.h"

#include <QDateTime>

// One end of a date range on the creation time.
struct DateFilter {
    static FilterType start(const QDateTime &date)
    {
        return make(QStringLiteral("De"), SqlOperator::greaterThanOrEqual, date, DateAndTime::start);
    }
    static FilterType end(const QDateTime &date)
    {
        return make(QStringLiteral("Até"), SqlOperator::lessThanOrEqual, date, DateAndTime::end);
    }

private:
    static FilterType make(QString label, SqlOperator op, const QDateTime &date, DateAndTime bound)
    {
        FilterType filter(std::move(label), QStringLiteral("created_at"), op, date);
        // The constructor leaves kind at choice and bound empty, so both are set afterwards.
        filter.kind = FilterType::Kind::date;
        filter.bound = bound;
        return filter;
    }
};
