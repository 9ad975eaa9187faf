/*
 * Supplies the texts and flags of each event kind from one static table, which is built and
 * checked on first use and then only read. The enumerator's number is the row index, so the enum
 * in the header and the table must keep the same order. The accessors go through dataOf() to the
 * row, and the get... methods also put the event's value into the text they read. Names go the
 * other way: fromName() scans the kinds for a match, and toEventTypeList() builds on it, turning a
 * miss into an exception.
 */
#include "app/utils/event_type.h"

#include <stdexcept>

namespace {

// One row of the table. The brace lists in table() fill the members by position, so adding,
// removing or reordering one means changing every row the same way. Swapping two neighbours of the
// same type, such as title and notificationMessage, would still compile and mix up the texts.
struct EventTypeData {
    EventType::Value value;
    // Read as Latin-1 by fromName() and name(). Changing it makes fromName() reject the old
    // spelling.
    const char *name;
    QString description;
    QString alertDescription;
    // No method fills a "_" here, unlike in the description, the alert description and the
    // notification message.
    QString title;
    QString notificationMessage;
    bool isFailure;
    // std::nullopt means the kind brings no button text of its own. Several rows set only this
    // first one; unknownTestResult sets both.
    std::optional<QString> primaryButtonText;
    std::optional<QString> secondaryButtonText;
    bool isVisible;
};

// A row out of place would give one kind another's texts.
QList<EventTypeData> checked(QList<EventTypeData> rows)
{
    // Walking by position catches a swap, a duplicate or a row left out in the middle. With the
    // inputVoltage and frequency rows exchanged, i = 3 meets frequency, whose value is 4, and the
    // exception names that row.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].value != i)
            throw std::logic_error(std::string("event type table out of order at ") + rows[i].name);
    }
    return rows;
}

