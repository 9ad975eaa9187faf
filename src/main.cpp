#include "app/app_module.h"
#include "platform/modular/router.h"
#include "platform/posix/termination_signals.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The application-support folder is $XDG_DATA_HOME/vantelo.
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("vantelo"));

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);

    // Committing the root module starts the core services.
    Router router(std::make_unique<AppModule>());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantelo"));
    window.resize(800, 600);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(router.view());
    router.start();
    window.show();

    // Teardown runs in reverse: the window with its pages, then the router
    // (feature modules, the root module, the core), then signal handling.
    return QApplication::exec();
}
