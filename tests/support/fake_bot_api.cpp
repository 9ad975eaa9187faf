/*
 * Answers bot requests from a table of bots keyed by token, with a second table of overrides,
 * keyed by method, that is looked at first. A request is split into token, method and body by
 * parse(), both to answer it and when a test asks for the calls, which are read back from the
 * server's own record. Tests fill the two tables before the requests they are meant for.
 */
#include "support/fake_bot_api.h"

#include <QUrl>

FakeBotApi::FakeBotApi()
{
    // The handler keeps a pointer to this object, which therefore has to stay at its address while
    // the server can call it.
    m_server.setHandler([this](const LoopbackHttpServer::Request &request) { return answer(request); });
}

void FakeBotApi::addBot(const QString &token, const QString &username) { m_bots[token].username = username; }

// Creates the bot if the token is new, with an empty username, so the token is accepted from then
// on. `chatId` serves as the sender's id too.
void FakeBotApi::addMessage(const QString &token, qint64 chatId, const QString &text, const QString &chatType)
{
    const qint64 messageId = m_nextMessageId++;
    addUpdate(token, QJsonObject{{"message", QJsonObject{{"message_id", messageId},
                                                          {"from", QJsonObject{{"id", chatId}, {"is_bot", false}}},
                                                          {"chat", QJsonObject{{"id", chatId}, {"type", chatType}}},
                                                          {"date", 1700000000},
                                                          {"text", text}}}});
}

void FakeBotApi::addUpdate(const QString &token, QJsonObject update)
{
    // Replaces an "update_id" the caller may have put in; the first one given is 100.
    update.insert("update_id", m_nextUpdateId++);
    m_bots[token].updates.append(update);
}

void FakeBotApi::override(const QString &method, Reply reply, int times)
{
    // One entry per method: a later override() or delay() for the same method takes the place of
    // the earlier one.
    m_overrides.insert(method, Override{std::move(reply), times});
}

// `ms` has to be above 0, since that is how answer() tells a delay from a replacement reply. The
// empty Reply is just a filler.
void FakeBotApi::delay(const QString &method, int ms, int times)
{
    m_overrides.insert(method, Override{Reply{}, times, ms});
}

FakeBotApi::Call FakeBotApi::parse(const LoopbackHttpServer::Request &request)
{
    // "/bot<token>/<method>", the token percent-encoded.
    QString path = QUrl::fromPercentEncoding(request.path);
    Call call;
    if (path.startsWith(QStringLiteral("/bot"))) {
        path.remove(0, 4);
        // The last slash is the divider, so a token may itself contain one: "/bot123:abc/getMe"
        // gives the token "123:abc" and the method "getMe".
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        call.token = path.left(slash);
        call.method = slash >= 0 ? path.mid(slash + 1) : QString();
    }
    call.body = request.json();
    return call;
}

QList<FakeBotApi::Call> FakeBotApi::calls() const
{
    QList<Call> out;
    for (const auto &request : m_server.requests())
        out.append(parse(request));
    return out;
}

QList<FakeBotApi::Call> FakeBotApi::callsOf(const QString &method) const
{
    QList<Call> out;
    for (const Call &call : calls()) {
        if (call.method == method)
            out.append(call);
    }
    return out;
}

FakeBotApi::Reply FakeBotApi::answer(const LoopbackHttpServer::Request &request)
{
    const Call call = parse(request);
    if (auto found = m_overrides.find(call.method); found != m_overrides.end()) {
        // Copied out before the entry may be erased, which would leave `found` dangling. Only a
        // positive count runs down: with 2, the first request leaves 1, the second removes the
        // entry and the third gets the usual answer.
        Reply reply = found->reply;
        const int delayOnly = found->delayOnly;
        if (found->times > 0 && --found->times == 0)
            m_overrides.erase(found);
        if (delayOnly <= 0)
            return reply;
        // Built now and only held back, so an update added during the delay is not in it.
        reply = usualAnswer(call);
        reply.delayMs = delayOnly;
        return reply;
    }
    return usualAnswer(call);
}

// The token is checked before the method, so an unknown bot gets 401 even for a method that
// doesn't exist.
FakeBotApi::Reply FakeBotApi::usualAnswer(const Call &call)
{
    const auto bot = m_bots.constFind(call.token);
    if (bot == m_bots.constEnd())
        return Reply::json(401, {{"ok", false}, {"error_code", 401}, {"description", "Unauthorized"}});
    if (call.method == QLatin1String("getMe"))
        return Reply::json(200, {{"ok", true},
                                 {"result", QJsonObject{{"id", 4242}, {"is_bot", true},
                                                        {"first_name", "Bot"}, {"username", bot->username}}}});
    // Lists the bot's updates in full on each call: an offset in the request is ignored and
    // nothing is dropped.
    if (call.method == QLatin1String("getUpdates"))
        return Reply::json(200, {{"ok", true}, {"result", bot->updates}});
    // Takes its id from the counter addMessage() uses, so sent and received messages don't share
    // one.
    if (call.method == QLatin1String("sendMessage"))
        return Reply::json(200, {{"ok", true},
                                 {"result", QJsonObject{{"message_id", m_nextMessageId++},
                                                        {"chat", QJsonObject{{"id", call.body.value("chat_id")}}},
                                                        {"text", call.body.value("text")}}}});
    return Reply::json(404, {{"ok", false}, {"error_code", 404}, {"description", "Not Found"}});
}
