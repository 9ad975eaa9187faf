#pragma once

#include <QString>

// Opens a file with the desktop's default application for its type.
class FileOpener {
public:
    virtual ~FileOpener() = default;

    // False when the desktop could not open it.
    virtual bool open(const QString &path) = 0;
};

// Opens an exported file; false when the desktop could not (no program to
// open it with, say). The file stays where it is either way.
bool openFile(FileOpener &opener, const QString &path);
