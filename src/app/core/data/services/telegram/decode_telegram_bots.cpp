/*
 * Parses stored JSON texts into bots and treats bad input in two ways: call throws at the first
 * bad text and returns no list, while readable sends each text through one, skips a bad one and
 * counts it.
 */
#include "app/core/data/services/telegram/decode_telegram_bots.h"

#include <QJsonDocument>

#include <stdexcept>

std::optional<BotModel> DecodeTelegramBots::one(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that does not parse gives a null document, which fails this test just as an array does.
    if (!document.isObject())
        return std::nullopt;
    try {
        return BotModel::fromJson(document.object());
    } catch (const std::invalid_argument &) {
        // Other exceptions still leave the function.
        return std::nullopt;
    }
}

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

DecodeTelegramBots::Readable DecodeTelegramBots::readable(const QStringList &texts)
{
    Readable result;
    for (const QString &text : texts) {
        if (std::optional<BotModel> bot = one(text))
            result.bots.append(*bot);
        else
            ++result.damaged;
    }
    return result;
}
