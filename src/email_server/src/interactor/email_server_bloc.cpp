/*
 * Drives a two-step form: step 0 edits the SMTP record and step 1 chooses the alerts. Handlers
 * update the members and emit a new state, and those that wait for storage or mail are coroutines.
 * m_visit ties them together: a handler notes it before waiting and emits nothing if it has
 * changed afterwards, so a late answer cannot replace a newer view. Each settings or alerts state
 * takes its flags at the moment it is emitted. User edits to m_columns are accepted only once
 * m_alertsLoaded is set.
 */
#include "email_server/src/interactor/email_server_bloc.h"

#include "app/core/data/services/alerts/save_alerts_service.h"
#include "app/utils/alerts/alerts_builder.h"
#include "email_server/src/interactor/services/email_alerts_enabled_state_service.h"
#include "email_server/src/interactor/services/load_email_alerts_service.h"
#include "email_server/src/interactor/services/load_email_server_settings_service.h"
#include "email_server/src/interactor/services/save_email_server_settings_service.h"
#include "email_server/src/interactor/services/test_email_server_connection_service.h"

#include <QPointer>

namespace {

const QString kTestTitle = QStringLiteral("Deseja testar conexão SMTP?");
const QString kTestMessage = QStringLiteral("Enviaremos um e-mail teste para os e-mails destinatários adicionados. "
                                            "Confira a caixa de entrada e de Spam após o envio.");
const QString kSendingTitle = QStringLiteral("Enviando E-mail Teste...");
const QString kSendingMessage =
    QStringLiteral("Aguarde enquanto enviamos o e-mail teste para verificar a conexão SMTP...");
const QString kSentTitle = QStringLiteral("E-mail teste enviado com sucesso!");

} // namespace

// The base class is initialised first, so the enabled service is read there before it is moved
// into its member. Saved settings start as false until a load or a save proves otherwise. The
// default columns use m_alertsBuilder, which must therefore be declared before m_columns.
EmailServerBloc::EmailServerBloc(std::shared_ptr<LoadEmailServerSettingsService> loadEmailServerSettingsService,
                                 std::shared_ptr<LoadEmailAlertsService> loadEmailAlertsService,
                                 std::shared_ptr<AlertsBuilder> alertsBuilder,
                                 std::shared_ptr<SaveAlertsService> saveAlertsService,
                                 std::shared_ptr<SaveEmailServerSettingsService> saveEmailServerSettingsService,
                                 std::shared_ptr<TestEmailServerConnectionService> testEmailServerConnectionService,
                                 std::shared_ptr<EmailAlertsEnabledStateService> emailAlertsEnabledStateService)
    : Bloc(std::make_shared<InitialEmailServerSettingsState>(
          EmailServerFlags{emailAlertsEnabledStateService->isEnabled().value_or(false), false}, EmailServerModel())),
      m_loadEmailServerSettingsService(std::move(loadEmailServerSettingsService)),
      m_loadEmailAlertsService(std::move(loadEmailAlertsService)), m_alertsBuilder(std::move(alertsBuilder)),
      m_saveAlertsService(std::move(saveAlertsService)),
      m_saveEmailServerSettingsService(std::move(saveEmailServerSettingsService)),
      m_testEmailServerConnectionService(std::move(testEmailServerConnectionService)),
      m_emailAlertsEnabledStateService(std::move(emailAlertsEnabledStateService)),
      m_columns(AlertColumns::defaults(*m_alertsBuilder))
{
    on<LoadEmailServerSettingsEvent>(&EmailServerBloc::_handleLoadEmailServerSettingsEvent);
    on<LoadEmailServerAlertsEvent>(&EmailServerBloc::_handleLoadEmailServerAlertsEvent);
    on<EnableEvent>(&EmailServerBloc::_handleEnableEvent);
    on<DisableEvent>(&EmailServerBloc::_handleDisableEvent);
    on<PreventiveDisableEvent>(&EmailServerBloc::_handlePreventiveDisableEvent);
    on<OpenEmailServerPopupEvent>(&EmailServerBloc::_handleOpenEmailServerPopupEvent);
    on<ChangeStepEvent>(&EmailServerBloc::_handleChangeStepEvent);
    on<ToggleSubAlertEvent>(&EmailServerBloc::_handleToggleSubAlertEvent);
    on<ToggleAlertEvent>(&EmailServerBloc::_handleToggleAlertEvent);
    on<SelectAllAlertsEvent>(&EmailServerBloc::_handleSelectAllAlertsEvent);
    on<ClearSelectedAlertsEvent>(&EmailServerBloc::_handleClearSelectedAlertsEvent);
    on<SaveAlertsEvent>(&EmailServerBloc::_handleSaveAlertsEvent);
    on<SaveEmailServerSettingsEvent>(&EmailServerBloc::_handleSaveEmailServerSettingsEvent);
    on<TestEmailServerConnectionEvent>(&EmailServerBloc::_handleTestEmailServerConnectionEvent);
    on<ClearStepOneEvent>(&EmailServerBloc::_handleClearStepOneEvent);
}

