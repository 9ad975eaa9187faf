/*
 * Loads the bundled .otf files once and maps the design's family name to the families found in
 * them.
 */
#include "app/utils/design_system/app_fonts.h"

#include "app/utils/design_system/app_design.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

// Stands outside any namespace because Q_INIT_RESOURCE declares a global function and fails to
// link from within one.
static void initFontResources() { Q_INIT_RESOURCE(design_fonts); }

namespace {
bool g_installed = false;
bool g_tried = false;
} // namespace

void AppFonts::install()
{
    // Without an application the call leaves g_tried unset, so a later one can still work; after a
    // real attempt, even a failed one, it never repeats.
    if (g_tried || !QGuiApplication::instance())
        return;
    g_tried = true;
    initFontResources();
    QStringList families;
    const auto files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.otf")});
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        if (id >= 0)
            families << QFontDatabase::applicationFontFamilies(id);
    }
    families.removeDuplicates();
    if (families.isEmpty())
        return;
    // The files keep their own family name; the design asks for its own.
    QFont::insertSubstitutions(AppDesign::kFontFamily, families);
    g_installed = true;
}

bool AppFonts::installed() { return g_installed; }
