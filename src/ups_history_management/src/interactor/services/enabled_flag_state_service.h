#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class LocalStorage;

// One stored on/off flag, read once in the background when created and kept
// in memory; false until read (and when the read fails). update() writes
// the flag (the store's observers are told) and then keeps it.
class EnabledFlagStateService : public QObject
{
    Q_OBJECT

public:
    EnabledFlagStateService(std::shared_ptr<LocalStorage> storage, QString key);

    bool isEnabled() const { return m_isEnabled; }
    bool isRead() const { return m_read; }
    // Ends once the first read has ended.
    QCoro::Task<void> whenRead();
    QCoro::Task<void> update(bool value);

signals:
    void read();

private:
    QCoro::Task<void> initialize();

    std::shared_ptr<LocalStorage> m_storage;
    QString m_key;
    bool m_isEnabled = false;
    bool m_read = false;
    bool m_written = false;
};
