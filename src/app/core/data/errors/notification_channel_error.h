#pragma once

#include "app/core/data/errors/titled_exception.h"
#include "app/core/data/services/notifiers/notification_type.h"

// A channel could not deliver an event for a reason of its own (a record it
// cannot read, a reply it does not understand): what the user is told, in
// the channel's name. The English detail goes to the log.
class NotificationChannelError : public TitledException
{
public:
    explicit NotificationChannelError(NotificationType channel)
        : TitledException(titleFor(channel), messageFor(channel))
    {
    }

private:
    static QString titleFor(NotificationType channel)
    {
        switch (channel) {
        case NotificationType::telegram:
            return QStringLiteral("Falha no envio pelo Telegram!");
        case NotificationType::oberix:
            return QStringLiteral("Falha no envio ao Oberix!");
        case NotificationType::email:
            return QStringLiteral("Falha no envio do e-mail!");
        case NotificationType::app:
            break;
        }
        return QStringLiteral("Erro!");
    }
    static QString messageFor(NotificationType channel)
    {
        switch (channel) {
        case NotificationType::telegram:
            return QStringLiteral("Não foi possível enviar a notificação pelo Telegram. Verifique os bots cadastrados "
                                  "e tente novamente.");
        case NotificationType::oberix:
            return QStringLiteral("Não foi possível enviar a notificação ao servidor do Oberix. Verifique as "
                                  "configurações da integração e tente novamente.");
        case NotificationType::email:
            return QStringLiteral("Não foi possível enviar a notificação por e-mail. Verifique as configurações do "
                                  "servidor de e-mail e tente novamente.");
        case NotificationType::app:
            break;
        }
        return QStringLiteral("Algo deu errado, por favor, tente novamente.");
    }
};
