#pragma once

#include <QString>

// The per-user folder of the program's own files: $XDG_DATA_HOME/vantelo
// (by default ~/.local/share/vantelo).
class AppSupportDirectory
{
public:
    static constexpr const char *databaseFileName = "corvane_nobreak_management_service.db";
    static constexpr const char *preferencesFileName = "preferences.json";

    // The folder, created (owner-only) when missing. Throws
    // std::runtime_error when it cannot be found or created.
    static QString path();
    // Where the folder is, or would be, without creating it (for messages).
    static QString intendedPath();

    static QString databasePath();
    // Where the database file is, or would be, without creating the folder.
    static QString intendedDatabasePath();
    static QString preferencesPath();
};
