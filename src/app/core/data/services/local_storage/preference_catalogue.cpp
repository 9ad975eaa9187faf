/*
 * Keeps the type and the user-facing label of the preferences keys in one hash and judges JSON
 * values by it. fits() looks a key up through find() and checks the value against the entry's
 * type; whole numbers and text lists go through helpers, since JSON has a single number type and
 * arrays of mixed content. A key without an entry passes, so unknown settings are left alone.
 */
#include "app/core/data/services/local_storage/preference_catalogue.h"

#include "app/core/data/services/local_storage/storage_keys.h"

#include <QHash>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

using Type = PreferenceCatalogue::Type;
using Entry = PreferenceCatalogue::Entry;

// The hash is built on the first call and never changed afterwards, so it does not depend on the
// start-up order of other globals. The secure store's keys have no entry and therefore count as
// unknown. Labels are not unique: the selected fields and the selected alerts of a channel share
// one, so a label cannot serve to find a key.
const QHash<QString, Entry> &entries()
{
    static const QHash<QString, Entry> table{
        {StorageKeys::isDataRecordingEnabled, {Type::flag, QStringLiteral("gravação de dados ativada")}},
        {StorageKeys::statusRecording, {Type::text, QStringLiteral("configuração da gravação de dados")}},
        {StorageKeys::recordingSettingsLost, {Type::flag, QStringLiteral("histórico mantido por inteiro")}},
        {StorageKeys::isAutomaticExportEnabled, {Type::flag, QStringLiteral("exportação automática ativada")}},
        {StorageKeys::statusExporting, {Type::text, QStringLiteral("configuração da exportação automática")}},
        {StorageKeys::exportFolders, {Type::list, QStringLiteral("pastas das exportações")}},
        {StorageKeys::isShutdownEnabled, {Type::flag, QStringLiteral("desligamento automático ativado")}},
        {StorageKeys::awakeTime, {Type::integer, QStringLiteral("tempo até o desligamento do computador")}},
        {StorageKeys::shutdownTimer, {Type::integer, QStringLiteral("tempo até o desligamento do UPS")}},
        {StorageKeys::shutdownPopup, {Type::integer, QStringLiteral("tempo até o aviso de desligamento")}},
        {StorageKeys::runningShutdown, {Type::text, QStringLiteral("desligamento automático em andamento")}},
        {StorageKeys::ongoingEvent, {Type::text, QStringLiteral("evento em andamento")}},
        {StorageKeys::batteryPeakDuration, {Type::integer, QStringLiteral("duração aprendida da bateria")}},
        {StorageKeys::batteryChange, {Type::text, QStringLiteral("lembrete de troca da bateria")}},
        {StorageKeys::emailAlertsEnabled, {Type::flag, QStringLiteral("alertas por e-mail ativados")}},
        {StorageKeys::emailSelectedFields, {Type::list, QStringLiteral("alertas escolhidos para o e-mail")}},
        {StorageKeys::emailSelectedAlerts, {Type::list, QStringLiteral("alertas escolhidos para o e-mail")}},
        {StorageKeys::emailSelectedAlertMessages, {Type::list, QStringLiteral("mensagens escolhidas para o e-mail")}},
        {StorageKeys::isTelegramEnabled, {Type::flag, QStringLiteral("alertas pelo Telegram ativados")}},
        {StorageKeys::telegramSelectedFields, {Type::list, QStringLiteral("alertas escolhidos para o Telegram")}},
        {StorageKeys::telegramSelectedAlerts, {Type::list, QStringLiteral("alertas escolhidos para o Telegram")}},
        {StorageKeys::telegramSelectedAlertMessages,
         {Type::list, QStringLiteral("mensagens escolhidas para o Telegram")}},
        {StorageKeys::tutorialRoutes, {Type::text, QStringLiteral("tutoriais já vistos")}},
        {StorageKeys::appTheme, {Type::text, QStringLiteral("tema")}},
    };
    return table;
}

// JSON numbers are compared as doubles: 30 and 30.0 pass, 30.5 fails because its floor is 30, and
// 3000000000 fails because it exceeds the int maximum of 2147483647.
bool isWholeInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The finite test is needed first in meaning: an infinity equals its own floor. Both int
    // limits are exact as doubles, so the range ends are themselves accepted.
    return std::isfinite(number) && std::floor(number) == number && number >= std::numeric_limits<int>::min()
        && number <= std::numeric_limits<int>::max();
}

// An empty array passes; a single item that is not a string fails the whole list.
bool isTextList(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue item : value.toArray())
        if (!item.isString())
            return false;
    return true;
}

} // namespace

std::optional<Entry> PreferenceCatalogue::find(const QString &key)
{
    const auto found = entries().constFind(key);
    if (found == entries().constEnd())
        return std::nullopt;
    // Returns a copy of the entry, so the caller holds no reference into the hash.
    return *found;
}

bool PreferenceCatalogue::fits(const QString &key, const QJsonValue &value)
{
    const std::optional<Entry> entry = find(key);
    if (!entry)
        return true;
    switch (entry->type) {
    case Type::flag:
        return value.isBool();
    case Type::integer:
        return isWholeInt(value);
    case Type::text:
        return value.isString();
    case Type::list:
        return isTextList(value);
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here, and
    // it is treated like an unknown key.
    return true;
}
