/*
 * Holds the catalogue behind the alert cards: one table row per AlertCategory with its key, card
 * title, event types and sub-alert texts. The table is built on first use, then shared and never
 * changed, and the lookups by category go through its row index. That index is the enum's integer
 * value, so the rows must stand in enum order and their number must match count. fromName() runs
 * the other way and searches the keys.
 */
#include "app/utils/alerts/alert_category.h"

#include <stdexcept>

namespace {

// eventTypes and subAlertTitles pair up by position: for shutdown, entry 1 is shutdownSuspended
// with "Shutdown interrompido". A row with titles needs at least as many types, because
// AlertsBuilder reads types.at(j) for each title.
struct CategoryInfo {
    const char *name;
    QString title;
    QList<EventType> eventTypes;
    QStringList subAlertTitles;
};

const QList<CategoryInfo> &infos()
{
    static const QList<CategoryInfo> list{
        {"powerGrid",
         QStringLiteral("Rede elétrica"),
         {EventType::gridFailure, EventType::gridReestablished, EventType::inputVoltage, EventType::frequency,
          EventType::power, EventType::overload},
         {QStringLiteral("Falha na rede elétrica"), QStringLiteral("Rede elétrica reestabelecida"),
          QStringLiteral("Tensão de entrada fora dos limites"), QStringLiteral("Frequência de entrada fora dos limites"),
          QStringLiteral("Potência de saída elevada"), QStringLiteral("Sobrecarga")}},
        {"shutdown",
         QStringLiteral("Shutdown"),
         {EventType::shutdownInitiated, EventType::shutdownSuspended},
         {QStringLiteral("Shutdown iniciado"), QStringLiteral("Shutdown interrompido")}},
        {"battery",
         QStringLiteral("Carga da bateria"),
         {EventType::batteryRecovered, EventType::lowBattery, EventType::outOfBattery},
         {QStringLiteral("Carga da bateria recuperada"), QStringLiteral("Carga da bateria baixa"),
          QStringLiteral("Bateria descarregada")}},
        {"quickTest",
         QStringLiteral("Teste de bateria de 10 segundos"),
         {EventType::quickTestSuccess, EventType::quickTestCanceled, EventType::quickTestFailed},
         {QStringLiteral("Sucesso no teste de bateria por 10 segundos"),
          QStringLiteral("Teste de bateria por 10 segundos cancelado"),
          QStringLiteral("Falha no teste de bateria por 10 segundos")}},
        {"test",
         QStringLiteral("Teste de bateria em minutos"),
         {EventType::testSuccess, EventType::testCanceled, EventType::testFailed},
         {QStringLiteral("Sucesso no teste de bateria em minutos"), QStringLiteral("Teste de bateria em minutos cancelado"),
          QStringLiteral("Falha no teste de bateria em minutos")}},
        {"lowBatteryTest",
         QStringLiteral("Teste de bateria até autonomia baixa"),
         {EventType::lowBatteryTestSuccess, EventType::lowBatteryTestCanceled, EventType::lowBatteryTestFailed},
         {QStringLiteral("Sucesso no teste de bateria até autonomia baixa"),
          QStringLiteral("Teste de bateria até autonomia baixa cancelado"),
          QStringLiteral("Falha no teste de bateria até autonomia baixa")}},
        {"changeBatteryWarning", QStringLiteral("Aviso de troca de bateria"), {EventType::changeBatteryWarning}, {}},
        {"temperature", QStringLiteral("Temperatura elevada"), {EventType::temperature}, {}},
        {"blockedEvent", QStringLiteral("Evento não executado"), {EventType::blockedEvent}, {}},
    };
    return list;
}

// The cast value must be an existing row: QList::at() checks its bound only by an assertion, which
// release builds usually drop.
const CategoryInfo &info(AlertCategory category) { return infos().at(int(category)); }

} // namespace

namespace AlertCategories {

const QList<AlertCategory> &values()
{
    // Filled once by the lambda; the enumerators run from 0 without gaps, so each i below count is
    // a valid category.
    static const QList<AlertCategory> list = [] {
        QList<AlertCategory> all;
        for (int i = 0; i < count; ++i)
            all.append(AlertCategory(i));
        return all;
    }();
    return list;
}

AlertCategory at(int slot)
{
    // Slots run from 0 to 8: -1 and 9 throw, while 8 gives blockedEvent.
    if (slot < 0 || slot >= count)
        throw std::out_of_range("alert slot out of range");
    return AlertCategory(slot);
}

int slotOf(AlertCategory category) { return int(category); }

QString name(AlertCategory category) { return QLatin1String(info(category).name); }

std::optional<AlertCategory> fromName(const QString &name)
{
    // Exact, case-sensitive match on the key: "battery" gives slot 2, while "Battery" or a card
    // title gives no value.
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(infos().at(i).name))
            return AlertCategory(i);
    }
    return std::nullopt;
}

QString title(AlertCategory category) { return info(category).title; }

QList<EventType> eventTypes(AlertCategory category) { return info(category).eventTypes; }

QStringList subAlertTitles(AlertCategory category) { return info(category).subAlertTitles; }

} // namespace AlertCategories
