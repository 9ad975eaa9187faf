#include "autonomy_test/src/ui/pages/autonomy_test_page.h"

#include "app/core/models/autonomy_test_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"

#include <QVBoxLayout>

const QString AutonomyTestPage::deleteTitle = QStringLiteral("Deseja apagar os testes de autonomia salvos?");
const QString AutonomyTestPage::deleteText =
    QStringLiteral("Ao confirmar, todos testes de autonomia armazenados no histórico serão deletados.");

namespace {

template <typename S>
bool is(const std::shared_ptr<const AutonomyTestState> &state)
{
    return dynamic_cast<const S *>(state.get()) != nullptr;
}

} // namespace

AutonomyTestPage::AutonomyTestPage(const RouteContext &context, QWidget *parent)
    : AutonomyTestPage(context.get<AutonomyTestBloc>(), context.get<Navigator>().get(), parent)
{
}

AutonomyTestPage::AutonomyTestPage(std::shared_ptr<AutonomyTestBloc> bloc, Navigator *navigator, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_navigator(navigator)
{
    setObjectName(QStringLiteral("AutonomyTestPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new ListScreenBody(this);
    layout->addWidget(m_body);
    layout->addStretch(1);

    // The body follows the loads; a failed or empty deletion and the
    // confirmation stand over the table without changing it.
    blocConsume<AutonomyTestBloc>(
        *m_bloc, this, [this](const auto &state) { apply(state); }, [this](const auto &state) { react(state); },
        [](const auto &before, const auto &current) {
            if (is<ErrorAutonomyTestState>(current))
                return is<LoadingAutonomyTestState>(before);
            return is<LoadingAutonomyTestState>(current) || is<SuccessAutonomyTestState>(current);
        });
    m_bloc->add<LoadAutonomyTestEvent>(m_control);
}

AutonomyTestPage::~AutonomyTestPage()
{
    // The dialogs this page opened go with it: their choices would reach a
    // page that is gone.
    if (m_filterDialog) {
        if (DialogRoute *route = DialogRoute::of(m_filterDialog))
            route->close();
    }
    if (m_deleteDialog)
        m_deleteDialog->close();
    if (m_bloc)
        m_bloc->close();
}

QList<ColumnType> AutonomyTestPage::columns()
{
    return {{QStringLiteral("Data & Hora"), QStringLiteral("created_at"), ColumnSize::md},
            {QStringLiteral("Tempo de Autonomia"), QStringLiteral("duration"), ColumnSize::lg},
            {QStringLiteral("Teste Realizado"), QStringLiteral("test_performed"), ColumnSize::lg}};
}

TableRow AutonomyTestPage::rowOf(const AutonomyTestModel &row)
{
    return {{QStringLiteral("id"), row.id ? QVariant(*row.id) : QVariant()},
            {QStringLiteral("created_at"),
             tableCell(row.createdAt ? row.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString())},
            {QStringLiteral("duration"), tableCell(row.duration)},
            {QStringLiteral("test_performed"), tableCell(row.testPerformed)}};
}

TableCore *AutonomyTestPage::table() const { return m_body->table(); }

FilterCore *AutonomyTestPage::filterDialog() const { return m_filterDialog; }

AutonomyTestFilter *AutonomyTestPage::filterPanel() const { return m_filterDialog ? m_filterPanel.data() : nullptr; }

PopupCore *AutonomyTestPage::deleteDialog() const
{
    if (!m_deleteDialog || m_deleteDialog->isClosed())
        return nullptr;
    return qobject_cast<PopupCore *>(m_deleteDialog->content());
}

AutonomyTestFilterMap AutonomyTestPage::shownFilters() const
{
    if (const auto *success = m_bloc->stateAs<SuccessAutonomyTestState>())
        return success->filters;
    return m_bloc->currentFilters();
}

void AutonomyTestPage::react(const std::shared_ptr<const AutonomyTestState> &state)
{
    if (const auto *error = dynamic_cast<const ErrorAutonomyTestState *>(state.get()))
        m_body->showErrorToast(error->message);
    else if (is<PreventivePopupState>(state))
        openDeleteDialog();
}

void AutonomyTestPage::openDeleteDialog()
{
    if (m_deleteDialog && !m_deleteDialog->isClosed())
        m_deleteDialog->close();
    std::weak_ptr<AutonomyTestBloc> weak = m_bloc;
    QPointer<AutonomyTestPage> self(this);
    auto *popup = new PopupCore({.title = deleteTitle,
                                 .subtitle = deleteText,
                                 .status = PopupStatus::warning,
                                 .content = nullptr,
                                 .secondaryText = QStringLiteral("Cancelar"),
                                 .onSecondary = {},
                                 .primaryText = QStringLiteral("Apagar"),
                                 .onPrimary =
                                     [weak, self] {
                                         if (auto bloc = weak.lock())
                                             bloc->add<DeleteTestsEvent>();
                                         if (self && self->m_deleteDialog)
                                             self->m_deleteDialog->close();
                                     },
                                 .showClose = true,
                                 .onClose = {},
                                 .enabled = true});
    popup->setObjectName(QStringLiteral("deleteTestsConfirmation"));
    m_deleteDialog = showDialog(this, popup);
}

void AutonomyTestPage::apply(const std::shared_ptr<const AutonomyTestState> &state)
{
    if (is<LoadingAutonomyTestState>(state)) {
        m_body->showLoading();
        return;
    }
    if (const auto *error = dynamic_cast<const ErrorAutonomyTestState *>(state.get())) {
        m_body->showError(error->message);
        return;
    }
    const auto *success = dynamic_cast<const SuccessAutonomyTestState *>(state.get());
    if (!success)
        return;
    // An emptied table has only its first page.
    if (success->page.totalItems == 0)
        m_control.setPage(1);
    QList<TableRow> rows;
    rows.reserve(success->page.items.size());
    for (const AutonomyTestModel &item : success->page.items)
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
        .showCleanTests = true,
        .filterWidget = [this] { return openFilterPanel(); },
        .activeFilters = FilterMaps::chipsOf<AutonomyTestFilters>(success->filters),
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
        .onExport = [this](ExportType type) { m_bloc->add<ExportAutonomyTestEvent>(type, m_control.filters()); },
        .onRemoveFilter = [this](const QString &key) { removeFilter(key); },
        .onCleanTests = [this] { m_bloc->add<PresentPreventivePopupEvent>(); },
        .navigator = m_navigator,
    });
}

void AutonomyTestPage::reload(const AutonomyTestFilterMap &filters)
{
    m_bloc->add<LoadAutonomyTestEvent>(m_control, filters);
}

QWidget *AutonomyTestPage::openFilterPanel()
{
    QPointer<AutonomyTestPage> self(this);
    auto *panel = new AutonomyTestFilter(shownFilters(),
                                         [self](const QList<FilterQuery> &queries, const AutonomyTestFilterMap &filters) {
                                             if (self)
                                                 self->applyFilters(queries, filters);
                                         });
    m_filterPanel = panel;
    m_filterDialog = panel->build();
    return m_filterDialog;
}

void AutonomyTestPage::applyFilters(const QList<FilterQuery> &queries, const AutonomyTestFilterMap &filters)
{
    m_control.onChangeFilter(queries);
    reload(filters);
}

void AutonomyTestPage::removeFilter(const QString &key)
{
    // Every filter whose column contains the key goes: the range chip takes
    // both times with it.
    const AutonomyTestFilterMap remaining = FilterMaps::withoutChip(shownFilters(), key);
    m_control.onChangeFilter(FilterMaps::queriesOf(remaining));
    reload(remaining);
}
