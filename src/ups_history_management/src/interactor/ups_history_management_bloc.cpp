#include "ups_history_management/src/interactor/ups_history_management_bloc.h"

#include "app/core/data/services/disk_space/free_disk_space_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "ups_history_management/src/interactor/services/clean_status_history_data_service.h"
#include "ups_history_management/src/interactor/services/load_automatic_export_settings.h"
#include "ups_history_management/src/interactor/services/load_settings_from_local_storage.h"
#include "ups_history_management/src/interactor/services/save_automatic_export_settings.h"
#include "ups_history_management/src/interactor/services/save_settings_to_local_storage.h"
#include "ups_history_management/src/interactor/services/status_exporting_enabled_state_service.h"
#include "ups_history_management/src/interactor/services/status_recording_enabled_state_service.h"

#include <QDir>

UpsHistoryManagementBloc::UpsHistoryManagementBloc(Services services)
    : Bloc(std::make_shared<InitialStatusRecordingState>(services.recordingEnabled->isEnabled())),
      m_services(std::move(services))
{
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentDateTime(); };
    on<LoadUpsHistoryManagementEvent>(&UpsHistoryManagementBloc::_handleLoadStatusHistorySettingsEvent);
    on<ValidateRecordingStatusSettingsEvent>(&UpsHistoryManagementBloc::_handleValidateRecordingStatusSettingsEvent);
    on<EnableStatusRecordingEvent>(&UpsHistoryManagementBloc::_handleEnableStatusRecordingEvent);
    on<DisableStatusRecordingEvent>(&UpsHistoryManagementBloc::_handleDisableStatusRecordingEvent);
    on<ExportAndDisableStatusRecordingEvent>(&UpsHistoryManagementBloc::_handleExportAndDisableStatusRecordingEvent);
    on<ValidateRecordingStatusBeforeDisableEvent>(
        &UpsHistoryManagementBloc::_handleValidateRecordingStatusBeforeDisableEvent);
    on<SaveRecordingSettingsEvent>(&UpsHistoryManagementBloc::_handleSaveRecordingSettingsEvent);
    on<PreventCleanDatabaseDataEvent>(&UpsHistoryManagementBloc::_handlePreventCleanDatabaseDataEvent);
    on<CleanDatabaseDataEvent>(&UpsHistoryManagementBloc::_handleCleanDatabaseDataEvent);
    on<ExportAndSaveToLocalStorageEvent>(&UpsHistoryManagementBloc::_handleExportAndSaveToLocalStorageEvent);
    on<CleanStatusRecordingFieldsEvent>(&UpsHistoryManagementBloc::_handleCleanStatusRecordingFieldsEvent);
    on<CleanStatusExportingFieldsEvent>(&UpsHistoryManagementBloc::_handleCleanStatusExportingFieldsEvent);
    on<LoadUpsExportingSettingsEvent>(&UpsHistoryManagementBloc::_handleLoadUpsExportingSettingsEvent);
    on<SaveUpsExportingSettingsEvent>(&UpsHistoryManagementBloc::_handleSaveUpsExportingSettingsEvent);
    on<EnableStatusExportingEvent>(&UpsHistoryManagementBloc::_handleEnableStatusExportingEvent);
    on<DisableStatusExportingEvent>(&UpsHistoryManagementBloc::_handleDisableStatusExportingEvent);
    on<PreventDisableStatusExportingEvent>(&UpsHistoryManagementBloc::_handlePreventDisableStatusExportingEvent);
    on<ChangePageEvent>(&UpsHistoryManagementBloc::_handleChangePageEvent);
}

UpsHistoryManagementBloc::~UpsHistoryManagementBloc() = default;

QString UpsHistoryManagementBloc::exportPathIn(const QString &folder, const QDateTime &now)
{
    return QDir(folder).filePath(QStringLiteral("historico") + now.toLocalTime().toString(QStringLiteral("ddMMyy_HHmm")));
}

bool UpsHistoryManagementBloc::losesData(const StatusRecordingModel &model,
                                         const std::optional<StatusRecordingModel> &stored)
{
    const RecordingInterval savedUnit =
        stored ? stored->recordingInterval.value_or(RecordingInterval::day) : RecordingInterval(RecordingInterval::day);
    const int savedCount = stored ? stored->maxRecordingPeriod.value_or(1) : 1;
    const RecordingInterval unit = model.recordingInterval.value_or(RecordingInterval::day);
    const int count = model.maxRecordingPeriod.value_or(1);
    if (unit.index() != savedUnit.index())
        return unit.index() < savedUnit.index();
    return count < savedCount;
}