EmailServerBloc::~EmailServerBloc() = default;

// A choice made in this session wins over the stored flag, and a flag never stored counts as off.
// The two can differ: switching on without a saved record sets m_switch alone, so the switch shows
// on while the stored flag is unchanged.
bool EmailServerBloc::switchValue() const
{
    if (m_switch)
        return *m_switch;
    return m_emailAlertsEnabledStateService->isEnabled().value_or(false);
}

EmailServerFlags EmailServerBloc::flags() const { return EmailServerFlags{switchValue(), m_hasSavedSettings}; }

// Remembers the record of each settings state, empty ones included, so that a later handler can
// show it again after a failure.
template <typename S, typename... Args>
void EmailServerBloc::emitSettings(EmailServerModel model, Args &&...args)
{
    m_lastRecord = model;
    emitState<S>(flags(), std::move(model), std::forward<Args>(args)...);
}

template <typename S, typename... Args>
void EmailServerBloc::emitAlerts(Args &&...args)
{
    // States get their own copy: later operations never change a state
    // already emitted.
    emitState<S>(flags(), m_columns.clone(), std::forward<Args>(args)...);
}

// Makes the answers of waiting handlers stale. A counter is used because the step alone is not
// enough: going from step 0 to 1 and back takes m_visit from 3 to 5, so a load begun at 3 is
// dropped although step 0 is showing again.
void EmailServerBloc::enterStep() { ++m_visit; }

QCoro::Task<> EmailServerBloc::_handleLoadEmailServerSettingsEvent(const LoadEmailServerSettingsEvent &)
{
    const quint64 visit = m_visit;
    auto service = m_loadEmailServerSettingsService;
    try {
        QCoro::Task<std::optional<EmailServerModel>> loading = service->call();
        const std::optional<EmailServerModel> record = co_await loading;
        if (visit != m_visit)
            co_return;
        // Set before the state is emitted, so its flags already include it. A missing record
        // leaves the value alone, since a save may have set it meanwhile.
        if (record)
            m_hasSavedSettings = true;
        // Switched off here: the form stays empty until switched on again.
        const bool switchedOff = m_switch.has_value() && !*m_switch;
        emitSettings<EmailServerSettingsSuccessState>(switchedOff ? EmailServerModel()
                                                                  : record.value_or(EmailServerModel()));
    } catch (const std::exception &) {
        if (visit == m_visit)
            emitSettings<EmailServerSettingsErrorState>(EmailServerModel(), kLoadError);
    }
}

QCoro::Task<> EmailServerBloc::_handleEnableEvent(const EnableEvent &)
{
    m_switch = true;
    const quint64 visit = m_visit;
    // Without a saved record the stored flag is left alone; the first successful save writes it.
    if (m_hasSavedSettings) {
        auto enabled = m_emailAlertsEnabledStateService;
        try {
            QCoro::Task<void> writing = enabled->update(true);
            co_await writing;
        } catch (const std::exception &) {
            // The switch shows what is stored.
            m_switch = false;
            if (visit != m_visit)
                co_return;
            // The error must belong to the step on show: alert columns on step 1, the last record
            // on step 0.
            if (state()->step != 0)
                emitAlerts<ErrorSavingAlertsState>(kSaveError);
            else
                emitSettings<EmailServerSettingsErrorState>(m_lastRecord, kSaveError);
            co_return;
        }
        if (visit != m_visit)
            co_return;
    }
    // Step 1 has no use for the SMTP record, so it only repeats its state with the new switch
    // value: loaded columns if there are any, otherwise the initial ones.
    if (state()->step != 0) {
        if (m_alertsLoaded)
            emitAlerts<SuccessLoadingAlertsState>();
        else
            emitAlerts<InitialAlertsState>();
        co_return;
    }
    // The record is read again because disabling emitted an empty one. If nothing is stored, the
    // last emitted record stays.
    auto service = m_loadEmailServerSettingsService;
    try {
        QCoro::Task<std::optional<EmailServerModel>> loading = service->call();
        const std::optional<EmailServerModel> record = co_await loading;
        if (visit != m_visit)
            co_return;
        emitSettings<EmailServerSettingsSuccessState>(record.value_or(m_lastRecord));
    } catch (const std::exception &) {
        // The switch stays on; the user is told the record could not be read.
        if (visit == m_visit)
            emitSettings<EmailServerSettingsErrorState>(m_lastRecord, kLoadError);
    }
}

