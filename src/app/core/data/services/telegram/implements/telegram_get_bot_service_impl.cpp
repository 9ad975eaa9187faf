/*
 * Asks getMe for the bot behind a token and returns its username once the status and the fields of
 * the reply have been checked.
 */
#include "app/core/data/services/telegram/implements/telegram_get_bot_service_impl.h"

#include "app/core/data/errors/telegram_exception.h"
#include "app/core/data/services/telegram/telegram_http_decorator.h"

QCoro::Task<TelegramBotModel> TelegramGetBotServiceImpl::call(QString token)
{
    HttpRequestModel request{TelegramHttpDecorator::tokenPath(token, QStringLiteral("getMe"))};
    const HttpResponseModel response = co_await m_http.post(std::move(request));
    if (response.code != 200)
        throw InvalidTokenError();
    const QJsonObject result = response.data.value(QStringLiteral("result")).toObject();
    const QJsonValue id = result.value(QStringLiteral("id"));
    // The id has to be a whole number: toInteger falls back to 0 for 12.5, the comparison differs
    // and the reply is refused, while 12 passes.
    if (!id.isDouble() || id.toDouble() != double(id.toInteger()) || !result.value(QStringLiteral("first_name")).isString() ||
        !result.value(QStringLiteral("username")).isString())
        throw std::invalid_argument("Malformed getMe result");
    co_return TelegramBotModel{result.value(QStringLiteral("username")).toString()};
}
