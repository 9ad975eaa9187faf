#pragma once

#include "platform/bloc/bloc.h"
#include "telegram/src/injector/events/telegram_event.h"
#include "telegram/src/injector/states/telegram_state.h"

#include <memory>

class AlertsBuilder;
class CreateTelegramBotService;
class LoadTelegramService;
class SaveAlertsService;
class SaveTelegramService;
class TelegramStartCodeService;

// The Telegram alert settings: the switch, the alert choice (step 0) and
// the bots (step 1: creation, deletion with undo).
//
// It keeps its own model, columns and one-time code; states get copies. A
// creation runs at most once at a time and always ends in a state of its
// own (success or one of its errors). Handlers that wait apply their result
// to the model as it is when the result comes, so a deletion during a
// creation, or a creation during an undo, loses nothing.
class TelegramBloc : public Bloc<Telegram::TelegramEvent, TelegramState>
{
    Q_OBJECT

public:
    TelegramBloc(std::shared_ptr<LoadTelegramService> loadTelegramService,
                 std::shared_ptr<SaveTelegramService> saveTelegramService,
                 std::shared_ptr<SaveAlertsService> saveAlertsService, std::shared_ptr<AlertsBuilder> alertsBuilder,
                 std::shared_ptr<CreateTelegramBotService> createTelegramBotService,
                 std::shared_ptr<TelegramStartCodeService> startCodeService);
    ~TelegramBloc() override;

    const TelegramModel &model() const { return m_model; }
    bool isCreating() const { return m_creating; }
    bool columnsLoaded() const { return m_columnsLoaded; }
    const QString &startCode() const { return m_code; }

    static inline const QString kSaveError =
        QStringLiteral("Erro ao salvar as configurações, por favor tente novamente.");
    static inline const QString kAlertsNotSaved =
        QStringLiteral("Os alertas salvos não puderam ser carregados, por isso a escolha não foi salva. Recarregue "
                       "a página e tente novamente.");

private:
    QCoro::Task<> _handleLoadTelegramSettings(const Telegram::LoadTelegramSettingsEvent &event);
    QCoro::Task<> _handleToggleEnabledState(const Telegram::ToggleTelegramEnabledEvent &event);
    QCoro::Task<> _handleChangeStepEvent(const Telegram::ChangeStepEvent &event);
    void _handleClearStepOneEvent(const Telegram::ClearStepOneEvent &event);
    QCoro::Task<> _handleClearStepTwoEvent(const Telegram::ClearStepTwoEvent &event);
    QCoro::Task<> _handleCreateBotEvent(const Telegram::CreateBotEvent &event);
    void _handleDeleteBotButtonPressedEvent(const Telegram::DeleteBotButtonPressedEvent &event);
    QCoro::Task<> _handleDeleteBotEvent(const Telegram::DeleteBotEvent &event);
    QCoro::Task<> _handleUndoBotDeleteEvent(const Telegram::UndoBotDeleteEvent &event);
    void _handleToggleSubAlertEvent(const Telegram::ToggleSubAlertEvent &event);
    void _handleToggleAlertEvent(const Telegram::ToggleAlertEvent &event);
    void _handleSelectAllAlertsEvent(const Telegram::SelectAllAlertsEvent &event);

    // The fields of a new state at `step`, from the holder's own model.
    TelegramStateBase base(int step) const;
    TelegramStateBase base(int step, TelegramModel model) const;
    QCoro::Task<> load(int step);

    std::shared_ptr<LoadTelegramService> m_loadTelegramService;
    std::shared_ptr<SaveTelegramService> m_saveTelegramService;
    std::shared_ptr<SaveAlertsService> m_saveAlertsService;
    std::shared_ptr<AlertsBuilder> m_alertsBuilder;
    std::shared_ptr<CreateTelegramBotService> m_createTelegramBotService;
    std::shared_ptr<TelegramStartCodeService> m_startCodeService;

    TelegramModel m_model;
    AlertColumns m_columns;
    bool m_columnsLoaded = false;
    bool m_creating = false;
    QString m_code;
    // Count changes of the bots and of the switch, so a load that read the
    // stores before a change does not put the old values back.
    quint64 m_botChanges = 0;
    quint64 m_switchChanges = 0;
};
