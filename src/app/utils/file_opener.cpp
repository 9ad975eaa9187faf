#include "app/utils/file_opener.h"

void openFile(FileOpener &opener, const QString &path)
{
    try {
        opener.open(path);
    } catch (...) {
    }
}
