/*
 * Writes autostart entries into a temporary configuration folder and checks their text, their file
 * modes and, where the tool is installed, the verdict of desktop-file-validate. The fixture
 * redirects XDG_CONFIG_HOME, which decides where an entry's filePath lies. The tests cover
 * rewriting, keeping an entry switched off, quoting the program's path, and modes that do not
 * depend on the umask.
 */
#include "app/root/autostart_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Gives each test its own empty configuration folder, so that the entry of the user running the
// tests is neither read nor overwritten. The variable belongs to the whole process, so TearDown
// puts the earlier value back.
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
        // A file that can't be opened reads as an empty string, so the text checks that follow
        // fail plainly.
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
    // With the file gone, the second enable has to write it anew and can't rely on the first.
    QFile::remove(entry.filePath());
    entry.enable(); // a later start writes it again
    const QString text = read(entry.filePath());
    // The line breaks on both sides make this match a whole line, not the tail of a longer key or
    // the start of a longer value.
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Vantelo\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/vantelo/bin/vantelo\"\n")));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The checks above have run by now; only the validator's verdict is skipped.
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess check;
    check.start(validator, {entry.filePath()});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

// A user who switched the entry off (the desktop's start-up settings, or by
// hand) keeps it off across starts; the program still brings its path and icon
// up to date. Anything else is switched on again.
TEST_F(AutostartEntryTest, AnEntryTheUserSwitchedOffStaysOffWhenRewritten)
{
    struct Case
    {
        const char *what;
        const char *onDisk; // nullptr: no entry yet
        bool staysOff;
    };
    // Either key alone keeps the entry off, also with spaces around the equals sign, but only in
    // the [Desktop Entry] group: Hidden=true under [Desktop Action x] does not count.
    const Case cases[] = {
        {"no entry yet", nullptr, false},
        {"an entry switched on", "[Desktop Entry]\nName=Vantelo\nX-GNOME-Autostart-enabled=true\n", false},
        {"switched off in GNOME's settings", "[Desktop Entry]\nName=Vantelo\nX-GNOME-Autostart-enabled=false\n", true},
        {"hidden (other desktops, or by hand)", "[Desktop Entry]\nName=Vantelo\nHidden = true\n", true},
        {"hidden=false", "[Desktop Entry]\nHidden=false\n", false},
        {"the key in another group", "[Desktop Entry]\nName=Vantelo\n[Desktop Action x]\nHidden=true\n", false},
    };
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AutostartEntry entry(QStringLiteral("Vantelo"), QStringLiteral("/opt/new/bin/vantelo"), {},
                             QStringLiteral("/opt/new/share/icons/hicolor/scalable/apps/vantelo.svg"));
        // The cases share one folder, so an entry left by another case must not pass for this
        // one's.
        QFile::remove(entry.filePath());
        if (c.onDisk) {
            // The old entry is put down before enable() runs, so its folder has to be made here.
            QDir().mkpath(config.filePath(QStringLiteral("autostart")));
            QFile file(entry.filePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.onDisk);
        }
        entry.enable();
        const QString text = read(entry.filePath());
        // Path and icon are brought up to date in every case, whether the entry stays off or not.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/new/bin/vantelo\"\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=/opt/new/share/icons/hicolor/scalable/apps/vantelo.svg\n")));
        // An entry that stays off gets both keys, whichever of them had switched it off: "Hidden =
        // true" alone comes back as Hidden=true together with X-GNOME-Autostart-enabled=false.
        EXPECT_EQ(text.contains(QStringLiteral("\nHidden=true\n")), c.staysOff);
        EXPECT_EQ(text.contains(QStringLiteral("\nX-GNOME-Autostart-enabled=false\n")), c.staysOff);
        EXPECT_EQ(text.contains(QStringLiteral("\nX-GNOME-Autostart-enabled=true\n")), !c.staysOff);
        // The validator is an extra here: without it the text checks still count and the test is
        // not skipped.
        if (!validator.isEmpty()) {
            QProcess check;
            check.start(validator, {entry.filePath()});
            ASSERT_TRUE(check.waitForFinished(30000));
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        }
    }
}

TEST(AutostartEntry, QuotesEveryPathSoItStaysOneArgument)
{
    struct Case
    {
        const char *path;
        const char *exec;
    };
    // Two layers of escaping add up. Inside the quotes a backslash goes before a quote, dollar,
    // backtick or backslash, then each backslash is doubled for the file: a"b becomes a\"b and
    // then a\\"b, and a single backslash ends up as four. A percent sign is doubled, since %u
    // would otherwise be a field code.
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
    // The second path holds all the characters that need escaping at once. The line break in the
    // icon's name would split its line in the entry if written as it is.
    for (const QString &path : {QStringLiteral("/home/ana maria/vantelo"), QStringLiteral("/tmp/x\"y$z`w\\v%f")}) {
        // The icon beside it, awkward characters and all.
        AutostartEntry entry(QStringLiteral("Vantelo"), path, {}, path + QStringLiteral("\n.svg"));
        entry.enable();
        QProcess check;
        check.start(validator, {entry.filePath()});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << path.toStdString() << check.readAllStandardOutput().toStdString();
    }
}

TEST_F(AutostartEntryTest, TheEntryIsReadableByAllAndWritableByTheOwnerOnlyWhateverTheUmask)
{
    const auto modeOf = [](const QString &path) {
        // Zeroed, so that after a failed stat the mode reads as 0. The mask keeps the permission
        // bits and drops the file type.
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 0777;
    };
    // Each mask would spoil a plain create in its own way: 0 leaves a folder open to all, 077
    // turns 0666 into 0600 so others can't read the file, and 0222 takes the owner's right to
    // write.
    for (const mode_t mask : {mode_t(0), mode_t(077), mode_t(0222)}) {
        // The folders are made afresh each time, the configuration folder too.
        const QString home = config.filePath(QStringLiteral("umask%1").arg(mask, 0, 8));
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
        // The umask holds for the whole process, so it is put back right after enable() and before
        // any check. This local hides the fixture's member of the same name, which TearDown still
        // needs.
        const mode_t previous = ::umask(mask);
        AutostartEntry entry(QStringLiteral("Vantelo"), QStringLiteral("/opt/vantelo/bin/vantelo"));
        entry.enable();
        ::umask(previous);
        EXPECT_EQ(modeOf(entry.filePath()), 0644u) << "umask " << mask;
        EXPECT_EQ(modeOf(home + QStringLiteral("/config/autostart")), 0700u) << "umask " << mask;
        EXPECT_EQ(modeOf(home + QStringLiteral("/config")), 0700u) << "umask " << mask;
    }
}