bool UpsHistoryManagementBloc::recordingShown() const
{
    return m_recordingSwitch.value_or(m_services.recordingEnabled->isEnabled());
}

bool UpsHistoryManagementBloc::exportingShown() const
{
    return m_exportingSwitch.value_or(m_services.exportingEnabled->isEnabled());
}

QCoro::Task<> UpsHistoryManagementBloc::_handleLoadStatusHistorySettingsEvent(const LoadUpsHistoryManagementEvent &)
{
    auto flag = m_services.recordingEnabled;
    auto load = m_services.loadSettings;
    std::optional<StatusRecordingModel> record;
    try {
        // The switch must not show "off" for a flag that is still being read.
        QCoro::Task<void> reading = flag->whenRead();
        co_await reading;
        QCoro::Task<std::optional<StatusRecordingModel>> loading = load->call();
        record = co_await loading;
    } catch (const std::exception &) {
        emitState<ErrorStatusRecordingState>(recordingShown(), kLoadError);
        co_return;
    }
    m_recordingSwitch.reset();
    if (record) {
        m_hasRecordingSettings = true;
        m_storedRecording = record;
    }
    emitState<SuccessStatusRecordingState>(recordingShown(), record.value_or(StatusRecordingModel::empty()),
                                           SuccessState::loading);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleValidateRecordingStatusSettingsEvent(
    const ValidateRecordingStatusSettingsEvent &event)
{
    // A choice is missing: "Salvar" is not offered then.
    if (!event.requiredSpace)
        co_return;
    const StatusRecordingModel model = event.model;
    const qint64 required = *event.requiredSpace;
    auto freeSpace = m_services.freeDiskSpace;
    std::optional<qint64> available;
    try {
        const QString folder = m_services.dataFolder ? m_services.dataFolder() : QString();
        QCoro::Task<std::optional<qint64>> measuring = freeSpace->availableBytes(folder);
        available = co_await measuring;
    } catch (const std::exception &) {
        available.reset();
    }
    if (!available) {
        // Not knowing whether it fits is no reason to store it silently or to
        // do nothing: the user is told the save failed.
        emitState<ErrorStatusRecordingState>(recordingShown(), kSaveError);
        co_return;
    }
    if (required >= *available) {
        emitState<PreventiveStatusRecordingSavingState>(recordingShown(), SaveFeedbackType::notEnoughStorage,
                                                        PreventiveType::saving);
        co_return;
    }
    if (losesData(model, m_storedRecording)) {
        emitState<PreventiveStatusRecordingSavingState>(recordingShown(), SaveFeedbackType::losingData,
                                                        PreventiveType::saving);
        co_return;
    }
    add<SaveRecordingSettingsEvent>(model);
}

QCoro::Task<StatusRecordingModel> UpsHistoryManagementBloc::storeRecording(StatusRecordingModel model,
                                                                            bool storeFlag)
{
    auto save = m_services.saveSettings;
    auto flag = m_services.recordingEnabled;
    // The record first: the core then finds it when the flag turns it on.
    QCoro::Task<StatusRecordingModel> saving = save->call(model);
    const StatusRecordingModel stored = co_await saving;
    m_storedRecording = stored;
    if (storeFlag) {
        QCoro::Task<void> writing = flag->update(true);
        co_await writing;
        m_recordingSwitch = true;
    }
    m_hasRecordingSettings = true;
    co_return stored;
}

QCoro::Task<> UpsHistoryManagementBloc::_handleSaveRecordingSettingsEvent(const SaveRecordingSettingsEvent &event)
{
    StatusRecordingModel stored;
    try {
        QCoro::Task<StatusRecordingModel> storing = storeRecording(event.model, !m_hasRecordingSettings);
        stored = co_await storing;
    } catch (const std::exception &) {
        emitState<ErrorStatusRecordingState>(recordingShown(), kSaveError);
        co_return;
    }
    emitState<SuccessStatusRecordingState>(recordingShown(), stored, SuccessState::saving);
}

QCoro::Task<bool> UpsHistoryManagementBloc::exportHistory(const ExportThenRecordingEvent &event)
{
    auto exporter = m_services.exportStatusHistory;
    const QString path = exportPathIn(event.path, m_services.now());
    try {
        QCoro::Task<ExportOutcome> exporting = exporter->call(event.exportType, {}, path);
        const ExportOutcome outcome = co_await exporting;
        co_return outcome == ExportOutcome::written;
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<> UpsHistoryManagementBloc::_handleExportAndSaveToLocalStorageEvent(
    const ExportAndSaveToLocalStorageEvent &event)
{
    const StatusRecordingModel model = event.model;
    // The new retention deletes history: only once the export is safe on
    // disk. A failed or refused export is shown by the app-wide dialogs.
    QCoro::Task<bool> exporting = exportHistory(event);
    if (!co_await exporting)
        co_return;
    StatusRecordingModel stored;
    try {
        QCoro::Task<StatusRecordingModel> storing = storeRecording(model, !m_hasRecordingSettings);
        stored = co_await storing;
    } catch (const std::exception &) {
        emitState<ErrorStatusRecordingState>(recordingShown(), kSaveError);
        co_return;
    }
    emitState<SuccessStatusRecordingState>(recordingShown(), stored, SuccessState::saving);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleExportAndDisableStatusRecordingEvent(
    const ExportAndDisableStatusRecordingEvent &event)
{
    const StatusRecordingModel model = event.model;
    QCoro::Task<bool> exporting = exportHistory(event);
    if (!co_await exporting)
        co_return;
    auto flag = m_services.recordingEnabled;
    try {
        QCoro::Task<void> writing = flag->update(false);
        co_await writing;
    } catch (const std::exception &) {
        emitState<ErrorStatusRecordingState>(recordingShown(), kSaveError);
        co_return;
    }
    m_recordingSwitch = false;
    emitState<SuccessStatusRecordingState>(false, model, SuccessState::loading);
}

void UpsHistoryManagementBloc::_handleValidateRecordingStatusBeforeDisableEvent(
    const ValidateRecordingStatusBeforeDisableEvent &event)
{
    // Switched off, the core keeps one day: a longer stored retention loses
    // history.
    if (!m_hasRecordingSettings || !losesData(StatusRecordingModel::defaults(), m_storedRecording)) {
        add<DisableStatusRecordingEvent>(event.model);
        return;
    }
    emitState<PreventiveStatusRecordingSavingState>(recordingShown(), SaveFeedbackType::losingData,
                                                    PreventiveType::disabling);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleDisableStatusRecordingEvent(const DisableStatusRecordingEvent &event)
{
    const StatusRecordingModel model = event.model;
    if (m_hasRecordingSettings) {
        auto flag = m_services.recordingEnabled;
        try {
            QCoro::Task<void> writing = flag->update(false);
            co_await writing;
        } catch (const std::exception &) {
            emitState<ErrorStatusRecordingState>(recordingShown(), kSaveError);
            co_return;
        }
    }
    m_recordingSwitch = false;
    emitState<SuccessStatusRecordingState>(false, model, SuccessState::loading);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleEnableStatusRecordingEvent(const EnableStatusRecordingEvent &event)
{
    const StatusRecordingModel model = event.model;
    if (m_hasRecordingSettings) {
        auto flag = m_services.recordingEnabled;
        try {
            QCoro::Task<void> writing = flag->update(true);
            co_await writing;
        } catch (const std::exception &) {
            emitState<ErrorStatusRecordingState>(recordingShown(), kSaveError);
            co_return;
        }
    }
    m_recordingSwitch = true;
    emitState<SuccessStatusRecordingState>(true, model, SuccessState::loading);
}

void UpsHistoryManagementBloc::_handlePreventCleanDatabaseDataEvent(const PreventCleanDatabaseDataEvent &)
{
    emitState<PreventCleanDataState>(recordingShown());
}

QCoro::Task<> UpsHistoryManagementBloc::_handleCleanDatabaseDataEvent(const CleanDatabaseDataEvent &event)
{
    const StatusRecordingModel model = event.model;
    auto clean = m_services.cleanStatusHistory;
    QCoro::Task<bool> cleaning = clean->call();
    const bool cleaned = co_await cleaning;
    if (!cleaned) {
        emitState<ErrorStatusRecordingState>(recordingShown(), kCleanError);
        co_return;
    }
    emitState<SuccessStatusRecordingState>(recordingShown(), model.copyWith(qint64(0)), SuccessState::cleaning);
}

void UpsHistoryManagementBloc::_handleCleanStatusRecordingFieldsEvent(const CleanStatusRecordingFieldsEvent &)
{
    emitState<SuccessStatusRecordingState>(recordingShown(), StatusRecordingModel::empty(), SuccessState::loading);
}

void UpsHistoryManagementBloc::_handleCleanStatusExportingFieldsEvent(const CleanStatusExportingFieldsEvent &)
{
    emitState<SuccessStatusExportingState>(exportingShown(), StatusExportingModel::empty(), SuccessState::loading);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleLoadUpsExportingSettingsEvent(const LoadUpsExportingSettingsEvent &)
{
    auto flag = m_services.exportingEnabled;
    auto load = m_services.loadAutomaticExport;
    std::optional<StatusExportingModel> record;
    try {
        QCoro::Task<void> reading = flag->whenRead();
        co_await reading;
        QCoro::Task<std::optional<StatusExportingModel>> loading = load->call();
        record = co_await loading;
    } catch (const std::exception &) {
        emitState<ErrorStatusExportingState>(exportingShown(), kLoadError);
        co_return;
    }
    m_exportingSwitch.reset();
    if (record)
        m_hasExportingSettings = true;
    emitState<SuccessStatusExportingState>(exportingShown(), record.value_or(StatusExportingModel::empty()),
                                           SuccessState::loading);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleSaveUpsExportingSettingsEvent(const SaveUpsExportingSettingsEvent &event)
{
    const StatusExportingModel model = event.model;
    auto save = m_services.saveAutomaticExport;
    auto flag = m_services.exportingEnabled;
    StatusExportingModel stored;
    try {
        QCoro::Task<StatusExportingModel> saving = save->call(model);
        stored = co_await saving;
        if (!m_hasExportingSettings) {
            QCoro::Task<void> writing = flag->update(true);
            co_await writing;
            m_exportingSwitch = true;
        }
        m_hasExportingSettings = true;
    } catch (const std::exception &) {
        emitState<ErrorStatusExportingState>(exportingShown(), kSaveError);
        co_return;
    }
    emitState<SuccessStatusExportingState>(exportingShown(), stored, SuccessState::saving);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleEnableStatusExportingEvent(const EnableStatusExportingEvent &event)
{
    const StatusExportingModel model = event.model;
    if (m_hasExportingSettings) {
        auto flag = m_services.exportingEnabled;
        try {
            QCoro::Task<void> writing = flag->update(true);
            co_await writing;
        } catch (const std::exception &) {
            emitState<ErrorStatusExportingState>(exportingShown(), kSaveError);
            co_return;
        }
    }
    m_exportingSwitch = true;
    emitState<SuccessStatusExportingState>(true, model, SuccessState::loading);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleDisableStatusExportingEvent(const DisableStatusExportingEvent &event)
{
    const StatusExportingModel model = event.model;
    if (m_hasExportingSettings) {
        auto flag = m_services.exportingEnabled;
        try {
            QCoro::Task<void> writing = flag->update(false);
            co_await writing;
        } catch (const std::exception &) {
            emitState<ErrorStatusExportingState>(exportingShown(), kSaveError);
            co_return;
        }
    }
    m_exportingSwitch = false;
    emitState<SuccessStatusExportingState>(false, model, SuccessState::loading);
}

void UpsHistoryManagementBloc::_handlePreventDisableStatusExportingEvent(const PreventDisableStatusExportingEvent &event)
{
    if (m_hasExportingSettings) {
        emitState<PreventDisableStatusExportingState>(exportingShown(), event.model);
        return;
    }
    m_exportingSwitch = false;
    emitState<SuccessStatusExportingState>(false, event.model, SuccessState::loading);
}

void UpsHistoryManagementBloc::_handleChangePageEvent(const ChangePageEvent &event)
{
    if (event.index == 0)
        emitState<InitialStatusRecordingState>(recordingShown());
    else
        emitState<InitialStatusExportingState>(exportingShown());
}