void EmailServerBloc::_handlePreventiveDisableEvent(const PreventiveDisableEvent &event)
{
    // With nothing saved there is no stored setup to lose, so the disabling goes ahead without a
    // question.
    if (!m_hasSavedSettings) {
        add<DisableEvent>();
        return;
    }
    // Only asks: no member or stored flag changes here, so the switch is still shown as on until a
    // DisableEvent arrives.
    emitState<PreventiveDisableAlertState>(event.step, EmailServerFlags{true, true});
}

QCoro::Task<> EmailServerBloc::_handleDisableEvent(const DisableEvent &)
{
    m_switch = false;
    // Must come before m_visit is read below. In the other order this handler would take its own
    // number for a stale one and drop its result.
    enterStep();
    m_alertsLoaded = false;
    const quint64 visit = m_visit;
    if (m_hasSavedSettings) {
        auto enabled = m_emailAlertsEnabledStateService;
        try {
            QCoro::Task<void> writing = enabled->update(false);
            co_await writing;
        } catch (const std::exception &) {
            // The stored flag could not be changed, so the switch goes back on even if the user
            // has moved on meanwhile.
            m_switch = true;
            if (visit == m_visit)
                emitSettings<EmailServerSettingsErrorState>(EmailServerModel(), kSaveError);
            co_return;
        }
        if (visit != m_visit)
            co_return;
    }
    // Only the form is emptied; the stored record stays and can be read again when the switch is
    // turned on.
    emitSettings<EmailServerSettingsSuccessState>(EmailServerModel());
}

// Shows the question and keeps the typed model as the last record; the mail goes out only on a
// TestEmailServerConnectionEvent.
void EmailServerBloc::_handleOpenEmailServerPopupEvent(const OpenEmailServerPopupEvent &event)
{
    emitSettings<TestEmailServerState>(event.model, kTestTitle, kTestMessage);
}

QCoro::Task<> EmailServerBloc::_handleTestEmailServerConnectionEvent(const TestEmailServerConnectionEvent &event)
{
    // Copied because the event is a reference that may not outlive the first await, while the
    // model is needed after it.
    const EmailServerModel model = event.model;
    const quint64 visit = m_visit;
    emitSettings<TestingEmailServerState>(model, kSendingTitle, kSendingMessage, EmailServerTestStatus::testing);
    auto service = m_testEmailServerConnectionService;
    try {
        QCoro::Task<void> sending = service->call(model);
        co_await sending;
        if (visit == m_visit)
            emitSettings<TestingEmailServerState>(model, kSentTitle, QString(), EmailServerTestStatus::success);
    } catch (const EmailException &error) {
        if (visit == m_visit)
            emitSettings<TestingEmailServerErrorState>(model, error, std::current_exception());
    } catch (const std::exception &) {
        if (visit == m_visit) {
            // Other failures are shown as one internal error. Both arguments are made from it, so
            // the original exception is not passed on.
            const InternalEmailServerError error;
            emitSettings<TestingEmailServerErrorState>(model, error, std::make_exception_ptr(error));
        }
    }
}

QCoro::Task<> EmailServerBloc::_handleSaveEmailServerSettingsEvent(const SaveEmailServerSettingsEvent &event)
{
    const EmailServerModel model = event.model;
    const quint64 visit = m_visit;
    auto save = m_saveEmailServerSettingsService;
    auto enabled = m_emailAlertsEnabledStateService;
    EmailServerModel stored;
    try {
        QCoro::Task<EmailServerModel> saving = save->call(model);
        stored = co_await saving;
        // Saved settings are those of a save whose flag is written too: a
        // failed flag write leaves the next save to write it again.
        if (!m_hasSavedSettings) {
            QCoro::Task<void> writing = enabled->update(true);
            co_await writing;
            m_hasSavedSettings = true;
        }
    } catch (const std::exception &) {
        // The form keeps what the user typed.
        if (visit == m_visit)
            emitSettings<EmailServerSettingsErrorState>(model, kSaveError);
        co_return;
    }
    // The record is stored by now; leaving the step only suppresses the state and the move to step
    // 1.
    if (visit != m_visit)
        co_return;
    emitSettings<SaveEmailServerSettings>(stored);
    // Goes through the ordinary step change, which starts a new visit and resets the alert
    // columns.
    add<ChangeStepEvent>(1);
}

