/*
 * Turns an exception from the opener into a logged warning and false, so a failed opening does not
 * throw at the caller.
 */
#include "app/utils/file_opener.h"

#include <QtGlobal>

#include <exception>

bool openFile(FileOpener &opener, const QString &path)
{
    try {
        return opener.open(path);
    } catch (const std::exception &error) {
        qWarning("The exported file was not opened: %s", error.what());
    } catch (...) {
        qWarning("The exported file was not opened");
    }
    return false;
}
