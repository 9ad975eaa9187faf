#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/filter_type.h"
#include "app/core/ui/table/column_type.h"
#include "app/core/ui/table/table_row.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class DataTableRow;
class Navigator;
class QLabel;
class QScrollArea;
class QScrollBar;
class TableColumn;
class TableFooter;
class TableHeader;

// The paged table of every list screen: a header of actions, the sortable
// column headers, a body ten lines high (or "Nenhum dado encontrado.") and a
// footer with the range, the rows-per-page menu and the paging buttons.
// It holds no data: the screen passes one page in and every action comes back
// as a callback; it never filters, sorts, pages or deletes by itself. Only the
// selection, the scroll positions and the header cells' states are its own,
// and they are kept when the screen passes new props.
class TableCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QList<ColumnType> columns;
        QList<TableRow> rows;
        int page = 1;
        int totalPages = 0;
        int rowsPerPage = 10;
        int totalItems = 0;
        bool isAsc = false;
        QString orderBy;
        bool showSettings = false;
        bool showNewTask = false;
        bool showCleanTests = false;
        bool selectable = false;
        std::function<QWidget *()> filterWidget; // a fresh filter dialog per opening
        QList<FilterType> activeFilters;
        std::function<void(int)> onChangePage;
        std::function<void(int)> onChangeRowsPerPage;
        std::function<void(const QString &)> onSort;
        std::function<void(ExportType)> onExport;
        std::function<void(qint64)> onEdit;
        std::function<void(const QList<QVariantMap> &)> onDelete;
        std::function<void(const QString &)> onRemoveFilter;
        std::function<void()> onCleanTests;
        Navigator *navigator = nullptr;
    };

    explicit TableCore(Props props, QWidget *parent = nullptr);
    ~TableCore() override;

    void setProps(Props props);
    const Props &props() const { return m_props; }
    // A page loaded anew: nothing selected, the select-all box clear and
    // both scroll positions at 0.
    void startOver();

    // The table width W: the data columns' drawn widths, 24, and the
    // selection column's extra width when selectable.
    int tableWidth() const;
    int lineHeight() const { return byTier(tier(), 35, 45, 60); }

    const QList<qint64> &selectedIds() const { return m_selectedIds; }
    const QList<ColumnType> &drawnColumns() const { return m_columns; }

    TableHeader *header() const { return m_header; }
    TableFooter *footer() const { return m_footer; }
    QList<TableColumn *> columnHeaders() const { return m_headerCells; }
    TableColumn *columnHeader(const QString &key) const;
    QList<DataTableRow *> rowWidgets() const { return m_rowWidgets; }
    QLabel *emptyTable() const { return m_empty; }
    QScrollArea *horizontalScroll() const { return m_hscroll; }
    QScrollArea *bodyScroll() const { return m_vscroll; }
    QWidget *tableBox() const { return m_box; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitFooter();
    int drawnWidth(const ColumnType &column) const;
    void apply();
    void applyHeader();
    void buildHeaderCells();
    void buildBody();
    void placeScroll();
    void showSelection();
    void select(qint64 id, bool selected);
    void selectAll(bool selected);
    void edit();
    void remove();

    Props m_props;
    QList<ColumnType> m_columns;
    QList<qint64> m_selectedIds;

    QWidget *m_box;
    TableHeader *m_header;
    QScrollArea *m_hscroll;
    QWidget *m_grid;
    QWidget *m_columnRow;
    QList<TableColumn *> m_headerCells;
    QScrollArea *m_vscroll;
    QWidget *m_body;
    QList<DataTableRow *> m_rowWidgets;
    QLabel *m_empty;
    TableFooter *m_footer;
    WidthTier m_builtTier = WidthTier::medium;
};
