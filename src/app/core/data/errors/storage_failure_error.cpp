/*
 * Turns a kind of storage failure and a path into the Portuguese title and message of a titled
 * exception. The constructor picks both texts by kind; the message is a template whose %1 stands
 * for the path and is filled in as the last step. For the two kinds that can set a file aside, an
 * empty path means no copy was kept, and the sentence about the copy is left out.
 */
#include "app/core/data/errors/storage_failure_error.h"

namespace {

// The title depends on the kind alone. settingsDamaged and settingsReset share one, so only their
// messages tell the user which of them happened.
QString titleOf(StorageFailureKind kind)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // kind that was added without a text.
    switch (kind) {
    case StorageFailureKind::dataFolder:
        return QStringLiteral("Pasta de dados inacessível");
    case StorageFailureKind::settingsDamaged:
        return QStringLiteral("Configurações redefinidas");
    case StorageFailureKind::settingsRestored:
        return QStringLiteral("Configurações restauradas");
    case StorageFailureKind::settingsUnreadable:
        return QStringLiteral("Configurações não lidas");
    case StorageFailureKind::settingsReset:
        return QStringLiteral("Configurações redefinidas");
    case StorageFailureKind::settingsWrite:
        return QStringLiteral("Configurações não salvas");
    case StorageFailureKind::databaseUnavailable:
        return QStringLiteral("Banco de dados indisponível");
    case StorageFailureKind::databaseDamaged:
        return QStringLiteral("Banco de dados danificado");
    case StorageFailureKind::databaseNewer:
        return QStringLiteral("Banco de dados de versão mais nova");
    case StorageFailureKind::diskFull:
        return QStringLiteral("Disco cheio");
    }
    // Reached only by a value that has no case above.
    return QStringLiteral("Erro!");
}

// What the database failures that keep their event records in memory go on to say.
QString keptUntil(const QString &when)
{
    // This %1 is filled here, before the caller joins the text to its own, so the caller's %1 is
    // still there for the path. Filling it after joining would put the path in both places.
    return QStringLiteral("O monitoramento continua; os registros de eventos ficam guardados na memória e serão "
                          "gravados quando %1.")
        .arg(when);
}

// What the defaults in place of lost settings mean for the user.
QString defaultsInUse()
{
    // Added for settingsDamaged and settingsUnreadable, where all settings are at their defaults.
    // settingsRestored goes without it, because there the shutdown settings came back from the
    // copy.
    return QStringLiteral("O desligamento automático está desativado até ser configurado novamente. Nenhum "
                          "registro do histórico de status será apagado até que as configurações de gravação "
                          "sejam salvas novamente.");
}

// Returns the template with %1 still open. withCopy matters only to settingsDamaged and
// settingsRestored.
QString messageOf(StorageFailureKind kind, bool withCopy)
{
    // Where the damaged file was kept, when it could be kept.
    const auto keptCopy = [withCopy](const QString &sentence) {
        // Without a copy the whole sentence goes, and its %1 with it. The space parts it from the
        // sentence before, which ends without one.
        return withCopy ? QStringLiteral(" ") + sentence : QString();
    };
    switch (kind) {
    case StorageFailureKind::dataFolder:
        return QStringLiteral("Não foi possível usar a pasta de dados %1. O nobreak continua sendo monitorado e o "
                              "desligamento automático segue as configurações que puderam ser lidas, mas "
                              "configurações e registros podem não ser salvos.");
    case StorageFailureKind::settingsDamaged:
        return QStringLiteral("O arquivo de configurações estava danificado e não pôde ser lido: todas as "
                              "configurações voltaram ao padrão. ")
               + defaultsInUse() + keptCopy(QStringLiteral("Uma cópia do arquivo foi guardada em %1."));
    case StorageFailureKind::settingsRestored:
        return QStringLiteral("O arquivo de configurações estava danificado ou ausente: as configurações "
                              "foram restauradas da última cópia válida, inclusive o desligamento automático. "
                              "Confira-as nas telas de configuração.")
               + keptCopy(QStringLiteral("Uma cópia do arquivo danificado foi guardada em %1."));
    // Here %1 receives the list of settings that were reset, passed in through the path argument,
    // not a file.
    case StorageFailureKind::settingsReset:
        return QStringLiteral("Algumas configurações estavam gravadas num formato inválido e voltaram ao padrão: %1. "
                              "Revise-as nas telas de configuração.");
    case StorageFailureKind::settingsUnreadable:
        return QStringLiteral("Não foi possível abrir o arquivo de configurações %1. O programa segue com as "
                              "configurações padrão e não altera o arquivo enquanto não conseguir lê-lo. ")
               + defaultsInUse();
    case StorageFailureKind::settingsWrite:
        return QStringLiteral("Não foi possível gravar as configurações em %1. As alterações valem enquanto o "
                              "programa estiver aberto, e a gravação será tentada novamente.");
    case StorageFailureKind::databaseUnavailable:
        return QStringLiteral("Não foi possível usar o banco de dados %1. ")
               + keptUntil(QStringLiteral("o banco voltar a funcionar"));
    case StorageFailureKind::databaseDamaged:
        return QStringLiteral("O arquivo %1 não é um banco de dados válido. ")
               + keptUntil(QStringLiteral("o banco voltar a funcionar"));
    // keptUntil is not used here: it promises a later write, while these records stay in memory
    // only.
    case StorageFailureKind::databaseNewer:
        return QStringLiteral("O banco de dados %1 foi gravado por uma versão mais nova do Vantelo e não será "
                              "alterado. O monitoramento continua; os registros de eventos ficam guardados apenas na memória "
                              "enquanto o programa estiver aberto.");
    case StorageFailureKind::diskFull:
        return QStringLiteral("Não há espaço livre para gravar em %1. ") + keptUntil(QStringLiteral("houver espaço"));
    }
    return QString();
}

// Fills in the path where the template has room for it. settingsDamaged with an empty path has no
// %1 left and comes back unchanged.
QString withPath(const QString &message, const QString &path)
{
    // The test is needed because QString::arg logs a warning when the text has no place marker.
    return message.contains(QLatin1String("%1")) ? message.arg(path) : message;
}

} // namespace

StorageFailureError::StorageFailureError(StorageFailureKind kind, const QString &path)
    : TitledException(titleOf(kind), withPath(messageOf(kind, !path.isEmpty()), path)), m_kind(kind)
{
}
