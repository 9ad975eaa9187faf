/*
 * Checks how SharedPreferencesStorage keeps settings in a JSON file, by running it on real files
 * in a temporary folder. A test writes or damages the file, opens a store on it, then compares
 * three things: what the store returns, what lies on disk, and which failures were told to the
 * user. A restart is played by destroying one store and opening another on the same path, while
 * the reporter and its list of told errors live on through the whole test. Values go to memory
 * first and reach the disk later, so tests that look at the file first wait for written(), poll,
 * or destroy the store.
 */
#include "app/core/data/errors/storage_exception.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/storage_failures/storage_failure_reporter.h"

#include <gtest/gtest.h>

#include "app/core/data/services/local_storage/storage_keys.h"
#include "support/read_only_folder.h"
#include "support/small_disk.h"
#include "support/wait_for_task.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Writes each notification as one line, such as "first:shutdown_timer=5", into a log owned by the
// test. Several observers share one log through the pointer, which makes the order between them
// visible; the log must outlive them.
class RecordingObserver : public IStorageObserver
{
public:
    RecordingObserver(QString name, QStringList keys, QStringList *log)
        : m_name(std::move(name)), m_keys(std::move(keys)), m_log(log) {}
    QStringList listeningTo() const override { return m_keys; }
    void onUpdate(const QString &key, const QVariant &value) override
    {
        m_log->append(m_name + ':' + key + '=' + (value.isValid() ? value.toString() : QStringLiteral("<none>")));
    }

private:
    QString m_name;
    QStringList m_keys;
    QStringList *m_log;
};

// Gives each test its own folder, reporter and list of told errors. The reporter is declared last
// and so destroyed first, which means its callback cannot run after the list it appends to is
// gone.
class SharedPreferencesStorageTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("preferences.json")); }
    // Each call builds a new store on the same path, which is what the tests use as an application
    // start. Drop the earlier store first when a restart is meant, because its destructor may
    // still have saves to write.
    std::unique_ptr<SharedPreferencesStorage> open()
    {
        return std::make_unique<SharedPreferencesStorage>(path(), &reporter);
    }
    void writeFile(const QByteArray &contents)
    {
        QFile file(path());
        // A failed ASSERT leaves this helper but not the calling test. On success the file is
        // closed when the QFile goes out of scope, so the contents are on disk before a store is
        // opened.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // A file that cannot be opened gives the same empty array as an empty file, so two missing
    // files compare as equal. Establish that one side has real content before relying on a
    // comparison.
    static QByteArray bytesOf(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Both conditions count: "[1]" parses without error but is no object, and a text cut short
    // yields an error and a null document.
    static bool isWholeDocument(const QByteArray &bytes)
    {
        QJsonParseError error;
        return QJsonDocument::fromJson(bytes, &error).isObject() && error.error == QJsonParseError::NoError;
    }
    QString lastGood() const { return path() + QStringLiteral(".last-good"); }
    // Missing, unreadable and damaged files all come back as an empty object. A check that a key
    // is absent therefore says little unless another key is shown to be present.
    QJsonObject readFile() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    // The errors told to the user, as kind and message.
    QList<std::pair<StorageFailureKind, QString>> reported;

    QTemporaryDir dir;
    // The error arrives as an exception_ptr, so it is rethrown here to get its type back. Any type
    // other than StorageFailureError fails the running test at once instead of being lost.
    StorageFailureReporter reporter{[this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const StorageFailureError &e) {
            reported.append({e.kind(), e.message()});
        } catch (...) {
            ADD_FAILURE() << "not a storage failure";
        }
    }};
};

