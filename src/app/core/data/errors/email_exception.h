/*
 * Gives the kinds of mail failure their own types, so a handler can catch one of them or take them
 * together as EmailException. The derived types store nothing of their own: a constructor passes a
 * fixed Portuguese title and text to the base. No server reply, address or error code travels with
 * them, so such detail has to be logged where the failure is detected.
 */
#pragma once

#include "app/core/data/errors/titled_exception.h"

// Failures of sending a mail, shown to the user.
class EmailException : public TitledException
{
public:
    using TitledException::TitledException;
};

// The text sends the user to the server and port fields, so it fits a server that could not be
// reached, not one that refused the mail.
class EmailServerConnectionError : public EmailException
{
public:
    EmailServerConnectionError()
        : EmailException(QStringLiteral("Falha na conexão com o servidor de e-mail!"),
                         QStringLiteral("Verifique se o servidor de e-mail e a porta SMTP foram preenchidos corretamente "
                                        "e tente novamente."))
    {
    }
};

class EmailAuthenticationError : public EmailException
{
public:
    EmailAuthenticationError()
        : EmailException(QStringLiteral("Falha de autenticação"),
                         QStringLiteral("Verifique se os campos usuário e senha do servidor SMTP foram preenchidos "
                                        "corretamente."))
    {
    }
};

class SecurityProtocolError : public EmailException
{
public:
    SecurityProtocolError()
        : EmailException(QStringLiteral("Falha no protocolo de negociação de segurança"),
                         QStringLiteral("Verifique se o servidor de e-mail necessita da ativação do SSL e configure "
                                        "adequadamente."))
    {
    }
};

// Carries no address: with several recipients, the user is not told which one was refused.
class InvalidRecipientsError : public EmailException
{
public:
    InvalidRecipientsError()
        : EmailException(QStringLiteral("E-mail destinatário é inválido"),
                         QStringLiteral("Verifique se o e-mail do destinatário está preenchido corretamente."))
    {
    }
};

// The sender (the SMTP user) is not an address a mail can come from.
class InvalidSenderError : public EmailException
{
public:
    InvalidSenderError()
        : EmailException(QStringLiteral("E-mail remetente é inválido"),
                         QStringLiteral("Verifique se o e-mail do remetente (Usuário SMTP) está preenchido "
                                        "corretamente."))
    {
    }
};

class InternalEmailServerError : public EmailException
{
public:
    // Chooses the text only; it is not stored, so a handler cannot read it back.
    enum class Cause { dialogue, other };

    // The title is "Erro!" for both causes. Without an argument the cause is `other`, which gives
    // the general "Algo deu errado" text.
    explicit InternalEmailServerError(Cause cause = Cause::other)
        : EmailException(QStringLiteral("Erro!"),
                         cause == Cause::dialogue
                             ? QStringLiteral("Ocorreu um problema na conexão com o servidor de e-mail ou o servidor de "
                                              "e-mail respondeu de forma inesperada, por favor, tente novamente.")
                             : QStringLiteral("Algo deu errado, por favor, tente novamente."))
    {
    }
};
