#pragma once

#include "email_server/src/interactor/events/email_server_event.h"
#include "email_server/src/interactor/states/email_server_state.h"
#include "platform/bloc/bloc.h"

#include <memory>
#include <optional>

class AlertsBuilder;
class EmailAlertsEnabledStateService;
class LoadEmailAlertsService;
class LoadEmailServerSettingsService;
class SaveAlertsService;
class SaveEmailServerSettingsService;
class TestEmailServerConnectionService;

// The e-mail alert settings: the SMTP step (load, clear, test mail with the
// typed settings, save), the alert step (load, column operations, save) and
// the switch with its confirmation.
//
// It keeps the last SMTP record and the last columns it emitted itself, so
// a handler never depends on the current state being of one kind (after a
// cancelled confirmation it is PreventiveDisableAlertState). A result that
// arrives after the page moved to another step (or back to the same step
// anew) is dropped, so it never flips the page under the user.
class EmailServerBloc : public Bloc<EmailServerEvent, EmailServerState>
{
    Q_OBJECT

public:
    EmailServerBloc(std::shared_ptr<LoadEmailServerSettingsService> loadEmailServerSettingsService,
                    std::shared_ptr<LoadEmailAlertsService> loadEmailAlertsService,
                    std::shared_ptr<AlertsBuilder> alertsBuilder, std::shared_ptr<SaveAlertsService> saveAlertsService,
                    std::shared_ptr<SaveEmailServerSettingsService> saveEmailServerSettingsService,
                    std::shared_ptr<TestEmailServerConnectionService> testEmailServerConnectionService,
                    std::shared_ptr<EmailAlertsEnabledStateService> emailAlertsEnabledStateService);
    ~EmailServerBloc() override;

    bool hasSavedSettings() const { return m_hasSavedSettings; }
    bool switchValue() const;
    // Whether the alert step's columns have been loaded (column events and
    // the save wait for that).
    bool alertsLoaded() const { return m_alertsLoaded; }

    static inline const QString kLoadError =
        QStringLiteral("Erro ao carregar as configurações, por favor, tente novamente.");
    static inline const QString kSaveError =
        QStringLiteral("Erro ao salvar as configurações, por favor, tente novamente.");
    static inline const QString kAlertsLoadError = QStringLiteral("Falha ao carregar alertas");

private:
    QCoro::Task<> _handleLoadEmailServerSettingsEvent(const LoadEmailServerSettingsEvent &event);
    QCoro::Task<> _handleLoadEmailServerAlertsEvent(const LoadEmailServerAlertsEvent &event);
    QCoro::Task<> _handleEnableEvent(const EnableEvent &event);
    QCoro::Task<> _handleDisableEvent(const DisableEvent &event);
    void _handlePreventiveDisableEvent(const PreventiveDisableEvent &event);
    void _handleOpenEmailServerPopupEvent(const OpenEmailServerPopupEvent &event);
    void _handleChangeStepEvent(const ChangeStepEvent &event);
    void _handleToggleSubAlertEvent(const ToggleSubAlertEvent &event);
    void _handleToggleAlertEvent(const ToggleAlertEvent &event);
    void _handleSelectAllAlertsEvent(const SelectAllAlertsEvent &event);
    void _handleClearSelectedAlertsEvent(const ClearSelectedAlertsEvent &event);
    QCoro::Task<> _handleSaveAlertsEvent(const SaveAlertsEvent &event);
    QCoro::Task<> _handleSaveEmailServerSettingsEvent(const SaveEmailServerSettingsEvent &event);
    QCoro::Task<> _handleTestEmailServerConnectionEvent(const TestEmailServerConnectionEvent &event);
    void _handleClearStepOneEvent(const ClearStepOneEvent &event);

    EmailServerFlags flags() const;
    template <typename S, typename... Args>
    void emitSettings(EmailServerModel model, Args &&...args);
    template <typename S, typename... Args>
    void emitAlerts(Args &&...args);
    // Marks a new visit of a step: results of the old one are dropped.
    void enterStep();

    std::shared_ptr<LoadEmailServerSettingsService> m_loadEmailServerSettingsService;
    std::shared_ptr<LoadEmailAlertsService> m_loadEmailAlertsService;
    std::shared_ptr<AlertsBuilder> m_alertsBuilder;
    std::shared_ptr<SaveAlertsService> m_saveAlertsService;
    std::shared_ptr<SaveEmailServerSettingsService> m_saveEmailServerSettingsService;
    std::shared_ptr<TestEmailServerConnectionService> m_testEmailServerConnectionService;
    std::shared_ptr<EmailAlertsEnabledStateService> m_emailAlertsEnabledStateService;

    bool m_hasSavedSettings = false;
    std::optional<bool> m_switch; // set by the first switch event
    EmailServerModel m_lastRecord;
    AlertColumns m_columns;
    bool m_alertsLoaded = false;
    quint64 m_visit = 0;
};
