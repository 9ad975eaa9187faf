/*
 * Installs the build into a temporary prefix, inspects what arrived there, then runs the installed
 * program and inspects the autostart entry it writes. The helpers read desktop entries and ELF run
 * paths on their own, so the checks do not lean on the program's own parsing. The path taken from
 * the menu entry's Exec line is the one later launched, which ties the static checks to the run.
 * The program uses a separate, fresh home folder and is ended before its autostart entry is read.
 */
#include "smoke/program_run.h"
#include "support/simulator_process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Runs a command to its end; its exit code, or -1 when it did not finish.
int run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the command could not be started. `output` is then left untouched, and the
    // QProcess destructor kills a command that is still running.
    if (!process.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // A crash counts as -1 too, so it cannot pass for an exit code of 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The value of `key` in the main group of a desktop entry, unescaped.
QString desktopValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inMainGroup = false;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        // Each group header switches the flag, so a key of the same name in a later group, such as
        // a desktop action, is not taken.
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(key + QLatin1Char('='))) {
            QString value;
            // The match included the "=", so "Name" does not pick up "Name[pt_BR]=". In the loop
            // below, a\sb\\c becomes "a b\c": \s is a space, and the second backslash of a pair
            // stands for itself. A lone backslash at the end is kept.
            const QString raw = line.mid(key.size() + 1);
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                    const QChar next = raw[++i];
                    value += next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('n') ? QChar('\n') : next;
                } else {
                    value += raw[i];
                }
            }
            return value;
        }
    }
    return {};
}

// The program an Exec value starts: its first argument, unquoted.
QString execProgram(const QString &exec)
{
    // Expects a value desktopValue() has already unescaped; the quoting undone here is a second
    // layer. For example, "/opt/my app/run" %U, quotes included, gives /opt/my app/run: the space
    // inside the quotes is kept and the first one outside ends the argument. A backslash inside
    // quotes takes the next character literally, so an escaped quote does not close the string,
    // and %% gives a single %.
    QString program;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size())
            program += exec[++i];
        else if (!quoted && c == QLatin1Char(' '))
            break;
        else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%'))
            program += exec[++i];
        else
            program += c;
    }
    return program;
}

void expectValidDesktopEntry(const QString &path)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is not installed";
    QString output;
    EXPECT_EQ(run(validator, {path}, &output), 0) << path.toStdString() << "\n" << output.toStdString();
    // Any remark fails the test, even one the validator prints while still exiting with 0.
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
}

// Every run-path folder of the ELF file, as readelf shows them.
QStringList runPaths(const QString &file)
{
    QString output;
    // Returned as if it were a folder: it does not start with $ORIGIN, so the caller's check
    // fails, where an empty list would pass unnoticed.
    if (run(QStringLiteral("readelf"), {QStringLiteral("-d"), file}, &output) != 0)
        return {QStringLiteral("(readelf failed)")};
    QStringList folders;
    // Skips whatever wording stands between the tag and the bracket. From "(RUNPATH) Library
    // runpath: [$ORIGIN/../lib:/x]" it captures the bracket's contents, which the split turns into
    // "$ORIGIN/../lib" and "/x".
    static const QRegularExpression entry(QStringLiteral(R"(\((?:RUNPATH|RPATH)\)[^\[]*\[([^\]]*)\])"));
    for (auto match = entry.globalMatch(output); match.hasNext();)
        folders += match.next().captured(1).split(QLatin1Char(':'));
    return folders;
}

} // namespace