// One row per kind, in index order.
const QList<EventTypeData> &table()
{
    // The rows are built and checked once, on the first call, and C++ makes concurrent first calls
    // wait for that. If checked() throws, the static stays uninitialised: the exception reaches
    // whoever asked, and the next call tries again.
    static const QList<EventTypeData> rows = checked({
    {EventType::criticalFailure, "criticalFailure", QStringLiteral("Atualização em tempo real"), QStringLiteral("Falha crítica"), QStringLiteral("Falha critíca!"), QStringLiteral("Detectamos uma falha crítica. Seu UPS desligou para proteção. Verifique a instalação e ligue o equipamento novamente."), true, std::nullopt, std::nullopt, true},
    {EventType::gridFailure, "gridFailure", QStringLiteral("Atualização em tempo real"), QStringLiteral("Falha na rede elétrica"), QStringLiteral("Falha na rede elétrica!"), QStringLiteral("O UPS detectou uma anomalia na rede elétrica e vai operar no modo Bateria até que a rede seja normalizada."), true, std::nullopt, std::nullopt, true},
    {EventType::gridReestablished, "gridReestablished", QStringLiteral("Atualização em tempo real"), QStringLiteral("Rede elétrica reestabelecida"), QStringLiteral("Rede elétrica reestabelecida"), QStringLiteral("As baterias estão em processo de carregamento."), false, std::nullopt, std::nullopt, true},
    {EventType::inputVoltage, "inputVoltage", QStringLiteral("Atualização em tempo real"), QStringLiteral("Tensão de entrada (_VAC)"), QStringLiteral("Tensão de entrada fora dos limites!"), QStringLiteral("O UPS detectou uma anomalia na rede elétrica e vai operar no modo bateria até que a rede seja normalizada."), true, std::nullopt, std::nullopt, true},
    {EventType::frequency, "frequency", QStringLiteral("Atualização em tempo real"), QStringLiteral("Frequência de entrada (_ Hz)"), QStringLiteral("Frequência de entrada fora dos limites"), QStringLiteral("UPS operando em modo Bateria até que a frequência da rede elétrica retorne ao parâmetros aceitáveis."), true, std::nullopt, std::nullopt, true},
    {EventType::power, "power", QStringLiteral("Atualização em tempo real"), QStringLiteral("Potência de saída (_%)"), QStringLiteral("Potência de saída elevada!"), QStringLiteral("Considere reduzir a quantidade de equipamentos conectados ao UPS para evitar o desligamento das saídas."), true, std::nullopt, std::nullopt, true},
    {EventType::temperature, "temperature", QStringLiteral("Atualização em tempo real"), QStringLiteral("Temperatura (_C°)"), QStringLiteral("Temperatura elevada!"), QStringLiteral("Em alguns instantes, o UPS entrará em modo Proteção e será desligado. Verifique se o local de instalação do UPS está adequado com as indicações do manual de usuário."), true, std::nullopt, std::nullopt, true},
    {EventType::overload, "overload", QStringLiteral("Atualização em tempo real"), QStringLiteral("Sobrecarga"), QStringLiteral("Sobrecarga"), QStringLiteral("A potência de saída ultrapassou os limites, as saídas do UPS serão desligadas até que a normalidade se estabeleça."), true, std::nullopt, std::nullopt, true},
    {EventType::shutdownInitiated, "shutdownInitiated", QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), QStringLiteral("Shutdown iniciado"), QStringLiteral("Daqui _ minutos o UPS realizará um desligamento/shutdown por motivos de segurança, aproveite este tempo para se preparar para o desligamento."), false, std::nullopt, std::nullopt, true},
    {EventType::shutdownSuspended, "shutdownSuspended", QStringLiteral("Shutdown"), QStringLiteral("Shutdown não executado"), QStringLiteral("Shutdown interrompido"), QStringLiteral("O UPS recuperou a conexão com a rede elétrica e não corre mais riscos que necessitam um desligamento/shutdown."), false, std::nullopt, std::nullopt, true},
    {EventType::lowBattery, "lowBattery", QStringLiteral("Atualização em tempo real"), QStringLiteral("Bateria (_%)"), QStringLiteral("Carga da bateria baixa"), QStringLiteral("A bateria se encontra abaixo dos 15% de carregamento."), true, std::nullopt, std::nullopt, true},
    {EventType::outOfBattery, "outOfBattery", QStringLiteral("Atualização em tempo real"), QStringLiteral("Bateria descarregada"), QStringLiteral("Bateria será completamente descarregada!"), QStringLiteral("O nível de carga da bateria está extremamente baixo. Em alguns instantes, o UPS irá desligar automaticamente."), true, std::nullopt, std::nullopt, true},
    {EventType::batteryRecovered, "batteryRecovered", QStringLiteral(""), QStringLiteral(""), QStringLiteral("A carga da bateria foi totalmente reestabelecida"), QStringLiteral("A bateria se encontra estável e completamente recarregada em 100%."), false, std::nullopt, std::nullopt, true},
    {EventType::quickTestSuccess, "quickTestSuccess", QStringLiteral("Teste bateria (10s)"), QStringLiteral("Evento ok"), QStringLiteral("Evento concluído!"), QStringLiteral("O evento de Testar bateria por 10 segundos foi concluído."), false, std::nullopt, std::nullopt, true},
    {EventType::quickTestCanceled, "quickTestCanceled", QStringLiteral("Teste bateria (10s)"), QStringLiteral("Evento cancelado"), QStringLiteral("Evento cancelado manualmente"), QStringLiteral("O evento de Testar bateria por 10 segundos foi cancelado."), false, std::nullopt, std::nullopt, true},
    {EventType::quickTestFailed, "quickTestFailed", QStringLiteral("Teste bateria (10s)"), QStringLiteral("Falha no evento"), QStringLiteral("Falha na execução do evento!"), QStringLiteral("Falha ao realizar o evento de Testar bateria por 10 segundos."), true, std::nullopt, std::nullopt, true},
    {EventType::testSuccess, "testSuccess", QStringLiteral("Teste bateria (_m)"), QStringLiteral("Evento ok"), QStringLiteral("Evento concluído!"), QStringLiteral("O evento de Testar bateria por _ minutos foi concluído."), false, std::nullopt, std::nullopt, true},
    {EventType::testCanceled, "testCanceled", QStringLiteral("Teste bateria (_m)"), QStringLiteral("Evento cancelado"), QStringLiteral("Evento cancelado manualmente"), QStringLiteral("O evento de Testar bateria por _ minutos foi cancelado."), false, std::nullopt, std::nullopt, true},
    {EventType::testFailed, "testFailed", QStringLiteral("Teste bateria (_m)"), QStringLiteral("Falha no evento"), QStringLiteral("Falha na execução do evento!"), QStringLiteral("Falha ao realizar o evento de Testar bateria por _ minutos."), true, std::nullopt, std::nullopt, true},
    {EventType::lowBatteryTestSuccess, "lowBatteryTestSuccess", QStringLiteral("Teste bateria (Autonomia Baixa)"), QStringLiteral("Evento ok"), QStringLiteral("Evento concluído!"), QStringLiteral("O evento de Testar bateria até autonomia baixa foi concluído."), false, std::nullopt, std::nullopt, true},
    {EventType::lowBatteryTestCanceled, "lowBatteryTestCanceled", QStringLiteral("Teste bateria (Autonomia Baixa)"), QStringLiteral("Evento cancelado"), QStringLiteral("Evento cancelado manualmente"), QStringLiteral("O evento de Testar bateria até autonomia baixa foi cancelado."), false, std::nullopt, std::nullopt, true},
    {EventType::lowBatteryTestFailed, "lowBatteryTestFailed", QStringLiteral("Teste bateria (Autonomia Baixa)"), QStringLiteral("Falha no evento"), QStringLiteral("Falha na execução do evento!"), QStringLiteral("Falha ao realizar o evento de Testar bateria até autonomia baixa."), true, std::nullopt, std::nullopt, true},
    {EventType::unknownTestResult, "unknownTestResult", QStringLiteral(""), QStringLiteral("Nenhum"), QStringLiteral("Um evento não foi registrado adequadamente!"), QStringLiteral("O nosso sistema foi encerrado antes de finalizar o evento _, isso comprometeu o registro do seu resultado nos Históricos da aplicação."), true, QStringLiteral("Ver na Listagem"), QStringLiteral("Ok"), true},
    {EventType::changeBatteryWarning, "changeBatteryWarning", QStringLiteral("Atualização em tempo real"), QStringLiteral("Tensão de entrada (_VAC)"), QStringLiteral("Aviso de troca de bateria"), QStringLiteral("Já se passaram _ meses de uso do UPS. Recomendamos que seja realizada a troca da bateria para prevenir possíveis falhas."), false, std::nullopt, std::nullopt, true},
    {EventType::webConnection, "webConnection", QStringLiteral("Atualização em tempo real"), QStringLiteral("Desconectado (Internet)"), QStringLiteral("Sem conexão com a internet"), QStringLiteral("Você está desconectado da internet, algumas funcionalidades que dependem da rede não estão operando."), true, std::nullopt, std::nullopt, true},
    {EventType::upsConnection, "upsConnection", QStringLiteral("Atualização em tempo real"), QStringLiteral("Tensão de entrada (_VAC)"), QStringLiteral("Sem conexão com o UPS"), QStringLiteral("Verifique a conexão USB com o UPS, ou a rede caso esteja realizando conexões remotas. Essa falta de conexão pode limitar o funcionamento do software."), true, std::nullopt, std::nullopt, true},
    {EventType::blockedEvent, "blockedEvent", QStringLiteral("_"), QStringLiteral("Evento não executado"), QStringLiteral("Evento não executado!"), QStringLiteral("O evento _ não foi executado pois o shutdown estava ativo ou outro evento já estava em andamento."), true, std::nullopt, std::nullopt, true},
    {EventType::shutdownPC, "shutdownPC", QStringLiteral("Desligar PC"), QStringLiteral("Evento acionado"), QStringLiteral("Evento de desligamento acionado!"), QStringLiteral("O evento Desligar PC foi acionado, seu computador será desligado dentro de 1 minuto"), false, QStringLiteral("Cancelar evento"), std::nullopt, true},
    {EventType::shutdownPCandUPS, "shutdownPCandUPS", QStringLiteral("Desligar PC + UPS"), QStringLiteral("Evento acionado"), QStringLiteral("Evento de desligamento acionado!"), QStringLiteral("O evento Desligar PC + UPS foi acionado, seu computador será desligado dentro de 1 minuto e o UPS dentro de 2 minutos"), false, QStringLiteral("Cancelar evento"), std::nullopt, true},
    {EventType::shutdownPCandRestartUPS, "shutdownPCandRestartUPS", QStringLiteral("Desligar PC + Reiniciar UPS"), QStringLiteral("Evento acionado"), QStringLiteral("Evento de desligamento acionado!"), QStringLiteral("O evento Desligar PC + Reiniciar UPS foi acionado, seu computador será desligado dentro de 1 minuto e o UPS será reiniciado dentro de 2 minutos"), false, QStringLiteral("Cancelar evento"), std::nullopt, true},
    {EventType::shutdownUPS, "shutdownUPS", QStringLiteral("Desligar UPS"), QStringLiteral("Evento acionado"), QStringLiteral("Evento de desligamento acionado!"), QStringLiteral("O evento Desligar UPS foi acionado, seu UPS será desligado dentro de 1 minuto"), false, QStringLiteral("Cancelar evento"), std::nullopt, true},
    {EventType::restartUPS, "restartUPS", QStringLiteral("Reiniciar UPS"), QStringLiteral("Evento acionado"), QStringLiteral("Evento de desligamento acionado!"), QStringLiteral("O evento Reiniciar UPS foi acionado, seu UPS será reiniciado dentro de 1 minuto"), false, QStringLiteral("Cancelar evento"), std::nullopt, true},
    {EventType::shutdownCanceled, "shutdownCanceled", QStringLiteral(""), QStringLiteral("Evento cancelado"), QStringLiteral("Evento cancelado!"), QStringLiteral("O evento _ foi cancelado manualmente."), false, std::nullopt, std::nullopt, true},
    {EventType::beepActivated, "beepActivated", QStringLiteral("Bipe"), QStringLiteral("Desativo"), QStringLiteral(""), QStringLiteral(""), false, std::nullopt, std::nullopt, false},
    {EventType::beepDeactivated, "beepDeactivated", QStringLiteral("Bipe"), QStringLiteral("Ativo"), QStringLiteral(""), QStringLiteral(""), false, std::nullopt, std::nullopt, false},
    });
    return rows;
}

