/*
 * Runs the history page's state holder against real storage, a real database and real exports, and
 * checks the states it emits together with the order of its writes. A test seeds the preferences,
 * starts the holder, sends an event and waits for a state of the expected class. An observer on
 * the storage lists the keys written, and a gate between the holder and the storage can hold calls
 * back. Each send clears the collected states, so what waitFor returns must be used before the
 * next send.
 */
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"

#include "ups_history_management/src/data/services/clean_status_history_data_service_impl.h"
#include "ups_history_management/src/data/services/load_automatic_export_settings_impl.h"
#include "ups_history_management/src/data/services/load_database_size_service_impl.h"
#include "ups_history_management/src/data/services/load_settings_from_local_storage_impl.h"
#include "ups_history_management/src/data/services/save_automatic_export_settings_impl.h"
#include "ups_history_management/src/data/services/save_settings_to_local_storage_impl.h"
#include "ups_history_management/src/interactor/services/status_exporting_enabled_state_service.h"
#include "ups_history_management/src/interactor/services/status_recording_enabled_state_service.h"
#include "support/ups_history_management_fixture.h"
#include "support/wait_until.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using HistoryBloc = UpsHistoryManagementBloc;

// Two weeks of retention, 14 days, is the stored plan that most data-loss checks compare with.
const StatusRecordingModel weekTwo{RecordingInterval::week, 2, 10, std::nullopt};

