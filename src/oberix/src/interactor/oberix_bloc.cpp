/*
 * Handles the settings events one type at a time and answers with states, keeping m_model as the
 * working copy that the next event builds on. Loading, saving and testing are coroutines, so other
 * events can arrive while one of them waits. The test handler guards against this with m_testRun:
 * whoever starts, cancels or closes raises it, and a test that resumes with an older number stays
 * silent. A save stores the settings first and starts the link only afterwards.
 */
#include "oberix/src/interactor/oberix_bloc.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "oberix/src/interactor/services/load_settings_service.h"
#include "oberix/src/interactor/services/save_settings_service.h"
#include "oberix/src/interactor/services/test_connection_service.h"
#include "oberix/src/ui/utils/domain_input_formatter.h"

using namespace Oberix;

OberixBloc::OberixBloc(std::shared_ptr<LoadSettingsService> loadSettingsService,
                       std::shared_ptr<SaveSettingsService> saveSettingsService,
                       std::shared_ptr<OberixMediator> oberixMediator,
                       std::shared_ptr<TestConnectionService> testConnectionService)
    : Bloc(std::make_shared<InitialOberixState>()), m_loadSettingsService(std::move(loadSettingsService)),
      m_saveSettingsService(std::move(saveSettingsService)), m_oberixMediator(std::move(oberixMediator)),
      m_testConnectionService(std::move(testConnectionService))
{
    on<LoadOberixSettingsEvent>(&OberixBloc::_handleLoadOberixSettings);
    on<ChangePageEvent>(&OberixBloc::_handleChangePageEvent);
    on<ToggleOberixEnabledEvent>(&OberixBloc::_handleOberixEnabledState);
    on<SaveOberixSettingsEvent>(&OberixBloc::_handleSaveOberixSettings);
    on<TestConnectionEvent>(&OberixBloc::_handleTestConnectionEvent);
    on<CancelTestConnectionEvent>(&OberixBloc::_handleCancelTestConnectionEvent);
}

OberixBloc::~OberixBloc() = default;

void OberixBloc::close()
{
    // Raising the run number before cancelling makes a waiting test stale, so it emits nothing
    // into a closed holder. The check keeps a second close from cancelling again.
    if (!isClosed()) {
        ++m_testRun;
        if (m_testConnectionService)
            m_testConnectionService->cancel();
    }
    Bloc::close();
}

QCoro::Task<> OberixBloc::_handleLoadOberixSettings(const LoadOberixSettingsEvent &event)
{
    // The event's values are read before the first co_await, so nothing depends on the event once
    // the coroutine has been suspended.
    const std::optional<int> initialStep = event.initialStep;
    const bool withField = event.field.has_value();
    auto service = m_loadSettingsService;
    QCoro::Task<std::shared_ptr<const OberixState>> loading = service->call();
    std::shared_ptr<const OberixState> loaded = co_await loading;
    if (!loaded)
        loaded = std::make_shared<const ErrorOberixState>(OberixModel::empty(), QStringLiteral("Erro ao carregar informações"));
    m_model = loaded->model;
    // Only a successful load is moved to the requested step; an error state passes unchanged, so
    // its message is not lost. A requested step of 0 gives 0, and 1 or 5 both give 1.
    if (initialStep && withField && dynamic_cast<const SuccessOberixState *>(loaded.get()))
        loaded = std::make_shared<const SuccessOberixState>(m_model, *initialStep == 0 ? 0 : 1);
    emitState(loaded);
}

void OberixBloc::_handleChangePageEvent(const ChangePageEvent &event)
{
    // The first argument is the enabled flag, left out here so that moving between steps cannot
    // switch the integration on or off.
    m_model = m_model.copyWith(std::nullopt, event.domain, event.accessKey, event.secretKey);
    emitState<SuccessOberixState>(m_model, event.step == 0 ? 0 : 1);
}

