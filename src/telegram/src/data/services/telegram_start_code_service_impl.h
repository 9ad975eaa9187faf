#pragma once

#include "telegram/src/injector/services/telegram_start_code_service.h"

// Eight characters from the system's random source, of capitals and digits
// that cannot be mistaken for one another (no 0/O, no 1/I): 40 bits, and
// fit for a link's "start" parameter.
class TelegramStartCodeServiceImpl : public TelegramStartCodeService
{
public:
    QString next() override;

    static constexpr int length = 8;
    static inline const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
};
