/*
 * Shows the stored autonomy tests and follows the state holder. States that concern the table go
 * to `apply`, which redraws the body, while `react` answers errors with a toast and the
 * confirmation state with a dialog. User actions travel back as events: the body is wired to add
 * loads and exports, and the page adds the first load, the request to delete and the deletion
 * itself.
 */
#include "autonomy_test/src/ui/pages/autonomy_test_page.h"

#include "app/core/models/autonomy_test_model.h"
#include "app/core/ui/list_screen/list_screen_body.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "autonomy_test/src/interactor/autonomy_test_bloc.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "platform/navigation/navigator.h"

const QString AutonomyTestPage::deleteTitle = QStringLiteral("Deseja apagar os testes de autonomia salvos?");
const QString AutonomyTestPage::deleteText =
    QStringLiteral("Ao confirmar, todos testes de autonomia armazenados no histórico serão deletados.");

namespace {

// Checks the dynamic type of a state; a null pointer gives false.
template <typename S>
bool is(const std::shared_ptr<const AutonomyTestState> &state)
{
    return dynamic_cast<const S *>(state.get()) != nullptr;
}

} // namespace

// The navigator is passed on as a raw pointer, so its owner must keep it alive while the body uses
// it.
AutonomyTestPage::AutonomyTestPage(const RouteContext &context, QWidget *parent)
    : AutonomyTestPage(context.get<AutonomyTestBloc>(), context.get<Navigator>().get(), parent)
{
}

AutonomyTestPage::AutonomyTestPage(std::shared_ptr<AutonomyTestBloc> bloc, Navigator *navigator, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("AutonomyTestPage"));
    // Created before anything else, because the wiring, `control()` and both state callbacks reach
    // the screen through it.
    m_body = ListScreenBody::addTo(this);
    // A chip takes every filter whose column contains its key: the range
    // chip takes both times with it.
    m_body->wireBloc<AutonomyTestFilter, SuccessAutonomyTestState, LoadAutonomyTestEvent, ExportAutonomyTestEvent>(
        m_bloc, {.navigator = navigator});

    // The body follows the loads; a failed or empty deletion and the
    // confirmation stand over the table without changing it.
    blocConsume<AutonomyTestBloc>(
        *m_bloc, this, [this](const auto &state) { apply(state); }, [this](const auto &state) { react(state); },
        [](const auto &before, const auto &current) {
            // An error replaces the table only straight after loading. Loading then error is a
            // failed load and is drawn; confirmation then error comes from a deletion, so the
            // table stays and just the toast appears.
            if (is<ErrorAutonomyTestState>(current))
                return is<LoadingAutonomyTestState>(before);
            // The confirmation state gives false here, so opening the dialog does not redraw the
            // body.
            return is<LoadingAutonomyTestState>(current) || is<SuccessAutonomyTestState>(current);
        });
    // Added last, so the subscription above is in place for the states this load produces.
    m_bloc->add<LoadAutonomyTestEvent>(control());
}

AutonomyTestPage::~AutonomyTestPage()
{
    // The confirmation this page opened goes with it: its choice would
    // reach a page that is gone (the body closes its filter dialog).
    if (m_deleteDialog)
        m_deleteDialog->close();
    // The state holder is the route module's: the module closes it when it
    // goes. Entering the route again builds the next page on the same one.
}

// The second value of each column is the key under which `rowOf` supplies its cell, so the two
// lists have to change together.
QList<ColumnType> AutonomyTestPage::columns()
{
    return {{QStringLiteral("Data & Hora"), QStringLiteral("created_at"), ColumnSize::md},
            {QStringLiteral("Tempo de Autonomia"), QStringLiteral("duration"), ColumnSize::lg},
            {QStringLiteral("Teste Realizado"), QStringLiteral("test_performed"), ColumnSize::lg}};
}

TableRow AutonomyTestPage::rowOf(const AutonomyTestModel &row)
{
    // The id has no column of its own and travels only with the row. A missing id becomes an
    // invalid QVariant, and a missing time reaches `tableCell` as a null string.
    return {{QStringLiteral("id"), row.id ? QVariant(*row.id) : QVariant()},
            {QStringLiteral("created_at"),
             tableCell(row.createdAt ? row.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString())},
            {QStringLiteral("duration"), tableCell(row.duration)},
            {QStringLiteral("test_performed"), tableCell(row.testPerformed)}};
}

TableCore *AutonomyTestPage::table() const { return m_body->table(); }

const DataTableControl &AutonomyTestPage::control() const { return m_body->control(); }

FilterCore *AutonomyTestPage::filterDialog() const { return m_body->filterDialog(); }

AutonomyTestFilter *AutonomyTestPage::filterPanel() const { return m_body->filterPanel<AutonomyTestFilter>(); }

PopupCore *AutonomyTestPage::deleteDialog() const
{
    // The dialog object can outlast its closing, so the closed flag is checked as well as the
    // pointer.
    if (!m_deleteDialog || m_deleteDialog->isClosed())
        return nullptr;
    return qobject_cast<PopupCore *>(m_deleteDialog->content());
}

// A failed load arrives here as well as in `apply`, so it gives both a toast and the message in
// place of the table.
void AutonomyTestPage::react(const std::shared_ptr<const AutonomyTestState> &state)
{
    if (const auto *error = dynamic_cast<const ErrorAutonomyTestState *>(state.get()))
        m_body->showErrorToast(error->message);
    else if (is<PreventivePopupState>(state))
        openDeleteDialog();
}

void AutonomyTestPage::openDeleteDialog()
{
    // Keeps at most one confirmation open: asking again closes the earlier dialog before its
    // pointer is overwritten.
    if (m_deleteDialog && !m_deleteDialog->isClosed())
        m_deleteDialog->close();
    // The callback below may run when the page or the state holder is gone, so it holds both
    // weakly. A shared pointer here would keep the state holder alive for as long as the popup.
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
                                         // The two checks are independent: the deletion is
                                         // requested even if the page has gone. Closing comes
                                         // last, as it may take down the popup that owns this
                                         // callback.
                                         if (auto bloc = weak.lock())
                                             bloc->add<DeleteTestsEvent>();
                                         if (self && self->m_deleteDialog)
                                             self->m_deleteDialog->close();
                                     },
                                 .showClose = true,
                                 .onClose = {},
                                 .enabled = true});
    popup->setObjectName(QStringLiteral("deleteTestsConfirmation"));
    // Remembered so that the destructor, a repeated request and the "Apagar" callback can each
    // close this dialog.
    m_deleteDialog = showDialog(this, popup);
}

// Redraws the body for loading, a failed load or a loaded page. The checks return early, so
// exactly one of these is drawn per state.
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
    // A state of another type, such as the confirmation, ends here and leaves the body unchanged.
    const auto *success = dynamic_cast<const SuccessAutonomyTestState *>(state.get());
    if (!success)
        return;
    // An emptied table has only its first page.
    if (success->page.totalItems == 0)
        m_body->control().setPage(1);
    // The chips come from the filters stored in the success state, not from the open panel, so
    // they describe the rows being shown. The clean action only adds the request for confirmation.
    m_body->showPage(success->page, &AutonomyTestPage::rowOf,
                     {
                         .columns = columns(),
                         .showCleanTests = true,
                         .activeFilters = FilterMaps::chipsOf<AutonomyTestFilters>(success->filters),
                         .onCleanTests = [this] { m_bloc->add<PresentPreventivePopupEvent>(); },
                     });
}
