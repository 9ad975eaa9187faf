/*
 * Installs the build into a temporary prefix with `cmake --install`, runs the uninstall script on
 * it and looks at what is left on disk. `runScript` starts both tools and hands back their exit
 * code and output, `filesUnder` lists the remaining files, and `writeEntry` makes the
 * start-at-login entry that the script must judge. A second test gives the script a folder that
 * holds no installation.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ScriptOutcome {
    // Stays -1 when the process did not start, ran out of time or crashed, so it never passes for
    // a real exit code.
    int exitCode = -1;
    QString output;
};

ScriptOutcome runScript(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ScriptOutcome result;
    // Also false when the program could not be started; the output is then left empty.
    if (!process.waitForFinished(120000))
        return result;
    result.output = QString::fromUtf8(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Lists files at any depth, hidden ones included; `QDir::System` adds broken links, which would
// otherwise go unseen. Folders are not listed, so an empty result still allows empty folders.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    return files;
}

// `exec` is written as given, so the caller adds the quotes. A failed assertion here leaves this
// helper only, not the test that called it.
void writeEntry(const QString &path, const QString &exec)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Vantelo\nExec=%1\n").arg(exec).toUtf8());
}

const QString uninstallScript = QStringLiteral(VANTELO_SOURCE_DIR "/scripts/uninstall.sh");

} // namespace

// scripts/uninstall.sh takes away every file `cmake --install` put in the
// prefix, by the list the installation keeps there (no build folder), and
// the user's start-at-login entry only when it starts that program.
TEST(Uninstall, RemovesWhatTheInstallationPutInThePrefixAndItsStartAtLoginEntry)
{
    struct Case {
        const char *what;
        bool entryStartsThisProgram;
    };
    for (const Case &c : {Case{"the entry starts the removed program", true},
                          Case{"the entry starts another copy", false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        // The spaces in the name make the script fail if it splits the path into words.
        const QString prefix = scratch.filePath(QStringLiteral("Vantelo instalado"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), scratch.filePath(QStringLiteral("home")));
        // An inherited XDG_CONFIG_HOME would take precedence over HOME/.config and lead the script
        // to the real user's entry.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("home/.config")));
        const ScriptOutcome installed =
            runScript(qEnvironmentVariable("VANTELO_CMAKE", QStringLiteral("cmake")),
                      {QStringLiteral("--install"), QStringLiteral(VANTELO_BUILD_DIR), QStringLiteral("--prefix"), prefix},
                      environment);
        ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
        ASSERT_TRUE(QFile::exists(prefix + QStringLiteral("/lib/vantelo/installed_files.txt")));
        // Without files here, the empty list expected after the removal would prove nothing.
        ASSERT_GE(filesUnder(prefix).size(), 5);

        const QString entry = scratch.filePath(QStringLiteral("home/.config/autostart/vantelo.desktop"));
        const QString program = c.entryStartsThisProgram ? prefix + QStringLiteral("/bin/vantelo")
                                                         : QStringLiteral("/usr/bin/vantelo");
        // A desktop entry needs quotes around a program path with spaces, as this prefix has.
        writeEntry(entry, QLatin1Char('"') + program + QLatin1Char('"'));

        const ScriptOutcome removed = runScript(uninstallScript, {prefix}, environment);
        EXPECT_EQ(removed.exitCode, 0) << removed.output.toStdString();
        EXPECT_EQ(filesUnder(prefix), QStringList());
        // The file list does not show empty folders, so the program's own ones are checked by
        // themselves.
        EXPECT_FALSE(QDir(prefix + QStringLiteral("/lib/vantelo")).exists());
        EXPECT_FALSE(QDir(prefix + QStringLiteral("/share/vantelo")).exists());
        EXPECT_EQ(QFile::exists(entry), !c.entryStartsThisProgram);
    }
}

// Where nothing was installed, it says so and fails, removing nothing.
TEST(Uninstall, RefusesAPrefixWithoutAnInstallation)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QFile other(prefix.filePath(QStringLiteral("keep.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const ScriptOutcome removed = runScript(uninstallScript, {prefix.path()}, QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(removed.exitCode, 1);
    EXPECT_TRUE(removed.output.contains(QStringLiteral("Nenhuma instalação do Vantelo"))) << removed.output.toStdString();
    // `exists()` asks the disk again, so this shows that the unrelated file survived the refusal.
    EXPECT_TRUE(other.exists());
}