// The values are those most easily mistaken for something else after a trip through JSON: false,
// 0, empty text and an empty list could pass for absent, and the text "30" for a number. The
// absent keys at the end must give nullopt, not a default.
TEST_F(SharedPreferencesStorageTest, ValuesKeepTheirTypesAcrossARestart)
{
    {
        auto store = open();
        waitForTask(store->set(QStringLiteral("flag_on"), true));
        waitForTask(store->set(QStringLiteral("flag_off"), false));
        waitForTask(store->set(QStringLiteral("zero"), 0));
        waitForTask(store->set(QStringLiteral("minutes"), -5));
        // A QVariant holding an empty QString is still valid, so this stores a value. An invalid
        // QVariant() would clear the key instead.
        waitForTask(store->set(QStringLiteral("empty_text"), QString()));
        waitForTask(store->set(QStringLiteral("number_text"), QStringLiteral("30")));
        waitForTask(store->setList(QStringLiteral("empty_list"), {}));
        waitForTask(store->setList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b c")}));
    }
    auto store = open();
    EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("flag_on"))), true);
    EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("flag_off"))), false);
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("zero"))), 0);
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("minutes"))), -5);
    EXPECT_EQ(waitForTask(store->get<QString>(QStringLiteral("empty_text"))), QString());
    EXPECT_EQ(waitForTask(store->get<QString>(QStringLiteral("number_text"))), QStringLiteral("30"));
    EXPECT_EQ(waitForTask(store->getList(QStringLiteral("empty_list"))), QStringList());
    EXPECT_EQ(waitForTask(store->getList(QStringLiteral("list"))), (QStringList{"a", "b c"}));
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("absent"))), std::nullopt);
    EXPECT_EQ(waitForTask(store->getList(QStringLiteral("absent"))), std::nullopt);
}

// Reading never converts. The text "1" could be turned into the number 1, and a flag into text,
// yet both reads must throw, so a caller can tell a wrong type from an absent value, which gives
// nullopt.
TEST_F(SharedPreferencesStorageTest, ReadingAnotherTypeThanStoredFails)
{
    auto store = open();
    waitForTask(store->set(QStringLiteral("text"), QStringLiteral("1")));
    waitForTask(store->set(QStringLiteral("flag"), true));
    EXPECT_THROW(waitForTask(store->get<int>(QStringLiteral("text"))), StorageException);
    EXPECT_THROW(waitForTask(store->get<QString>(QStringLiteral("flag"))), StorageException);
    EXPECT_THROW(waitForTask(store->getList(QStringLiteral("text"))), StorageException);
}

// Neither read waits for the disk, so the store has to answer from what was just set. Setting an
// invalid QVariant makes the key absent again.
TEST_F(SharedPreferencesStorageTest, AGetRightAfterASetSeesTheNewValue)
{
    auto store = open();
    waitForTask(store->set(QStringLiteral("awake_time_key"), 3));
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("awake_time_key"))), 3);
    waitForTask(store->set(QStringLiteral("awake_time_key"), QVariant()));
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("awake_time_key"))), std::nullopt);
}

// The store stays open throughout, so the save cannot be owed to its destructor. Completion of
// set() promises nothing about the disk, hence the polling for up to ten seconds.
TEST_F(SharedPreferencesStorageTest, WritesReachTheFileInTheBackground)
{
    auto store = open();
    waitForTask(store->set(QStringLiteral("app_theme_key"), QStringLiteral("light_theme")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path()), 10000);
    QFile file(path());
    // The content is read as soon as the file exists, with no further wait, so the file has to
    // appear under its final name already complete.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("app_theme_key").toString(), "light_theme");
}

// No flush() or written() is called, so it is the destructor that must get both values to disk.
// Checking the first as well as the last shows that neither pending save is dropped.
TEST_F(SharedPreferencesStorageTest, AWriteRightBeforeQuitIsOnDiskAfterRestart)
{
    {
        auto store = open();
        waitForTask(store->set(QStringLiteral("first"), 1));
        waitForTask(store->set(QStringLiteral("last"), 2));
        // Destroyed with the saves still pending.
    }
    auto store = open();
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("first"))), 1);
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("last"))), 2);
}

