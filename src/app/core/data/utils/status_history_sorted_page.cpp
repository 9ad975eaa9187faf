/*
 * Reads one page of the history sorted on a reading column, without walking all the rows before it
 * where that can be avoided. A request is first checked for filters this path can answer, then the
 * page's starting point is chosen: the start, a neighbouring page's edge row, the far end, or a
 * number of skipped rows. Large results are merged from the sort index, one grade code at a time,
 * and smaller ones come from a single sorted statement. The order is column, time, id throughout,
 * so the SQL order, the key condition and the in-memory comparison must change together.
 */
#include "app/core/data/utils/status_history_sorted_page.h"

#include "app/core/data/utils/sql_value_text.h"
#include "app/core/data/utils/sqlite_schema.h"
#include "app/core/data/utils/status_history_query_builder.h"
#include "app/core/models/list_response_model.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

// The name under which the numeric sort time travels with each row; read() removes it before the
// rows leave.
const QString kSortTime = QStringLiteral("sort_time");

// The most matching rows whose page is read through the grade index, each
// row found through it (past that a plain read of every row costs less).
constexpr qint64 SortedThroughGradeIndex = 20000;

// A time bound that SQLite reads as a time, so that the sort index's
// numeric time answers it as the text comparison does.
bool isTimeBound(const QString &bound)
{
    static const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?$"));
    return time.match(bound).hasMatch();
}

} // namespace

std::optional<StatusHistorySortedPage> StatusHistorySortedPage::of(const QList<FilterQuery> &filters,
                                                                   const TablePageRequest &request, qint64 mergedFrom,
                                                                   int stepRows)
{
    // The column name is later put into the SQL text as it is, so it must be one of the sorted
    // columns.
    if (!request.orderBy || !SqliteSchema::sortedColumns().contains(*request.orderBy) || !request.rowsPerPage)
        return std::nullopt;
    StatusHistorySortedPage page;
    for (const FilterQuery &filter : filters) {
        if (filter.column == QLatin1String("state") || filter.column == QLatin1String("state_area"))
            continue;
        const bool start = filter.op == SqlOperator::greaterThanOrEqual;
        // Any operator but >= picks the upper bound here, and the test below then refuses it
        // unless it is <=. A second bound on the same side is refused too, as there is one place
        // for each.
        std::optional<QString> &bound = start ? page.m_from : page.m_to;
        if (filter.column != QLatin1String("created_at") || bound
            || (!start && filter.op != SqlOperator::lessThanOrEqual))
            return std::nullopt;
        bound = SqlValueText::conditionValue(filter.value, true);
        if (!isTimeBound(*bound))
            return std::nullopt;
    }
    page.m_filters = filters;
    page.m_request = request;
    // A page or row count below 1 becomes 1, which keeps the skipped count, (page - 1) × rows,
    // from going negative.
    page.m_request.rowsPerPage = std::max(1, *request.rowsPerPage);
    page.m_request.page = std::max(1, request.page);
    page.m_column = *request.orderBy;
    page.m_codes = StatusHistoryQueryBuilder::gradeCodes(filters);
    page.m_mergedFrom = mergedFrom;
    // merged() takes the last row of a full step, so a step must hold at least one row.
    page.m_stepRows = std::max(1, stepRows);
    return page;
}

// `total` must be the number of rows the same filters select: it decides between merging and
// sorting, and where the last page begins. Returns nothing when the database's schema is older
// than the sort indexes.
std::optional<QList<SqlRow>> StatusHistorySortedPage::read(SqlExecutor &executor, qint64 total) const
{
    if (executor.schemaVersion() < SqliteSchema::sortIndexesVersion)
        return std::nullopt;
    const std::optional<Access> access = accessFor(executor, total);
    if (!access) {
        // Too deep to merge: rows skipped, in the same order.
        Access skipping;
        skipping.limit = *m_request.rowsPerPage;
        // Widened before the multiplication, as the product of two ints can pass the range of an
        // int.
        skipping.skip = qint64(m_request.page - 1) * skipping.limit;
        QList<SqlRow> rows = sorted(executor, skipping, m_request.isAsc, total);
        for (SqlRow &row : rows)
            row.remove(kSortTime);
        return rows;
    }
    // A page reached backwards is read in the opposite direction, so that LIMIT keeps the rows
    // nearest the starting point, and is then turned round.
    const bool ascending = m_request.isAsc != access->backwards;
    QList<SqlRow> rows =
        total >= m_mergedFrom ? merged(executor, *access, ascending) : sorted(executor, *access, ascending, total);
    if (access->backwards)
        std::reverse(rows.begin(), rows.end());
    for (SqlRow &row : rows)
        row.remove(kSortTime);
    return rows;
}

