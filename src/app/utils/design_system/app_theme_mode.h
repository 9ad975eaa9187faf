#pragma once

#include <QString>

// The stored theme choice: key "app_theme_key", text "dark_theme" or
// "light_theme"; any other text reads as the light theme.
struct AppThemeMode {
    static inline const QString kKey = QStringLiteral("app_theme_key");
    static inline const QString kDark = QStringLiteral("dark_theme");
    static inline const QString kLight = QStringLiteral("light_theme");

    static bool isDark(const QString &value) { return value == kDark; }
};
