/*
 * Maps a captured exception to the title and message of an error dialog by rethrowing it and
 * letting the catch clauses sort it by type. Exceptions that bring their own user texts pass them
 * through unlogged; for the others a fixed Portuguese text is shown and the original text goes to
 * the log.
 */
#include "app/core/data/errors/user_facing_error.h"

#include "app/core/data/errors/database_exception.h"
#include "app/core/data/errors/event_execution_exception.h"
#include "app/core/data/errors/exporting_exception.h"
#include "app/core/data/errors/storage_exception.h"
#include "app/core/data/errors/titled_exception.h"
#include "app/core/data/errors/ups_exception.h"
#include "app/core/data/services/run_event/system_shutdown_command.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrors, "vantelo.errors")

namespace {

const QString genericTitle = QStringLiteral("Erro!");
const QString genericMessage = QStringLiteral("Algo deu errado, por favor, tente novamente.");

// Logs the developer text under the title the user sees, then hands the dialog text back, so a
// catch clause can log and return in one expression.
UserFacingError logged(const std::exception &error, UserFacingError shown)
{
    qCWarning(lcErrors).noquote() << shown.title << "-" << QString::fromLocal8Bit(error.what());
    return shown;
}

} // namespace

// The first matching clause wins, so the std::exception clause has to stay below the specific
// families. StorageFailureError, for example, is caught as a TitledException and keeps its own
// texts.
UserFacingError UserFacingError::of(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered before the try.
    if (!error)
        return {genericTitle, genericMessage};
    try {
        std::rethrow_exception(error);
    } catch (const TitledException &e) {
        return {e.title(), e.message()};
    } catch (const EventExecutionException &e) {
        return {e.title(), e.message()};
    } catch (const ExportingException &e) {
        // The title is optional in this family; the message is not.
        return {e.title().value_or(genericTitle), e.message()};
    } catch (const ShutdownCommandError &e) {
        return logged(e, {QStringLiteral("Falha ao desligar o computador!"),
                          QStringLiteral("O comando de desligamento do computador não pôde ser executado.")});
    } catch (const UPSException &e) {
        return logged(e, {QStringLiteral("Falha na comunicação com o UPS!"),
                          QStringLiteral("O comando não chegou ao UPS. Verifique a conexão USB com o UPS e tente "
                                         "novamente.")});
    } catch (const DatabaseException &e) {
        return logged(e, {QStringLiteral("Falha no banco de dados!"),
                          QStringLiteral("Não foi possível ler ou gravar os históricos da aplicação.")});
    } catch (const StorageException &e) {
        return logged(e, {QStringLiteral("Falha nas configurações!"),
                          QStringLiteral("Não foi possível ler ou gravar as configurações da aplicação.")});
    } catch (const std::exception &e) {
        // Takes the standard exceptions without a family above, such as TelegramException.
        return logged(e, {genericTitle, genericMessage});
    } catch (...) {
        // The thrown object is not a std::exception, so there is no what() to log.
        qCWarning(lcErrors) << "a failure of unknown kind";
        return {genericTitle, genericMessage};
    }
}