// Tries the cheapest starting points first, and returns nothing when the page could be reached
// just by skipping more than MostSkipped rows.
std::optional<StatusHistorySortedPage::Access> StatusHistorySortedPage::accessFor(SqlExecutor &executor,
                                                                                  qint64 total) const
{
    const int rows = *m_request.rowsPerPage;
    const int page = m_request.page;
    if (page == 1)
        return Access{.limit = rows};
    const std::optional<TablePageKeys> &from = m_request.from;
    // The edge rows of the page shown before help if the sorting and page size are unchanged and
    // the new page is the same one or next to it.
    if (from && from->orderBy == m_column && from->isAsc == m_request.isAsc && from->rowsPerPage == rows
        && std::abs(page - from->page) <= 1) {
        // Coming from page 3, page 4 starts after its last row, page 3 starts at its first row,
        // that row included, and page 2 is read backwards from before its first row.
        const qint64 id = page == from->page + 1 ? from->lastId : from->firstId;
        const QList<SqlRow> key = executor.query(QStringLiteral("SELECT id, %1, %2 AS %3 FROM status_history WHERE id = ?")
                                                     .arg(m_column, SqliteSchema::sortTime(), kSortTime),
                                                 {id});
        // A row deleted since (the retention) leaves only skipping.
        if (!key.isEmpty())
            return Access{.backwards = page == from->page - 1,
                          .inclusive = page == from->page,
                          .key = key.first(),
                          .limit = rows};
    }
    const int pages = ListResponseModel<int>::pageCount(static_cast<int>(total), rows);
    // The last page is read from the far end with nothing skipped. With 103 rows at 25 a page,
    // page 5 takes 103 - 100 = 3 rows, so that none of page 4 slips in.
    if (page == pages)
        return Access{.backwards = true, .limit = total - qint64(page - 1) * rows};
    const qint64 skip = qint64(page - 1) * rows;
    if (skip > MostSkipped)
        return std::nullopt;
    return Access{.skip = skip, .limit = rows};
}

// The id settles ties of value and time, so no row can appear on two pages or fall between them.
// All three terms run the same way, which lets one index serve both directions. merged() wants the
// index's order and passes `plainColumn` false; sorted() passes true.
QString StatusHistorySortedPage::orderBy(bool ascending, bool plainColumn) const
{
    const QString direction = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // "+column" keeps SQLite from walking a sort index for the order.
    return QStringLiteral(" ORDER BY ") + (plainColumn ? QStringLiteral("+") : QString()) + m_column + direction + ", "
           + SqliteSchema::sortTime() + direction + QStringLiteral(", id") + direction;
}

// The row must have been selected with the sort time under its alias, or the time would come out
// as 0.
StatusHistorySortedPage::Entry StatusHistorySortedPage::Entry::of(const SqlRow &row, const QString &column)
{
    return {row.value(column).toDouble(), row.value(kSortTime).toLongLong(), row.value(QStringLiteral("id")).toLongLong()};
}

// Compares in the order that orderBy() gives SQLite; merged() sorts with it.
bool StatusHistorySortedPage::Entry::before(const Entry &other) const
{
    if (value != other.value)
        return value < other.value;
    if (time != other.time)
        return time < other.time;
    return id < other.id;
}

// Selects the rows from the key onwards in the reading direction. Ascending from value 50, time
// 100, id 7, the row (50, 100, 9) passes, (50, 90, 12) does not, and (51, 10, 1) does. Without a
// key the condition stays empty.
SqlCondition StatusHistorySortedPage::keyCondition(const std::optional<Entry> &key, bool inclusive, bool ascending) const
{
    SqlCondition condition;
    if (!key)
        return condition;
    const QString wide = ascending ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
    const QString strict = ascending ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    const QString &time = SqliteSchema::sortTime();
    // The first term alone bounds the index's range of the column.
    condition.add(m_column + wide + QStringLiteral(" AND (") + m_column + strict + QStringLiteral(" OR ") + time
                      + strict + QStringLiteral(" OR (") + time + QStringLiteral(" = ? AND id")
                      + (inclusive ? wide : strict) + QStringLiteral("))"),
                  {key->value, key->value, key->time, key->time, key->id});
    return condition;
}

