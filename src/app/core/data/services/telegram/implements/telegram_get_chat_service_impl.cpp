/*
 * Picks one chat out of a bot's getUpdates reply: call goes through the updates, keeps the newest
 * that carriesCode accepts and builds the chat record from it.
 */
#include "app/core/data/services/telegram/implements/telegram_get_chat_service_impl.h"

#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"

#include <QJsonArray>

#include <optional>

bool TelegramGetChatServiceImpl::carriesCode(const QJsonObject &update, const QString &code)
{
    const QString wanted = code.trimmed();
    // Each text contains the empty string, so without this test a blank code would match any
    // private message.
    if (wanted.isEmpty())
        return false;
    const QJsonValue message = update.value(QStringLiteral("message"));
    if (!message.isObject())
        return false;
    const QJsonObject chat = message.toObject().value(QStringLiteral("chat")).toObject();
    // A missing chat or type reads as an empty string and is refused along with groups.
    if (chat.value(QStringLiteral("type")).toString() != QLatin1String("private"))
        return false;
    const QString text = message.toObject().value(QStringLiteral("text")).toString();
    return text == QStringLiteral("/start ") + wanted || text.contains(wanted, Qt::CaseInsensitive);
}

QCoro::Task<ChatModel> TelegramGetChatServiceImpl::call(QString token, QString username, QString code)
{
    HttpRequestModel request{TelegramHttpDecorator::tokenPath(token, QStringLiteral("getUpdates"))};
    const HttpResponseModel response = co_await m_http.post(std::move(request));
    if (response.code != 200)
        throw InvalidTokenError();
    const QJsonArray updates = response.data.value(QStringLiteral("result")).toArray();
    // The most recent one: the highest update id (the list's order as a
    // tie-break).
    std::optional<QJsonObject> chosen;
    qint64 chosenId = 0;
    for (const QJsonValue &value : updates) {
        const QJsonObject update = value.toObject();
        if (!carriesCode(update, code))
            continue;
        const qint64 id = update.value(QStringLiteral("update_id")).toInteger(0);
        // The comparison lets the later entry win a tie, and a missing id counts as 0: ids 7, 9, 9
        // choose the third update.
        if (!chosen || id >= chosenId) {
            chosen = update;
            chosenId = id;
        }
    }
    if (!chosen)
        throw ChatNotStartedError();
    // The typed name goes into the update itself, so fromRequestJson receives both in one object.
    chosen->insert(QStringLiteral("username"), username);
    co_return ChatModel::fromRequestJson(*chosen);
}
