/*
 * Runs a real TableCore against a temporary database so that tests can click through load, filter,
 * sort and page changes. reload() queries with the control's settings, turns the results into rows
 * and replaces the table. The new table's callbacks write to `control` and `filters` and set
 * `dirty`; the reload waits for settle(), so a table is not deleted while its own callback is
 * still running. `control` decides what the query returns and `filters` what the chips and the
 * dialog show, so a change to one has to reach the other.
 */
#pragma once

// A minimal list screen over a real status_history file, wired to TableCore
// the way the list screens use it: the table reports, the screen updates its
// DataTableControl, reloads the page and builds a fresh table.

#include "app/core/data/services/export_data/implements/export_data_service_impl.h"
#include "app/core/data/services/status_history/load_status_history_service.h"
#include "app/core/models/date_filter.h"
#include "app/core/models/status_severity.h"
#include "app/core/models/time_filter.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/table_core.h"
#include "app/utils/data_table_control.h"
#include "support/export_rows_fixtures.h"
#include "support/kit_host.h"
#include "support/settled_layout.h"
#include "support/temporary_database.h"

#include <QPointer>

// Answers without showing a dialog and notes the extension of each request in order. The result
// always holds a value, so a cancelled choice cannot be played with it.
class RecordingSaveFileDialog : public SaveFileDialog {
public:
    QString answer;
    QStringList extensions;
    QCoro::Task<std::optional<QString>> getSavePath(QString, QString, QString extension) override
    {
        extensions.append(extension);
        const std::optional<QString> chosen = answer; // a copy: the answer serves every call
        co_return chosen;
    }
};

class StatusHistoryTableScreen {
public:
    // Also handed to the filter dialog as its clock, so results do not depend on the day the tests
    // run.
    static inline const QDateTime kNow{QDate(2026, 2, 10), QTime(12, 0, 17)};

    explicit StatusHistoryTableScreen(int width = 1280) : host(width, true, 900) {}

    // One reading per call; the id it got.
    qint64 add(const QString &createdAt, double inputVoltage = 220, int power = 40)
    {
        // The readings not passed in are constant, so the grades of two rows can differ only
        // through input voltage and load. The time is bound as the text given; the tests use the
        // form yyyy-MM-dd HH:mm:ss.
        return db.insert(
            QStringLiteral("INSERT INTO status_history (input_voltage, output_voltage, power, frequency, battery_charge, "
                           "battery_voltage, temperature, status, created_at) VALUES (?, 220, ?, 60, 100, 27.2, 35, 0, ?)"),
            {inputVoltage, power, createdAt});
    }

    static QList<ColumnType> columns()
    {
        // The second entry is a key with two uses: it finds the cell in rowOf() and, after a click
        // on the header, goes to the control as the column to order by. It therefore has to match
        // both.
        return {{QStringLiteral("Data"), QStringLiteral("created_at"), ColumnSize::lg},
            {QStringLiteral("Tensão de entrada"), QStringLiteral("input_voltage"), ColumnSize::sm},
            {QStringLiteral("Potência"), QStringLiteral("power"), ColumnSize::sm}};
    }

