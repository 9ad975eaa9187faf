/*
 * Keeps the texts of each schedulable action in one table and converts between actions, names,
 * labels and stored texts. Lookups walk values() and compare with the table, while the minutes
 * test is handled apart because its stored text varies with the number of minutes.
 */
#include "app/utils/schedule_event.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

struct ScheduleEventData {
    const char *name;
    QString label;
    QString storedText;
};

// The enum value is the row index, so the rows must stay in the order of the enum.
const ScheduleEventData &dataOf(ScheduleEvent event)
{
    static const ScheduleEventData rows[] = {
        {"quickTest", QStringLiteral("Teste bateria (10s)"), QStringLiteral("Teste bateria (10s)")},
        {"minutesTest", QStringLiteral("Teste bateria (_m)"), QStringLiteral("Teste bateria (_m)")},
        {"lowBatteryTest", QStringLiteral("Teste bateria (autonomia baixa)"),
         QStringLiteral("Teste bateria (autonomia baixa)")},
        {"shutdownPC", QStringLiteral("Desligar PC"), QStringLiteral("Desligar PC")},
        {"shutdownUPS", QStringLiteral("Desligar UPS"), QStringLiteral("Desligar UPS")},
        {"restartUPS", QStringLiteral("Reiniciar UPS"), QStringLiteral("Reiniciar UPS")},
        {"shutdownPCAndNobreak", QStringLiteral("Desligar PC + UPS"), QStringLiteral("Desligar PC + UPS")},
        {"shutdownPCAndRestartNobreak", QStringLiteral("Desligar PC + Reiniciar UPS"),
         QStringLiteral("Desligar PC + Reiniciar UPS")},
        {"enableBeep", QStringLiteral("Bipe"), QStringLiteral("Bipe")},
        {"disableBeep", QStringLiteral("Bipe"), QStringLiteral("Bipe (desativar)")},
        {"cancel", QStringLiteral("Evento cancelado"), QStringLiteral("Evento cancelado")},
    };
    return rows[event.index()];
}

} // namespace

const QList<ScheduleEvent> &ScheduleEvent::values()
{
    // An action missing from this list could not be found by name, stored text or label.
    static const QList<ScheduleEvent> all = {
        quickTest,  minutesTest,          lowBatteryTest,
        shutdownPC, shutdownUPS,          restartUPS,
        shutdownPCAndNobreak, shutdownPCAndRestartNobreak,
        enableBeep, disableBeep,          cancel,
    };
    return all;
}

std::optional<ScheduleEvent> ScheduleEvent::fromName(QStringView name)
{
    for (const ScheduleEvent event : values()) {
        if (name == QLatin1String(dataOf(event).name))
            return event;
    }
    return std::nullopt;
}

QString ScheduleEvent::name() const { return QLatin1String(dataOf(*this).name); }
QString ScheduleEvent::toString() const { return QStringLiteral("ScheduleEvent.") + name(); }
QString ScheduleEvent::label() const { return dataOf(*this).label; }

QString ScheduleEvent::storedText(std::optional<int> minutes) const
{
    // Works on a copy, so filling in the minutes leaves the table's "_" in place for the next
    // call.
    QString text = dataOf(*this).storedText;
    if (m_value == minutesTest) {
        if (!minutes)
            throw std::invalid_argument("a minutes test needs its minutes");
        text.replace(QLatin1Char('_'), QString::number(*minutes));
    }
    return text;
}

std::optional<ScheduleEvent::Stored> ScheduleEvent::fromStoredText(const QString &text)
{
    static const QRegularExpression minutesText(QStringLiteral(R"(^Teste bateria \((\d+)m\)$)"));
    // A text containing "m)" is settled here as a minutes test or as nothing. The template "(_m)"
    // has no digits and gives none, as does a number too large for int, where toInt clears ok.
    if (text.contains(QLatin1String("m)"))) {
        const auto match = minutesText.match(text);
        bool ok = false;
        const int minutes = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
        return Stored{minutesTest, minutes};
    }
    for (const ScheduleEvent event : values()) {
        // The minutes test is skipped because its table text is a template, not something a row
        // would hold.
        if (event != minutesTest && text == dataOf(event).storedText)
            return Stored{event, std::nullopt};
    }
    return std::nullopt;
}

QStringList ScheduleEvent::storedTextsForLabel(const QString &label)
{
    QStringList texts;
    for (const ScheduleEvent event : values()) {
        // Results follow the order of values(), so "Bipe" gives "Bipe" and then "Bipe
        // (desativar)". An unknown label, or that of the minutes test, gives an empty list.
        if (event != minutesTest && dataOf(event).label == label)
            texts << dataOf(event).storedText;
    }
    return texts;
}
