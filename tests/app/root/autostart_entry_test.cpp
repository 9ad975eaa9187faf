#include "app/root/autostart_entry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class AutostartEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous); }

    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir config;
    QByteArray previous;
};

} // namespace

TEST_F(AutostartEntryTest, WritesAValidEnabledEntryUnderTheAutostartFolderEveryTime)
{
    AutostartEntry entry(QStringLiteral("Vantelo"), QStringLiteral("/opt/vantelo/bin/vantelo"));
    EXPECT_EQ(entry.filePath(), config.filePath(QStringLiteral("autostart/vantelo.desktop")));
    entry.enable();
    QFile::remove(entry.filePath());
    entry.enable(); // a later start writes it again
    const QString text = read(entry.filePath());
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Vantelo\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/vantelo/bin/vantelo\"\n")));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess check;
    check.start(validator, {entry.filePath()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

TEST(AutostartEntry, QuotesEveryPathSoItStaysOneArgument)
{
    struct Case
    {
        const char *path;
        const char *exec;
    };
    const Case cases[] = {
        {"/usr/bin/vantelo", R"("/usr/bin/vantelo")"},
        {"/home/ana maria/bin/vantelo", R"("/home/ana maria/bin/vantelo")"},
        {"/tmp/a\"b", R"("/tmp/a\\"b")"},
        {"/tmp/$HOME/`id`", R"("/tmp/\\$HOME/\\`id\\`")"},
        {"/tmp/back\\slash", R"("/tmp/back\\\\slash")"},
        {"/tmp/100%u", R"("/tmp/100%%u")"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutostartEntry::quoteExecArgument(QString::fromUtf8(c.path)).toStdString(), c.exec) << c.path;
}

TEST_F(AutostartEntryTest, EntriesWithAwkwardPathsStayValid)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const QString &path : {QStringLiteral("/home/ana maria/vantelo"), QStringLiteral("/tmp/x\"y$z`w\\v%f")}) {
        AutostartEntry entry(QStringLiteral("Vantelo"), path);
        entry.enable();
        QProcess check;
        check.start(validator, {entry.filePath()});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << path.toStdString() << check.readAllStandardOutput().toStdString();
    }
}

TEST_F(AutostartEntryTest, TheEntryIsReadableByAllAndWritableByTheOwnerOnlyWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(0), mode_t(077), mode_t(0222)}) {
        const mode_t previous = ::umask(mask);
        AutostartEntry entry(QStringLiteral("Vantelo"), QStringLiteral("/opt/vantelo/bin/vantelo"));
        entry.enable();
        ::umask(previous);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(entry.filePath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u) << "umask " << mask;
    }
}
