/*
 * Turns the page's events into states for two tabs, recording and automatic export, which share
 * the load, save and switch coroutines. Each tab keeps its flag service, the last stored record,
 * whether settings exist and a switch choice that overrides the flag. Validating a recording save
 * ends in an error, a warning or a SaveRecordingSettingsEvent. The two "export then" paths write
 * the history file first and go on only when it was written.
 */
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"

#include "app/core/data/services/disk_space/free_disk_space_service.h"
#include "app/core/data/services/export_data/export_status_history_service.h"
#include "ups_history_management/src/interactor/services/clean_status_history_data_service.h"
#include "ups_history_management/src/interactor/services/load_automatic_export_settings.h"
#include "ups_history_management/src/interactor/services/load_database_size_service.h"
#include "ups_history_management/src/interactor/services/load_settings_from_local_storage.h"
#include "ups_history_management/src/interactor/services/save_automatic_export_settings.h"
#include "ups_history_management/src/interactor/services/save_settings_to_local_storage.h"
#include "ups_history_management/src/interactor/services/status_exporting_enabled_state_service.h"
#include "ups_history_management/src/interactor/services/status_recording_enabled_state_service.h"

#include <QDir>

// The base is initialized before m_services, so it can still read `services` ahead of the move.
// recordingEnabled must not be null here.
UpsHistoryManagementBloc::UpsHistoryManagementBloc(Services services)
    : Bloc(std::make_shared<InitialStatusRecordingState>(services.recordingEnabled->isEnabled())),
      m_services(std::move(services))
{
    // shown() reads the flag through the tab, so both flags have to be in place before an event is
    // handled.
    m_recording.flag = m_services.recordingEnabled;
    m_exporting.flag = m_services.exportingEnabled;
    // The clock can be supplied from outside; the system clock fills in when it is not. It decides
    // the name of the export file.
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentDateTime(); };
    // Handlers that wait return a task and the others return void; both kinds are registered the
    // same way.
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
    // Day 09, month 02, year 30 at 14:05 local time gives "historico090230_1405" inside the
    // folder. No file extension is added here.
    return QDir(folder).filePath(QStringLiteral("historico") + now.toLocalTime().toString(QStringLiteral("ddMMyy_HHmm")));
}

// Tells whether a new retention is shorter than the stored one. A missing unit counts as day, a
// missing count as 1, and no stored record as one day, so a first save of one day or more loses
// nothing.
bool UpsHistoryManagementBloc::losesData(const StatusRecordingModel &model,
                                         const std::optional<StatusRecordingModel> &stored)
{
    const RecordingInterval savedUnit =
        stored ? stored->recordingInterval.value_or(RecordingInterval::day) : RecordingInterval(RecordingInterval::day);
    const int savedCount = stored ? stored->maxRecordingPeriod.value_or(1) : 1;
    const RecordingInterval unit = model.recordingInterval.value_or(RecordingInterval::day);
    const int count = model.maxRecordingPeriod.value_or(1);
    // Counts are compared only within the same unit; otherwise the unit with the lower index is
    // the shorter one.
    if (unit.index() != savedUnit.index())
        return unit.index() < savedUnit.index();
    // Going from 3 weeks to 2 gives 2 < 3, a loss; saving 3 weeks again gives 3 < 3, no loss.
    return count < savedCount;
}

// The value for the switch: a choice made on the page wins over the stored flag until a load
// clears it.
template <class Model>
bool UpsHistoryManagementBloc::Tab<Model>::shown() const
{
    return switchChoice.value_or(flag->isEnabled());
}

// Loads one tab: waits for the flag, reads the record, then emits it. `tab` is held by reference
// across the awaits and must stay valid until the coroutine ends, while `load` is held by value.
template <class TabState, class Model, class Loader>
QCoro::Task<> UpsHistoryManagementBloc::loadTab(Tab<Model> &tab, std::shared_ptr<Loader> load)
{
    auto flag = tab.flag;
    std::optional<Model> record;
    try {
        // The switch must not show "off" for a flag that is still being read.
        QCoro::Task<void> reading = flag->whenRead();
        co_await reading;
        QCoro::Task<std::optional<Model>> loading = load->call();
        record = co_await loading;
    } catch (const std::exception &) {
        // Nothing in the tab has been changed yet, so an earlier record and switch choice survive
        // a failed load.
        emitState<TabErrorState<TabState>>(tab.shown(), kLoadError);
        co_return;
    }
    // A successful load drops a choice that was never written, and the switch follows the stored
    // flag again.
    tab.switchChoice.reset();
    // Finding nothing stored leaves hasSettings and `stored` as they were.
    if (record) {
        tab.hasSettings = true;
        tab.stored = record;
    }
    // With nothing stored the tab shows an empty record. If a recording record has no size yet, it
    // is counted here so that the space in use can still be shown.
    QCoro::Task<Model> measuring = measured(record.value_or(Model::empty()));
    const Model shown = co_await measuring;
    emitState<TabSuccessState<TabState, Model>>(tab.shown(), sized(shown), SuccessState::loading);
}

