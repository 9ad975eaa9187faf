/*
 * Caches whether the internet is reachable: construction starts one asynchronous check, whose
 * answer is followed by status signals until closing drops the subscription.
 */
#include "app/core/data/services/internet_connection/implements/internet_connection_service_impl.h"

#include "platform/reachability/reachability_check.h"

#include <QPointer>

InternetConnectionServiceImpl::InternetConnectionServiceImpl(ReachabilityCheck &connectionCheck, QObject *parent)
    : InternetConnectionService(parent)
    , m_connectionCheck(connectionCheck)
{
    start();
}

InternetConnectionServiceImpl::~InternetConnectionServiceImpl()
{
    close();
}

QCoro::Task<void> InternetConnectionServiceImpl::start()
{
    // The object can be deleted while the check is awaited, so this guard is tested before
    // `m_closed` or any other member is read. A close during the wait also ends here, before a
    // subscription is made.
    QPointer<InternetConnectionServiceImpl> self(this);
    QCoro::Task<ReachabilityStatus> checking = m_connectionCheck.check();
    const ReachabilityStatus status = co_await checking;
    if (!self || m_closed)
        co_return;
    m_isConnected = status == ReachabilityStatus::connected;
    m_sub = connect(&m_connectionCheck, &ReachabilityCheck::statusChanged, this,
                    [this](ReachabilityStatus changed) { m_isConnected = changed == ReachabilityStatus::connected; });
}

void InternetConnectionServiceImpl::close()
{
    m_closed = true;
    disconnect(m_sub);
}
