#include "telegram/src/injector/blocs/telegram_bloc.h"

#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/alerts/save_alerts_service.h"
#include "app/utils/alerts/alerts_builder.h"
#include "telegram/src/injector/services/create_telegram_bot_service.h"
#include "telegram/src/injector/services/load_telegram_service.h"
#include "telegram/src/injector/services/save_telegram_service.h"
#include "telegram/src/injector/services/telegram_start_code_service.h"

using namespace Telegram;

TelegramBloc::TelegramBloc(std::shared_ptr<LoadTelegramService> loadTelegramService,
                           std::shared_ptr<SaveTelegramService> saveTelegramService,
                           std::shared_ptr<SaveAlertsService> saveAlertsService,
                           std::shared_ptr<AlertsBuilder> alertsBuilder,
                           std::shared_ptr<CreateTelegramBotService> createTelegramBotService,
                           std::shared_ptr<TelegramStartCodeService> startCodeService)
    : Bloc(std::make_shared<InitialTelegramState>(TelegramStateBase{
          TelegramModel::empty(), AlertColumns{alertsBuilder->skeleton(), {}}, 0, startCodeService->next()})),
      m_loadTelegramService(std::move(loadTelegramService)), m_saveTelegramService(std::move(saveTelegramService)),
      m_saveAlertsService(std::move(saveAlertsService)), m_alertsBuilder(std::move(alertsBuilder)),
      m_createTelegramBotService(std::move(createTelegramBotService)),
      m_startCodeService(std::move(startCodeService)), m_columns(state()->columns.clone()),
      m_code(state()->startCode)
{
    on<LoadTelegramSettingsEvent>(&TelegramBloc::_handleLoadTelegramSettings);
    on<ToggleTelegramEnabledEvent>(&TelegramBloc::_handleToggleEnabledState);
    on<ChangeStepEvent>(&TelegramBloc::_handleChangeStepEvent);
    on<ClearStepOneEvent>(&TelegramBloc::_handleClearStepOneEvent);
    on<ClearStepTwoEvent>(&TelegramBloc::_handleClearStepTwoEvent);
    on<CreateBotEvent>(&TelegramBloc::_handleCreateBotEvent);
    on<DeleteBotButtonPressedEvent>(&TelegramBloc::_handleDeleteBotButtonPressedEvent);
    on<DeleteBotEvent>(&TelegramBloc::_handleDeleteBotEvent);
    on<UndoBotDeleteEvent>(&TelegramBloc::_handleUndoBotDeleteEvent);
    on<ToggleSubAlertEvent>(&TelegramBloc::_handleToggleSubAlertEvent);
    on<ToggleAlertEvent>(&TelegramBloc::_handleToggleAlertEvent);
    on<SelectAllAlertsEvent>(&TelegramBloc::_handleSelectAllAlertsEvent);
}

TelegramBloc::~TelegramBloc() = default;

TelegramStateBase TelegramBloc::base(int step) const { return base(step, m_model); }

TelegramStateBase TelegramBloc::base(int step, TelegramModel model) const
{
    // States get their own copy of the columns: later operations never
    // change a state already emitted.
    return TelegramStateBase{std::move(model), m_columns.clone(), step, m_code};
}

QCoro::Task<> TelegramBloc::load(int step)
{
    const quint64 botChanges = m_botChanges;
    const quint64 switchChanges = m_switchChanges;
    const int stepBefore = state()->step;
    auto service = m_loadTelegramService;
    QCoro::Task<TelegramSettingsLoad> loading = service->call();
    TelegramSettingsLoad loaded = co_await loading;
    // Another state moved the page meanwhile: the result stays on its step.
    const int at = state()->step != stepBefore ? state()->step : step;
    if (loaded.error) {
        // What this holder had stays its own (a choice loaded before is
        // still the stored one); the page shows the defaults.
        if (!m_columnsLoaded)
            m_columns = loaded.columns.clone();
        if (at == 0)
            emitState<ErrorTelegramState>(
                TelegramStateBase{TelegramModel::empty(), std::move(loaded.columns), 0, m_code}, *loaded.error);
        else
            emitState<SuccessTelegramState>(base(at));
        co_return;
    }
    m_columns = std::move(loaded.columns);
    m_columnsLoaded = true;
    // What changed while the stores were read is newer than what was read.
    if (botChanges == m_botChanges)
        m_model.bots = loaded.model.bots;
    if (switchChanges == m_switchChanges)
        m_model.isEnabled = loaded.model.isEnabled;
    if (loaded.damagedBots)
        emitState<DamagedBotsTelegramState>(base(at), *loaded.damagedBots);
    else
        emitState<SuccessTelegramState>(base(at));
}