// The state holder over the real preferences file, a real database file and
// the real export services; the free space is scripted.
struct HistoryBlocTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the database outlives the
    // holder, which borrows its service.
    TemporaryDatabase db;
    QTemporaryDir home;
    // Built from the temporary folder, which therefore has to be declared before it.
    QString prefsFile = home.filePath(QStringLiteral("preferences.json"));
    std::shared_ptr<SharedPreferencesStorage> real = std::make_shared<SharedPreferencesStorage>(prefsFile);
    // Only the holder's services go through the gate. Seeding uses the storage behind it, so a
    // held gate does not block a test's own preparation.
    std::shared_ptr<GatedStorage> prefs = std::make_shared<GatedStorage>(real);
    std::shared_ptr<ScriptedFreeSpace> freeSpace = std::make_shared<ScriptedFreeSpace>();
    NoSaveDialog dialog;
    ExportDataServiceImpl exportData{dialog};
    std::shared_ptr<HistoryBloc> bloc;
    HistoryKeyWrites writes;
    // Keeps shared ownership of each emitted state, so one that the holder has already replaced
    // can still be examined.
    QList<std::shared_ptr<const UpsHistoryManagementState>> states;
    // A fixed clock makes the export's file name predictable: 3 March 2025 at 14:05 gives
    // 030325_1405.
    QDateTime now = QDateTime(QDate(2025, 3, 3), QTime(14, 5, 27));

    HistoryBlocTest() { real->addObserver(&writes); }
    // The observer has to be removed here, because the member it points to is destroyed before the
    // storage is.
    ~HistoryBlocTest() override
    {
        if (bloc)
            bloc->close();
        real->removeObserver(&writes);
    }

    // Waits for the write to finish, so a holder started afterwards finds the value.
    void seed(const QString &key, const QVariant &value) { waitForTask(real->set(key, value, false)); }
    // Leaves the store with both a record and its flag, as after a completed first save.
    void seedRecording(const StatusRecordingModel &model, bool enabled)
    {
        seed(StorageKeys::statusRecording, model.toJson());
        seed(StorageKeys::isDataRecordingEnabled, enabled);
    }

    // Builds a holder with fresh services. Values that a service reads at the start, such as the
    // flags, have to be seeded or held back before this call.
    void start()
    {
        auto size = std::make_shared<LoadDatabaseSizeServiceImpl>(unownedSqlite());
        bloc = std::make_shared<HistoryBloc>(HistoryBloc::Services{
            .loadSettings = std::make_shared<LoadSettingsFromLocalStorageImpl>(prefs, size),
            .saveSettings = std::make_shared<SaveSettingsToLocalStorageImpl>(prefs, size),
            .cleanStatusHistory = std::make_shared<CleanStatusHistoryDataServiceImpl>(unownedSqlite()),
            .exportStatusHistory = std::make_shared<ExportStatusHistoryServiceImpl>(*db.service, exportData),
            .loadAutomaticExport = std::make_shared<LoadAutomaticExportSettingsImpl>(prefs),
            .saveAutomaticExport = std::make_shared<SaveAutomaticExportSettingsImpl>(prefs),
            .recordingEnabled = std::make_shared<StatusRecordingEnabledStateService>(prefs),
            .exportingEnabled = std::make_shared<StatusExportingEnabledStateService>(prefs),
            .freeDiskSpace = freeSpace,
            .dataFolder = [this] { return db.dir.path(); },
            .now = [this] { return now; },
        });
        // Connected after construction, so the initial state is not in the list, only the changes
        // that follow.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.append(bloc->state()); });
    }
    // The empty deleter lets the services take a shared pointer while the database fixture remains
    // the owner; an ordinary one would delete the service twice.
    std::shared_ptr<SQLiteService> unownedSqlite() { return {db.service.get(), [](SQLiteService *) {}}; }

    template <typename E, typename... Args>
    void send(Args &&...args)
    {
        // Without this, waitFor could accept a state left by an earlier event. It also ends the
        // list's hold on states returned before, so pointers to them may dangle.
        states.clear();
        bloc->add<E>(std::forward<Args>(args)...);
    }
    // Waits for a state of class S after the last send.
    template <typename S>
    const S *waitFor()
    {
        // The scan does not stop at the first hit, so the newest matching state is returned. After
        // ten seconds without one the result is null, which callers assert on.
        const S *found = nullptr;
        waitUntil([&] {
            for (const auto &s : states) {
                if (auto *hit = dynamic_cast<const S *>(s.get()))
                    found = hit;
            }
            return found != nullptr;
        }, 10s);
        return found;
    }
    // Nothing more comes for a while.
    bool quiet()
    {
        // Shows only that no state arrived within 150 ms, so it is used where something must not
        // happen.
        const qsizetype before = states.size();
        pumpEvents(150ms);
        return states.size() == before;
    }
    // A new visit of the page: a new holder whose flag services read the store anew.
    void restart()
    {
        // Closed before being replaced, so that the old holder does not add states to the new
        // one's list.
        if (bloc)
            bloc->close();
        states.clear();
        start();
    }
    // Also serves as a barrier: once it returns a state, the first read of the flags is over.
    const SuccessStatusRecordingState *load()
    {
        send<LoadUpsHistoryManagementEvent>();
        return waitFor<SuccessStatusRecordingState>();
    }
    // The default requirement is a small one, for tests in which free space is not the subject. An
    // empty value stands for an incomplete form.
    void validate(const StatusRecordingModel &model, std::optional<qint64> required = qint64(1000))
    {
        send<ValidateRecordingStatusSettingsEvent>(model, required);
    }
    std::optional<QString> storedRecordingText()
    {
        const auto value = storedInFileNow(StorageKeys::statusRecording, QMetaType::fromType<QString>());
        return value ? std::optional(value->toString()) : std::nullopt;
    }
    std::optional<QVariant> storedInFileNow(const QString &key, QMetaType type)
    {
        // Flushes first, so the file holds what was set so far; reading the file then checks what
        // was really stored and not a copy in memory.
        real->flush();
        return storedInFile(prefsFile, key, type);
    }
};

} // namespace

