/*
 * Exercises the secure storage against the session's real keyring, then without one. Values are
 * kept as text, and the type asked for on reading decides how that text is turned back. The
 * fixture records the keys it hands out and removes them after each test. For the case without a
 * keyring, the test program starts itself again with a stripped environment, and the parent then
 * searches the child's output and files for the secret.
 */
#include "app/core/data/errors/storage_exception.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include "support/wait_for_task.h"
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Each test uses its own service name so parallel runs cannot meet.
class SecureStorageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A key may be listed several times, or be gone already by the test's own removal, so
        // removing an absent key has to succeed.
        for (const QString &key : used)
            waitForTask(store.remove(key));
    }
    // Use this for the first write of a key, so that it is cleaned up; plain names are enough for
    // later reads.
    QString key(const char *name)
    {
        used.append(QString::fromLatin1(name));
        return used.last();
    }

    SecureStorage store{QStringLiteral("vantelo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    QStringList used;
};

TEST_F(SecureStorageTest, ValuesRoundTripThroughTheKeyring)
{
    waitForTask(store.set(key("oberix_domain_key"), QStringLiteral("10.0.0.5")));
    EXPECT_EQ(waitForTask(store.get<QString>(QStringLiteral("oberix_domain_key"))), QStringLiteral("10.0.0.5"));

    // Stored as a number, it can be read as text, as an integer or as a double.
    waitForTask(store.set(key("number"), 42));
    EXPECT_EQ(waitForTask(store.get<QString>(QStringLiteral("number"))), QStringLiteral("42"));
    EXPECT_EQ(waitForTask(store.get<int>(QStringLiteral("number"))), 42);
    EXPECT_EQ(waitForTask(store.get<double>(QStringLiteral("number"))), 42.0);

    waitForTask(store.setList(key("telegram_bot_list"), {QStringLiteral("{\"a\":1}"), QStringLiteral("b")}));
    // A list is held under one key as the text of a JSON array, so quotes inside an item come out
    // escaped in the raw text and plain again through getList().
    EXPECT_EQ(waitForTask(store.get<QString>(QStringLiteral("telegram_bot_list"))),
              QStringLiteral("[\"{\\\"a\\\":1}\",\"b\"]"));
    EXPECT_EQ(waitForTask(store.getList(QStringLiteral("telegram_bot_list"))),
              (QStringList{QStringLiteral("{\"a\":1}"), QStringLiteral("b")}));

    waitForTask(store.remove(QStringLiteral("oberix_domain_key")));
    // A removed key reads the same as one never set: none, not an error.
    EXPECT_EQ(waitForTask(store.get<QString>(QStringLiteral("oberix_domain_key"))), std::nullopt);
    EXPECT_EQ(waitForTask(store.get<QString>(QStringLiteral("never_set"))), std::nullopt);
}

TEST_F(SecureStorageTest, BooleansAreReadFromTheirText)
{
    // Only the word "true" reads as true, in any letter case. "yes" and "1" are not errors; they
    // read as false.
    const struct {
        QVariant stored;
        bool read;
    } cases[] = {
        {true, true},
        {false, false},
        {QStringLiteral("True"), true},
        {QStringLiteral("TRUE"), true},
        {QStringLiteral("yes"), false},
        {QStringLiteral("1"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        waitForTask(store.set(key("is_oberix_enabled_key"), c.stored));
        EXPECT_EQ(waitForTask(store.get<bool>(QStringLiteral("is_oberix_enabled_key"))), c.read);
    }
}

TEST_F(SecureStorageTest, ANumberThatDoesNotParseFailsTheRead)
{
    waitForTask(store.set(key("port"), QStringLiteral("80a")));
    // The whole text has to be a number: "80a" is not cut down to 80.
    EXPECT_THROW(waitForTask(store.get<int>(QStringLiteral("port"))), StorageException);
    // The same text asked for as a string list gives none instead of an exception.
    EXPECT_EQ(waitForTask(store.get<QStringList>(QStringLiteral("port"))), std::nullopt);
}

TEST_F(SecureStorageTest, SetNotifiesWithThePassedValueAndDeleteNotifiesNobody)
{
    struct Observer : IStorageObserver {
        QStringList listeningTo() const override { return {QStringLiteral("is_oberix_enabled_key")}; }
        void onUpdate(const QString &, const QVariant &value) override { values.append(value); }
        QVariantList values;
    } observer;
    store.addObserver(&observer);
    waitForTask(store.set(key("is_oberix_enabled_key"), true));
    // The last argument turns the notice off. Of the two writes and the removal, only the first
    // write may reach the observer.
    waitForTask(store.set(QStringLiteral("is_oberix_enabled_key"), false, false));
    waitForTask(store.remove(QStringLiteral("is_oberix_enabled_key")));
    ASSERT_EQ(observer.values.size(), 1);
    // The observer gets the value as the caller passed it, still a bool, not the text that is
    // stored.
    EXPECT_EQ(observer.values.first().typeId(), QMetaType::Bool);
    EXPECT_TRUE(observer.values.first().toBool());
}

// Runs only inside the child process started by the test below, which gives
// it no D-Bus session and so no keyring.
TEST(SecureStorageWithoutKeyringChild, SetFailsAndGetGivesNone)
{
    // The variable is both the switch and the secret to store. In an ordinary run it is empty and
    // the test is skipped.
    if (qEnvironmentVariableIsEmpty("VANTELO_NO_KEYRING_CHILD"))
        GTEST_SKIP() << "run by SecureStorageWithoutKeyring";
    SecureStorage store(QStringLiteral("vantelo-test-nokeyring"));
    const QString secret = qEnvironmentVariable("VANTELO_NO_KEYRING_CHILD");
    // Writing must fail loudly, so that a caller never takes a lost value for a stored one, while
    // reading just finds nothing.
    EXPECT_THROW(waitForTask(store.set(QStringLiteral("oberix_secret_key"), secret)), StorageException);
    EXPECT_THROW(waitForTask(store.setList(QStringLiteral("telegram_bot_list"), {secret})), StorageException);
    EXPECT_EQ(waitForTask(store.get<QString>(QStringLiteral("oberix_secret_key"))), std::nullopt);
}

TEST(SecureStorageWithoutKeyring, ASetFailsAndNoFileGainsTheValue)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Random for each run, so a match in the output or in a file can only come from this run.
    const QString secret = QStringLiteral("s3cr3t-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "GNOME_KEYRING_CONTROL", "SSH_AUTH_SOCK", "DISPLAY",
                             "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"})
        env.remove(QString::fromLatin1(name));
    // Points to a socket that does not exist. With the variable merely unset, a D-Bus library may
    // look for the session bus in its default places and find the real one.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath("no-bus"));
    // Sends the usual places for user files into the temporary directory, where the search at the
    // end will see whatever the child writes.
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), home.path());
    env.insert(QStringLiteral("VANTELO_NO_KEYRING_CHILD"), secret);

    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(home.path());
    // Joins the error stream to the output, so the search for the secret covers both.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SecureStorageWithoutKeyringChild.*")});
    ASSERT_TRUE(child.waitForFinished(90000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code is not enough, because a skipped test or an empty filter also ends with 0.
    // This line shows that the child's test really ran.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(output.contains(secret.toUtf8()));

    // Hidden files and all subdirectories are included, since settings and caches tend to lie
    // under names that begin with a dot.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened fails the test, as it could not be shown to be free of the
        // secret.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
    }
}

} // namespace
