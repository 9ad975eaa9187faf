#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Reads and writes the stored theme choice.
class AppThemeService {
public:
    virtual ~AppThemeService() = default;
    // The stored text; when absent, "dark_theme" is written and returned.
    virtual QCoro::Task<QString> load() = 0;
    virtual QCoro::Task<void> save(QString value) = 0;
};
