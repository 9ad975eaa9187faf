#include "app/core/data/services/telegram/implements/telegram_get_chat_service_impl.h"

#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"

#include <QJsonArray>

namespace {

QString plainName(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('@')))
        name.remove(0, 1);
    return name;
}

bool writtenBy(const QJsonObject &update, const QString &sender)
{
    const QString from = update.value(QStringLiteral("message"))
                             .toObject()
                             .value(QStringLiteral("from"))
                             .toObject()
                             .value(QStringLiteral("username"))
                             .toString();
    return !from.isEmpty() && plainName(from).compare(sender, Qt::CaseInsensitive) == 0;
}

} // namespace

QCoro::Task<ChatModel> TelegramGetChatServiceImpl::call(QString token, QString username, QString senderUsername)
{
    HttpRequestModel request{TelegramHttpDecorator::tokenPath(token, QStringLiteral("getUpdates"))};
    const HttpResponseModel response = co_await m_http.post(std::move(request));
    if (response.code != 200)
        throw InvalidTokenError();
    const QJsonArray updates = response.data.value(QStringLiteral("result")).toArray();
    const QString sender = plainName(senderUsername);
    for (const QJsonValue &value : updates) {
        QJsonObject update = value.toObject();
        if (sender.isEmpty() || !writtenBy(update, sender))
            continue;
        update.insert(QStringLiteral("username"), username);
        co_return ChatModel::fromRequestJson(update);
    }
    throw ChatNotStartedError();
}
