#pragma once

#include <QString>
#include <QVariant>

// Where one loaded page of a list table lies in its order: the sort it was
// read with and the sort value and id of its first and last rows. Handed back
// with the next load, it lets the next, previous or same page be read from
// these rows on instead of skipping every row before it.
struct TablePageKeys {
    QString orderBy; // the column actually sorted on (the default one resolved)
    bool isAsc = false;
    int rowsPerPage = 0;
    int page = 0;
    QVariant firstOrder;
    qint64 firstId = 0;
    QVariant lastOrder;
    qint64 lastId = 0;

    bool operator==(const TablePageKeys &) const = default;
};