// Stores a tab's record and, while the tab has no settings yet, also turns its flag on. `model` is
// taken by value because the event it came from may be gone after the first await.
template <class TabState, class Model, class Saver>
QCoro::Task<> UpsHistoryManagementBloc::saveTab(Tab<Model> &tab, std::shared_ptr<Saver> save, Model model)
{
    auto flag = tab.flag;
    Model stored;
    try {
        // The record first: the core then finds it when the flag turns it on.
        QCoro::Task<Model> saving = save->call(model);
        stored = co_await saving;
        // Later data-loss checks compare against this record, so it is updated as soon as the
        // write succeeds and does not wait for the flag.
        tab.stored = stored;
        // Once settings exist, a save leaves the flag alone, so editing the record does not turn a
        // switched-off tab back on. If the flag write throws, hasSettings stays false and the next
        // save tries it again.
        if (!tab.hasSettings) {
            QCoro::Task<void> writing = flag->update(true);
            co_await writing;
            tab.switchChoice = true;
        }
        tab.hasSettings = true;
    } catch (const std::exception &) {
        emitState<TabErrorState<TabState>>(tab.shown(), kSaveError);
        co_return;
    }
    emitState<TabSuccessState<TabState, Model>>(tab.shown(), sized(stored), SuccessState::saving);
}

// Moves a tab's switch. With `writeFlag` false only the choice in memory changes, which is how a
// tab without stored settings behaves until its first save.
template <class TabState, class Model>
QCoro::Task<> UpsHistoryManagementBloc::switchTab(Tab<Model> &tab, Model model, bool on, bool writeFlag)
{
    if (writeFlag) {
        auto flag = tab.flag;
        try {
            QCoro::Task<void> writing = flag->update(on);
            co_await writing;
        } catch (const std::exception &) {
            // The choice has not been touched, so shown() still gives the position from before the
            // attempt.
            emitState<TabErrorState<TabState>>(tab.shown(), kSaveError);
            co_return;
        }
    }
    // Set only after the write has succeeded, so the switch does not run ahead of the stored flag.
    tab.switchChoice = on;
    emitState<TabSuccessState<TabState, Model>>(on, sized(model), SuccessState::loading);
}

// Fills in a missing size by counting the history. A record that already has one is returned as it
// is, and so is any record when there is no size service.
QCoro::Task<StatusRecordingModel> UpsHistoryManagementBloc::measured(StatusRecordingModel model)
{
    auto count = m_services.databaseSize;
    if (model.databaseSize || !count)
        co_return model;
    QCoro::Task<qint64> counting = count->call();
    const qint64 size = co_await counting;
    co_return model.copyWith(size);
}

// Remembers the latest size that passes through and lends it to records that have none. After a
// load with 38,000 bytes, clearing the form still shows 38,000 because the empty record borrows
// it.
StatusRecordingModel UpsHistoryManagementBloc::sized(StatusRecordingModel model)
{
    if (model.databaseSize)
        m_knownSize = model.databaseSize;
    else if (m_knownSize)
        model = model.copyWith(m_knownSize);
    return model;
}

QCoro::Task<> UpsHistoryManagementBloc::_handleLoadStatusHistorySettingsEvent(const LoadUpsHistoryManagementEvent &)
{
    return loadTab<UpsStatusRecordingState>(m_recording, m_services.loadSettings);
}