// The flag's write is put off until a record exists, so the first save writes two keys and the
// second only one.
TEST_F(HistoryBlocTest, TheFirstSaveStoresTheRecordThenTheFlagAndLaterSavesOnlyTheRecord)
{
    insertReadings(db, 3);
    start();
    const auto *loaded = load();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->isEnabled);
    EXPECT_EQ(loaded->model, StatusRecordingModel::empty());

    // With no record stored, the switch changes the shown state alone.
    send<EnableStatusRecordingEvent>(StatusRecordingModel::empty());
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    EXPECT_TRUE(bloc->stateAs<SuccessStatusRecordingState>()->isEnabled);
    EXPECT_TRUE(writes.writes.isEmpty()) << "switching on before any record writes nothing";

    const StatusRecordingModel chosen{RecordingInterval::week, 2, 60, std::nullopt};
    // Nothing is stored yet, so there is no data-loss warning and validation runs straight on into
    // the save.
    validate(chosen);
    const auto *saved = waitFor<SuccessStatusRecordingState>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->successState, SuccessState::saving);
    EXPECT_TRUE(saved->isEnabled);
    // Three readings of 38 bytes give 114, the same row size that the storage estimate uses.
    EXPECT_EQ(saved->model.databaseSize, 3 * 38);
    EXPECT_EQ(writes.keys(), (QStringList{StorageKeys::statusRecording, StorageKeys::isDataRecordingEnabled}));
    // The size is null in the stored text although the shown model carries 114: it is measured
    // again and not kept.
    EXPECT_EQ(storedRecordingText(), QStringLiteral("{\"recordingInterval\":\"week\",\"maxRecordingPeriod\":2,"
                                                    "\"recordingToDatabasePeriod\":60,\"databaseSize\":null}"));
    EXPECT_EQ(storedInFileNow(StorageKeys::isDataRecordingEnabled, QMetaType::fromType<bool>()), QVariant(true));
    EXPECT_EQ(freeSpace->asked, QStringList{db.dir.path()});

    writes.writes.clear();
    // One month is longer than the stored two weeks, so this save also passes without a warning.
    validate({RecordingInterval::month, 1, 5, std::nullopt});
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    EXPECT_EQ(writes.keys(), QStringList{StorageKeys::statusRecording});
}

// Covers three situations: no record, a one-day record, and a two-week record whose switching off
// needs an answer.
TEST_F(HistoryBlocTest, TheSwitchWritesAtOnceOnlyWhenARecordIsStored)
{
    start();
    ASSERT_TRUE(load());
    // Switching off goes through the validating event, which finishes by itself when there is
    // nothing to warn about.
    for (bool on : {true, false}) {
        if (on)
            send<EnableStatusRecordingEvent>(StatusRecordingModel::empty());
        else
            send<ValidateRecordingStatusBeforeDisableEvent>(StatusRecordingModel::empty());
        const auto *shown = waitFor<SuccessStatusRecordingState>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->isEnabled, on);
    }
    EXPECT_TRUE(writes.writes.isEmpty());

    // With a record stored, each turn writes the flag (no warning for one day).
    seedRecording({RecordingInterval::day, 1, 30, std::nullopt}, false);
    // A new holder is needed, since the running one read its flag before the seeding.
    restart();
    ASSERT_TRUE(load());
    for (bool on : {true, false}) {
        writes.writes.clear();
        // The shown model is passed back as the page would do, so the event carries the stored
        // record and not an empty one.
        if (on)
            send<EnableStatusRecordingEvent>(bloc->stateAs<SuccessStatusRecordingState>()->model);
        else
            send<ValidateRecordingStatusBeforeDisableEvent>(bloc->stateAs<SuccessStatusRecordingState>()->model);
        const auto *shown = waitFor<SuccessStatusRecordingState>();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->isEnabled, on);
        ASSERT_EQ(writes.keys(), QStringList{StorageKeys::isDataRecordingEnabled});
        EXPECT_EQ(writes.writes.first().value, QVariant(on));
    }

    // A longer stored retention asks first and writes nothing until answered.
    seedRecording(weekTwo, true);
    restart();
    ASSERT_TRUE(load());
    writes.writes.clear();
    send<ValidateRecordingStatusBeforeDisableEvent>(weekTwo);
    const auto *warning = waitFor<PreventiveStatusRecordingSavingState>();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->feedbackType, SaveFeedbackType::losingData);
    EXPECT_EQ(warning->preventiveType, PreventiveType::disabling);
    // Still enabled, because the warning is only a question.
    EXPECT_TRUE(warning->isEnabled);
    // Waiting before the check gives a wrongly continued handler time to write.
    EXPECT_TRUE(quiet());
    EXPECT_TRUE(writes.writes.isEmpty());
    // Stands for the user's confirmation and skips the question.
    send<DisableStatusRecordingEvent>(weekTwo);
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    EXPECT_EQ(storedInFileNow(StorageKeys::isDataRecordingEnabled, QMetaType::fromType<bool>()), QVariant(false));
}

