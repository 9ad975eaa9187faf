/*
 * Keeps one table of the log's events and answers questions about an event from its row. The enum
 * value is used as the row index, so the enum and the table must have the same order and length.
 * values() makes one helper for each row, and options() and byName() walk that list. alerts()
 * switches on the enum instead, so a new event needs a case there as well as a row.
 */
#include "events_and_failures/src/interactor/models/events_helper.h"

namespace {

// The name is the key that byName() looks up, and the text is what the user reads. The pointer
// stays valid because it refers to a string literal.
struct Entry {
    const char *name;
    QString text;
    EventPlatform platform;
};

// Built on first use, which avoids depending on the start-up order of other statics. The
// minutesTest text must equal EventsAndFailuresQueryBuilder::minutesTestText(); if they differ, a
// filter with this text no longer selects every minutes test.
const QList<Entry> &entries()
{
    static const QList<Entry> list = {
        {"realTime", QStringLiteral("Atualização em tempo real"), EventPlatform::all},
        {"quickTest", QStringLiteral("Teste bateria (10s)"), EventPlatform::all},
        {"minutesTest", QStringLiteral("Teste bateria (minutos)"), EventPlatform::all},
        {"lowBatteryTest", QStringLiteral("Teste bateria (autonomia baixa)"), EventPlatform::all},
        {"shutdownPC", QStringLiteral("Desligar PC"), EventPlatform::noMacOS},
        {"shutdownPCAndUPS", QStringLiteral("Desligar PC + UPS"), EventPlatform::noMacOS},
        {"shutdownPCAndRestartUPS", QStringLiteral("Desligar PC + Reiniciar UPS"), EventPlatform::noMacOS},
        {"shutdownUPS", QStringLiteral("Desligar UPS"), EventPlatform::macOS},
        {"restartUPS", QStringLiteral("Reiniciar UPS"), EventPlatform::macOS},
        {"shutdown", QStringLiteral("Shutdown"), EventPlatform::noMacOS},
        {"beep", QStringLiteral("Bipe"), EventPlatform::all},
    };
    return list;
}

// The shown text is also the value here, so rewording an alert changes the value that a selection
// yields. In options() the value is the name instead.
std::vector<SelectListModel> sameLabelAndValue(const QStringList &texts)
{
    std::vector<SelectListModel> items;
    items.reserve(texts.size());
    for (const QString &text : texts)
        items.push_back({text, text});
    return items;
}

} // namespace

// at() requires an index inside the table; value 1, for example, reads the row named "quickTest".
QString EventsHelper::name() const { return QString::fromLatin1(entries().at(m_value).name); }

QString EventsHelper::text() const { return entries().at(m_value).text; }

EventPlatform EventsHelper::platform() const { return entries().at(m_value).platform; }

std::vector<SelectListModel> EventsHelper::alerts() const
{
    switch (m_value) {
    case realTime:
        return sameLabelAndValue({QStringLiteral("Rede elétrica reestabelecida"), QStringLiteral("Falha na rede elétrica"),
                                  QStringLiteral("Potência de saída"), QStringLiteral("Frequência de entrada"),
                                  QStringLiteral("Tensão de entrada"), QStringLiteral("Temperatura"),
                                  QStringLiteral("Bateria"), QStringLiteral("Bateria descarregada"),
                                  QStringLiteral("Desconectado (Internet)"), QStringLiteral("Sobrecarga"),
                                  QStringLiteral("Falha crítica")});
    // The three battery tests share four outcomes, while the shutdown and restart commands below
    // have just two.
    case quickTest:
    case minutesTest:
    case lowBatteryTest:
        return sameLabelAndValue({QStringLiteral("Evento não executado"), QStringLiteral("Evento cancelado"),
                                  QStringLiteral("Evento ok"), QStringLiteral("Falha no evento")});
    case shutdownPC:
    case shutdownPCAndUPS:
    case shutdownPCAndRestartUPS:
    case shutdownUPS:
    case restartUPS:
        return sameLabelAndValue({QStringLiteral("Evento não executado"), QStringLiteral("Evento cancelado")});
    case shutdown:
        return sameLabelAndValue({QStringLiteral("Shutdown iniciado"), QStringLiteral("Shutdown não executado")});
    case beep:
        return sameLabelAndValue({QStringLiteral("Ativo"), QStringLiteral("Desativo")});
    }
    // Reached only by a value outside the cases above, which gets an empty list.
    return {};
}

const QList<EventsHelper> &EventsHelper::values()
{
    // The lambda runs once, on the first call, and turns row numbers 0 to 10 into enum values.
    static const QList<EventsHelper> list = [] {
        QList<EventsHelper> all;
        for (int i = 0; i < entries().size(); ++i)
            all.append(EventsHelper(static_cast<Value>(i)));
        return all;
    }();
    return list;
}

std::vector<SelectListModel> EventsHelper::options()
{
    std::vector<SelectListModel> items;
    for (const EventsHelper &helper : values()) {
        // Drops the two rows marked macOS and keeps those marked noMacOS, so 11 rows give 9
        // options.
        if (helper.platform() != EventPlatform::macOS)
            items.push_back({helper.text(), helper.name()});
    }
    return items;
}

std::optional<EventsHelper> EventsHelper::byName(const QString &name)
{
    // Compares exactly, including case, and returns nullopt for an unknown name. It also finds the
    // macOS rows that options() leaves out.
    for (const EventsHelper &helper : values()) {
        if (helper.name() == name)
            return helper;
    }
    return std::nullopt;
}
