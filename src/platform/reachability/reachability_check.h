#pragma once

#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>

class KeptConnections;

#include <chrono>
#include <memory>
#include <optional>

enum class ReachabilityStatus { connected, disconnected };

// Whether the internet can be reached: a check asks every endpoint at once
// and answers connected when at least one of them replies, with any HTTP
// status, within the time-out. Redirects are not followed (any status is an
// answer), and nothing of the reply is used but its status. The probes run
// on the calling thread; an endpoint's connection is kept open between
// checks when its server allows.
//
// While `statusChanged` has a receiver the check is repeated every interval
// (counted from the end of the previous check) and the status is emitted
// only when it differs from the previous one; the first check after the
// first receiver connects always emits.
class ReachabilityCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout{std::chrono::seconds(5)};
    static constexpr std::chrono::milliseconds defaultInterval{std::chrono::seconds(5)};

    // A few public hosts of independent operators, so one outage is not taken
    // for the internet's.
    static QList<QUrl> defaultEndpoints();

    explicit ReachabilityCheck(QList<QUrl> endpoints = defaultEndpoints(),
                               std::chrono::milliseconds timeout = defaultTimeout,
                               std::chrono::milliseconds interval = defaultInterval, QObject *parent = nullptr);
    ~ReachabilityCheck() override;

    // One check now. Never throws: an endpoint that fails or times out
    // counts as not answering.
    QCoro::Task<ReachabilityStatus> check();

    QList<QUrl> endpoints() const { return m_endpoints; }

signals:
    void statusChanged(ReachabilityStatus status);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    bool hasListener() const;
    QCoro::Task<void> repeat();

    QList<QUrl> m_endpoints;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_interval;
    // Shared with checks in flight, which may outlive this object.
    std::shared_ptr<KeptConnections> m_connections;
    QTimer m_repeatTimer;
    bool m_checking = false;
    std::optional<ReachabilityStatus> m_lastEmitted;
};
