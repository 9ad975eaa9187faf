#include "platform/reachability/reachability_check.h"

#include "platform/reachability/endpoint_probe.h"
#include "platform/reachability/kept_connections.h"

#include <QPointer>

#include <QCoroSignal>

namespace {

// One round of probes: settles at the first endpoint that answers, or when
// every endpoint has failed.
class ProbeRound : public QObject
{
    Q_OBJECT

public:
    bool reached = false;
    int pending = 0;

    void probeEnded(bool answered)
    {
        if (settled)
            return;
        --pending;
        if (answered)
            reached = true;
        if (reached || pending == 0) {
            settled = true;
            emit done();
        }
    }

    bool settled = false;

signals:
    void done();
};

} // namespace

QList<QUrl> ReachabilityCheck::defaultEndpoints()
{
    return {QUrl(QStringLiteral("https://example.com/")), QUrl(QStringLiteral("https://www.iana.org/")),
            QUrl(QStringLiteral("https://www.wikipedia.org/"))};
}

ReachabilityCheck::ReachabilityCheck(QList<QUrl> endpoints, std::chrono::milliseconds timeout,
                                     std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_endpoints(std::move(endpoints))
    , m_timeout(timeout)
    , m_interval(interval)
    , m_connections(std::make_shared<KeptConnections>())
{
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { repeat(); });
}

ReachabilityCheck::~ReachabilityCheck() = default;

QCoro::Task<ReachabilityStatus> ReachabilityCheck::check()
{
    // Everything the probes touch lives in this frame, in the probes
    // themselves or in the shared connections, so the object may go while a
    // check runs.
    const std::shared_ptr<KeptConnections> connections = m_connections;
    const QList<QUrl> endpoints = m_endpoints;
    const std::chrono::milliseconds timeout = m_timeout;
    if (endpoints.isEmpty())
        co_return ReachabilityStatus::disconnected;

    ProbeRound round;
    round.pending = int(endpoints.size());
    QList<QPointer<EndpointProbe>> probes;
    for (const QUrl &endpoint : endpoints) {
        auto *probe = new EndpointProbe(endpoint, timeout, connections);
        QObject::connect(probe, &EndpointProbe::ended, &round, &ProbeRound::probeEnded);
        probes.append(probe);
        probe->start();
    }

    auto settled = qCoro(&round, &ProbeRound::done);
    co_await settled;
    // The others are not needed any more.
    for (const QPointer<EndpointProbe> &probe : std::as_const(probes)) {
        if (probe)
            probe->cancel();
    }
    co_return round.reached ? ReachabilityStatus::connected : ReachabilityStatus::disconnected;
}

void ReachabilityCheck::connectNotify(const QMetaMethod &signal)
{
    // Qt may hold its connection lock here: only arm the timer, the loop
    // itself looks at the receivers.
    if (signal == QMetaMethod::fromSignal(&ReachabilityCheck::statusChanged) && !m_checking &&
        !m_repeatTimer.isActive())
        m_repeatTimer.start(0);
}

bool ReachabilityCheck::hasListener() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ReachabilityCheck::statusChanged));
}

QCoro::Task<void> ReachabilityCheck::repeat()
{
    QPointer<ReachabilityCheck> self(this);
    if (!hasListener()) {
        // The last listener left: stop, and greet the next one afresh.
        m_lastEmitted.reset();
        co_return;
    }
    m_checking = true;
    QCoro::Task<ReachabilityStatus> checking = check();
    const ReachabilityStatus status = co_await checking;
    if (!self)
        co_return;
    m_checking = false;
    if (!hasListener()) {
        m_lastEmitted.reset();
        co_return;
    }
    if (m_lastEmitted != status) {
        m_lastEmitted = status;
        emit statusChanged(status);
    }
    if (self && hasListener())
        m_repeatTimer.start(m_interval);
}

#include "reachability_check.moc"