// `cmake --install` into a fresh prefix (with a space in its path) gives a
// program that runs from there alone: started from its menu entry's Exec line
// it finds its libraries and the serial library, polls the simulator, and
// names itself and its icon in the autostart entry; both entries validate.
TEST(Installation, TheInstalledProgramRunsFromItsPrefixAndNamesItselfAndItsIconAtLogin)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString prefix = scratch.filePath(QStringLiteral("Vantelo instalado"));
    QString output;
    ASSERT_EQ(run(qEnvironmentVariable("VANTELO_CMAKE", QStringLiteral("cmake")),
                  {QStringLiteral("--install"), QStringLiteral(VANTELO_BUILD_DIR), QStringLiteral("--prefix"), prefix},
                  &output),
              0)
        << output.toStdString();
    const QString program = prefix + QStringLiteral("/bin/vantelo");
    const QString scalableIcon = prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/vantelo.svg");

    // The menu entry.
    const QString menuEntry = prefix + QStringLiteral("/share/applications/vantelo.desktop");
    expectValidDesktopEntry(menuEntry);
    EXPECT_EQ(desktopValue(menuEntry, QStringLiteral("Name")), QStringLiteral("Vantelo"));
    EXPECT_EQ(desktopValue(menuEntry, QStringLiteral("Icon")), QStringLiteral("vantelo"));
    EXPECT_TRUE(desktopValue(menuEntry, QStringLiteral("Categories")).split(QLatin1Char(';')).contains(QStringLiteral("System")));
    EXPECT_FALSE(desktopValue(menuEntry, QStringLiteral("Comment")).isEmpty());
    const QString menuProgram = execProgram(desktopValue(menuEntry, QStringLiteral("Exec")));
    EXPECT_EQ(menuProgram, program);

    // The icon: the SVG and each PNG at the size its folder says.
    EXPECT_TRUE(QFile::exists(scalableIcon));
    QStringList sizes;
    for (QDirIterator it(prefix + QStringLiteral("/share/icons/hicolor"), {QStringLiteral("vantelo.png")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        // Third part from the end: in .../hicolor/48x48/apps/vantelo.png it is "48x48". An image
        // that cannot be read measures 0x0 and fails the comparison.
        const QString folder = path.section(QLatin1Char('/'), -3, -3);
        const QImage image(path);
        EXPECT_EQ(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()), folder) << path.toStdString();
        sizes << folder;
    }
    // The loop above only checks the icons it finds; this makes sure these sizes are among them.
    for (const char *size : {"16x16", "32x32", "48x48", "256x256"})
        EXPECT_TRUE(sizes.contains(QString::fromLatin1(size))) << size;

    // Nothing installed leans on the build tree: every run path is relative
    // to the file itself.
    QStringList elfFiles{program};
    for (QDirIterator it(prefix, {QStringLiteral("*.so*")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        elfFiles << it.next();
    EXPECT_GE(elfFiles.size(), 2); // the serial library at least
    for (const QString &file : elfFiles)
        for (const QString &folder : runPaths(file))
            EXPECT_TRUE(folder.startsWith(QStringLiteral("$ORIGIN"))) << file.toStdString() << ": " << folder.toStdString();

    // Started as the menu starts it.
    SimulatorProcess simulator;
    ASSERT_TRUE(simulator.start());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = ProgramRun::environment(home, simulator);
    // The loader would search these folders before a RUNPATH, so a library found there could hide
    // a broken run path in the installed files.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("PATH"), QStringLiteral(VANTELO_SOURCE_DIR "/tests/support/bin:")
                                                   + environment.value(QStringLiteral("PATH")));
    QProcess installed;
    installed.setProcessEnvironment(environment);
    installed.setProgram(menuProgram);
    installed.setProcessChannelMode(QProcess::ForwardedChannels);
    installed.start();
    ASSERT_TRUE(installed.waitForStarted(10000));
    // Kept and checked only after the program has ended, so a missing poll does not skip the
    // orderly SIGTERM and the wait.
    const bool polled = simulator.waitForCommand(QStringLiteral("Q1"), 3, 30000);

    const QString autostart = home.filePath(QStringLiteral("config/autostart/vantelo.desktop"));
    ::kill(static_cast<pid_t>(installed.processId()), SIGTERM);
    ASSERT_TRUE(installed.waitForFinished(30000));
    EXPECT_TRUE(polled);
    EXPECT_EQ(installed.exitCode(), 0);
    for (const QString &command : simulator.receivedCommands())
        EXPECT_TRUE(ProgramRun::harmlessCommands.contains(command)) << command.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("shutdown.log"))));

    expectValidDesktopEntry(autostart);
    // The home folder was fresh, so this entry comes from this run. It must name the installed
    // binary, and its icon by full path, where the menu entry has just the name "vantelo".
    EXPECT_EQ(execProgram(desktopValue(autostart, QStringLiteral("Exec"))), program);
    EXPECT_EQ(desktopValue(autostart, QStringLiteral("Icon")), scalableIcon);
}
