#include "app/utils/desktop_file_opener.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopFileOpener::open(const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
