#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// The type of every key of the preferences store, and what the user calls
// it: a value stored under a key with another type is of no use to its
// reader.
class PreferenceCatalogue
{
public:
    enum class Type { flag, integer, text, list };

    struct Entry {
        Type type;
        // Portuguese, for the user.
        QString label;
    };

    // None for a key the program does not know.
    static std::optional<Entry> find(const QString &key);
    // Whether `value` is of the type the catalogue gives `key` (an unknown
    // key takes anything).
    static bool fits(const QString &key, const QJsonValue &value);
};
