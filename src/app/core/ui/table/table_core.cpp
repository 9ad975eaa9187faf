/*
 * Lays out one page of rows under sortable headers and keeps track of which rows are selected. The
 * constructor builds the widgets once; after that apply() pushes m_props into them, on new props
 * and on rebuild, and replaces the body's lines each time. Ticks in a line or in the select-all
 * box change m_selectedIds and go through showSelection(), which updates the lines and the header
 * without rebuilding the body. The callbacks given to the child widgets look up m_props when they
 * run, so new props need no rewiring. Header cells must exist before apply() runs, because it
 * sizes and places them.
 */
#include "app/core/ui/table/table_core.h"

#include "app/core/ui/table/data_table_row.h"
#include "app/core/ui/table/table_column.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kInset = 24;
// Height of the body in lines, whatever rowsPerPage is: a longer page scrolls inside it.
constexpr int kBodyLines = 10;

// The green row of column headers, with its 3.5 px bottom border.
class TableColumnRow : public KitWidget {
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        QPainter p(this);
        p.fillRect(rect(), d.primary);
        p.fillRect(QRectF(0, height() - 3.5, width(), 3.5), d.primaryDark);
    }
};

// The body's background.
class TableBody : public KitWidget {
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), design().surface);
    }
};

} // namespace

