#pragma once

#include "app/core/models/table_page_keys.h"

#include <QList>

#include <optional>

// One page of rows of a list query.
template <typename T>
struct ListResponseModel {
    QList<T> items;
    int page = 1;
    int totalPages = 0;
    int totalItems = 0;
    // Where the page lies in its order (absent for an empty page); hand it
    // back as TablePageRequest::from with the next load.
    std::optional<TablePageKeys> keys;

    // Same page and page count; used to show a row that arrives live on top
    // of the page without querying again. The rows are no longer those the
    // keys name, so the copy has none (the next move skips rows instead).
    ListResponseModel copyWith(QList<T> newItems, int newTotalItems) const
    {
        return {std::move(newItems), page, totalPages, newTotalItems, std::nullopt};
    }

    static int pageCount(int totalItems, int rowsPerPage)
    {
        return rowsPerPage < 1 ? 0 : (totalItems + rowsPerPage - 1) / rowsPerPage;
    }
};