TEST_F(SharedPreferencesStorageTest, ADamagedFileIsKeptAsideReportedOnceAndTheStoreStartsEmpty)
{
    // The text breaks off after the comma. The 3 is still legible, but the document as a whole
    // does not parse, so the store must give nullopt rather than salvage the value.
    writeFile("{\"awake_time_key\": 3,");
    auto store = open();
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("awake_time_key"))), std::nullopt);
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".damaged")));
    // Told once, naming the kept copy.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].first, StorageFailureKind::settingsDamaged);
    EXPECT_TRUE(reported[0].second.contains(path() + QStringLiteral(".damaged"))) << reported[0].second.toStdString();
    EXPECT_TRUE(reported[0].second.contains(QStringLiteral("padrão")));
    waitForTask(store->set(QStringLiteral("awake_time_key"), 4));
    // Destroying the store saves the new value to the original path. The next start then finds a
    // whole file, returns 4 and has nothing more to tell, so the count stays at one.
    store.reset();
    EXPECT_EQ(waitForTask(open()->get<int>(QStringLiteral("awake_time_key"))), 4);
    EXPECT_EQ(reported.size(), 1);
}

// The file is valid JSON here, so the unusable settings are dropped one by one and the others
// survive. All three are told in a single settingsReset message, and a key the application does
// not know, my_own_key, is neither judged nor removed.
TEST_F(SharedPreferencesStorageTest, SettingsOfTheWrongTypeAreResetAndToldOnceByName)
{
    // A flag where minutes belong, a number where a flag belongs, half a
    // minute: each reader would see nothing usable.
    writeFile(R"({"awake_time_key": true, "is_shutdown_enabled_key": 1, "shutdown_timer": 1.5,
                  "shutdown_popup": 45, "my_own_key": "kept"})");
    auto store = open();
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("awake_time_key"))), std::nullopt);
    EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("is_shutdown_enabled_key"))), std::nullopt);
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("shutdown_timer"))), std::nullopt);
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("shutdown_popup"))), 45);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].first, StorageFailureKind::settingsReset);
    // The message must name the three dropped settings in the user's words, not by key. The labels
    // go through fromUtf8 because of their accents, and "aviso" must be missing because
    // shutdown_popup, with 45, was usable.
    for (const char *label : {"desligamento automático ativado", "tempo até o desligamento do computador",
                              "tempo até o desligamento do UPS"})
        EXPECT_TRUE(reported[0].second.contains(QString::fromUtf8(label))) << reported[0].second.toStdString();
    EXPECT_FALSE(reported[0].second.contains(QStringLiteral("aviso")));

    // The file no longer holds them: the next start tells nothing.
    store.reset();
    // Nothing was set in this test, so the cleaned file comes from the reset itself. The 45 and
    // "kept" checked below show that a real file was read and not the empty object readFile()
    // gives on failure.
    const QJsonObject file = readFile();
    EXPECT_FALSE(file.contains(QStringLiteral("awake_time_key")));
    EXPECT_FALSE(file.contains(QStringLiteral("is_shutdown_enabled_key")));
    EXPECT_EQ(file.value(QStringLiteral("shutdown_popup")).toInt(), 45);
    EXPECT_EQ(file.value(QStringLiteral("my_own_key")).toString(), QStringLiteral("kept"));
    store = open();
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("shutdown_popup"))), 45);
    EXPECT_EQ(reported.size(), 1);
}

