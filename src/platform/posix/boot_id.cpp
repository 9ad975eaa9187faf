/*
 * Reads the kernel's boot identifier without its trailing newline; a failed open gives a null
 * string.
 */
#include "platform/posix/boot_id.h"

#include <QFile>

QString currentBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll()).trimmed();
}
