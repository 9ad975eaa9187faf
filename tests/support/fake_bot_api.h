#pragma once

#include "support/loopback_http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QString>

// A scripted fake of the Bot API on 127.0.0.1: "/bot<token>/getMe",
// "getUpdates" and "sendMessage" answer for the bots it knows (401 for any
// other token), and every request is recorded with its token and method.
// An override answers one method (for every token) with any status, body,
// delay or a dropped connection instead, a number of times or for good.
class FakeBotApi
{
public:
    using Reply = LoopbackHttpServer::Reply;

    struct Call {
        QString token;
        QString method;
        QJsonObject body;
    };

    FakeBotApi();

    QUrl url() const { return m_server.url(); }
    LoopbackHttpServer &server() { return m_server; }

    void addBot(const QString &token, const QString &username);
    // A message written in a chat of the bot, as getUpdates lists it (update
    // ids grow in the order of the calls).
    void addMessage(const QString &token, qint64 chatId, const QString &text,
                    const QString &chatType = QStringLiteral("private"));
    // Any update object; its "update_id" is set.
    void addUpdate(const QString &token, QJsonObject update);

    // `times` < 0: until cleared.
    void override(const QString &method, Reply reply, int times = -1);
    // The usual answer of a method, held back `ms`, `times` times.
    void delay(const QString &method, int ms, int times = 1);
    void clearOverrides() { m_overrides.clear(); }

    QList<Call> calls() const;
    QList<Call> callsOf(const QString &method) const;
    bool waitForCalls(int count) { return m_server.waitForRequests(count); }
    void clearCalls() { m_server.clearRequests(); }
    // Forgets bots, overrides and calls.
    void reset()
    {
        m_bots.clear();
        m_overrides.clear();
        m_server.clearRequests();
    }

private:
    struct Bot {
        QString username;
        QJsonArray updates;
    };
    struct Override {
        Reply reply;
        int times;
        int delayOnly = 0; // > 0: the usual answer, held back
    };

    Reply answer(const LoopbackHttpServer::Request &request);
    Reply usualAnswer(const Call &call);
    static Call parse(const LoopbackHttpServer::Request &request);

    LoopbackHttpServer m_server;
    QHash<QString, Bot> m_bots;
    QHash<QString, Override> m_overrides;
    qint64 m_nextUpdateId = 100;
    qint64 m_nextMessageId = 1;
};
