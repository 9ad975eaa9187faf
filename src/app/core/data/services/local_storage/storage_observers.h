#pragma once

#include "app/core/data/services/local_storage/i_storage_observer.h"

#include <QList>
#include <QString>
#include <QVariant>

// The observer list shared by both stores.
class StorageObservers
{
public:
    void add(IStorageObserver *observer);
    void remove(IStorageObserver *observer);

    // Calls every observer that lists `key`, in the order they were added,
    // on a snapshot of the list. An observer removed by an earlier one is
    // skipped; one that throws does not stop the others.
    void notify(const QString &key, const QVariant &value) const;

private:
    QList<IStorageObserver *> m_observers;
};
