/*
 * Shows the states of AppBloc as dialogs over whichever widget the context function returns. The
 * constructor registers as the bloc's listener; handle queues each state, and flush shows them in
 * order, stopping while there is no widget, so it has to run again once one exists. show picks a
 * method by the state's type, which builds the content, opens it with showDialog and in most cases
 * repeats its texts through tell. Dialogs that later states may close or wait for are remembered
 * in m_byKind, m_oberixDialog and m_exportDialog.
 */
#include "app/app_dialogs.h"

#include "app/app_bloc/app_bloc.h"
#include "app/core/data/errors/email_exception.h"
#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/errors/storage_failure_error.h"
#include "app/core/data/errors/user_facing_error.h"
#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/ui/oberix_popup/oberix_popup_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/email_error_popup_core.h"
#include "app/core/ui/popups/exporting_popup_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/root/battery_change_dialog_widget.h"
#include "app/utils/file_opener.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "platform/navigation/navigator.h"

#include <QEasingCurve>
#include <QLabel>
#include <QWidget>

namespace {

// The QPointer turns null when the route is deleted, so a button callback may come after its
// dialog has gone.
void closeRoute(const QPointer<DialogRoute> &route)
{
    if (route && !route->isClosed())
        route->close();
}

// The mains' failure and their return share one dialog: the newer closes
// the older, so that what stands matches the UPS now.
QString dialogKind(EventType type)
{
    if (type == EventType::gridFailure || type == EventType::gridReestablished)
        return QStringLiteral("mains");
    // Other events replace only an open dialog of their own type.
    return type.name();
}

// Settings that came back to their defaults: the automatic shutdown is off
// until the user sees it, so the dialog that says so stays above the
// tutorial and the event dialogs that follow it.
bool turnsProtectionOff(const std::exception_ptr &error)
{
    // An exception_ptr has to be rethrown before its type can be tested. It must not be null here;
    // showError checks that first.
    try {
        std::rethrow_exception(error);
    } catch (const StorageFailureError &failure) {
        return failure.kind() == StorageFailureKind::settingsDamaged
               || failure.kind() == StorageFailureKind::settingsUnreadable;
    } catch (...) {
    }
    return false;
}

PopupCore *errorPopup(const UserFacingError &error)
{
    PopupCore::Props props;
    props.title = error.title;
    props.subtitle = error.message;
    props.status = PopupStatus::error;
    props.primaryText = QStringLiteral("Ok");
    return new PopupCore(std::move(props));
}

} // namespace

AppDialogs::AppDialogs(std::shared_ptr<AppBloc> bloc, Navigator &navigator, Context context, Services services,
                       QObject *parent)
    : QObject(parent), m_bloc(std::move(bloc)), m_navigator(navigator), m_context(std::move(context)),
      m_services(std::move(services))
{
    // The bloc hands over its waiting states during this call, so handle can run before the
    // constructor ends. The members it uses are already set by then.
    if (m_bloc)
        m_bloc->setListener([this](const std::shared_ptr<const AppState> &state) { handle(state); });
}

// The listener holds this object's address. Once it is removed, the bloc queues new states for the
// next listener.
AppDialogs::~AppDialogs()
{
    if (m_bloc)
        m_bloc->setListener({});
}

// Even a state that could be shown at once goes through the queue, so that it can't overtake older
// ones still waiting for a widget.
void AppDialogs::handle(const std::shared_ptr<const AppState> &state)
{
    m_waiting.push_back(state);
    flush();
}

void AppDialogs::flush()
{
    while (!m_waiting.empty()) {
        // Asked again for each state, since the dialog just shown may have changed which widget is
        // the right one.
        QWidget *context = m_context ? m_context() : nullptr;
        if (!context)
            return;
        // Taken out before it is shown: a state that arrives meanwhile calls flush again, which
        // would otherwise show this one twice.
        const auto state = m_waiting.front();
        m_waiting.pop_front();
        show(context, *state);
    }
}