QCoro::Task<> TelegramBloc::_handleLoadTelegramSettings(const LoadTelegramSettingsEvent &)
{
    co_await load(0);
}

QCoro::Task<> TelegramBloc::_handleClearStepTwoEvent(const ClearStepTwoEvent &)
{
    // Reloads, staying on the bot step (a failed load shows no message here).
    co_await load(1);
}

QCoro::Task<> TelegramBloc::_handleToggleEnabledState(const ToggleTelegramEnabledEvent &event)
{
    const bool wanted = event.isEnabled;
    auto service = m_saveTelegramService;
    // Only the switch is written: the bot list is never rewritten from a
    // model that may not have loaded.
    QCoro::Task<bool> saving = service->saveEnabled(wanted);
    const bool saved = co_await saving;
    if (!saved) {
        // The switch shows what is stored.
        emitState<ErrorTelegramState>(base(0), kSaveError);
        co_return;
    }
    m_model.isEnabled = wanted;
    ++m_switchChanges;
    emitState<SuccessTelegramState>(base(0));
}

QCoro::Task<> TelegramBloc::_handleChangeStepEvent(const ChangeStepEvent &event)
{
    const int step = event.step == 0 ? 0 : 1;
    // Columns that never loaded would overwrite the stored choice with the
    // defaults: only a loaded choice is stored, and the user learns that
    // this one was not.
    if (!m_columnsLoaded && step == 1) {
        emitState<ErrorTelegramState>(base(step), kAlertsNotSaved);
        co_return;
    }
    if (m_columnsLoaded) {
        const AlertColumns saved = m_columns.clone();
        auto service = m_saveAlertsService;
        try {
            QCoro::Task<void> saving = service->call(AlertColumns::withoutPlaceholders(saved.nonSelectedAlerts),
                                                     AlertColumns::withoutPlaceholders(saved.selectedAlerts));
            co_await saving;
        } catch (const std::exception &) {
            emitState<ErrorTelegramState>(base(state()->step), kSaveError);
            co_return;
        }
    }
    emitState<SuccessTelegramState>(base(step));
}

void TelegramBloc::_handleClearStepOneEvent(const ClearStepOneEvent &)
{
    m_columns.clearSelection(*m_alertsBuilder);
    emitState<SuccessTelegramState>(base(0));
}

void TelegramBloc::_handleToggleAlertEvent(const ToggleAlertEvent &event)
{
    if (m_columns.toggleAlert(event.index, event.select))
        emitState<SuccessTelegramState>(base(0));
}

void TelegramBloc::_handleToggleSubAlertEvent(const ToggleSubAlertEvent &event)
{
    if (m_columns.toggleSubAlert(event.inSelected, event.alertIndex, event.subAlertIndex))
        emitState<SuccessTelegramState>(base(0));
}

void TelegramBloc::_handleSelectAllAlertsEvent(const SelectAllAlertsEvent &)
{
    m_columns.selectAll(*m_alertsBuilder);
    emitState<SuccessTelegramState>(base(0));
}

