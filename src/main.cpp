#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vantelo"));
    QLabel label(QStringLiteral("Vantelo"));
    label.setWindowTitle(QStringLiteral("Vantelo"));
    label.resize(800, 600);
    label.show();
    return app.exec();
}
