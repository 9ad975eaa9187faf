/*
 * Updates a table's paging, filter and sort state, keeping page and row count at least 1.
 */
#include "app/utils/data_table_control.h"

#include <algorithm>

void DataTableControl::setPage(int page)
{
    m_page = std::max(1, page);
}

void DataTableControl::onChangeFilter(QList<FilterQuery> filters)
{
    m_filters = std::move(filters);
    m_page = 1;
}

void DataTableControl::onChangeRowsPerPage(int rowsPerPage)
{
    m_rowsPerPage = std::max(1, rowsPerPage);
    m_page = 1;
}

void DataTableControl::onChangeOrderBy(const QString &column)
{
    // Must compare before m_orderBy is overwritten; with no column yet, the first choice sorts
    // descending.
    m_isAsc = m_orderBy == column ? !m_isAsc : false;
    m_orderBy = column;
}
