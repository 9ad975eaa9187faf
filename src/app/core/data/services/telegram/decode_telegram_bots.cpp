#include "app/core/data/services/telegram/decode_telegram_bots.h"

#include <QJsonDocument>

#include <stdexcept>

QList<BotModel> DecodeTelegramBots::call(const QStringList &texts)
{
    QList<BotModel> bots;
    bots.reserve(texts.size());
    for (const QString &text : texts) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isObject())
            throw std::invalid_argument("Stored bot is not a JSON object");
        bots.append(BotModel::fromJson(document.object()));
    }
    return bots;
}