// The comparison is by retention length: a plan shorter than the stored one would drop readings
// already kept.
TEST_F(HistoryBlocTest, DataLossIsJudgedAgainstTheStoredRecordEvenAfterTheFormWasCleared)
{
    seedRecording(weekTwo, true);
    start();
    ASSERT_TRUE(load());
    struct Case {
        StatusRecordingModel chosen;
        bool warns;
    };
    // Against the stored 14 days, 6 days and 7 days are shorter and warn; 14 days is equal and
    // passes, and so does a month.
    const QList<Case> cases{
        {{RecordingInterval::day, 6, 10, std::nullopt}, true},
        {{RecordingInterval::week, 1, 10, std::nullopt}, true},
        {{RecordingInterval::week, 2, 1, std::nullopt}, false}, // the seconds are not compared
        {{RecordingInterval::month, 1, 60, std::nullopt}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toJson().toStdString());
        // Each save that goes through becomes the stored record: start again from it.
        seedRecording(weekTwo, true);
        // Loads again so that the holder compares with the record just seeded and not with the
        // previous case's save.
        ASSERT_TRUE(load());
        writes.writes.clear();
        validate(c.chosen);
        if (c.warns) {
            const auto *warning = waitFor<PreventiveStatusRecordingSavingState>();
            ASSERT_TRUE(warning);
            EXPECT_EQ(warning->feedbackType, SaveFeedbackType::losingData);
            EXPECT_EQ(warning->preventiveType, PreventiveType::saving);
            EXPECT_TRUE(quiet());
            EXPECT_TRUE(writes.writes.isEmpty());
        } else {
            ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
            // The flag was seeded as on, so a save has only the record to write.
            EXPECT_EQ(writes.keys(), QStringList{StorageKeys::statusRecording});
        }
    }

    // "Limpar" empties the form, not what is stored.
    seedRecording(weekTwo, true);
    ASSERT_TRUE(load());
    send<CleanStatusRecordingFieldsEvent>();
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    // Only the stored size, still known, stays with the emptied form.
    const StatusRecordingModel cleared = bloc->stateAs<SuccessStatusRecordingState>()->model;
    // Copying the size across leaves it out of the comparison, so only the fields the user fills
    // in have to be empty.
    EXPECT_EQ(cleared, StatusRecordingModel::empty().copyWith(cleared.databaseSize));
    writes.writes.clear();
    // Three days against the stored 14. A comparison with the emptied form would find nothing to
    // lose and would save at once.
    validate({RecordingInterval::day, 3, 60, std::nullopt});
    ASSERT_TRUE(waitFor<PreventiveStatusRecordingSavingState>());
    EXPECT_TRUE(writes.writes.isEmpty());
}

// The export has to succeed first, since the readings that the new settings would drop exist
// nowhere else.
TEST_F(HistoryBlocTest, ExportThenSaveOrSwitchOffWritesOnlyAfterTheFileIsWritten)
{
    insertReadings(db, 40);
    seedRecording(weekTwo, true);
    start();
    ASSERT_TRUE(load());
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("historico030325_1405.csv"));
    // Records with each write whether the export's file existed at that moment, which is how the
    // order of the two is proved.
    writes.probe = [&] { return QFile::exists(file); };
    const StatusRecordingModel shorter{RecordingInterval::day, 3, 10, std::nullopt};

    // A folder that cannot take the file: nothing is stored, and the error
    // says that the settings were not saved (recording stays on).
    for (const QString &folder : {out.filePath(QStringLiteral("falta/aqui")), QStringLiteral("/proc")}) {
        // The first folder does not exist, and the second exists but does not accept new files;
        // both have to end in the same error.
        SCOPED_TRACE(folder.toStdString());
        send<ExportAndSaveToLocalStorageEvent>(shorter, folder, ExportType::csv);
        const auto *notSaved = waitFor<ErrorStatusRecordingState>();
        ASSERT_TRUE(notSaved);
        EXPECT_EQ(notSaved->message, HistoryBloc::kSaveError);
        EXPECT_TRUE(notSaved->isEnabled);
        // The same failure on the way to switching off must leave recording on, or readings would
        // stop without the export asked for.
        send<ExportAndDisableStatusRecordingEvent>(weekTwo, folder, ExportType::csv);
        const auto *stillOn = waitFor<ErrorStatusRecordingState>();
        ASSERT_TRUE(stillOn);
        EXPECT_EQ(stillOn->message, HistoryBloc::kSaveError);
        EXPECT_TRUE(stillOn->isEnabled);
        EXPECT_TRUE(quiet());
        EXPECT_TRUE(writes.writes.isEmpty());
    }
    EXPECT_EQ(storedRecordingText(), weekTwo.toJson());

    // The path ends in a slash here and does not in the later call; both have to produce the same
    // file name.
    send<ExportAndSaveToLocalStorageEvent>(shorter, out.path() + QStringLiteral("/"), ExportType::csv);
    const auto *saved = waitFor<SuccessStatusRecordingState>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->successState, SuccessState::saving);
    ASSERT_EQ(writes.keys(), QStringList{StorageKeys::statusRecording});
    EXPECT_TRUE(writes.writes.first().probe) << "the record was written before the export's file";
    EXPECT_EQ(storedRecordingText(), shorter.toJson());

    // Removes the first export, so the next probe can only be true if the second one wrote its own
    // file.
    QFile::remove(file);
    writes.writes.clear();
    send<ExportAndDisableStatusRecordingEvent>(shorter, out.path(), ExportType::csv);
    const auto *off = waitFor<SuccessStatusRecordingState>();
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->isEnabled);
    // Switching off changes the flag alone; the shorter plan stays stored.
    ASSERT_EQ(writes.keys(), QStringList{StorageKeys::isDataRecordingEnabled});
    EXPECT_TRUE(writes.writes.first().probe);
    EXPECT_EQ(writes.writes.first().value, QVariant(false));
}