// Lists the codes worth stepping through, from the day counts, so that merged() spends no seek on
// a code without rows. Whole days are compared, so a code may be listed whose rows all lie outside
// the exact bounds; it costs some reads but adds no entry.
QList<int> StatusHistorySortedPage::presentCodes(SqlExecutor &executor) const
{
    SqlCondition days;
    days.add(QStringLiteral("rows > 0"));
    if (m_from)
        days.add(QStringLiteral("day >= ?"), {m_from->left(10)});
    if (m_to)
        days.add(QStringLiteral("day <= ?"), {m_to->left(10)});
    QList<int> codes;
    for (const SqlRow &row :
         executor.query(QStringLiteral("SELECT DISTINCT grade FROM status_history_grade_counts") + days.whereClause()
                            + QStringLiteral(" ORDER BY grade"),
                        days.args)) {
        const int code = row.value(QStringLiteral("grade")).toInt();
        if (!m_codes || m_codes->contains(code))
            codes.append(code);
    }
    return codes;
}

// Collects up to skip + limit entries from each code, sorts them together and cuts out the page.
// That many are enough: with 40 skipped and 20 wanted, the first 60 rows overall cannot include
// more than 60 of one code. Full rows are fetched for the page's ids at the end, so the steps read
// just a few columns.
QList<SqlRow> StatusHistorySortedPage::merged(SqlExecutor &executor, const Access &access, bool ascending) const
{
    // The bounds as the index holds the time; outside them a whole run of
    // one value is stepped over by a seek instead of row by row.
    const QList<SqlRow> bounds = executor.query(QStringLiteral("SELECT unixepoch(?) AS lo, unixepoch(?) AS hi"),
                                                {m_from.value_or(QString()), m_to.value_or(QString())});
    const qint64 lo = m_from ? bounds.first().value(QStringLiteral("lo")).toLongLong() : Entry::lowest;
    const qint64 hi = m_to ? bounds.first().value(QStringLiteral("hi")).toLongLong() : Entry::highest;
    const qint64 wanted = access.skip + access.limit;
    // The "%1" passed as the last argument survives this first substitution and is filled with
    // each step's own condition. INDEXED BY makes the statement fail if that index cannot be used,
    // rather than fall back to a slow plan.
    const QString step = QStringLiteral("SELECT id, %1, created_at, %2 AS %3 FROM status_history INDEXED BY %4 "
                                        "WHERE (%5) = ? AND (%6)")
                             .arg(m_column, SqliteSchema::sortTime(), kSortTime, SqliteSchema::sortIndexOf(m_column),
                                  SqliteSchema::sortCode(), QStringLiteral("%1"))
                         + orderBy(ascending, false) + QStringLiteral(" LIMIT ?");
    // This text comparison decides whether a row counts; `lo` and `hi` just steer the jumps.
    const auto inRange = [&](const QString &time) {
        return (!m_from || time >= *m_from) && (!m_to || time <= *m_to);
    };

    QList<Entry> entries;
    for (const int code : presentCodes(executor)) {
        // Each code starts again from the page's key. The key's row may belong to another code, as
        // it serves as a position in the order.
        std::optional<Entry> cursor = access.key ? std::optional(Entry::of(*access.key, m_column)) : std::nullopt;
        bool inclusive = access.inclusive;
        qint64 found = 0;
        while (found < wanted) {
            // From the cursor: the rest of its value's run (a seek on the
            // time within that value), then the values after it.
            const auto stepFrom = [&](const QString &where, QVariantList values, qint64 limit) {
                // The values follow the placeholders: the code, those of the step's condition,
                // then the limit.
                QVariantList args{code};
                args << values << limit;
                return executor.query(step.arg(where), args);
            };
            QList<SqlRow> rows;
            if (!cursor) {
                rows = stepFrom(QStringLiteral("1"), {}, m_stepRows);
            } else {
                const QString &time = SqliteSchema::sortTime();
                const QString wide = ascending ? QStringLiteral(" >= ?") : QStringLiteral(" <= ?");
                const QString strict = ascending ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
                // Equality on the value lets the time limit the index range, which one condition
                // over value, time and id would not do as directly.
                rows = stepFrom(m_column + QStringLiteral(" = ? AND ") + time + wide + QStringLiteral(" AND (") + time
                                    + strict + QStringLiteral(" OR id") + (inclusive ? wide : strict)
                                    + QLatin1Char(')'),
                                {cursor->value, cursor->time, cursor->time, cursor->id}, m_stepRows);
                // The rest of the run comes first in the order, so larger values (smaller when
                // descending) just fill up the step: a step of 100 that found 30 asks for 70 more.
                if (rows.size() < m_stepRows)
                    rows << stepFrom(m_column + strict, {cursor->value}, m_stepRows - rows.size());
            }
            for (const SqlRow &row : rows) {
                if (!inRange(row.value(QStringLiteral("created_at")).toString()))
                    continue;
                entries.append(Entry::of(row, m_column));
                if (++found == wanted)
                    break;
            }
            // A short step means that this code has no rows left in this direction.
            if (rows.size() < m_stepRows || found == wanted)
                break;
            // Past the last row read; and when that row's value still has
            // rows outside the bounds ahead, on to where they end.
            Entry last = Entry::of(rows.last(), m_column);
            inclusive = false;
            // Early and late follow the reading direction: when descending, times above `hi` come
            // first and those below `lo` last.
            const bool early = ascending ? last.time < lo : last.time > hi;
            const bool late = ascending ? last.time > hi : last.time < lo;
            if (early) {
                // Ascending with `lo` at 1000 and the last row at 400, the cursor moves to time
                // 1000 within the same value. It is inclusive with the extreme id, so that no row
                // at exactly that time is lost.
                last.time = ascending ? lo : hi;
                last.id = ascending ? Entry::lowest : Entry::highest;
                inclusive = true;
            } else if (late) {
                // Nothing of this value can match any more, so the cursor goes to the end of its
                // run and the next step moves on to the following value.
                last.time = ascending ? Entry::highest : Entry::lowest;
                last.id = ascending ? Entry::highest : Entry::lowest;
            }
            cursor = last;
        }
    }
    // The entries are in order within each code but stand code after code, so the page cannot be
    // cut before this sort.
    std::sort(entries.begin(), entries.end(), [ascending](const Entry &a, const Entry &b) {
        return ascending ? a.before(b) : b.before(a);
    });
    // Covers the case of no entries too, so the id list below is not empty.
    if (access.skip >= entries.size())
        return {};
    entries = entries.mid(access.skip, access.limit);
    QStringList ids;
    for (const Entry &entry : entries)
        ids.append(QString::number(entry.id));
    // SQLite promises no order for the rows of an IN list, so they are looked up by id and put
    // back in the entries' order.
    QHash<qint64, SqlRow> byId;
    for (const SqlRow &row : executor.query(QStringLiteral("SELECT * FROM status_history WHERE id IN (")
                                            + ids.join(QStringLiteral(", ")) + QLatin1Char(')')))
        byId.insert(row.value(QStringLiteral("id")).toLongLong(), row);
    QList<SqlRow> page;
    for (const Entry &entry : entries)
        page.append(byId.value(entry.id));
    return page;
}

