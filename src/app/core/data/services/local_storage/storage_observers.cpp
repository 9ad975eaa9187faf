/*
 * Keeps observer pointers without nulls or duplicates and passes a change to those listening to
 * its key. notify() walks a copy, so callbacks may add or remove observers meanwhile.
 */
#include "app/core/data/services/local_storage/storage_observers.h"

void StorageObservers::add(IStorageObserver *observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void StorageObservers::remove(IStorageObserver *observer)
{
    m_observers.removeAll(observer);
}

void StorageObservers::notify(const QString &key, const QVariant &value) const
{
    const QList<IStorageObserver *> snapshot = m_observers;
    for (IStorageObserver *observer : snapshot) {
        // Tested before the pointer is used, since a removed observer may already be destroyed.
        if (!m_observers.contains(observer))
            continue;
        try {
            if (observer->listeningTo().contains(key))
                observer->onUpdate(key, value);
        } catch (...) {
            // An observer's failure is its own; the writer and the other
            // observers carry on.
        }
    }
}
