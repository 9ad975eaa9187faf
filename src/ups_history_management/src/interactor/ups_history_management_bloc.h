#pragma once

#include "platform/bloc/bloc.h"
#include "ups_history_management/src/interactor/events/ups_history_management_event.h"
#include "ups_history_management/src/interactor/states/ups_history_management_state.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

class CleanStatusHistoryDataService;
class EnabledFlagStateService;
class ExportStatusHistoryService;
class FreeDiskSpaceService;
class LoadAutomaticExportSettings;
class LoadDatabaseSizeService;
class LoadSettingsFromLocalStorage;
class SaveAutomaticExportSettings;
class SaveSettingsToLocalStorage;
class StatusExportingEnabledStateService;
class StatusRecordingEnabledStateService;

// The history-management settings: how the core records the status history
// (retention and period, the custom-recording flag, deleting the history)
// and whether it exports it automatically (folder, format, frequency, first
// date, the export flag). Both tabs share it.
//
// It remembers the records last loaded or saved: the data-loss check weighs
// a new choice against what is stored, whatever the form shows. Before a
// record is stored the switches change the screen only; the first save
// stores the record, then the flag. An export asked for before a save or a
// switch-off must have written its file before anything is stored.
class UpsHistoryManagementBloc : public Bloc<UpsHistoryManagementEvent, UpsHistoryManagementState>
{
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<LoadSettingsFromLocalStorage> loadSettings;
        std::shared_ptr<SaveSettingsToLocalStorage> saveSettings;
        std::shared_ptr<CleanStatusHistoryDataService> cleanStatusHistory;
        std::shared_ptr<ExportStatusHistoryService> exportStatusHistory;
        std::shared_ptr<LoadAutomaticExportSettings> loadAutomaticExport;
        std::shared_ptr<SaveAutomaticExportSettings> saveAutomaticExport;
        std::shared_ptr<StatusRecordingEnabledStateService> recordingEnabled;
        std::shared_ptr<StatusExportingEnabledStateService> exportingEnabled;
        // The space left where the history is kept.
        std::shared_ptr<FreeDiskSpaceService> freeDiskSpace;
        // The space the stored history takes, counted when no stored record
        // brings it.
        std::shared_ptr<LoadDatabaseSizeService> databaseSize;
        // The folder that holds the database (the application-support folder).
        std::function<QString()> dataFolder;
        // Local time, for the name of an export file.
        std::function<QDateTime()> now;
    };

    explicit UpsHistoryManagementBloc(Services services);
    ~UpsHistoryManagementBloc() override;

    bool hasRecordingSettings() const { return m_recording.hasSettings; }
    bool hasExportingSettings() const { return m_exporting.hasSettings; }

    // "historico" and the local date and time "ddMMyy_HHmm" inside `folder`;
    // the exporter adds the extension.
    static QString exportPathIn(const QString &folder, const QDateTime &now);
    // The retention of `model` is shorter than that of `stored` (an absent
    // unit counts as a day, an absent count as 1).
    static bool losesData(const StatusRecordingModel &model, const std::optional<StatusRecordingModel> &stored);

    static inline const QString kLoadError =
        QStringLiteral("Erro ao carregar os dados da página, por favor tente novamente.");
    static inline const QString kSaveError =
        QStringLiteral("Erro ao salvar as configurações, por favor tente novamente.");
    static inline const QString kCleanError = QStringLiteral("Erro ao limpar dados, por favor tente novamente.");

private:
    QCoro::Task<> _handleLoadStatusHistorySettingsEvent(const LoadUpsHistoryManagementEvent &event);
    QCoro::Task<> _handleValidateRecordingStatusSettingsEvent(const ValidateRecordingStatusSettingsEvent &event);
    QCoro::Task<> _handleEnableStatusRecordingEvent(const EnableStatusRecordingEvent &event);
    QCoro::Task<> _handleDisableStatusRecordingEvent(const DisableStatusRecordingEvent &event);
    QCoro::Task<> _handleExportAndDisableStatusRecordingEvent(const ExportAndDisableStatusRecordingEvent &event);
    void _handleValidateRecordingStatusBeforeDisableEvent(const ValidateRecordingStatusBeforeDisableEvent &event);
    QCoro::Task<> _handleSaveRecordingSettingsEvent(const SaveRecordingSettingsEvent &event);
    void _handlePreventCleanDatabaseDataEvent(const PreventCleanDatabaseDataEvent &event);
    QCoro::Task<> _handleCleanDatabaseDataEvent(const CleanDatabaseDataEvent &event);
    QCoro::Task<> _handleExportAndSaveToLocalStorageEvent(const ExportAndSaveToLocalStorageEvent &event);
    void _handleCleanStatusRecordingFieldsEvent(const CleanStatusRecordingFieldsEvent &event);
    void _handleCleanStatusExportingFieldsEvent(const CleanStatusExportingFieldsEvent &event);
    QCoro::Task<> _handleLoadUpsExportingSettingsEvent(const LoadUpsExportingSettingsEvent &event);
    QCoro::Task<> _handleSaveUpsExportingSettingsEvent(const SaveUpsExportingSettingsEvent &event);
    QCoro::Task<> _handleEnableStatusExportingEvent(const EnableStatusExportingEvent &event);
    QCoro::Task<> _handleDisableStatusExportingEvent(const DisableStatusExportingEvent &event);
    void _handlePreventDisableStatusExportingEvent(const PreventDisableStatusExportingEvent &event);
    void _handleChangePageEvent(const ChangePageEvent &event);

    // What the holder keeps of one tab.
    template <class Model>
    struct Tab {
        std::shared_ptr<EnabledFlagStateService> flag;
        // A record is stored: the switch then writes the flag.
        bool hasSettings = false;
        // The record last loaded or saved.
        std::optional<Model> stored;
        // The screen's own choice for the switch while no record is stored.
        std::optional<bool> switchChoice;

        // What the tab's switch shows: the stored flag, or the screen's choice.
        bool shown() const;
    };

    // Loads the tab's record once its flag has been read.
    template <class TabState, class Model, class Loader>
    QCoro::Task<> loadTab(Tab<Model> &tab, std::shared_ptr<Loader> load);
    // Stores the record, and the flag after it on the first save.
    template <class TabState, class Model, class Saver>
    QCoro::Task<> saveTab(Tab<Model> &tab, std::shared_ptr<Saver> save, Model model);
    // Turns the tab's switch; the flag is written when `writeFlag`.
    template <class TabState, class Model>
    QCoro::Task<> switchTab(Tab<Model> &tab, Model model, bool on, bool writeFlag);
    // Exports the whole history into the event's folder; true once the file
    // is written.
    QCoro::Task<bool> exportHistory(const ExportThenRecordingEvent &event);
    // A loaded recording record with the size of the stored history, which
    // is counted when nothing stored brought it.
    QCoro::Task<StatusRecordingModel> measured(StatusRecordingModel model);
    QCoro::Task<StatusExportingModel> measured(StatusExportingModel model) { co_return model; }
    // The record a state shows: the size of the stored history is known
    // once counted, also for a record that comes without it (the form's,
    // the emptied one).
    StatusRecordingModel sized(StatusRecordingModel model);
    StatusExportingModel sized(StatusExportingModel model) { return model; }

    Services m_services;
    Tab<StatusRecordingModel> m_recording;
    Tab<StatusExportingModel> m_exporting;
    std::optional<qint64> m_knownSize;
};
