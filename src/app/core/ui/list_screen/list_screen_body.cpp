/*
 * Swaps the loading box, the error box and the table in one place, and ties the table's actions to
 * the paging state. A table action first changes the control and then calls the reload, filter or
 * export callbacks that the wiring stored. The page answers with a loading, error or table call,
 * and the first two leave a mark that makes the next table start over. Toasts wait for the body to
 * be visible.
 */
#include "app/core/ui/list_screen/list_screen_body.h"

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/widgets/loading_list_core.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kStateBoxHeight = 500;
// TableCore's own side margins.
constexpr int kTableMargins = 64;
} // namespace

ListScreenBody::ListScreenBody(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("listScreenBody"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("listLoading"));
    m_loading->setFixedHeight(kStateBoxHeight);
    m_spinner = new LoadingListCore(m_loading);
    auto *centred = new QVBoxLayout(m_loading);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("listError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setFixedHeight(kStateBoxHeight);
    layout->addWidget(m_loading);
    layout->addWidget(m_error);
    // With the error hidden and no table made yet, the body starts out on the loading box.
    m_error->hide();
    rebuild();
}

ListScreenBody::~ListScreenBody()
{
    // The pointer is null once the dialog has gone by itself, and then there is nothing to close.
    if (m_filterDialog) {
        if (DialogRoute *route = DialogRoute::of(m_filterDialog))
            route->close();
    }
}

ListScreenBody *ListScreenBody::addTo(QWidget *page)
{
    // The page must not have a layout yet: Qt refuses a second one.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new ListScreenBody(page);
    layout->addWidget(body);
    layout->addStretch(1);
    return body;
}

void ListScreenBody::showOnly(QWidget *shown)
{
    for (QWidget *view : {m_loading, static_cast<QWidget *>(m_error), static_cast<QWidget *>(m_table.data())}) {
        // The table entry is null until the first page arrives.
        if (view)
            view->setVisible(view == shown);
    }
}

void ListScreenBody::showLoading()
{
    m_pageLoaded = true;
    showOnly(m_loading);
}

void ListScreenBody::showError(const QString &message)
{
    m_pageLoaded = true;
    m_error->setText(message);
    showOnly(m_error);
}

void ListScreenBody::showTable(TableCore::Props props)
{
    if (m_table) {
        m_table->setProps(std::move(props));
        // A page that came through a load (a sort, a deletion) starts as a
        // fresh table would; a live row on the page shown keeps it as it is.
        if (m_pageLoaded)
            m_table->startOver();
    } else {
        m_table = new TableCore(std::move(props), this);
        // The table comes after the two state boxes in the layout, but hidden widgets take no
        // room, so it stands where they stood.
        layout()->addWidget(m_table);
    }
    // The mark counts for one page only. Left set, it would make the next live row reset the
    // selection and scroll position too.
    m_pageLoaded = false;
    showOnly(m_table);
    // The size hint depends on the table's width, which the new props may have changed.
    updateGeometry();
}

void ListScreenBody::showWiredTable(TableCore::Props props)
{
    // The control is the source of these values, so whatever the caller put in these props is
    // overwritten.
    props.rowsPerPage = m_control.rowsPerPage();
    props.isAsc = m_control.isAsc();
    props.orderBy = m_control.orderBy().value_or(QString());
    if (m_openFilter)
        props.filterWidget = m_openFilter;
    props.onChangePage = [this](int page) {
        m_control.setPage(page);
        reload();
    };
    props.onChangeRowsPerPage = [this](int rows) {
        m_control.onChangeRowsPerPage(rows);
        reload();
    };
    props.onSort = [this](const QString &column) {
        // A new order makes the old page number meaningless, so it returns to page 1. The control
        // must be changed before the reload, because a load takes its paging from it.
        m_control.setPage(1);
        m_control.onChangeOrderBy(column);
        reload();
    };
    props.onExport = [this](ExportType type) {
        if (m_export)
            m_export(type, m_control.filters());
    };
    props.onRemoveFilter = [this](const QString &key) {
        if (m_removeFilter)
            m_removeFilter(key);
    };
    props.navigator = m_navigator;
    showTable(std::move(props));
}

void ListScreenBody::reload()
{
    if (m_reload)
        m_reload();
}

QSize ListScreenBody::sizeHint() const
{
    const QSize content = KitWidget::sizeHint();
    // The table centres its box between two stretches that take 1/102 of
    // any room each: ask for that share too, so the box is the whole table.
    const int table = m_table ? m_table->tableWidth() : kStateBoxHeight;
    // For a table 1000 wide: 1000 + 20 for the stretches + 2 against rounding down + 64 for the
    // margins = 1086. With no table yet, 500 stands in for it and gives 576.
    const int width = table + table / 50 + 2 + kTableMargins;
    return {width, content.height()};
}

void ListScreenBody::showErrorToast(const QString &message)
{
    if (!isVisible()) {
        // Only one message waits: a second one before the body is shown replaces the first.
        m_pendingToast = message;
        return;
    }
    m_pendingToast.reset();
    showSnackbar(this, SnackBarType::error, message);
}

void ListScreenBody::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // The exchange empties the waiting message as it is read, so showing the body again does not
    // repeat the toast.
    if (const std::optional<QString> pending = std::exchange(m_pendingToast, std::nullopt))
        showSnackbar(this, SnackBarType::error, *pending);
}

// These ask for visibility relative to the body, so they answer correctly even while the body or
// its window is hidden.
bool ListScreenBody::showsLoading() const { return m_loading->isVisibleTo(this); }
bool ListScreenBody::showsError() const { return m_error->isVisibleTo(this); }
bool ListScreenBody::showsTable() const { return m_table && m_table->isVisibleTo(this); }

void ListScreenBody::rebuild()
{
    const AppDesign &d = design();
    m_error->setFont(byTier(tier(), d.p1(), d.h4(), d.h3()).font(font()));
    QPalette palette = m_error->palette();
    palette.setColor(QPalette::WindowText, d.text);
    m_error->setPalette(palette);
    KitWidget::rebuild();
}