// Unreadable is handled differently from damaged: the contents may be fine, so nothing is moved
// aside or overwritten. The store holds its writes back, keeps working from memory, and merges
// with the file once it can be read.
TEST_F(SharedPreferencesStorageTest, AFileThatCannotBeOpenedIsLeftAloneUntilItCanBeRead)
{
    // A folder in the file's place cannot be opened, not even by root.
    ASSERT_TRUE(QDir().mkpath(path()));
    {
        auto store = open();
        EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("is_shutdown_enabled_key"))), std::nullopt);
        waitForTask(store->set(QStringLiteral("shutdown_timer"), 5));
        // Gives the background save time to try. Neither that attempt nor the explicit flush() may
        // replace what lies at the path, even though a new value is waiting.
        QTest::qWait(50);
        store->flush();
        EXPECT_TRUE(store->isHeldBack());
        EXPECT_TRUE(QFileInfo(path()).isDir()) << "the unreadable file was replaced";
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".damaged")));
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].first, StorageFailureKind::settingsUnreadable);
        EXPECT_TRUE(reported[0].second.contains(path()));

        // Readable again: the file's settings come back, with what was set
        // meanwhile laid over them, at the next write.
        ASSERT_TRUE(QDir(path()).removeRecursively());
        // This file gives the merge something to decide: it says 2 for shutdown_timer while the
        // store was set to 5. The result must be true from the file, 5 from the store because it
        // was set during the hold, and 45 from the set that follows.
        writeFile(R"({"is_shutdown_enabled_key": true, "shutdown_timer": 2})");
        store->setRetryInterval(10);
        waitForTask(store->set(QStringLiteral("shutdown_popup"), 45));
        ASSERT_TRUE(QTest::qWaitFor([&] { return readFile().contains(QStringLiteral("shutdown_popup")); }, 5000));
        EXPECT_FALSE(store->isHeldBack());
        // The recovered flag has to show up in the running store too, not just in the merged file;
        // the same key gave nullopt before.
        EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("is_shutdown_enabled_key"))), true);
    }
    const QJsonObject saved = readFile();
    EXPECT_EQ(saved.value(QStringLiteral("is_shutdown_enabled_key")).toBool(), true);
    EXPECT_EQ(saved.value(QStringLiteral("shutdown_timer")).toInt(), 5);
    EXPECT_EQ(saved.value(QStringLiteral("shutdown_popup")).toInt(), 45);
    EXPECT_EQ(reported.size(), 1);
}

// A regular file named "data" stands where the target's parent folder belongs, so creating the
// folder fails whatever rights the test runs with. Removing it is all the repair the test does:
// the store has to create the folder itself.
TEST_F(SharedPreferencesStorageTest, AFailedWriteIsReportedOnceAndTriedAgain)
{
    const QString blocked = dir.filePath(QStringLiteral("data"));
    writeFile("{}");
    ASSERT_TRUE(QFile::copy(path(), blocked)); // a file where the folder should be
    const QString target = blocked + QStringLiteral("/preferences.json");
    auto store = std::make_unique<SharedPreferencesStorage>(target, &reporter);
    store->setRetryInterval(20);
    waitForTask(store->set(QStringLiteral("awake_time_key"), 3));
    // The second value arrives while the first is still unsaved. Retries must write the current
    // state, so 4 and not 3 is expected on disk, and the repeated failures add no second report.
    waitForTask(store->set(QStringLiteral("awake_time_key"), 4));
    QTest::qWait(200); // several retries fail meanwhile
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].first, StorageFailureKind::settingsWrite);

    ASSERT_TRUE(QFile::remove(blocked));
    // Written once the store has heard so (the file and its last good copy are on disk).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reporter.isReported(StorageFailureKind::settingsWrite); }, 5000));
    // A second store reads the target while the first is still alive, so the value comes from disk
    // and not from the first store's memory. It gets no reporter, which keeps it from adding to
    // the told errors.
    EXPECT_EQ(waitForTask(SharedPreferencesStorage(target).get<int>(QStringLiteral("awake_time_key"))), 4);
    EXPECT_EQ(reported.size(), 1);
}

