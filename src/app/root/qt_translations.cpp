/*
 * Loads Qt's own Brazilian Portuguese texts and installs them, or warns and returns false.
 */
#include "app/root/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool QtTranslations::install(QCoreApplication &app)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    auto *translator = new QTranslator(&app);
    // For this locale Qt tries qtbase_pt_BR.qm and falls back to shorter names such as
    // qtbase_pt.qm.
    if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        qWarning("Qt's Portuguese translations are not installed (qt6-translations-l10n)");
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
