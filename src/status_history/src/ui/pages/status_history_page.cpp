/*
 * Shows the bloc's states in a list screen body. The constructor creates the body, wires it to the
 * bloc, subscribes to the states and then asks for the first page, in that order. From there each
 * state reaches apply(), which shows loading, an error or the rows. The table, control and filter
 * accessors all pass through to the body.
 */
#include "status_history/src/ui/pages/status_history_page.h"

#include "app/core/models/status_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"
#include "status_history/src/interactor/models/status_history_model.h"
#include "status_history/src/interactor/status_history_bloc.h"

const QString StatusHistoryPage::errorText = QStringLiteral("Erro");

// Resolves the bloc and the navigator from the route, then leaves the work to the other
// constructor, which takes them directly and needs no route. The navigator is passed as a raw
// pointer, so the page does not keep it alive.
StatusHistoryPage::StatusHistoryPage(const RouteContext &context, QWidget *parent)
    : StatusHistoryPage(context.get<StatusHistoryBloc>(), context.get<Navigator>().get(), parent)
{
}

StatusHistoryPage::StatusHistoryPage(std::shared_ptr<StatusHistoryBloc> bloc, Navigator *navigator, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("StatusHistoryPage"));
    // The body has to exist before anything below: the wiring, apply() and control() all use it
    // without a null test.
    m_body = ListScreenBody::addTo(this);
    // A chip takes every filter whose column contains its key: the range
    // chip takes both times, "state" takes the area with it.
    m_body->wireBloc<StatusHistoryFilter, SuccessStatusHistoryState, LoadStatusHistoryEvent, ExportStatusHistoryEvent>(
        m_bloc, {.toQuery = &StatusHistoryFilter::toQuery, .navigator = navigator});

    blocBuild<StatusHistoryBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
    // Added after the subscription, so the page is already listening when this load changes the
    // state. The bloc may have served an earlier page, and this asks for rows that match the new
    // page's own control.
    m_bloc->add<LoadStatusHistoryEvent>(control());
}

StatusHistoryPage::~StatusHistoryPage()
{
    // The state holder is the route module's: the module closes it when it
    // goes. Entering the route again builds the next page on the same one.
}

// The second text of each column is the key that rowOf() uses for its cell, so the two lists must
// change together. A key is also a column name: "created_at" is the default order in the bloc's
// fetch().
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
    // The id has no column in the table; it is carried as the raw value, not as a formatted cell,
    // and is a null variant when the reading has none.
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

const DataTableControl &StatusHistoryPage::control() const { return m_body->control(); }

FilterCore *StatusHistoryPage::filterDialog() const { return m_body->filterDialog(); }

StatusHistoryFilter *StatusHistoryPage::filterPanel() const { return m_body->filterPanel<StatusHistoryFilter>(); }

// The states are separate classes under one base, so the order of these casts does not matter. A
// null pointer or another kind of state fails all three and leaves the screen as it was.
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
    // Rows and chips both come from the same success state, so the chips show the filters this
    // page was loaded with, not a choice still open in the panel.
    m_body->showPage(success->page, &StatusHistoryPage::rowOf,
                     {
                         .columns = columns(),
                         // The settings button, and with it the footer's legend.
                         .showSettings = true,
                         .activeFilters =
                             FilterMaps::chipsOf<StatusHistoryFilters>(success->filters, &StatusHistoryFilter::toChip),
                     });
}
