/*
 * Builds the code character by character; bounded(32) yields 0 to 31, so the index always fits the
 * alphabet.
 */
#include "telegram/src/data/services/telegram_start_code_service_impl.h"

#include <QRandomGenerator>

QString TelegramStartCodeServiceImpl::next()
{
    QString code;
    for (int i = 0; i < length; ++i)
        code.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
    return code;
}
