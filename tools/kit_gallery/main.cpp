/*
 * Shows the kit's widgets in a window, or with --screenshots writes four PNGs, two per theme, and
 * exits. The screenshot path never reaches app.exec(), so settle() is what delivers paint, layout
 * and timer events between the steps. --light only matters to the interactive window, since the
 * shots cover both themes.
 */
#include "kit_gallery.h"

#include "app/utils/design_system/design_system.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>

namespace {
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    // processEvents returns early once nothing is pending, so the loop repeats until the full time
    // has passed.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool writeShots(const QString &dir)
{
    QDir().mkpath(dir);
    bool ok = true;
    for (bool dark : {true, false}) {
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        KitGallery gallery(dark);
        gallery.resize(1280, 900);
        gallery.show();
        settle(900);
        // The whole page, however tall.
        QWidget *page = gallery.page();
        // &= doesn't short-circuit: after a failed save the remaining pictures are still written,
        // and the exit code becomes 1.
        ok &= page->grab().save(dir + QStringLiteral("/kit_gallery_%1.png").arg(theme));
        gallery.openSampleDialog();
        gallery.openSampleToast();
        settle(1800);
        // Grabs the window, not the page as above.
        ok &= gallery.grab().save(dir + QStringLiteral("/kit_dialog_toast_%1.png").arg(theme));
    }
    return ok;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vantelo-kit-gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption shots(QStringLiteral("screenshots"),
        QStringLiteral("Write screenshots of both themes into <dir> and exit."), QStringLiteral("dir"));
    QCommandLineOption light(QStringLiteral("light"), QStringLiteral("Start in the light theme."));
    parser.addOption(shots);
    parser.addOption(light);
    // Exits the process itself on --help or an unknown option.
    parser.process(app);

    if (parser.isSet(shots))
        return writeShots(parser.value(shots)) ? 0 : 1;

    KitGallery gallery(!parser.isSet(light));
    gallery.setWindowTitle(QStringLiteral("Vantelo — kit"));
    gallery.resize(1280, 900);
    gallery.show();
    return app.exec();
}
