#include "app/core/data/services/telegram/implements/telegram_send_message_service_impl.h"

#include "app/core/data/errors/http_client_exception.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"

QCoro::Task<void> TelegramSendMessageServiceImpl::call(qint64 chatId, QString text, QString token)
{
    QJsonObject body;
    body.insert(QStringLiteral("chat_id"), chatId);
    body.insert(QStringLiteral("text"), text);
    HttpRequestModel request;
    request.path = TelegramHttpDecorator::tokenPath(token, QStringLiteral("sendMessage"));
    request.data = body;
    try {
        co_await m_http.post(std::move(request));
    } catch (const HttpUnreadableReplyError &) {
        // An error page is a reply like a refusal: this bot's message did
        // not go, and nothing more is to be done about it.
    }
}