// A state that matches no branch, such as InitialState, is dropped without a dialog.
void AppDialogs::show(QWidget *context, const AppState &state)
{
    if (const auto *s = dynamic_cast<const ShowTutorialState *>(&state))
        showTutorial(context, *s);
    else if (const auto *s = dynamic_cast<const ChangeBatteryState *>(&state))
        showBatteryChange(context, *s);
    else if (const auto *s = dynamic_cast<const EventOrFailureSuccessState *>(&state))
        showEvent(context, *s);
    else if (const auto *s = dynamic_cast<const EventOrFailureErrorState *>(&state))
        showError(context, *s);
    else if (const auto *s = dynamic_cast<const ExportStatusSuccessState *>(&state))
        showExport(context, *s);
    else if (const auto *s = dynamic_cast<const ExportStatusErrorState *>(&state))
        showExportError(context, *s);
}

// The show methods call this only after their dialog has opened, so a notice never stands for a
// dialog that failed to appear. Without a notice function nothing happens.
void AppDialogs::tell(const QString &title, const QString &text) const
{
    if (m_services.notice)
        m_services.notice(title, text);
}

void AppDialogs::showTutorial(QWidget *context, const ShowTutorialState &state)
{
    const bool automatic = state.automatic;
    if (state.pages.isEmpty() || !m_services.tutorialDialog) {
        // Nothing to page through: dealt with at once, so that an automatic
        // request is not repeated at every visit.
        if (automatic)
            markAsPresented();
        return;
    }
    // The close callback is needed to build the content, before the route exists. Both share this
    // holder, which is filled when showDialog returns.
    auto route = std::make_shared<QPointer<DialogRoute>>();
    QWidget *content = m_services.tutorialDialog(state.pages, [route] { closeRoute(*route); }, automatic);
    DialogOptions options;
    options.barrierDismissible = true;
    options.barrierLabel = QStringLiteral("Tutorial");
    options.transitionMs = 500;
    options.transition = [](qreal t, QSizeF, qreal *opacity) {
        *opacity = t;
        static const QEasingCurve curve(QEasingCurve::InOutBack);
        // The offset runs from (0 - 1) * 200 = -200 at the start to 0 at the end, so the dialog
        // drops in from above. InOutBack overshoots a little at both ends.
        return QPointF(0, (curve.valueForProgress(t) - 1) * 200);
    };
    *route = showDialog(context, content, options);
    if (!*route)
        return;
    // An automatic tutorial is recorded when its dialog finishes, not when it opens. One opened by
    // hand leaves the record alone.
    if (automatic) {
        QPointer<AppDialogs> self(this);
        connect(*route, &DialogRoute::finished, this, [self] {
            if (self)
                self->markAsPresented();
        });
    }
}

void AppDialogs::markAsPresented()
{
    if (!m_services.tutorialStatus)
        return;
    auto status = m_services.tutorialStatus;
    // The lambda captures nothing: service and path are parameters, which are kept in the
    // coroutine's frame, while captures would vanish with the temporary lambda at the first
    // suspension. A failure to store the mark is dropped.
    [](std::shared_ptr<TutorialStatusService> service, QString path) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> mark = service->markAsPresented(path);
            co_await mark;
        } catch (...) {
        }
    }(status, m_navigator.currentPath());
}

void AppDialogs::showBatteryChange(QWidget *context, const ChangeBatteryState &state)
{
    // The dialog must not keep the bloc alive. If the bloc has gone by the time the user saves,
    // the input is dropped.
    std::weak_ptr<AppBloc> bloc = m_bloc;
    auto *content = new BatteryChangeDialogWidget(state.model, state.needsChange, [bloc](const BatteryChangeModel &model) {
        if (auto holder = bloc.lock())
            holder->add<SaveBatteryChangeDataEvent>(model);
    });
    DialogOptions options;
    options.barrierDismissible = false;
    options.transitionMs = 300;
    options.transition = [](qreal t, QSizeF size, qreal *opacity) {
        *opacity = 1;
        // Slides up from below by the dialog's height: at 400 pixels the offset is 400 at t = 0,
        // 300 at t = 0.25 and 0 at t = 1.
        return QPointF(0, (1 - t) * size.height());
    };
    // The widget words its own texts, so the notice reads them back from its labels.
    if (showDialog(context, content, options))
        tell(content->titleLabel()->text(), content->textLabel()->text());
}