// The question comes first as a state of its own, and a separate event carries out the deletion.
TEST_F(HistoryBlocTest, ClearingTheHistoryDeletesEveryRowAndAnEmptyHistoryIsAnError)
{
    insertReadings(db, 5);
    seedRecording(weekTwo, true);
    start();
    ASSERT_TRUE(load());
    send<PreventCleanDatabaseDataEvent>();
    ASSERT_TRUE(waitFor<PreventCleanDataState>());

    send<CleanDatabaseDataEvent>(weekTwo);
    const auto *cleaned = waitFor<SuccessStatusRecordingState>();
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->successState, SuccessState::cleaning);
    // Zero is the size of the emptied table, so the shown figure was refreshed after the deletion.
    EXPECT_EQ(cleaned->model.databaseSize, 0);
    EXPECT_EQ(storedReadings(db), 0);

    // The table is empty by now, so the same event ends in an error and not in a second success.
    send<CleanDatabaseDataEvent>(weekTwo);
    const auto *error = waitFor<ErrorStatusRecordingState>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, HistoryBloc::kCleanError);
    // The settings stay as they were.
    EXPECT_EQ(storedRecordingText(), weekTwo.toJson());
}

TEST_F(HistoryBlocTest, TheFreeSpaceDecidesWhetherASaveMayGoOn)
{
    start();
    ASSERT_TRUE(load());
    // Switching on without a record writes nothing, which the checks for no writes in the loop
    // below rely on.
    send<EnableStatusRecordingEvent>(StatusRecordingModel::empty());
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    const StatusRecordingModel chosen{RecordingInterval::year, 5, 1, std::nullopt};
    // Five years are 5 x 365 x 86400 = 157680000 readings; at 38 bytes each that is 5991840000.
    const qint64 required = 5991840000;

    struct Case {
        const char *name;
        std::optional<qint64> available;
        bool warns;
        bool fails;
    };
    // Exactly enough counts as too little, so the free space has to exceed the requirement. An
    // unreadable value is an error and not a warning, since nothing is known to be short.
    const Case cases[] = {
        {"the free space cannot be read", std::nullopt, false, true},
        {"exactly the space needed", required, true, false},
        {"a nearly full disk", 4096, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freeSpace->bytes = c.available;
        validate(chosen, required);
        if (c.fails) {
            const auto *error = waitFor<ErrorStatusRecordingState>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message, HistoryBloc::kSaveError);
        } else {
            const auto *warning = waitFor<PreventiveStatusRecordingSavingState>();
            ASSERT_TRUE(warning);
            EXPECT_EQ(warning->feedbackType, SaveFeedbackType::notEnoughStorage);
        }
        EXPECT_TRUE(writes.writes.isEmpty());
    }
    // A missing choice asks nothing and says nothing.
    freeSpace->asked.clear();
    // Without a required size the handler stops before it even queries the disk.
    validate(chosen, std::nullopt);
    EXPECT_TRUE(quiet());
    EXPECT_TRUE(freeSpace->asked.isEmpty());

    // One byte more than the requirement is the smallest amount that lets the save through.
    freeSpace->bytes = required + 1;
    validate(chosen, required);
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    EXPECT_EQ(storedRecordingText(), chosen.toJson());
}