QCoro::Task<> OberixBloc::_handleOberixEnabledState(const ToggleOberixEnabledEvent &event)
{
    // The alert state itself records that the question was asked. The first "off" emits it and
    // saves nothing; a second "off" that arrives while it is still current goes on to the save
    // below. Switching on skips the question.
    if (!event.value && !stateIs<PreventiveDisableAlertState>()) {
        // Switching off asks first.
        emitState<PreventiveDisableAlertState>(m_model);
        co_return;
    }
    // Kept for a failed save: only the flag is put back then, so other fields changed during the
    // wait survive.
    const bool before = m_model.isEnabled;
    m_model = m_model.copyWith(event.value);
    auto service = m_saveSettingsService;
    QCoro::Task<std::optional<OberixModel>> saving = service->call(m_model);
    const std::optional<OberixModel> saved = co_await saving;
    if (!saved) {
        // The switch shows what is stored.
        m_model = m_model.copyWith(before);
        emitState<ErrorOberixState>(m_model, kSaveError);
        co_return;
    }
    emitState<SuccessOberixState>(m_model, 0);
}

QCoro::Task<> OberixBloc::_handleSaveOberixSettings(const SaveOberixSettingsEvent &event)
{
    const OberixModel model = event.model;
    // Without an address and both keys there is nothing to sign in with.
    if (!model.hasConnection()) {
        // The rejected input becomes the current model, so the error state shows what the user
        // entered instead of the older values.
        m_model = model;
        emitState<ErrorOberixState>(m_model, kMissingConnection);
        co_return;
    }
    // Checked after the missing fields, so an empty address gets the message about filling in the
    // first step, not the one about a bad format.
    if (!DomainInputFormatter::isIpv4Address(model.domain)) {
        m_model = model;
        emitState<ErrorOberixState>(m_model, kInvalidAddress);
        co_return;
    }
    auto save = m_saveSettingsService;
    QCoro::Task<std::optional<OberixModel>> saving = save->call(model);
    const std::optional<OberixModel> saved = co_await saving;
    if (!saved) {
        // Nothing starts on settings that were not all stored.
        m_model = model;
        emitState<ErrorOberixState>(m_model, kSaveError);
        co_return;
    }
    // From here on the model is what the service reports as stored, and the link starts only after
    // that.
    m_model = *saved;
    auto mediator = m_oberixMediator;
    try {
        if (!mediator)
            throw std::runtime_error("no Oberix link");
        QCoro::Task<bool> starting = mediator->start();
        const bool running = co_await starting;
        if (running)
            emitState<OberixConnectionSuccess>(m_model);
    } catch (const OberixException &) {
        emitState<OberixConnectionError>(m_model, std::current_exception());
    } catch (const std::exception &) {
        emitState<ErrorOberixState>(m_model, kSaveError);
    }
}

QCoro::Task<> OberixBloc::_handleTestConnectionEvent(const TestConnectionEvent &)
{
    // Each test remembers its own number. If a second one starts while run 1 waits, the counter
    // becomes 2, and run 1 finds 1 != 2 and emits neither a result nor an error.
    const quint64 run = ++m_testRun;
    emitState<TestingOberixConnectionState>(m_model);
    auto service = m_testConnectionService;
    try {
        if (!service)
            throw OberixConnectionTestError();
        QCoro::Task<void> testing = service->call();
        co_await testing;
        if (run == m_testRun)
            emitState<OberixConnectionSuccess>(m_model);
    } catch (const TestCancelledError &) {
    } catch (const OberixException &) {
        if (run == m_testRun)
            emitState<OberixConnectionError>(m_model, std::current_exception());
    } catch (const std::exception &) {
        // OberixConnectionError promises an OberixException, so any other standard exception is
        // replaced by a test error before it goes into the state.
        if (run == m_testRun)
            emitState<OberixConnectionError>(m_model, std::make_exception_ptr(OberixConnectionTestError()));
    }
}

void OberixBloc::_handleCancelTestConnectionEvent(const CancelTestConnectionEvent &)
{
    // A cancel that arrives after the result is ignored; otherwise it would replace the success or
    // error state.
    if (!stateIs<TestingOberixConnectionState>())
        return;
    // Raised before cancel(), so the test is already stale should it resume during that call.
    ++m_testRun;
    if (m_testConnectionService)
        m_testConnectionService->cancel();
    emitState<SuccessOberixState>(m_model, 0);
}
