#include "status_history/src/ui/pages/status_history_page.h"

#include "app/core/models/status_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_route.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"
#include "status_history/src/interactor/models/status_history_model.h"
#include "status_history/src/interactor/status_history_bloc.h"

#include <QVBoxLayout>

const QString StatusHistoryPage::errorText = QStringLiteral("Erro");

StatusHistoryPage::StatusHistoryPage(const RouteContext &context, QWidget *parent)
    : StatusHistoryPage(context.get<StatusHistoryBloc>(), context.get<Navigator>().get(), parent)
{
}

StatusHistoryPage::StatusHistoryPage(std::shared_ptr<StatusHistoryBloc> bloc, Navigator *navigator, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_navigator(navigator)
{
    setObjectName(QStringLiteral("StatusHistoryPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new ListScreenBody(this);
    layout->addWidget(m_body);
    layout->addStretch(1);

    blocBuild<StatusHistoryBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    m_bloc->add<LoadStatusHistoryEvent>(m_control);
}

StatusHistoryPage::~StatusHistoryPage()
{
    // The filter dialog this page opened goes with it: its choices would
    // reach a page that is gone.
    if (m_filterDialog) {
        if (DialogRoute *route = DialogRoute::of(m_filterDialog))
            route->close();
    }
    if (m_bloc)
        m_bloc->close();
}

QList<ColumnType> StatusHistoryPage::columns()
{
    return {{QStringLiteral("Data & Hora"), QStringLiteral("created_at"), ColumnSize::lg},
            {QStringLiteral("Tensão de Entrada"), QStringLiteral("input_voltage"), ColumnSize::md},
            {QStringLiteral("Tensão de Saída"), QStringLiteral("output_voltage"), ColumnSize::md},
            {QStringLiteral("Frequência"), QStringLiteral("frequency"), ColumnSize::sm},
            {QStringLiteral("Temperatura"), QStringLiteral("temperature"), ColumnSize::sm},
            {QStringLiteral("Potência de Saída"), QStringLiteral("power"), ColumnSize::md},
            {QStringLiteral("Bateria (%)"), QStringLiteral("battery_charge"), ColumnSize::sm}};
}

TableRow StatusHistoryPage::rowOf(const StatusModel &status)
{
    const StatusHistoryModel row = StatusHistoryModel::fromStatusModel(status);
    const auto cell = [](const WithSeverity<QString> &value) { return tableCell(value.value, value.severity); };
    return {{QStringLiteral("id"), status.id ? QVariant(*status.id) : QVariant()},
            {QStringLiteral("created_at"), cell(row.createdAt)},
            {QStringLiteral("input_voltage"), cell(row.inputVoltage)},
            {QStringLiteral("output_voltage"), cell(row.outputVoltage)},
            {QStringLiteral("frequency"), cell(row.frequency)},
            {QStringLiteral("temperature"), cell(row.temperature)},
            {QStringLiteral("power"), cell(row.power)},
            {QStringLiteral("battery_charge"), cell(row.batteryCharge)}};
}

TableCore *StatusHistoryPage::table() const { return m_body->table(); }

FilterCore *StatusHistoryPage::filterDialog() const { return m_filterDialog; }

StatusHistoryFilter *StatusHistoryPage::filterPanel() const { return m_filterDialog ? m_filterPanel.data() : nullptr; }

StatusHistoryFilterMap StatusHistoryPage::shownFilters() const
{
    if (const auto *success = m_bloc->stateAs<SuccessStatusHistoryState>())
        return success->filters;
    return m_bloc->currentFilters();
}

void StatusHistoryPage::apply(const std::shared_ptr<const StatusHistoryState> &state)
{
    if (dynamic_cast<const LoadingStatusHistoryState *>(state.get())) {
        m_body->showLoading();
        return;
    }
    if (dynamic_cast<const ErrorStatusHistoryState *>(state.get())) {
        m_body->showError(errorText);
        return;
    }
    const auto *success = dynamic_cast<const SuccessStatusHistoryState *>(state.get());
    if (!success)
        return;
    QList<TableRow> rows;
    rows.reserve(success->page.items.size());
    for (const StatusModel &item : success->page.items)
        rows.append(rowOf(item));
    m_body->showTable({
        .columns = columns(),
        .rows = std::move(rows),
        .page = m_control.page(),
        .totalPages = success->page.totalPages,
        .rowsPerPage = m_control.rowsPerPage(),
        .totalItems = success->page.totalItems,
        .isAsc = m_control.isAsc(),
        .orderBy = m_control.orderBy().value_or(QString()),
        // The settings button, and with it the footer's legend.
        .showSettings = true,
        .filterWidget = [this] { return openFilterPanel(); },
        .activeFilters = FilterMaps::chipsOf<StatusHistoryFilters>(success->filters, &StatusHistoryFilter::toChip),
        .onChangePage =
            [this](int page) {
                m_control.setPage(page);
                reload(shownFilters());
            },
        .onChangeRowsPerPage =
            [this](int rows) {
                m_control.onChangeRowsPerPage(rows);
                reload(shownFilters());
            },
        .onSort =
            [this](const QString &column) {
                m_control.setPage(1);
                m_control.onChangeOrderBy(column);
                reload(shownFilters());
            },
        .onExport = [this](ExportType type) { m_bloc->add<ExportStatusHistoryEvent>(type, m_control.filters()); },
        .onRemoveFilter = [this](const QString &key) { removeFilter(key); },
        .navigator = m_navigator,
    });
}

void StatusHistoryPage::reload(const StatusHistoryFilterMap &filters)
{
    m_bloc->add<LoadStatusHistoryEvent>(m_control, filters);
}

QWidget *StatusHistoryPage::openFilterPanel()
{
    QPointer<StatusHistoryPage> self(this);
    auto *panel = new StatusHistoryFilter(
        shownFilters(), [self](const QList<FilterQuery> &queries, const StatusHistoryFilterMap &filters) {
            if (self)
                self->applyFilters(queries, filters);
        });
    m_filterPanel = panel;
    m_filterDialog = panel->build();
    return m_filterDialog;
}

void StatusHistoryPage::applyFilters(const QList<FilterQuery> &queries, const StatusHistoryFilterMap &filters)
{
    m_control.onChangeFilter(queries);
    reload(filters);
}

void StatusHistoryPage::removeFilter(const QString &key)
{
    // Every filter whose column contains the key goes: the range chip takes
    // both times, "state" takes the area with it.
    const StatusHistoryFilterMap remaining = FilterMaps::withoutChip(shownFilters(), key);
    m_control.onChangeFilter(FilterMaps::queriesOf<StatusHistoryFilters>(remaining, &StatusHistoryFilter::toQuery));
    reload(remaining);
}
