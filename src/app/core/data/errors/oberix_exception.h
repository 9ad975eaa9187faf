/*
 * Gives the failures of the Oberix link their own types under one base, so a handler can react to
 * one kind or show any of them by title and text. The constructors take no arguments and the
 * wording is fixed, so the underlying cause is lost unless it is logged separately. Catch them by
 * reference: a copy made as OberixException no longer has the specific type.
 */
#pragma once

#include "app/core/data/errors/titled_exception.h"

// The Oberix link's user-facing failures.
class OberixException : public TitledException
{
public:
    using TitledException::TitledException;
};

class AccessKeyException : public OberixException
{
public:
    AccessKeyException()
        : OberixException(QStringLiteral("Chave de Acesso inválida"),
                          QStringLiteral("Verifique se a Chave de Acesso foi inserida corretamente."))
    {
    }
};

class SecretKeyException : public OberixException
{
public:
    SecretKeyException()
        : OberixException(QStringLiteral("Chave Secreta inválida"),
                          QStringLiteral("Verifique se a Chave Secreta foi inserida corretamente."))
    {
    }
};

// Concerns making the connection; ConnectionLostError is worded for one that existed and dropped.
// The name is in the global namespace, so a second class called ConnectionError elsewhere in the
// program would clash.
class ConnectionError : public OberixException
{
public:
    ConnectionError()
        : OberixException(QStringLiteral("Erro de conexão"),
                          QStringLiteral("Um erro inesperado aconteceu ao tentar se conectar, verifique o servidor do "
                                         "Oberix e tente novamente ."))
    {
    }
};

class ConnectionLostError : public OberixException
{
public:
    ConnectionLostError()
        : OberixException(QStringLiteral("Perda de conexão com o Oberix"),
                          QStringLiteral("A conexão foi perdida, verifique as configurações de conexão em ambos softwares."))
    {
    }
};

class UnexpectedError : public OberixException
{
public:
    UnexpectedError() : OberixException(QStringLiteral("Erro!"), QStringLiteral("Algum erro inesperado aconteceu.")) {}
};

// Kept apart from ConnectionError so that running out of time can be told from other failures to
// connect.
class OberixTimeoutError : public OberixException
{
public:
    OberixTimeoutError()
        : OberixException(QStringLiteral("Tempo de conexão esgotado!"),
                          QStringLiteral("O tempo para estabelecer uma conexão com Oberix foi ultrapassado, verifique se "
                                         "o Software do Oberix está configurado."))
    {
    }
};

// The text reports the link as temporarily disconnected as well as asking for the event code to be
// checked, so it is more than a field validation message.
class TriggerError : public OberixException
{
public:
    TriggerError()
        : OberixException(QStringLiteral("Cód do Evento Acionador inválido"),
                          QStringLiteral("O Oberix está desconectado temporariamente, verifique se o Evento Acionador foi "
                                         "inserido corretamente."))
    {
    }
};

// Same wording as TriggerError, but it points the user to the event's source number.
class SourceError : public OberixException
{
public:
    SourceError()
        : OberixException(QStringLiteral("Nº da Origem do Evento inválido"),
                          QStringLiteral("O Oberix está desconectado temporariamente, verifique se o Nº da Origem do "
                                         "Evento foi inserido corretamente."))
    {
    }
};

class OberixConnectionTestError : public OberixException
{
public:
    OberixConnectionTestError()
        : OberixException(QStringLiteral("Falha no teste de conexão"), QStringLiteral("Erro durante o carregamento do teste."))
    {
    }
};

// For a failed attempt to reconnect, as distinct from the loss itself, which ConnectionLostError
// reports.
class OberixRetryError : public OberixException
{
public:
    OberixRetryError()
        : OberixException(QStringLiteral("Falha na reconexão com o Oberix"),
                          QStringLiteral("A tentativa de  reconexão falhou, verifique as configurações de conexão em "
                                         "ambos softwares."))
    {
    }
};