// Needs a small disk that can really be filled, and is skipped where none can be mounted. The
// target's folder does not exist beforehand. The first save gives a known good state against which
// both files are compared, byte by byte, during the failure.
TEST_F(SharedPreferencesStorageTest, AWriteTheFullDiskRefusesLeavesTheFileWholeIsToldOnceAndIsRetried)
{
    SmallDisk disk(dir.filePath(QStringLiteral("disk")));
    if (!disk.isMounted())
        GTEST_SKIP() << disk.failure().toStdString();
    const QString target = disk.folder() + QStringLiteral("/vantelo/preferences.json");
    auto store = std::make_unique<SharedPreferencesStorage>(target, &reporter);
    store->setRetryInterval(20);
    waitForTask(store->set(QStringLiteral("is_shutdown_enabled_key"), true));
    waitForTask(store->set(QStringLiteral("awake_time_key"), 1));
    waitForTask(store->written());
    const QByteArray before = bytesOf(target);
    // Makes sure there is content to compare. Without it, two files that could not be read would
    // both give empty arrays and count as unchanged.
    ASSERT_TRUE(isWholeDocument(before));
    EXPECT_EQ(bytesOf(target + QStringLiteral(".last-good")), before);

    disk.fill();
    waitForTask(store->set(QStringLiteral("awake_time_key"), 5));
    // A set() succeeds as soon as memory holds the value; the refused write surfaces from
    // written(). Callers that need to know that the value is on disk must await the latter.
    EXPECT_THROW(waitForTask(store->written()), StorageException);
    // Retried meanwhile, and again when a save waits for it: still refused,
    // told once, and neither file touched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 1; }, 5000));
    QTest::qWait(100);
    EXPECT_THROW(waitForTask(store->written()), StorageException);
    // The write at quit fails the same way.
    store->flush();
    EXPECT_EQ(bytesOf(target), before);
    EXPECT_EQ(bytesOf(target + QStringLiteral(".last-good")), before);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].first, StorageFailureKind::settingsWrite);
    EXPECT_TRUE(reported[0].second.contains(target)) << reported[0].second.toStdString();
    // In use all the while.
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("awake_time_key"))), 5);

    // With room again, written() succeeds without another set(): the 5 stayed pending through all
    // the refusals. The success must also refresh the last good copy and clear the reported state.
    disk.empty();
    waitForTask(store->written());
    EXPECT_EQ(waitForTask(SharedPreferencesStorage(target).get<int>(QStringLiteral("awake_time_key"))), 5);
    EXPECT_EQ(bytesOf(target + QStringLiteral(".last-good")), bytesOf(target));
    EXPECT_FALSE(reporter.isReported(StorageFailureKind::settingsWrite));
    // No partly written file is left behind.
    EXPECT_EQ(QDir(disk.folder() + QStringLiteral("/vantelo")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"preferences.json", "preferences.json.last-good"}));
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(SharedPreferencesStorageTest, ADamagedFileIsReadFromItsLastGoodCopyOrTheStoreStartsEmpty)
{
    // These 75 bytes cut in half leave 37, which end inside the second key, at "aw. The first 20
    // end inside the first key, at is_shutdown_enable. Neither piece is a valid document.
    const QByteArray good = R"({"is_shutdown_enabled_key": true, "awake_time_key": 2, "shutdown_timer": 3})";
    // One start of the application. An absent lastGood means no such file is written, whereas an
    // empty QByteArray in file means a file of zero bytes; restored picks the set of expectations.
    struct Case {
        const char *what;
        QByteArray file;
        std::optional<QByteArray> lastGood;
        bool restored;
    };
    const std::vector<Case> cases{
        {"the file cut in half", good.left(good.size() / 2), good, true},
        {"the file emptied", QByteArray(), good, true},
        {"both cut in half", good.left(good.size() / 2), good.left(20), false},
        {"no last good copy", good.left(good.size() / 2), std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a start of its own, told afresh.
        reported.clear();
        // The reporter outlives the cases and remembers by kind what it has told. Both kinds are
        // marked as recovered because they come up again: the first two cases expect
        // settingsRestored, the last two settingsDamaged.
        reporter.recovered(StorageFailureKind::settingsRestored);
        reporter.recovered(StorageFailureKind::settingsDamaged);
        // Leftovers would falsify the next case: an old .damaged file would satisfy the check for
        // a kept copy, and an old .last-good would restore settings where none should be found.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        writeFile(c.file);
        if (c.lastGood) {
            QFile copy(lastGood());
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(*c.lastGood);
        }
        auto store = open();
        const std::optional<bool> enabled = waitForTask(store->get<bool>(QStringLiteral("is_shutdown_enabled_key")));
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".damaged")));
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported[0].second.contains(path() + QStringLiteral(".damaged"))) << reported[0].second.toStdString();
        if (c.restored) {
            EXPECT_EQ(enabled, true);
            EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("shutdown_timer"))), 3);
            EXPECT_EQ(reported[0].first, StorageFailureKind::settingsRestored);
            EXPECT_TRUE(reported[0].second.contains(QStringLiteral("última cópia válida")));
            // The file is whole again without any setting changed.
            waitForTask(store->written());
            EXPECT_EQ(readFile().value(QStringLiteral("awake_time_key")).toInt(), 2);
        } else {
            EXPECT_EQ(enabled, std::nullopt);
            EXPECT_EQ(reported[0].first, StorageFailureKind::settingsDamaged);
            EXPECT_TRUE(reported[0].second.contains(QStringLiteral("desligamento automático está desativado")));
        }
        // Defaults in place of lost settings are marked, so that status
        // recording removes no history on their account.
        EXPECT_EQ(waitForTask(store->get<bool>(StorageKeys::recordingSettingsLost)),
                  c.restored ? std::nullopt : std::optional<bool>(true));
        // Told at that start only.
        store.reset();
        open();
        EXPECT_EQ(reported.size(), 1);
    }
}