// Lets SQLite filter, sort and cut the page in one statement, which suits results too small for
// merging and pages too deep for it.
QList<SqlRow> StatusHistorySortedPage::sorted(SqlExecutor &executor, const Access &access, bool ascending,
                                              qint64 total) const
{
    // Few rows of a state: found through the grade index; many: every row
    // read and its values compared (a time range still bounds the read
    // through the time index).
    const bool throughGrades = m_codes && total <= SortedThroughGradeIndex;
    // Without state codes both lookups give the same plain conditions; the choice matters when
    // there is a grade test.
    SqlCondition condition = StatusHistoryQueryBuilder::buildQuery(
        m_filters, !m_codes || throughGrades ? StatusHistoryQueryBuilder::GradeLookup::index
                                             : StatusHistoryQueryBuilder::GradeLookup::scan);
    const SqlCondition key = keyCondition(
        access.key ? std::optional(Entry::of(*access.key, m_column)) : std::nullopt, access.inclusive, ascending);
    // keyCondition() builds a single clause, so taking the first one takes it all. Its values are
    // added after those of the filters, as its text is.
    if (!key.isEmpty())
        condition.add(key.clauses.first(), key.args);
    QString sql = QStringLiteral("SELECT *, %1 AS %2 FROM status_history").arg(SqliteSchema::sortTime(), kSortTime);
    // Named just when the condition holds the grade test, which this index needs to be usable. A
    // total of exactly 20000 still goes this way; 20001 reads the rows by scan.
    if (throughGrades)
        sql += QStringLiteral(" INDEXED BY status_history_grade");
    sql += condition.whereClause() + orderBy(ascending, true) + QStringLiteral(" LIMIT ? OFFSET ?");
    QVariantList args = condition.args;
    // The limit and offset are the last placeholders in the statement, so their values must come
    // after all those of the condition.
    args << access.limit << access.skip;
    return executor.query(sql, args);
}
