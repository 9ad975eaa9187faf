#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/list_response_model.h"
#include "app/core/ui/list_screen/filter_panel.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/data_table_control.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class LoadingListCore;
class Navigator;
class QLabel;

// The body of a list screen: the loading indicator (the kit's spinning arc)
// or the error text, each centred in a box 500 high, or the table. The table is made on the first
// page and takes every later page as new props; a page that follows a load
// starts with nothing selected and at the top, one that follows a live row
// keeps the selection and scroll positions.
//
// It also keeps the screen's paging state and wires the table to the page
// (see `wire`): page moves, rows per page, sort, export, the filter dialog
// and the removal of a chip, the same on every list screen.
class ListScreenBody : public KitWidget
{
    Q_OBJECT

public:
    // How a page loads, filters and exports its rows.
    template <typename Panel>
    struct Wiring {
        using Map = typename Panel::Map;
        using Slot = typename Map::key_type;

        // The filter map shown: the dialog opens on it, a page move or a
        // sort keeps it, a removed chip leaves the rest of it.
        std::function<Map()> shown;
        // Loads the page the control asks for, to be shown with `filters`.
        std::function<void(const Map &filters)> load;
        // Exports every row the control's conditions select.
        std::function<void(ExportType type, const QList<FilterQuery> &conditions)> exportRows;
        // How an entry is queried, and which filters a removed chip takes.
        FilterMaps::ToQuery<Slot> toQuery = {};
        FilterMaps::Removes removes = FilterMaps::columnContainsKey;
        // For the table's buttons that lead to another route.
        Navigator *navigator = nullptr;
    };

    // Which page number the table shows: the one the control asked for, or
    // the one the loaded page carries (a list that may show all its rows on
    // one page whatever was asked).
    enum class PageNumber { asked, loaded };

    explicit ListScreenBody(QWidget *parent = nullptr);
    // Closes the filter dialog it opened: its choices would reach a page
    // that is gone.
    ~ListScreenBody() override;

    // A body on top of `page`, the room under it left empty.
    static ListScreenBody *addTo(QWidget *page);

    // "Filtrar" opens a `Panel` on the map shown; "Filtrar" and "Limpar
    // Filtro" in it, and a removed chip, set the control's conditions and
    // load page 1 with the new map.
    template <typename Panel>
    void wire(Wiring<Panel> wiring);
    // `wire` over a list state holder: a load is its `Load` event with the
    // control and the map, an export its `Export` event, and the map shown
    // is that of its `Success` state, or the one it keeps while another
    // state stands over the table. `wiring` gives the rest.
    template <typename Panel, typename Success, typename Load, typename Export, typename Bloc>
    void wireBloc(const std::shared_ptr<Bloc> &bloc, Wiring<Panel> wiring);

    void showLoading();
    void showError(const QString &message);
    void showTable(TableCore::Props props);
    // A loaded page in the table: `props` holds the page's own parts
    // (columns, chips, extra buttons and their actions); the body adds the
    // rows (`rowOf` of each item), the counts, the control's rows per page
    // and sort, and the wired callbacks.
    template <typename Item, typename RowOf>
    void showPage(const ListResponseModel<Item> &page, RowOf rowOf, TableCore::Props props,
                  PageNumber number = PageNumber::asked);
    // An error toast over the window; one asked for before the body is
    // shown in the window waits until it is.
    void showErrorToast(const QString &message);

    DataTableControl &control() { return m_control; }
    const DataTableControl &control() const { return m_control; }
    // The filter dialog and its panel while the dialog is open.
    FilterCore *filterDialog() const { return m_filterDialog; }
    template <typename Panel>
    Panel *filterPanel() const
    {
        return m_filterDialog ? dynamic_cast<Panel *>(m_filterPanel.data()) : nullptr;
    }

    TableCore *table() const { return m_table; }
    QWidget *loadingView() const { return m_loading; }
    LoadingListCore *loadingIndicator() const { return m_spinner; }
    QLabel *errorView() const { return m_error; }
    bool showsLoading() const;
    bool showsError() const;
    bool showsTable() const;

    // As wide as the whole table with its margins (the frame centres a page
    // at the width it asks for; a narrower window scrolls the table).
    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;

private:
    void showOnly(QWidget *shown);
    void showWiredTable(TableCore::Props props);
    void reload();

    QWidget *m_loading;
    LoadingListCore *m_spinner;
    QLabel *m_error;
    QPointer<TableCore> m_table;
    // The loading indicator or the error stood in the table's place since
    // the table last showed a page.
    bool m_pageLoaded = false;
    std::optional<QString> m_pendingToast;

    DataTableControl m_control;
    std::function<void()> m_reload;
    std::function<FilterCore *()> m_openFilter;
    std::function<void(const QString &)> m_removeFilter;
    std::function<void(ExportType, const QList<FilterQuery> &)> m_export;
    Navigator *m_navigator = nullptr;
    QPointer<FilterCore> m_filterDialog;
    // A child of the dialog: gone with it.
    QPointer<QObject> m_filterPanel;
};

template <typename Panel>
void ListScreenBody::wire(Wiring<Panel> wiring)
{
    using Map = typename Wiring<Panel>::Map;
    const auto shared = std::make_shared<const Wiring<Panel>>(std::move(wiring));
    m_navigator = shared->navigator;
    m_export = shared->exportRows;
    m_reload = [shared] { shared->load(shared->shown()); };
    m_openFilter = [this, shared]() -> FilterCore * {
        QPointer<ListScreenBody> self(this);
        auto *panel = new Panel(shared->shown(), [self, shared](const QList<FilterQuery> &queries, const Map &filters) {
            if (!self)
                return;
            self->m_control.onChangeFilter(queries);
            shared->load(filters);
        });
        m_filterPanel = panel;
        m_filterDialog = panel->build();
        return m_filterDialog;
    };
    // The conditions come from the map that is left, so a chip takes its
    // filters out of the query as well as out of the map.
    m_removeFilter = [this, shared](const QString &key) {
        const Map remaining = FilterMaps::withoutChip(shared->shown(), key, shared->removes);
        m_control.onChangeFilter(FilterMaps::queriesOf(remaining, shared->toQuery));
        shared->load(remaining);
    };
}

template <typename Panel, typename Success, typename Load, typename Export, typename Bloc>
void ListScreenBody::wireBloc(const std::shared_ptr<Bloc> &bloc, Wiring<Panel> wiring)
{
    using Map = typename Wiring<Panel>::Map;
    const std::weak_ptr<Bloc> weak = bloc;
    wiring.shown = [weak]() -> Map {
        const auto holder = weak.lock();
        if (!holder)
            return {};
        if (const auto *success = holder->template stateAs<Success>())
            return success->filters;
        return holder->currentFilters();
    };
    wiring.load = [this, weak](const Map &filters) {
        if (const auto holder = weak.lock())
            holder->template add<Load>(m_control, filters);
    };
    wiring.exportRows = [weak](ExportType type, const QList<FilterQuery> &conditions) {
        if (const auto holder = weak.lock())
            holder->template add<Export>(type, conditions);
    };
    wire<Panel>(std::move(wiring));
}

template <typename Item, typename RowOf>
void ListScreenBody::showPage(const ListResponseModel<Item> &page, RowOf rowOf, TableCore::Props props,
                              PageNumber number)
{
    props.rows.reserve(page.items.size());
    for (const Item &item : page.items)
        props.rows.append(rowOf(item));
    props.page = number == PageNumber::loaded ? page.page : m_control.page();
    props.totalPages = page.totalPages;
    props.totalItems = page.totalItems;
    showWiredTable(std::move(props));
}
