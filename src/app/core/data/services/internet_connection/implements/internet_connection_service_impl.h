#pragma once

#include "app/core/data/services/internet_connection/internet_connection_service.h"

#include <QMetaObject>

#include <QCoroTask>

#include <optional>

class ReachabilityCheck;

// Follows the shared reachability check from construction until `close`:
// one check at once, then every status change it reports.
class InternetConnectionServiceImpl : public InternetConnectionService
{
    Q_OBJECT

public:
    explicit InternetConnectionServiceImpl(ReachabilityCheck &connectionCheck, QObject *parent = nullptr);
    ~InternetConnectionServiceImpl() override;

    std::optional<bool> isConnected() const override { return m_isConnected; }
    void close() override;

private:
    QCoro::Task<void> start();

    ReachabilityCheck &m_connectionCheck;
    QMetaObject::Connection m_sub;
    std::optional<bool> m_isConnected;
    bool m_closed = false;
};
