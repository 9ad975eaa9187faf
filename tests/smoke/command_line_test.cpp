#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// No display of any kind: neither X, nor Wayland, nor the offscreen platform
// the other tests use; the program's folders inside `home`.
QProcessEnvironment withoutDisplay(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    return environment;
}

struct Answer {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Answer ask(const QProcessEnvironment &environment, const QString &option)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"), {option});
    Answer answer;
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return answer;
    }
    answer.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    answer.out = program.readAllStandardOutput();
    answer.err = program.readAllStandardError();
    return answer;
}

} // namespace

// --help and --version answer on standard output and exit 0 without a
// display, and write nothing: no start-at-login entry, no data folder.
TEST(ProgramCommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    struct Case {
        QString option;
        QByteArray expected; // the whole output, or its start for the help
        bool whole;
    };
    const QByteArray version = QByteArray("vantelo ") + VANTELO_PROJECT_VERSION + '\n';
    const std::vector<Case> cases{
        {QStringLiteral("--version"), version, true},
        {QStringLiteral("-v"), version, true},
        {QStringLiteral("--help"), "Uso: vantelo [opção]\n", false},
        {QStringLiteral("-h"), "Uso: vantelo [opção]\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option.toStdString());
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const Answer answer = ask(withoutDisplay(home), c.option);
        EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
        if (c.whole)
            EXPECT_EQ(answer.out, c.expected);
        else
            EXPECT_TRUE(answer.out.startsWith(c.expected)) << answer.out.toStdString();
        EXPECT_TRUE(answer.err.isEmpty()) << answer.err.toStdString();
        EXPECT_FALSE(QDir(home.filePath(QStringLiteral("config"))).exists());
        EXPECT_FALSE(QDir(home.filePath(QStringLiteral("data"))).exists());
    }
}

// Asked while a copy runs, --version answers just the same, and the running
// copy goes on.
TEST(ProgramCommandLine, VersionAnswersBesideARunningCopy)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment running = withoutDisplay(home);
    running.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(running);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(VANTELO_BUILD_DIR "/bin/vantelo"), QStringList());
    ASSERT_TRUE(first.waitForStarted(10000));
    // The lock is taken after the start-at-login entry is written.
    const QString entry = home.filePath(QStringLiteral("config/autostart/vantelo.desktop"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(entry) && QFile::exists(home.filePath(QStringLiteral("data/vantelo/vantelo.lock"))),
                             30000);

    const Answer answer = ask(withoutDisplay(home), QStringLiteral("--version"));
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_EQ(answer.out, QByteArray("vantelo ") + VANTELO_PROJECT_VERSION + '\n');
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
}
