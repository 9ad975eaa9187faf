#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A component that follows some settings keys. The store calls `onUpdate`
// after each notifying write of one of them and does not wait for it: an
// observer with asynchronous work starts it and returns.
class IStorageObserver
{
public:
    virtual ~IStorageObserver() = default;

    virtual QStringList listeningTo() const = 0;
    // `value` is what the writer passed in: a bool, an int, a QString, a
    // QStringList, or an invalid QVariant when the key was set to none.
    virtual void onUpdate(const QString &key, const QVariant &value) = 0;
};