void AppDialogs::showEvent(QWidget *context, const EventOrFailureSuccessState &state)
{
    const EventType type = state.event.type;
    // Events that are not visible get neither a dialog nor a notice.
    if (!type.isVisible())
        return;
    PopupCore::Props props;
    props.title = type.title();
    props.subtitle = type.getNotificationMessage(state.event.value);
    // shutdownInitiated is named separately so that it looks like an error whatever isFailure says
    // about it.
    props.status = type.isFailure() || type == EventType::shutdownInitiated ? PopupStatus::error : PopupStatus::success;
    props.secondaryText = type.secondaryButtonText();
    props.primaryText = type.primaryButtonText().value_or(QStringLiteral("Ok"));
    // Copied now, because props is moved into the popup before tell needs the texts.
    const QString title = props.title;
    const QString text = props.subtitle;
    // Only types with a primary text of their own get an action; the rest show a plain Ok. The
    // action is bound to the run stored in the state, or else to the watcher's current run, or to
    // an empty ticket if there is no watcher.
    if (type.primaryButtonText()) {
        // The run the dialog was raised for: a later action is not touched.
        const OngoingRunWatcher::Ticket ticket =
            state.run ? *state.run : m_services.runs ? m_services.runs->current() : OngoingRunWatcher::Ticket{};
        std::weak_ptr<OngoingRunWatcher> runs = m_services.runs;
        Navigator *navigator = &m_navigator;
        auto route = std::make_shared<QPointer<DialogRoute>>();
        props.onPrimary = [type, ticket, runs, navigator, route] {
            // The button for an unknown test result also opens the events page; the cancel step
            // below still follows.
            if (type == EventType::unknownTestResult)
                navigator->navigate(QStringLiteral("/events_and_failures/"));
            // Cancels only while the watcher exists, the ticket's run is still going on and there
            // is a mediator. If that run has ended, the button just closes the dialog.
            if (auto watcher = runs.lock(); watcher && watcher->isOngoing(ticket) && watcher->mediator())
                watcher->mediator()->cancelLastEvent();
            closeRoute(*route);
        };
        *route = showOfKind(context, dialogKind(type), new PopupCore(std::move(props)));
        if (*route)
            tell(title, text);
        return;
    }
    if (showOfKind(context, dialogKind(type), new PopupCore(std::move(props))))
        tell(title, text);
}

// Shows content as the only open dialog of its kind: an older one with the same key is closed
// first. Returns null if the new one could not be opened.
DialogRoute *AppDialogs::showOfKind(QWidget *context, const QString &kind, QWidget *content, DialogOptions options)
{
    // Clears out entries whose dialog has closed or been deleted, which keeps the map from growing
    // with every new error text.
    std::erase_if(m_byKind, [](const auto &entry) { return !entry.second || entry.second->isClosed(); });
    if (const auto older = m_byKind.find(kind); older != m_byKind.end())
        closeRoute(older->second);
    DialogRoute *route = showDialog(context, content, std::move(options));
    if (route)
        m_byKind[kind] = route;
    return route;
}

void AppDialogs::showError(QWidget *context, const EventOrFailureErrorState &state)
{
    // Rethrowing a null exception_ptr is undefined, so it has to be ruled out here for the helpers
    // below as well.
    if (!state.error)
        return;
    try {
        std::rethrow_exception(state.error);
    } catch (const OberixException &) {
        // One link error dialog at a time already.
        showOberixError(context, state.error);
    } catch (const EmailException &error) {
        // The key contains the texts: the same error again replaces its open dialog, while a
        // different one gets its own.
        if (showOfKind(context, QStringLiteral("error:") + error.title() + error.message(), new EmailErrorPopupCore(error)))
            tell(error.title(), error.message());
    } catch (...) {
        // Its family's Portuguese texts; an English detail only reaches the log.
        const UserFacingError shown = UserFacingError::of(state.error);
        DialogOptions options;
        options.keepOnTop = turnsProtectionOff(state.error);
        if (showOfKind(context, QStringLiteral("error:") + shown.title + shown.message, errorPopup(shown), options))
            tell(shown.title, shown.message);
    }
}

// A closed route may exist a little longer before it is deleted, so both conditions are tested.
DialogRoute *AppDialogs::oberixDialog() const
{
    return m_oberixDialog && !m_oberixDialog->isClosed() ? m_oberixDialog.data() : nullptr;
}