// The reference points into the static table, so it stays valid until static objects are destroyed
// at exit, and an accessor copies just the field it returns.
const EventTypeData &dataOf(EventType type)
{
    // The kind is its own row number: lowBattery has index 10 and finds the eleventh row.
    // QList::at() needs an index within the list, so a kind added to the enum also needs its row,
    // and an EventType must not be made from an arbitrary integer cast to Value.
    return table().at(type.index());
}

// The value goes in verbatim: "Potência de saída (_%)" with "85" gives "Potência de saída (85%)".
// The unit already stands in the text, so the value must come without it.
QString fill(const QString &text, const std::optional<QString> &value)
{
    // An absent value and an empty one differ: the first keeps the placeholder, the second would
    // delete it.
    if (!value)
        return text;
    // QString::replace() edits in place, so it works on a copy; the table's text serves every
    // later call and must keep its placeholder.
    QString filled = text;
    // A single pass over the original text: a "_" inside the value itself is not replaced again. A
    // text without a placeholder comes back as it was even when a value is given.
    return filled.replace(QLatin1Char('_'), *value);
}

} // namespace

// The list is derived from the table instead of being written out a second time, so a new row
// shows up here without another edit. Position i holds the kind with index i, because checked()
// has already accepted the rows.
const QList<EventType> &EventType::values()
{
    static const QList<EventType> all = [] {
        QList<EventType> list;
        // This builds table() if nothing has read it yet, so an ordering error can surface from
        // here too.
        for (const EventTypeData &row : table())
            list << EventType(row.value);
        return list;
    }();
    return all;
}

