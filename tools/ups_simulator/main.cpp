// ups-simulator: a UPS on a pseudo-terminal for tests and the demo.
//
//   ups-simulator --link PATH [--log FILE]
//
// Prints "ready PATH" once the terminal is linked at PATH, then reads control
// lines on stdin and answers each with one line ("ok ..." or "error: ...").
// Ends on "quit", on the end of stdin, or on SIGTERM/SIGINT.
#include "ups_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

char linkToRemove[4096];

void removeLinkAndExit(int)
{
    if (linkToRemove[0])
        unlink(linkToRemove);
    _exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("UPS simulator on a pseudo-terminal"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("link"), QStringLiteral("Symlink to create for the terminal."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("log"), QStringLiteral("File receiving every command, timestamped."), QStringLiteral("file")});
    parser.process(app);
    if (!parser.isSet(QStringLiteral("link"))) {
        std::fprintf(stderr, "ups-simulator: --link is required\n");
        return 2;
    }
    const QString link = parser.value(QStringLiteral("link"));
    std::strncpy(linkToRemove, QFile::encodeName(link).constData(), sizeof linkToRemove - 1);
    std::signal(SIGTERM, removeLinkAndExit);
    std::signal(SIGINT, removeLinkAndExit);
    std::signal(SIGPIPE, SIG_IGN);

    UpsSimulator simulator(link, parser.value(QStringLiteral("log")));
    QString error;
    if (!simulator.plug(&error)) {
        std::fprintf(stderr, "ups-simulator: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("ready %s\n", qPrintable(link));
    std::fflush(stdout);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[1024];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (line.trimmed() == QLatin1String("quit")) {
                std::printf("ok\n");
                std::fflush(stdout);
                app.quit();
                return;
            }
            std::printf("%s\n", qPrintable(simulator.control(line)));
            std::fflush(stdout);
        }
    });
    const int code = app.exec();
    simulator.unplug();
    return code;
}