QCoro::Task<> TelegramBloc::_handleCreateBotEvent(const CreateBotEvent &event)
{
    if (m_creating)
        co_return;
    m_creating = true;
    const QString username = event.username;
    const QString token = event.token;
    const QString code = m_code;
    emitState<CreatingBotState>(base(1));
    if (m_model.bots.size() >= TelegramModel::maxBots) {
        m_creating = false;
        emitState<BotLimitReachedError>(base(1));
        co_return;
    }
    if (m_model.holdsToken(token)) {
        m_creating = false;
        emitState<BotAlreadyExistsError>(base(1));
        co_return;
    }

    auto service = m_createTelegramBotService;
    BotModel bot;
    try {
        QCoro::Task<BotModel> creating = service->call(token, username, code);
        bot = co_await creating;
    } catch (const InvalidTokenError &) {
        m_creating = false;
        emitState<BotTokenError>(base(1));
        co_return;
    } catch (const InvalidBotUsernameError &) {
        m_creating = false;
        emitState<BotUsernameError>(base(1));
        co_return;
    } catch (const ChatNotStartedError &) {
        m_creating = false;
        emitState<BotChatNotStartedError>(base(1), username, token);
        co_return;
    } catch (const BotLimitReachedException &) {
        m_creating = false;
        emitState<BotLimitReachedError>(base(1));
        co_return;
    } catch (const BotAlreadyStoredException &) {
        m_creating = false;
        emitState<BotAlreadyExistsError>(base(1));
        co_return;
    } catch (const std::exception &) {
        // No network, a time-out, a reply that is not the Bot API's, a
        // failed store write: the creation ends, and may be tried again.
        m_creating = false;
        emitState<BotConnectionError>(base(1));
        co_return;
    }

    // Stored: in the model at once, so a deletion from now on keeps it.
    if (!m_model.holdsToken(bot.token))
        m_model.bots.append(bot);
    ++m_botChanges;
    m_code = m_startCodeService->next(); // the next bot gets a code of its own
    m_creating = false;
    emitState<BotConnectionSuccess>(base(1));

    // The welcome is a courtesy: its failure changes nothing.
    try {
        QCoro::Task<void> welcoming = service->sendWelcome(bot);
        co_await welcoming;
    } catch (const std::exception &) {
    }
}

void TelegramBloc::_handleDeleteBotButtonPressedEvent(const DeleteBotButtonPressedEvent &event)
{
    if (event.index < 0 || event.index >= m_model.bots.size())
        return;
    emitState<PreventiveDeleteBotState>(base(1), event.index);
}

QCoro::Task<> TelegramBloc::_handleDeleteBotEvent(const DeleteBotEvent &event)
{
    if (event.index < 0 || event.index >= m_model.bots.size())
        co_return;
    const QList<BotModel> previous = m_model.bots;
    const BotModel deleted = previous.at(event.index);
    auto service = m_saveTelegramService;
    // Out of the list as stored: the page may not have read all of it.
    QCoro::Task<bool> saving = service->removeBot(deleted.token);
    const bool saved = co_await saving;
    if (!saved) {
        emitState<ErrorTelegramState>(base(0, TelegramModel::empty()), kSaveError);
        co_return;
    }
    m_model.bots.removeIf([&deleted](const BotModel &bot) { return bot.token == deleted.token; });
    ++m_botChanges;
    emitState<BotDeletedState>(base(1), previous, deleted, int(event.index));
}

QCoro::Task<> TelegramBloc::_handleUndoBotDeleteEvent(const UndoBotDeleteEvent &event)
{
    const BotModel bot = event.bot;
    const int index = event.index;
    if (m_model.holdsToken(bot.token)) {
        emitState<SuccessTelegramState>(base(0));
        co_return;
    }
    // A bot added meanwhile may have filled the list.
    if (m_model.bots.size() >= TelegramModel::maxBots) {
        emitState<BotLimitReachedError>(base(1));
        co_return;
    }
    auto service = m_saveTelegramService;
    QCoro::Task<bool> saving = service->insertBot(bot, index);
    const bool saved = co_await saving;
    if (!saved) {
        emitState<ErrorTelegramState>(base(0, TelegramModel::empty()), kSaveError);
        co_return;
    }
    if (!m_model.holdsToken(bot.token))
        m_model.bots.insert(qBound(0, index, int(m_model.bots.size())), bot);
    ++m_botChanges;
    emitState<SuccessTelegramState>(base(0));
}