// Empties the form and the remembered record without touching storage.
void EmailServerBloc::_handleClearStepOneEvent(const ClearStepOneEvent &)
{
    emitSettings<EmailServerSettingsSuccessState>(EmailServerModel());
}

void EmailServerBloc::_handleChangeStepEvent(const ChangeStepEvent &event)
{
    // Any value but 0 means step 1, so 5 and -1 both give 1.
    const int step = event.step == 0 ? 0 : 1;
    // A second request for the step already shown (a double click) would
    // leave its view waiting for a load that never comes.
    if (step == state()->step)
        return;
    enterStep();
    m_alertsLoaded = false;
    if (step == 0) {
        emitSettings<InitialEmailServerSettingsState>(EmailServerModel());
        return;
    }
    // Skeleton columns fill the view until the stored ones arrive. With m_alertsLoaded false they
    // can be neither edited nor saved.
    m_columns = AlertColumns{m_alertsBuilder->skeleton(), m_alertsBuilder->skeleton()};
    emitAlerts<InitialAlertsState>();
}

QCoro::Task<> EmailServerBloc::_handleLoadEmailServerAlertsEvent(const LoadEmailServerAlertsEvent &)
{
    const quint64 visit = m_visit;
    auto service = m_loadEmailAlertsService;
    try {
        QCoro::Task<AlertColumns> loading = service->call();
        AlertColumns columns = co_await loading;
        if (visit != m_visit || state()->step != 1)
            co_return;
        // Thrown inside the try so that unusable data takes the same path as a failed read.
        if (!columns.isAligned())
            throw std::runtime_error("stored alert columns are not aligned");
        m_columns = std::move(columns);
        m_alertsLoaded = true;
        emitAlerts<SuccessLoadingAlertsState>();
    } catch (const std::exception &) {
        if (visit != m_visit || state()->step != 1)
            co_return;
        // Defaults count as loaded, so after the error the user can still choose alerts and save
        // them.
        m_columns = AlertColumns::defaults(*m_alertsBuilder);
        m_alertsLoaded = true;
        emitAlerts<ErrorLoadingAlertsState>(kAlertsLoadError);
    }
}

void EmailServerBloc::_handleToggleAlertEvent(const ToggleAlertEvent &event)
{
    // Nothing is emitted when toggleAlert() returns false, which spares the view a needless
    // update.
    if (m_alertsLoaded && m_columns.toggleAlert(event.index, event.select))
        emitAlerts<SuccessLoadingAlertsState>();
}

void EmailServerBloc::_handleToggleSubAlertEvent(const ToggleSubAlertEvent &event)
{
    if (m_alertsLoaded && m_columns.toggleSubAlert(event.inSelected, event.alertIndex, event.subAlertIndex))
        emitAlerts<SuccessLoadingAlertsState>();
}

void EmailServerBloc::_handleSelectAllAlertsEvent(const SelectAllAlertsEvent &)
{
    // Before loading ends the columns are only a skeleton, and the load would overwrite the
    // selection anyway.
    if (!m_alertsLoaded)
        return;
    m_columns.selectAll(*m_alertsBuilder);
    emitAlerts<SuccessLoadingAlertsState>();
}

void EmailServerBloc::_handleClearSelectedAlertsEvent(const ClearSelectedAlertsEvent &)
{
    if (!m_alertsLoaded)
        return;
    m_columns.clearSelection(*m_alertsBuilder);
    emitAlerts<SuccessLoadingAlertsState>();
}

QCoro::Task<> EmailServerBloc::_handleSaveAlertsEvent(const SaveAlertsEvent &)
{
    // Without this check, skeleton columns could replace the stored choice.
    if (!m_alertsLoaded)
        co_return;
    const quint64 visit = m_visit;
    // What is saved is the selection of this moment.
    const AlertColumns saved = m_columns.clone();
    auto service = m_saveAlertsService;
    try {
        // Both columns are written, each without its placeholders, which belong to the view and
        // not to the stored data.
        QCoro::Task<void> saving = service->call(AlertColumns::withoutPlaceholders(saved.nonSelectedAlerts),
                                                 AlertColumns::withoutPlaceholders(saved.selectedAlerts));
        co_await saving;
        // Leaving the step does not cancel the save, it only silences the result. The emitted
        // state shows the current columns, including edits made during the save, which are not
        // stored yet.
        if (visit == m_visit)
            emitAlerts<SuccessSavingAlertsState>();
    } catch (const std::exception &) {
        if (visit == m_visit)
            emitAlerts<ErrorSavingAlertsState>(kSaveError);
    }
}