// A load answered too early would show the switches as off although both flags are stored as on.
TEST_F(HistoryBlocTest, LoadsWaitForTheFirstReadOfTheFlags)
{
    seedRecording(weekTwo, true);
    seed(StorageKeys::statusExporting, StatusExportingModel{QStringLiteral("/tmp"), ExportType::pdf,
                                                            ExportingFrequency::daily, now}
                                           .toJson());
    seed(StorageKeys::isAutomaticExportEnabled, true);
    // The flags answer last.
    prefs->heldReads = {StorageKeys::isDataRecordingEnabled, StorageKeys::isAutomaticExportEnabled};
    start();
    // Off is the value shown until the stored flag has been read.
    EXPECT_FALSE(bloc->state()->isEnabled);
    // Added directly and not through send, which would clear the states between the two loads.
    bloc->add<LoadUpsHistoryManagementEvent>();
    bloc->add<LoadUpsExportingSettingsEvent>();
    EXPECT_TRUE(quiet()) << "a load answered before the flags were read";
    // The list is emptied before the release, so that later reads of the same keys are not held
    // again.
    prefs->heldReads.clear();
    prefs->release();
    // The order of these two waits does not matter, because nothing clears the list between them.
    ASSERT_TRUE(waitFor<SuccessStatusExportingState>());
    ASSERT_TRUE(waitFor<SuccessStatusRecordingState>());
    // Checks the whole list, so even a brief state with the switch off would fail.
    for (const auto &s : states)
        EXPECT_TRUE(s->isEnabled);
}

// Mirrors the recording tab: the first save writes record then flag, and a stored record is what
// makes switching off ask.
TEST_F(HistoryBlocTest, TheExportTabStoresItsRecordThenItsFlagAndAsksBeforeSwitchingOff)
{
    start();
    send<LoadUpsExportingSettingsEvent>();
    const auto *loaded = waitFor<SuccessStatusExportingState>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->model, StatusExportingModel::empty());
    EXPECT_FALSE(loaded->isEnabled);

    // Without a record switching off asks nothing and writes nothing.
    send<EnableStatusExportingEvent>(StatusExportingModel::empty());
    ASSERT_TRUE(waitFor<SuccessStatusExportingState>());
    // With nothing stored, the asking event goes straight to off.
    send<PreventDisableStatusExportingEvent>(StatusExportingModel::empty());
    const auto *off = waitFor<SuccessStatusExportingState>();
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->isEnabled);
    EXPECT_TRUE(writes.writes.isEmpty());

    send<EnableStatusExportingEvent>(StatusExportingModel::empty());
    ASSERT_TRUE(waitFor<SuccessStatusExportingState>());
    const StatusExportingModel chosen{QStringLiteral("/srv/dados"), ExportType::csv, ExportingFrequency::weekly,
                                      QDateTime(QDate(2025, 3, 9), QTime(8, 0))};
    send<SaveUpsExportingSettingsEvent>(chosen);
    const auto *saved = waitFor<SuccessStatusExportingState>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->successState, SuccessState::saving);
    EXPECT_EQ(writes.keys(), (QStringList{StorageKeys::statusExporting, StorageKeys::isAutomaticExportEnabled}));
    EXPECT_EQ(storedInFileNow(StorageKeys::statusExporting, QMetaType::fromType<QString>()), QVariant(chosen.toJson()));

    send<PreventDisableStatusExportingEvent>(chosen);
    const auto *asked = waitFor<PreventDisableStatusExportingState>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->model, chosen);
    // The switch still shows on while the question is open.
    EXPECT_TRUE(asked->isEnabled);
    writes.writes.clear();
    // The confirmed event writes only the flag, so the export plan is there when the switch is
    // turned on again.
    send<DisableStatusExportingEvent>(chosen);
    ASSERT_TRUE(waitFor<SuccessStatusExportingState>());
    ASSERT_EQ(writes.keys(), QStringList{StorageKeys::isAutomaticExportEnabled});
    EXPECT_EQ(writes.writes.first().value, QVariant(false));

    send<ChangePageEvent>(0);
    // Read right after the event with no waiting, so the page change has to complete within add().
    EXPECT_TRUE(bloc->stateIs<InitialStatusRecordingState>());
    send<ChangePageEvent>(1);
    EXPECT_TRUE(bloc->stateIs<InitialStatusExportingState>());
}