// Linear search in index order, comparing the whole name with its case: "gridFailure" matches at
// the second kind, while "GridFailure" and the "EventType.gridFailure" of toString() give nothing.
std::optional<EventType> EventType::fromName(QStringView name)
{
    for (const EventType type : values()) {
        // QLatin1String wraps the table's characters, so no QString is built for each kind
        // compared.
        if (name == QLatin1String(dataOf(type).name))
            return type;
    }
    // An unknown name is an ordinary result here; the caller decides whether it is an error.
    return std::nullopt;
}

// All or nothing: the first unknown name throws and the kinds gathered so far are dropped.
// Duplicates are kept, so "power" given twice yields two entries, and an empty input yields an
// empty list.
QList<EventType> EventType::toEventTypeList(const QStringList &names)
{
    QList<EventType> list;
    list.reserve(names.size());
    for (const QString &name : names) {
        const auto type = fromName(name);
        if (!type)
            throw std::invalid_argument("unknown event type: " + name.toStdString());
        // The message carries the rejected name in UTF-8, which is what toStdString() produces.
        list << *type;
    }
    return list;
}

// The inverse of fromName(): since the names in the table are distinct, fromName(type.name())
// gives the same kind back.
QString EventType::name() const { return QLatin1String(dataOf(*this).name); }
QString EventType::toString() const { return QStringLiteral("EventType.") + name(); }
// The raw text, with any "_" still in it; getDescription() is the variant that fills it. The same
// holds for alertDescription() and notificationMessage().
QString EventType::description() const { return dataOf(*this).description; }
QString EventType::alertDescription() const { return dataOf(*this).alertDescription; }
QString EventType::title() const { return dataOf(*this).title; }
QString EventType::notificationMessage() const { return dataOf(*this).notificationMessage; }
// Set per row, not derived from the name: shutdownCanceled is no failure, while blockedEvent and
// unknownTestResult are.
bool EventType::isFailure() const { return dataOf(*this).isFailure; }
// Present on unknownTestResult and on the five kinds from shutdownPC to restartUPS, where it
// offers to cancel the event.
std::optional<QString> EventType::primaryButtonText() const { return dataOf(*this).primaryButtonText; }
// Only unknownTestResult has one.
std::optional<QString> EventType::secondaryButtonText() const { return dataOf(*this).secondaryButtonText; }
// False only for beepActivated and beepDeactivated.
bool EventType::isVisible() const { return dataOf(*this).isVisible; }

// For testSuccess, "Teste bateria (_m)" with "5" becomes "Teste bateria (5m)". The description of
// blockedEvent is just "_", so there the result is the value itself.
QString EventType::getDescription(const std::optional<QString> &value) const
{
    return fill(description(), value);
}

// For inputVoltage with "220" this reads "Tensão de entrada (220VAC)".
QString EventType::getAlertDescription(const std::optional<QString> &value) const
{
    return fill(alertDescription(), value);
}

// What the value must be depends on the kind: shutdownInitiated needs a number of minutes ("Daqui
// _ minutos"), while shutdownCanceled and blockedEvent need the name of an event ("O evento _").
// Nothing here checks the match, so the caller has to pair value and kind.
QString EventType::getNotificationMessage(const std::optional<QString> &value) const
{
    return fill(notificationMessage(), value);
}