TableCore::TableCore(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    setObjectName(QStringLiteral("tableCore"));
    // The drawn columns are fixed when the table is first shown.
    if (m_props.selectable)
        m_columns.append({QStringLiteral("checkbox"), QStringLiteral("checkbox"), ColumnSize::sm});
    m_columns.append(m_props.columns);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(32, 0, 32, 0);
    outer->setSpacing(0);
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("tableBox"));
    m_box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addStretch(1);
    // The box takes nearly all the width until it meets the maximum set in fitFooter(); past that
    // the two equal stretches share the rest and keep it centred.
    outer->addWidget(m_box, 100);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new TableHeader({}, m_box);
    column->addWidget(m_header);

    // Headers and body both sit in m_grid inside this one scroll area, so they move sideways
    // together and stay aligned. Only the body is in m_vscroll, so the headers stay put while the
    // lines scroll.
    m_hscroll = new QScrollArea(m_box);
    m_hscroll->setObjectName(QStringLiteral("tableHorizontalScroll"));
    m_hscroll->setFrameShape(QFrame::NoFrame);
    m_hscroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_hscroll->setWidgetResizable(false);
    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    // The same goes for m_body.
    m_grid = new QWidget;
    m_columnRow = new TableColumnRow(m_grid);
    m_vscroll = new QScrollArea(m_grid);
    m_vscroll->setObjectName(QStringLiteral("tableBodyScroll"));
    m_vscroll->setFrameShape(QFrame::NoFrame);
    m_vscroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vscroll->setWidgetResizable(false);
    m_body = new TableBody;
    m_vscroll->setWidget(m_body);
    m_empty = new QLabel(QStringLiteral("Nenhum dado encontrado."), m_grid);
    m_empty->setObjectName(QStringLiteral("emptyTable"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_hscroll->setWidget(m_grid);
    column->addWidget(m_hscroll);

    m_footer = new TableFooter({}, m_box);
    column->addWidget(m_footer);
    // The footer's parts change size after the table's own build (they
    // rebuild for a new window on their own): the box follows them.
    m_footer->installEventFilter(this);

    m_builtTier = tier();
    buildHeaderCells();
    apply();
}

TableCore::~TableCore() = default;

// With 3 and 7 selected and new rows 7 and 8, only 7 stays selected. The ids are pruned before
// apply(), which reads them to build the lines and the header.
void TableCore::setProps(Props props)
{
    m_props = std::move(props);
    // A selected row no longer shown (one just deleted) is no longer
    // selected: the actions would act on rows the user cannot see.
    m_selectedIds.removeIf([this](qint64 id) {
        return std::none_of(m_props.rows.cbegin(), m_props.rows.cend(),
                            [id](const TableRow &row) { return row.value(QStringLiteral("id")).toLongLong() == id; });
    });
    apply();
}

// setProps() leaves the select-all tick and the scroll positions alone; this resets them.
// clearTick() does not call back into selectAll(), so the ids are cleared here, and
// showSelection() comes last to show the empty selection.
void TableCore::startOver()
{
    m_selectedIds.clear();
    for (TableColumn *cell : std::as_const(m_headerCells))
        cell->clearTick();
    m_vscroll->verticalScrollBar()->setValue(0);
    m_hscroll->horizontalScrollBar()->setValue(0);
    showSelection();
}

// The selection column ignores its ColumnSize and takes a fixed width. tableWidth() repeats the
// same 50 and 40, so the two must change together.
int TableCore::drawnWidth(const ColumnType &column) const
{
    if (column.isSelection())
        return tier() == WidthTier::wide ? 50 : 40;
    return drawnWidthOf(column.size, tier());
}

int TableCore::tableWidth() const
{
    int w = kInset;
    for (const ColumnType &c : m_props.columns)
        w += drawnWidthOf(c.size, tier());
    if (m_props.selectable)
        w += tier() == WidthTier::wide ? 50 : 40;
    return w;
}

TableColumn *TableCore::columnHeader(const QString &key) const
{
    for (TableColumn *cell : m_headerCells) {
        if (cell->props().column.key == key)
            return cell;
    }
    return nullptr;
}

// Runs once, from the constructor: it appends to m_headerCells, so a second run would double the
// headers. The cells have no width or height until apply() gives them one.
void TableCore::buildHeaderCells()
{
    for (const ColumnType &c : std::as_const(m_columns)) {
        auto *cell = new TableColumn({.column = c,
                                         .onSelectAll = [this](bool ticked) { selectAll(ticked); },
                                         .onSort =
                                             [this](const QString &key) {
                                                 if (m_props.onSort)
                                                     m_props.onSort(key);
                                             }},
            m_columnRow);
        cell->setObjectName(QStringLiteral("column_") + c.key);
        m_headerCells.append(cell);
    }
}

// The order matters. Placing the header cells yields x, the drawn width that the grid needs; the
// grid has its size before placeScroll() compares it with the box; and the footer has its new
// props before fitFooter() asks for its size hint.
void TableCore::apply()
{
    const int line = lineHeight();
    const int width = tableWidth();

    // Header cells: one line high, side by side after the 24 px inset.
    int x = kInset;
    for (TableColumn *cell : std::as_const(m_headerCells)) {
        // Starts from the cell's own props, so its column and callbacks are carried over.
        TableColumn::Props p = cell->props();
        p.isAsc = m_props.isAsc;
        // An empty orderBy marks no column as sorted.
        p.isSorted = !m_props.orderBy.isEmpty() && p.column.key == m_props.orderBy;
        p.width = drawnWidth(p.column);
        p.height = line;
        cell->setProps(p);
        cell->move(x, 0);
        // Below the wide tier, a checkbox cell sits at 24 and is 40 wide, so the first data column
        // starts at 64.
        x += p.width;
    }
    m_columnRow->setGeometry(0, 0, qMax(width, x), line);

    buildBody();
    const int bodyHeight = kBodyLines * line;
    const bool hasRows = !m_props.rows.isEmpty();
    m_vscroll->setVisible(hasRows);
    m_vscroll->setGeometry(0, line, qMax(width, x), bodyHeight);
    m_empty->setVisible(!hasRows);
    const AppDesign &d = design();
    m_empty->setFont(byTier(tier(), d.p1({}, 900), d.h4({}, 900), d.h3({}, 900)).font(font()));
    QPalette grey = m_empty->palette();
    grey.setColor(QPalette::WindowText, d.secondaryText);
    m_empty->setPalette(grey);
    m_grid->setFixedSize(qMax(width, x), line + bodyHeight);
    m_vscroll->verticalScrollBar()->setFixedWidth(6);
    placeScroll();

    applyHeader();
    m_footer->setProps({.page = m_props.page,
        .totalPages = m_props.totalPages,
        .rowsPerPage = m_props.rowsPerPage,
        .totalItems = m_props.totalItems,
        .rowsShown = int(m_props.rows.size()),
        .showSettings = m_props.showSettings,
        .onChangePage =
            [this](int page) {
                if (m_props.onChangePage)
                    m_props.onChangePage(page);
            },
        .onChangeRowsPerPage =
            [this](int rows) {
                if (m_props.onChangeRowsPerPage)
                    m_props.onChangeRowsPerPage(rows);
            }});
    fitFooter();
}

void TableCore::fitFooter()
{
    // A table of few columns is still as wide as its footer's parts, side
    // by side, so none of them is cut while the window has room.
    const int widest = qMax(tableWidth(), m_footer->sizeHint().width());
    // The limit is set only when it changes, since eventFilter() calls this on each layout request
    // of the footer. With a table of 364 px and a footer of 700, the box may grow to 700.
    if (m_box->maximumWidth() != widest)
        m_box->setMaximumWidth(widest);
}

bool TableCore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_footer && event->type() == QEvent::LayoutRequest)
        fitFooter();
    // The event is only watched here, not consumed; the base class decides what is returned.
    return KitWidget::eventFilter(watched, event);
}

