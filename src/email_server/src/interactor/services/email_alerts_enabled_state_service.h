#pragma once

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

class LocalStorage;

// The "e-mail alerts on" flag, read once in the background and kept in
// memory; update() writes it (with the store's observers told) first.
class EmailAlertsEnabledStateService : public QObject
{
    Q_OBJECT

public:
    explicit EmailAlertsEnabledStateService(std::shared_ptr<LocalStorage> storage);

    // None until read.
    std::optional<bool> isEnabled() const { return m_isEnabled; }
    QCoro::Task<void> update(bool value);

private:
    QCoro::Task<void> _initialize();

    std::shared_ptr<LocalStorage> m_storage;
    std::optional<bool> m_isEnabled;
};