TEST_F(HistoryBlocTest, UnreadableRecordsAndFailedWritesEndInTheirErrorStates)
{
    // Both texts are valid JSON but unusable: one names an unknown interval, the other is a list
    // where an object is expected. Each tab has to report its own error.
    seed(StorageKeys::statusRecording, QStringLiteral("{\"recordingInterval\": \"fortnight\"}"));
    seed(StorageKeys::statusExporting, QStringLiteral("[1, 2]"));
    start();
    send<LoadUpsHistoryManagementEvent>();
    const auto *recording = waitFor<ErrorStatusRecordingState>();
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->message, HistoryBloc::kLoadError);
    send<LoadUpsExportingSettingsEvent>();
    const auto *exporting = waitFor<ErrorStatusExportingState>();
    ASSERT_TRUE(exporting);
    EXPECT_EQ(exporting->message, HistoryBloc::kLoadError);
}

// Closes the holder while a handler waits on storage, once per event listed. The resumed handler
// must emit nothing and must let go of the holder.
TEST_F(HistoryBlocTest, AClosedHolderEmitsNothingFromAHandlerThatWasWaiting)
{
    insertReadings(db, 3);
    seedRecording(weekTwo, true);
    start();
    ASSERT_TRUE(load());
    QTemporaryDir out;
    const StatusExportingModel exportRecord{out.path(), ExportType::csv, ExportingFrequency::daily, now};
    // With an export record stored the export switch writes too.
    seed(StorageKeys::statusExporting, exportRecord.toJson());
    // The lambdas reach the holder through the fixture when called, so each one uses the holder of
    // its own round and not the one present when the list was made.
    const QList<std::function<void()>> waiting{
        [&] { bloc->add<LoadUpsHistoryManagementEvent>(); },
        [&] { bloc->add<ValidateRecordingStatusSettingsEvent>(weekTwo, qint64(10)); },
        [&] { bloc->add<SaveRecordingSettingsEvent>(weekTwo); },
        [&] { bloc->add<EnableStatusRecordingEvent>(weekTwo); },
        [&] { bloc->add<DisableStatusRecordingEvent>(weekTwo); },
        [&] { bloc->add<ExportAndSaveToLocalStorageEvent>(weekTwo, out.path(), ExportType::csv); },
        [&] { bloc->add<ExportAndDisableStatusRecordingEvent>(weekTwo, out.path(), ExportType::csv); },
        [&] { bloc->add<LoadUpsExportingSettingsEvent>(); },
        [&] { bloc->add<SaveUpsExportingSettingsEvent>(exportRecord); },
        [&] { bloc->add<EnableStatusExportingEvent>(exportRecord); },
        [&] { bloc->add<DisableStatusExportingEvent>(exportRecord); },
    };
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        SCOPED_TRACE(i);
        // Only the first round finds a holder here; later rounds have already reset theirs.
        if (bloc)
            bloc->close();
        states.clear();
        start();
        // Both loads finish before the gate closes, so what waits later is the event under test
        // and not a leftover read.
        ASSERT_TRUE(load());
        bloc->add<LoadUpsExportingSettingsEvent>();
        ASSERT_TRUE(waitFor<SuccessStatusExportingState>());
        prefs->holdAll = true;
        states.clear();
        waiting[i]();
        // Lets the handler start and reach the held storage call before the holder is closed.
        pumpEvents(20ms);
        // Watches the holder's lifetime without extending it; the fixture's own reference is
        // dropped just below, leaving only what the handler keeps.
        std::weak_ptr<HistoryBloc> weak = bloc;
        bloc->close();
        bloc.reset();
        // Opened before the release, so further storage calls of the resumed handler pass instead
        // of being held.
        prefs->holdAll = false;
        prefs->release();
        // Leaves time for a late state to arrive before the list is checked.
        pumpEvents(200ms);
        EXPECT_TRUE(states.isEmpty());
        // Whatever the handler still held is released once it ends.
        EXPECT_TRUE(waitUntil([&] { return weak.expired(); }, 5s));
    }
}