void AppDialogs::showOberixError(QWidget *context, std::exception_ptr error)
{
    // One link error dialog at a time: errors that come while it is open
    // (a refused heartbeat and a refused push at once, say) would stack up
    // copies of the same story, and the open one may be reconnecting.
    if (oberixDialog())
        return;
    OberixPopupCore::Services services;
    services.navigator = &m_navigator;
    services.mediator = m_services.oberixMediator;
    QString title;
    QString text;
    // Rethrown once more just to read the texts, which has to happen before the error is moved
    // into the popup.
    try {
        std::rethrow_exception(error);
    } catch (const OberixException &failure) {
        title = failure.title();
        text = failure.message();
    } catch (...) {
    }
    m_oberixDialog = showDialog(context, new OberixPopupCore(OberixEventStatus::error, std::move(error), services));
    if (m_oberixDialog)
        tell(title, text);
}

void AppDialogs::closeExportDialog()
{
    // Only the export's own dialog: whatever else is open stays.
    closeRoute(m_exportDialog);
    // Forgotten even if it was already closed, so that the next export starts without an old
    // route.
    m_exportDialog = nullptr;
}

// Each new export state first removes the progress dialog. Any status other than success is shown
// as still running.
void AppDialogs::showExport(QWidget *context, const ExportStatusSuccessState &state)
{
    closeExportDialog();
    const bool done = state.notification.status == ExportingStatus::success;
    ExportingPopupCore::Props props;
    props.status = PopupStatus::success;
    if (!done) {
        props.title = QStringLiteral("Exportando dados...");
        props.subtitle = QStringLiteral("A exportação está em andamento e o tempo de espera pode variar conforme o "
                                        "tamanho da listagem. Siga usando o sistema, avisaremos quando estiver "
                                        "concluída.");
        props.primaryText = QStringLiteral("Ok");
        props.image = QStringLiteral("assets/images/exporting.svg");
        // Only the progress dialog is remembered. Result dialogs are not, so a later export leaves
        // them open until the user closes them.
        m_exportDialog = showDialog(context, new ExportingPopupCore(std::move(props)));
        return;
    }
    props.title = QStringLiteral("Dados exportados com sucesso!");
    props.subtitle = QStringLiteral("O arquivo foi gerado com sucesso e está disponível na pasta que você selecionou "
                                    "para exportação.");
    props.primaryText = QStringLiteral("Visualizar arquivo");
    props.secondaryText = QStringLiteral("Fechar");
    props.image = QStringLiteral("assets/images/exporting_success.svg");
    auto route = std::make_shared<QPointer<DialogRoute>>();
    std::shared_ptr<FileOpener> opener = m_services.fileOpener;
    // A missing path becomes an empty one, and the button then reports that the file can't be
    // opened.
    const QString path = state.notification.path.value_or(QString());
    QPointer<AppDialogs> self(this);
    props.onPrimary = [opener, path, route, self] {
        // False if there is no opener, no path, or opening fails; all three lead to the same
        // message.
        const bool opened = opener && !path.isEmpty() && openFile(*opener, path);
        closeRoute(*route);
        // Over the page shown now, which may not be the one that exported.
        QWidget *where = self && self->m_context ? self->m_context() : nullptr;
        // Without a widget to show it over, because this object or its context has gone, the
        // message is left out.
        if (!opened && where)
            showSnackbar(where, SnackBarType::error, cannotOpenFileText);
    };
    const QString title = props.title;
    const QString text = props.subtitle;
    *route = showDialog(context, new ExportingPopupCore(std::move(props)));
    if (*route)
        tell(title, text);
}

void AppDialogs::showExportError(QWidget *context, const ExportStatusErrorState &state)
{
    if (!state.exception)
        return;
    // A refused second export has no dialog of its own: the running
    // export's progress dialog stays.
    if (dynamic_cast<const ConcurrentExportError *>(state.exception.get())) {
        showSnackbar(context, SnackBarType::error, state.exception->message());
        return;
    }
    // Any other error ends the running export, so its progress dialog gives way to the error.
    closeExportDialog();
    ExportingPopupCore::Props props;
    // The title is optional in the exception, hence the general one as a fallback.
    props.title = state.exception->title().value_or(QStringLiteral("Erro!"));
    props.subtitle = state.exception->message();
    props.primaryText = QStringLiteral("Ok");
    props.image = QStringLiteral("assets/images/exporting_error.svg");
    props.status = PopupStatus::error;
    const QString title = props.title;
    const QString text = props.subtitle;
    if (showDialog(context, new ExportingPopupCore(std::move(props))))
        tell(title, text);
}
