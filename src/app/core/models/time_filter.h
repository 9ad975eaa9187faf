#pragma once

#include "app/core/models/filter_type.h"

#include <QTime>

// One end of a time-of-day range, kept only to show the chosen time again in
// the filter dialog: it never becomes a condition (FilterType::queriesOf).
struct TimeFilter {
    static FilterType start(const QTime &time)
    {
        return make(QStringLiteral("Início"), SqlOperator::greaterThanOrEqual, time, DateAndTime::start);
    }
    static FilterType end(const QTime &time)
    {
        return make(QStringLiteral("Fim"), SqlOperator::lessThanOrEqual, time, DateAndTime::end);
    }

private:
    static FilterType make(QString label, SqlOperator op, const QTime &time, DateAndTime bound)
    {
        FilterType filter(std::move(label), QStringLiteral("created_at"), op, time);
        filter.kind = FilterType::Kind::time;
        filter.bound = bound;
        return filter;
    }
};
