#pragma once

#include "app/core/data/errors/titled_exception.h"

// The kinds of failure of the program's own files, each told to the user once
// (until it heals).
enum class StorageFailureKind {
    dataFolder,         // the data folder or its lock cannot be used
    settingsDamaged,    // the settings file did not parse: set aside, defaults in use
    settingsRestored,   // the settings file did not parse: set aside, the last good copy in use
    settingsUnreadable, // the settings file exists but cannot be opened: left alone
    settingsReset,      // settings of the wrong type: back to their defaults
    settingsWrite,      // the settings cannot be written
    databaseUnavailable,
    databaseDamaged,
    databaseNewer,      // written by a newer version: never written to
    diskFull,
};

// What the user is told about one kind of storage failure: a Portuguese
// title and message naming the file concerned (for settingsReset, the
// settings reset).
class StorageFailureError : public TitledException
{
public:
    StorageFailureError(StorageFailureKind kind, const QString &path);

    StorageFailureKind kind() const { return m_kind; }

private:
    StorageFailureKind m_kind;
};