    static TableRow rowOf(const StatusModel &status)
    {
        // Grading happens here, and the table only receives the severity with each cell. The
        // status must have a creation time, which add() always writes; a missing id becomes -1.
        const StatusSeverity graded = StatusSeverity::fromStatusModel(status);
        return {{QStringLiteral("id"), status.id.value_or(-1)},
            {QStringLiteral("created_at"),
                tableCell(status.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))},
            {QStringLiteral("input_voltage"),
                tableCell(QString::number(status.inputVoltage), graded.inputVoltage.severity)},
            {QStringLiteral("power"), tableCell(QString::number(status.power), graded.power.severity)}};
    }

    // Loads the page the control asks for and shows a fresh table for it.
    void reload()
    {
        // Cleared before loading, so the flag speaks only of actions on the new table.
        dirty = false;
        // Blocks until the load has finished, so `page` is complete before rows are made from it.
        page = waitForTask(load.call(control.filters(), control.rowsPerPage(), control.page(), control.isAsc(),
            control.orderBy()));
        QList<TableRow> rows;
        for (const StatusModel &status : page.items)
            rows.append(rowOf(status));
        // Null on the first call, where delete does nothing. Later this destroys the old table and
        // its child widgets, so pointers a test took from it are no longer valid.
        delete table.data();
        table = host.add(new TableCore({.columns = columns(),
            .rows = rows,
            .page = control.page(),
            .totalPages = page.totalPages,
            .rowsPerPage = control.rowsPerPage(),
            .totalItems = page.totalItems,
            .isAsc = control.isAsc(),
            .orderBy = control.orderBy().value_or(QString()),
            .showSettings = true,
            .filterWidget = [this] { return filterDialog(); },
            .activeFilters = filters,
            .onChangePage =
                [this](int p) {
                    control.setPage(p);
                    dirty = true;
                },
            .onChangeRowsPerPage =
                [this](int n) {
                    // No setPage(1) here, unlike in onSort: the control's own method is relied on
                    // to go back to the first page.
                    control.onChangeRowsPerPage(n);
                    dirty = true;
                },
            .onSort =
                [this](const QString &key) {
                    // A new order puts other rows on every page, so the old page number means
                    // nothing. The control then chooses the direction: descending on the first
                    // click on a column, ascending on the second.
                    control.setPage(1);
                    control.onChangeOrderBy(key);
                    dirty = true;
                },
            .onExport = [this](ExportType type) { startExport(type); },
            .onRemoveFilter =
                [this](const QString &column) {
                    // Matching by column takes out the start and the end of the range together,
                    // since both belong to the same chip.
                    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                      [&](const FilterType &f) { return f.column == column; }),
                        filters.end());
                    control.onChangeFilter(FilterType::queriesOf(filters));
                    dirty = true;
                }}));
        // Tests click by position right after a reload, so the geometry has to be final here.
        settleLayouts();
    }

    // Reloads when the last action asked for it; true when it did.
    bool settle()
    {
        // False means that nothing since the last load asked for new data; tests use this to show
        // that a disabled button or a cancel had no effect.
        if (!dirty)
            return false;
        reload();
        return true;
    }

    // The screen's stored filters, kept as the dialog reports them.
    void store(const FilterType &filter)
    {
        // Kind and bound together are the key, so start date, end date, start time and end time
        // have one place each, and a second pick replaces the first.
        filters.erase(std::remove_if(filters.begin(), filters.end(),
                          [&](const FilterType &f) { return f.kind == filter.kind && f.bound == filter.bound; }),
            filters.end());
        filters.append(filter);
    }

    QWidget *filterDialog()
    {
        std::optional<QDateTime> startDate, endDate;
        std::optional<QTime> startTime, endTime;
        // Gives the dialog back what store() kept. Filters of other kinds, such as a state, have
        // no field in it and are passed over.
        for (const FilterType &f : std::as_const(filters)) {
            if (f.kind == FilterType::Kind::date)
                (f.bound == DateAndTime::start ? startDate : endDate) = f.value.toDateTime();
            if (f.kind == FilterType::Kind::time)
                (f.bound == DateAndTime::start ? startTime : endTime) = f.value.toTime();
        }
        return new FilterCore({.startDate = startDate,
            .endDate = endDate,
            .startTime = startTime,
            .endTime = endTime,
            .onStartDate = [this](const QDateTime &d) { store(DateFilter::start(d)); },
            .onEndDate = [this](const QDateTime &d) { store(DateFilter::end(d)); },
            .onStartTime =
                [this](const QTime &t, const QDateTime &d) {
                    // A picked time comes with the date it was applied to, and both are stored:
                    // 08:00 with no date set keeps 10/02/2026 08:00 as the start and 08:00 as its
                    // time. Reopening the dialog needs both to fill its two fields.
                    store(DateFilter::start(d));
                    store(TimeFilter::start(t));
                },
            .onEndTime =
                [this](const QTime &t, const QDateTime &d) {
                    store(DateFilter::end(d));
                    store(TimeFilter::end(t));
                },
            .onFilter =
                [this](const QList<FilterType> &) {
                    // The reported list is not used, because each pick has already gone through
                    // store(), and `filters` may also hold a filter that a test set directly.
                    control.onChangeFilter(FilterType::queriesOf(filters));
                    dirty = true;
                },
            .onClear =
                [this] {
                    // Removes every filter, including those that did not come from the dialog.
                    filters.clear();
                    control.onChangeFilter({});
                    dirty = true;
                },
            .now = [] { return kNow; }});
    }

    void startExport(ExportType type)
    {
        // Exports the rows of the loaded page only, as a single batch.
        ExportRowBatch batch;
        for (const StatusModel &status : page.items)
            batch.append(status.toMap());
        exporting = exportService.call(ExportColumn::fromColumnMap(StatusModel::columns()),
            ExportingTable::statusHistory, exportfixtures::rowsFrom({batch}), type);
    }

    // Members are built in the order written, so `db` has to stay above `load` and `saveDialog`
    // above `exportService`, which are constructed from them.
    KitHost host;
    TemporaryDatabase db;
    LoadStatusHistoryService load{*db.service};
    DataTableControl control;
    QList<FilterType> filters;
    ListResponseModel<StatusModel> page;
    QPointer<TableCore> table;
    bool dirty = false;
    RecordingSaveFileDialog saveDialog;
    ExportDataServiceImpl exportService{saveDialog};
    std::optional<QCoro::Task<ExportOutcome>> exporting;
};
