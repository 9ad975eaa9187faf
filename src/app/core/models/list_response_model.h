#pragma once

#include <QList>

// One page of rows of a list query.
template <typename T>
struct ListResponseModel {
    QList<T> items;
    int page = 1;
    int totalPages = 0;
    int totalItems = 0;

    // Same page and page count; used to show a row that arrives live on top
    // of the page without querying again.
    ListResponseModel copyWith(QList<T> newItems, int newTotalItems) const
    {
        return {std::move(newItems), page, totalPages, newTotalItems};
    }

    static int pageCount(int totalItems, int rowsPerPage)
    {
        return rowsPerPage < 1 ? 0 : (totalItems + rowsPerPage - 1) / rowsPerPage;
    }
};