// The last good copy is read whenever the file itself cannot be: when it is
// gone, and when it is damaged in a folder where it cannot be moved aside.
TEST_F(SharedPreferencesStorageTest, TheLastGoodCopyIsReadWhenTheFileIsMissingOrCannotBeMovedAside)
{
    // Here the text has 54 bytes; half of it, 27, ends right after the first colon, before any
    // value.
    const QByteArray good = R"({"is_shutdown_enabled_key": true, "shutdown_timer": 3})";
    // An absent file means nothing is written at the main path. The copy is present in each case,
    // and whether it equals the good text decides below between a restore and a loss.
    struct Case {
        const char *what;
        std::optional<QByteArray> file;
        bool readOnly;
        QByteArray copy;
    };
    const std::vector<Case> cases{
        {"the file missing", std::nullopt, false, good},
        {"the file damaged in a read-only folder", good.left(good.size() / 2), true, good},
        {"the file missing, its copy damaged", std::nullopt, false, good.left(20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        // One kind is enough here: the first two cases both expect settingsRestored, while
        // settingsDamaged is expected by the last case alone.
        reporter.recovered(StorageFailureKind::settingsRestored);
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        if (c.file)
            writeFile(*c.file);
        {
            QFile copy(lastGood());
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(c.copy);
        }
        // The folder turns read-only after the test files are written and closed, since they could
        // not be created later. Being declared before the store, this object also outlives it.
        std::optional<ReadOnlyFolder> readOnly;
        if (c.readOnly) {
            readOnly.emplace(dir.path());
            // GTEST_SKIP returns from the whole test, so where no read-only folder can be made the
            // third case does not run either.
            if (!readOnly->isMounted())
                GTEST_SKIP() << readOnly->failure().toStdString();
        }
        auto store = open();
        if (c.copy != good) {
            // The settings were there and are lost: defaults, told, marked.
            EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("is_shutdown_enabled_key"))), std::nullopt);
            EXPECT_EQ(waitForTask(store->get<bool>(StorageKeys::recordingSettingsLost)), true);
            ASSERT_EQ(reported.size(), 1);
            EXPECT_EQ(reported[0].first, StorageFailureKind::settingsDamaged);
            // With no file moved aside there is no kept copy to name, so the message must not show
            // a bare %1 where QString::arg would have put its path.
            EXPECT_FALSE(reported[0].second.contains(QStringLiteral("%1")));
            continue;
        }
        EXPECT_EQ(waitForTask(store->get<bool>(QStringLiteral("is_shutdown_enabled_key"))), true);
        EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("shutdown_timer"))), 3);
        EXPECT_EQ(waitForTask(store->get<bool>(StorageKeys::recordingSettingsLost)), std::nullopt);
        // The number of reports is left open, unlike above, because a refused write may be told as
        // well in the read-only folder. The restore has to be told first.
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_EQ(reported[0].first, StorageFailureKind::settingsRestored);
        EXPECT_FALSE(reported[0].second.contains(QStringLiteral("%1")));
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".damaged")));
        if (c.readOnly) {
            // Nothing can be written there: the damaged file stays as it was.
            EXPECT_EQ(bytesOf(path()), *c.file);
            // The folder must be writable again before the next case clears it. The store is still
            // alive at this point; whatever it writes when destroyed is removed by that same
            // clearing.
            readOnly->release();
        } else {
            // The file is whole again without any setting changed.
            waitForTask(store->written());
            EXPECT_EQ(readFile().value(QStringLiteral("shutdown_timer")).toInt(), 3);
        }
    }
}

