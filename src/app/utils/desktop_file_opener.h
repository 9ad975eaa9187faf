#pragma once

#include "app/utils/file_opener.h"

// Hands the file to the desktop (xdg-open and the like).
class DesktopFileOpener : public FileOpener {
public:
    bool open(const QString &path) override;
};
