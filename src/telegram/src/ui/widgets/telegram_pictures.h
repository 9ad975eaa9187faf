#pragma once

#include "app/utils/design_system/app_design.h"

#include <QPixmap>
#include <QString>

// The pictures of the Telegram settings, drawn by our own code at the size
// asked: the QR picture of the bot-creation address, and the sketches of a
// chat with the bot-creation service that the tutorial and the error dialogs
// show ("assets/images/telegram_one.png" to "…_nine.png").
namespace TelegramPictures {

// The address the QR picture holds (opened by the phone's app) and the
// address of the link (the web client, on the same chat).
inline const QString kBotFatherAppAddress = QStringLiteral("https://t.me/BotFather");
inline const QString kBotFatherWebAddress = QStringLiteral("https://web.telegram.org/k/#@BotFather");
inline const QString kQrCode = QStringLiteral("assets/images/qr_code.png");

// Dark cells on white with the quiet zone, `side` pixels square.
QPixmap qrCode(const QString &text, int side);

// One of the nine sketches (or the QR picture), `size` at most, in the
// design's colours; an unknown name gives an empty picture.
QPixmap picture(const QString &name, QSize size, const AppDesign &design, qreal devicePixelRatio = 1.0);
bool isKnown(const QString &name);

} // namespace TelegramPictures