// The copy has to follow deletions as well as new values. If it kept the removed key, a later
// restore would bring back a setting that the user no longer has.
TEST_F(SharedPreferencesStorageTest, EachWriteLeavesTheLastGoodCopyBesideTheFile)
{
    auto store = open();
    EXPECT_NO_THROW(waitForTask(store->written())); // nothing to write yet
    waitForTask(store->set(QStringLiteral("shutdown_popup"), 45));
    waitForTask(store->written());
    EXPECT_EQ(readFile().value(QStringLiteral("shutdown_popup")).toInt(), 45);
    EXPECT_EQ(bytesOf(lastGood()), bytesOf(path()));
    waitForTask(store->remove(QStringLiteral("shutdown_popup")));
    waitForTask(store->written());
    EXPECT_FALSE(QJsonDocument::fromJson(bytesOf(lastGood())).object().contains(QStringLiteral("shutdown_popup")));
}

TEST_F(SharedPreferencesStorageTest, ObserversSeeSetsInOrderButNotDeletes)
{
    QStringList log;
    RecordingObserver first(QStringLiteral("first"), {QStringLiteral("shutdown_timer"), QStringLiteral("list")}, &log);
    RecordingObserver second(QStringLiteral("second"), {QStringLiteral("shutdown_timer")}, &log);
    // Opened after the observers are created, so the store is destroyed before them and its
    // pointers to them stay valid for its whole life.
    auto store = open();
    store->addObserver(&first);
    store->addObserver(&second);

    waitForTask(store->set(QStringLiteral("shutdown_timer"), 5));
    waitForTask(store->set(QStringLiteral("shutdown_timer"), 6, false));
    waitForTask(store->set(QStringLiteral("shutdown_timer"), QVariant()));
    waitForTask(store->set(QStringLiteral("unobserved"), 1));
    waitForTask(store->setList(QStringLiteral("list"), {QStringLiteral("x")}));
    waitForTask(store->set(QStringLiteral("shutdown_timer"), 7));
    waitForTask(store->remove(QStringLiteral("shutdown_timer")));
    store->removeObserver(&first);
    waitForTask(store->set(QStringLiteral("shutdown_timer"), 8));

    // The 6 is missing because its set was silent, "unobserved" because nobody listens to it, and
    // the remove() after 7 leaves no line. The list reaches just the first observer, and 8 just
    // the second, as the first had been removed. Within one change, observers are called in the
    // order they were added.
    EXPECT_EQ(log, (QStringList{
                       "first:shutdown_timer=5", "second:shutdown_timer=5",
                       "first:shutdown_timer=<none>", "second:shutdown_timer=<none>",
                       "first:list=x",
                       "first:shutdown_timer=7", "second:shutdown_timer=7",
                       "second:shutdown_timer=8",
                   }));
    EXPECT_EQ(waitForTask(store->get<int>(QStringLiteral("shutdown_timer"))), 8);
}

// An observer may change the set of observers while being called. The store must therefore check
// that each one is still registered just before calling it; walking a copy of the list alone would
// still reach the removed one.
TEST_F(SharedPreferencesStorageTest, AnObserverRemovedDuringANotificationIsNotCalled)
{
    QStringList log;
    RecordingObserver later(QStringLiteral("later"), {QStringLiteral("k")}, &log);
    auto store = open();

    class Remover : public IStorageObserver
    {
    public:
        Remover(LocalStorage *s, IStorageObserver *o) : store(s), other(o) {}
        QStringList listeningTo() const override { return {QStringLiteral("k")}; }
        void onUpdate(const QString &, const QVariant &) override { store->removeObserver(other); }
        LocalStorage *store;
        IStorageObserver *other;
    } remover(store.get(), &later);

    // The order matters: added first, the remover is called first and takes the other out before
    // its turn. The other way round, "later:k=1" would already be in the log.
    store->addObserver(&remover);
    store->addObserver(&later);
    waitForTask(store->set(QStringLiteral("k"), 1));
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