void TableCore::placeScroll()
{
    const int line = lineHeight();
    const int bodyHeight = kBodyLines * line;
    const bool hasRows = !m_props.rows.isEmpty();
    const int width = tableWidth();
    // The 64 is the outer layout's 32 px margin on both sides. In a 500 px window a 900 px table
    // gets a 436 px label, so the message is centred in the part that can be seen and not across
    // the whole table.
    const int windowRoom = window() ? window()->width() - 64 : width;
    m_empty->setGeometry(0, line, qMin(width, qMax(0, windowRoom)), bodyHeight);
    // The shared horizontal scroll: a 6 px bar, none while there are no rows.
    m_hscroll->setHorizontalScrollBarPolicy(hasRows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_hscroll->horizontalScrollBar()->setFixedHeight(hasRows ? 6 : 0);
    // The bar's 6 px are added only when the grid is wider than the box, so the bar does not cover
    // the tenth line: with 45 px lines, 45 + 450 + 6 = 501. The box's width follows the window,
    // which is why resizeEvent() comes back here.
    const int barHeight = hasRows && m_grid->width() > m_box->width() ? 6 : 0;
    m_hscroll->setFixedHeight(line + bodyHeight + barHeight);
}

void TableCore::applyHeader()
{
    m_header->setProps({.showSettings = m_props.showSettings,
        .hasSingleSelection = m_selectedIds.size() == 1,
        .hasSelection = !m_selectedIds.isEmpty(),
        .showNewTask = m_props.showNewTask,
        .showCleanTests = m_props.showCleanTests,
        .filterWidget = m_props.filterWidget,
        .activeFilters = m_props.activeFilters,
        .onExport =
            [this](ExportType type) {
                if (m_props.onExport)
                    m_props.onExport(type);
            },
        .onEdit = [this] { edit(); },
        .onDelete = [this] { remove(); },
        .onRemoveFilter =
            [this](const QString &column) {
                if (m_props.onRemoveFilter)
                    m_props.onRemoveFilter(column);
            },
        .onCleanTests =
            [this] {
                if (m_props.showCleanTests && m_props.onCleanTests)
                    m_props.onCleanTests();
            },
        .navigator = m_props.navigator});
}

// Replaces the lines instead of updating them. Ticks survive because each new line takes its
// selected state from m_selectedIds.
void TableCore::buildBody()
{
    // Later: a line's own box may be what asked for the new page.
    for (DataTableRow *old : std::as_const(m_rowWidgets)) {
        old->hide();
        old->deleteLater();
    }
    m_rowWidgets.clear();
    QList<DataTableRow::Column> columns;
    for (const ColumnType &c : std::as_const(m_columns))
        columns.append({c, drawnWidth(c)});
    const int line = lineHeight();
    int y = 0;
    int width = 0;
    for (const TableRow &row : std::as_const(m_props.rows)) {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        auto *line_ = new DataTableRow({.columns = columns,
                                           .row = row,
                                           .selected = m_selectedIds.contains(id),
                                           .onSelect = [this, id](bool selected) { select(id, selected); },
                                           .height = line},
            m_body);
        line_->move(0, y);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        line_->show();
        y += line;
        width = qMax(width, line_->width());
        m_rowWidgets.append(line_);
    }
    // A page of fewer lines than the body holds shows the table's surface
    // under its last line, down to the footer.
    m_body->setFixedSize(qMax(width, tableWidth()), qMax(y, kBodyLines * line));
}

// The ids keep the order in which they were ticked, and edit() and remove() follow that order.
void TableCore::select(qint64 id, bool selected)
{
    if (selected)
        m_selectedIds.append(id);
    else
        m_selectedIds.removeAll(id);
    showSelection();
}

void TableCore::selectAll(bool selected)
{
    // Cleared first, so rows already ticked by hand are not stored twice. Only ids of the page now
    // shown are added.
    m_selectedIds.clear();
    if (selected) {
        for (const TableRow &row : std::as_const(m_props.rows))
            m_selectedIds.append(row.value(QStringLiteral("id")).toLongLong());
    }
    showSelection();
}

void TableCore::showSelection()
{
    // The lines stay (a tick may come from one of them): only their look changes.
    for (DataTableRow *row : std::as_const(m_rowWidgets))
        row->setSelected(m_selectedIds.contains(row->row().value(QStringLiteral("id")).toLongLong()));
    applyHeader();
}

void TableCore::edit()
{
    if (!m_props.selectable || m_selectedIds.isEmpty() || !m_props.onEdit)
        return;
    m_props.onEdit(m_selectedIds.first());
}

// Hands over the rows themselves rather than their ids. The selection is left as it is: the ids go
// when setProps() receives rows without them.
void TableCore::remove()
{
    if (!m_props.selectable || !m_props.onDelete)
        return;
    QList<QVariantMap> rows;
    for (qint64 id : std::as_const(m_selectedIds)) {
        for (const TableRow &row : std::as_const(m_props.rows)) {
            if (row.value(QStringLiteral("id")).toLongLong() == id) {
                rows.append(plainRow(row));
                break;
            }
        }
    }
    m_props.onDelete(rows);
}

void TableCore::rebuild()
{
    // Line height, column widths and fonts depend on the tier, so the whole layout is worked out
    // again.
    apply();
    KitWidget::rebuild();
}

void TableCore::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    placeScroll();
    applyHeader();
}
