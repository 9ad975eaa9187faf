#pragma once

#include "app/core/models/filter_query.h"

#include <QList>
#include <QString>

#include <optional>

// The paging state of one table screen.
class DataTableControl
{
public:
    int page() const { return m_page; }
    int rowsPerPage() const { return m_rowsPerPage; }
    const std::optional<QString> &orderBy() const { return m_orderBy; }
    bool isAsc() const { return m_isAsc; }
    const QList<FilterQuery> &filters() const { return m_filters; }

    // Pages count from 1; lower values become 1.
    void setPage(int page);
    // Back to page 1.
    void onChangeFilter(QList<FilterQuery> filters);
    // At least 1; back to page 1.
    void onChangeRowsPerPage(int rowsPerPage);
    // The same column again flips the direction; a new column sorts
    // descending. The page stays.
    void onChangeOrderBy(const QString &column);

private:
    int m_page = 1;
    int m_rowsPerPage = 10;
    std::optional<QString> m_orderBy;
    bool m_isAsc = false;
    QList<FilterQuery> m_filters;
};