// Checks a recording save in a fixed order: free space first, then data loss. At most one warning
// is emitted per attempt, and the save is requested only when both checks pass.
QCoro::Task<> UpsHistoryManagementBloc::_handleValidateRecordingStatusSettingsEvent(
    const ValidateRecordingStatusSettingsEvent &event)
{
    // A choice is missing: "Salvar" is not offered then.
    if (!event.requiredSpace)
        co_return;
    // Copied before the await, because the event is only a reference and may not last that long.
    const StatusRecordingModel model = event.model;
    const qint64 required = *event.requiredSpace;
    auto freeSpace = m_services.freeDiskSpace;
    std::optional<qint64> available;
    try {
        const QString folder = m_services.dataFolder ? m_services.dataFolder() : QString();
        QCoro::Task<std::optional<qint64>> measuring = freeSpace->availableBytes(folder);
        available = co_await measuring;
    } catch (const std::exception &) {
        // A failed measurement is treated like an unknown amount and ends in the error below.
        available.reset();
    }
    if (!available) {
        // Not knowing whether it fits is no reason to store it silently or to
        // do nothing: the user is told the save failed.
        emitState<ErrorStatusRecordingState>(m_recording.shown(), kSaveError);
        co_return;
    }
    // An exact fit is refused too: with 1,000 bytes free, 1,000 required gives the warning and 999
    // goes on.
    if (required >= *available) {
        emitState<PreventiveStatusRecordingSavingState>(m_recording.shown(), SaveFeedbackType::notEnoughStorage,
                                                        PreventiveType::saving);
        co_return;
    }
    if (losesData(model, m_recording.stored)) {
        emitState<PreventiveStatusRecordingSavingState>(m_recording.shown(), SaveFeedbackType::losingData,
                                                        PreventiveType::saving);
        co_return;
    }
    // Passes the save on as an event, so it runs through the same handler as one requested
    // directly.
    add<SaveRecordingSettingsEvent>(model);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleSaveRecordingSettingsEvent(const SaveRecordingSettingsEvent &event)
{
    // The model is copied into the coroutine's own parameter, so the event need not outlive this
    // call.
    return saveTab<UpsStatusRecordingState>(m_recording, m_services.saveSettings, event.model);
}

// Exports the history into the event's folder and reports true only when the outcome is `written`.
// Other outcomes and standard exceptions both become false, so callers have a single failure case
// to handle.
QCoro::Task<bool> UpsHistoryManagementBloc::exportHistory(const ExportThenRecordingEvent &event)
{
    auto exporter = m_services.exportStatusHistory;
    // The event is read only up to the export call; after the await just the outcome is used.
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
    // Taken before the export, which may outlast the event.
    const StatusRecordingModel model = event.model;
    // The new retention deletes history: only once the export is safe on
    // disk. A failed or refused export is shown by the app-wide dialogs;
    // the tab says that the settings were not saved, so that the choice it
    // still shows is not taken for the stored one.
    QCoro::Task<bool> exporting = exportHistory(event);
    if (!co_await exporting) {
        emitState<ErrorStatusRecordingState>(m_recording.shown(), kSaveError);
        co_return;
    }
    // Saves directly, without validating again; the stored record is still the old one, so the
    // data-loss warning would only come back.
    QCoro::Task<> saving = saveTab<UpsStatusRecordingState>(m_recording, m_services.saveSettings, model);
    co_await saving;
}

// Switches recording off only after the history has been exported. A failed export leaves both the
// flag and the switch choice untouched.
QCoro::Task<> UpsHistoryManagementBloc::_handleExportAndDisableStatusRecordingEvent(
    const ExportAndDisableStatusRecordingEvent &event)
{
    const StatusRecordingModel model = event.model;
    QCoro::Task<bool> exporting = exportHistory(event);
    if (!co_await exporting) {
        // Recording stays on, as the switch shows.
        emitState<ErrorStatusRecordingState>(m_recording.shown(), kSaveError);
        co_return;
    }
    // The file is safe: the flag is written whatever is stored.
    QCoro::Task<> switching = switchTab<UpsStatusRecordingState>(m_recording, model, false, true);
    co_await switching;
}

// Decides whether switching off needs a warning first. Without stored settings, or when the
// default retention is no shorter than the stored one, it goes straight on to
// DisableStatusRecordingEvent.
void UpsHistoryManagementBloc::_handleValidateRecordingStatusBeforeDisableEvent(
    const ValidateRecordingStatusBeforeDisableEvent &event)
{
    // Switched off, the core keeps one day: a longer stored retention loses
    // history.
    if (!m_recording.hasSettings || !losesData(StatusRecordingModel::defaults(), m_recording.stored)) {
        add<DisableStatusRecordingEvent>(event.model);
        return;
    }
    // `disabling` tells the page which action to resume, as a save can raise the same data-loss
    // warning.
    emitState<PreventiveStatusRecordingSavingState>(m_recording.shown(), SaveFeedbackType::losingData,
                                                    PreventiveType::disabling);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleDisableStatusRecordingEvent(const DisableStatusRecordingEvent &event)
{
    // The flag is written only when settings exist; otherwise the switch moves on screen alone.
    return switchTab<UpsStatusRecordingState>(m_recording, event.model, false, m_recording.hasSettings);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleEnableStatusRecordingEvent(const EnableStatusRecordingEvent &event)
{
    // Without settings this writes nothing yet; the first save in saveTab() then turns the stored
    // flag on.
    return switchTab<UpsStatusRecordingState>(m_recording, event.model, true, m_recording.hasSettings);
}

// Only asks for confirmation; the rows are deleted by CleanDatabaseDataEvent.
void UpsHistoryManagementBloc::_handlePreventCleanDatabaseDataEvent(const PreventCleanDatabaseDataEvent &)
{
    emitState<PreventCleanDataState>(m_recording.shown());
}

QCoro::Task<> UpsHistoryManagementBloc::_handleCleanDatabaseDataEvent(const CleanDatabaseDataEvent &event)
{
    const StatusRecordingModel model = event.model;
    auto clean = m_services.cleanStatusHistory;
    QCoro::Task<bool> cleaning = clean->call();
    const bool cleaned = co_await cleaning;
    // The service also answers false when there was no row to delete, so an empty history ends in
    // this error as well.
    if (!cleaned) {
        emitState<ErrorStatusRecordingState>(m_recording.shown(), kCleanError);
        co_return;
    }
    // The history has just been emptied, so 0 is put into the record without another count.
    emitState<SuccessStatusRecordingState>(m_recording.shown(), sized(model.copyWith(qint64(0))),
                                           SuccessState::cleaning);
}

// Empties the form only: the stored record, the flag and the switch choice stay as they are, and
// sized() keeps the space in use on display.
void UpsHistoryManagementBloc::_handleCleanStatusRecordingFieldsEvent(const CleanStatusRecordingFieldsEvent &)
{
    emitState<SuccessStatusRecordingState>(m_recording.shown(), sized(StatusRecordingModel::empty()),
                                           SuccessState::loading);
}

// The same for the export form, whose record is emitted without passing through sized().
void UpsHistoryManagementBloc::_handleCleanStatusExportingFieldsEvent(const CleanStatusExportingFieldsEvent &)
{
    emitState<SuccessStatusExportingState>(m_exporting.shown(), StatusExportingModel::empty(), SuccessState::loading);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleLoadUpsExportingSettingsEvent(const LoadUpsExportingSettingsEvent &)
{
    return loadTab<UpsStatusExportingState>(m_exporting, m_services.loadAutomaticExport);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleSaveUpsExportingSettingsEvent(const SaveUpsExportingSettingsEvent &event)
{
    return saveTab<UpsStatusExportingState>(m_exporting, m_services.saveAutomaticExport, event.model);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleEnableStatusExportingEvent(const EnableStatusExportingEvent &event)
{
    // As on the recording tab, the choice stays in memory until settings exist.
    return switchTab<UpsStatusExportingState>(m_exporting, event.model, true, m_exporting.hasSettings);
}

QCoro::Task<> UpsHistoryManagementBloc::_handleDisableStatusExportingEvent(const DisableStatusExportingEvent &event)
{
    return switchTab<UpsStatusExportingState>(m_exporting, event.model, false, m_exporting.hasSettings);
}

// Asks before switching the export off, but only when settings are stored. This handler does not
// write the flag; that is left to DisableStatusExportingEvent.
void UpsHistoryManagementBloc::_handlePreventDisableStatusExportingEvent(const PreventDisableStatusExportingEvent &event)
{
    if (m_exporting.hasSettings) {
        emitState<PreventDisableStatusExportingState>(m_exporting.shown(), event.model);
        return;
    }
    // With nothing stored there is nothing to confirm, so the switch goes off at once, in memory
    // only.
    m_exporting.switchChoice = false;
    emitState<SuccessStatusExportingState>(false, event.model, SuccessState::loading);
}

void UpsHistoryManagementBloc::_handleChangePageEvent(const ChangePageEvent &event)
{
    // Index 0 is recording and every other value falls to the export tab. shown() carries an
    // unsaved switch choice across the change of tab.
    if (event.index == 0)
        emitState<InitialStatusRecordingState>(m_recording.shown());
    else
        emitState<InitialStatusExportingState>(m_exporting.shown());
}
