/*
 * Immutable values that describe what the Oberix dialog draws: a title, a message, one or two
 * button labels and a flag that asks for an action. The base constructor is protected, so a state
 * is built only through a derived type, and code holding a base pointer tells states apart by
 * their dynamic type. Loading states come from two factories that pair a kind with its texts,
 * while success and error states let the caller choose the flag. Every field is const, so a change
 * of state means a new object.
 */
#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace OberixPopup {

// What the dialog shows. `notify` asks the dialog to act on the state (close,
// move to the settings, reconnect) rather than only draw it.
class OberixPopupState
{
public:
    // Makes the hierarchy polymorphic, which dynamic_cast needs, and lets a state be deleted
    // through a base pointer.
    virtual ~OberixPopupState() = default;
    const QString title;
    const QString message;
    const QString primaryText;
    // Holds nullopt when the state has no second button text, as in the initial and success
    // states.
    const std::optional<QString> secondaryText;
    const bool notify;

protected:
    OberixPopupState(QString title, QString message, QString primaryText, std::optional<QString> secondaryText,
                     bool notify)
        : title(std::move(title)), message(std::move(message)), primaryText(std::move(primaryText)),
          secondaryText(std::move(secondaryText)), notify(notify)
    {
    }
};

class InitialPopupState : public OberixPopupState
{
public:
    InitialPopupState() : OberixPopupState(QString(), QString(), QStringLiteral("Ok"), std::nullopt, false) {}
};

class LoadingPopupState : public OberixPopupState
{
public:
    enum class Kind { testingConnection, retry };
    const Kind kind;

    static LoadingPopupState testingConnection()
    {
        return LoadingPopupState(Kind::testingConnection, QStringLiteral("Teste de conexão com Oberix carregando..."),
                                 QStringLiteral("Aguarde o resultado do teste de conexão..."), QStringLiteral("Ok"),
                                 std::nullopt);
    }
    static LoadingPopupState retry()
    {
        return LoadingPopupState(Kind::retry, QStringLiteral("Aguarde a reconexão com o Oberix"),
                                 QStringLiteral("A conexão foi perdida, aguarde a reconexão com o Oberix."),
                                 QStringLiteral("Tentar Reconexão"), QStringLiteral("Fechar"));
    }

private:
    // Passes false for notify, so a loading state is only drawn and does not ask the dialog to
    // act.
    LoadingPopupState(Kind kind, QString title, QString message, QString primary, std::optional<QString> secondary)
        : OberixPopupState(std::move(title), std::move(message), std::move(primary), std::move(secondary), false),
          kind(kind)
    {
    }
};

class SuccessPopupState : public OberixPopupState
{
public:
    explicit SuccessPopupState(bool notify)
        : OberixPopupState(QStringLiteral("Conexão com Oberix estabelecida!"),
                           QStringLiteral("Conexão estável e verificada com sucesso."), QStringLiteral("Ok"),
                           std::nullopt, notify)
    {
    }
};

class ErrorPopupState : public OberixPopupState
{
public:
    ErrorPopupState(std::exception_ptr error, QString title, QString message, QString primaryText,
                    std::optional<QString> secondaryText, bool notify)
        : OberixPopupState(std::move(title), std::move(message), std::move(primaryText), std::move(secondaryText),
                           notify),
          error(std::move(error))
    {
    }
    // Keeps the concrete exception type without slicing. It has to be rethrown to be examined, so
    // check it for null first.
    const std::exception_ptr error;
};

} // namespace OberixPopup
