/*
 * Checks how a UPS reading and a connection flag become rounded values with severities, and how
 * those become the list of status cards. The first test grades readings placed on both sides of
 * each limit, since a severity can depend on the value, on the status bits or on both. The others
 * set the battery charge through copyWith and compare the cards by position, so reordering the
 * cards breaks them.
 */
#include "ups_status_monitoring/src/interactor/models/ups_status_monitoring_model.h"

#include "ups_status_monitoring/src/interactor/models/status_card_models.h"
#include "support/status_readings.h"

#include <gtest/gtest.h>

namespace {

// Starts from a mains reading and replaces only what a case varies. The output voltage keeps its
// value from there, which is why the expected output is 220 in every case.
StatusModel reading(double input, double frequency, int load, double temperature, int bits)
{
    StatusModel s = Reading::mains(load);
    s.inputVoltage = input;
    s.frequency = frequency;
    s.temperature = temperature;
    s.status = bits;
    return s;
}

// Status bits that a case joins with |; 0 means none is set.
constexpr int Grid = StatusModel::GridFailureBit;
constexpr int Stabilizer = StatusModel::StabilizerBit;
constexpr int Testing = StatusModel::TestBit;

} // namespace

TEST(UpsStatusMonitoringModel, GradesEveryReadingSlot)
{
    struct Case
    {
        const char *name;
        StatusModel status;
        // Input voltage is graded by the status bits: 0 V without a bit is none, with the grid bit
        // it is danger, and with the stabiliser bit as well it is alert. An out-of-range frequency
        // is an alert, or danger during a mains failure.
        WithSeverity<int> input, frequency, power, temperature;
        // The grid bit, the test bit or an input of 0 V each mean battery, but only the grid bit
        // makes it danger.
        WithSeverity<PowerSource> source;
    };
    // Load is normal at 70, an alert from 71 to 89 and danger at 90. Temperature is graded before
    // it is rounded: 74.9 shows as 75 without a severity, while 75 is an alert, and 94.9 shows as
    // 95 but is still an alert, while 95 is danger.
    const Case cases[] = {
        {"healthy", reading(219.6, 60.2, 70, 74.9, 0), {220, Severity::none}, {60, Severity::none},
         {70, Severity::none}, {75, Severity::none}, {PowerSource::powerGrid, Severity::none}},
        {"stabiliser and mains failure: alert wins", reading(0, 0, 71, 75, Grid | Stabilizer),
         {0, Severity::alert}, {0, Severity::danger}, {71, Severity::alert}, {75, Severity::alert},
         {PowerSource::battery, Severity::danger}},
        {"mains failure alone", reading(0, 0, 89, 94.9, Grid), {0, Severity::danger}, {0, Severity::danger},
         {89, Severity::alert}, {95, Severity::alert}, {PowerSource::battery, Severity::danger}},
        {"58.4 Hz rounds to 58: alert", reading(220, 58.4, 90, 95, 0), {220, Severity::none},
         {58, Severity::alert}, {90, Severity::danger}, {95, Severity::danger},
         {PowerSource::powerGrid, Severity::none}},
        {"58.6 Hz rounds to 59: normal", reading(220, 58.6, 30, 30, 0), {220, Severity::none},
         {59, Severity::none}, {30, Severity::none}, {30, Severity::none}, {PowerSource::powerGrid, Severity::none}},
        {"61.6 Hz rounds to 62 on battery: danger", reading(220, 61.6, 30, 30, Grid), {220, Severity::danger},
         {62, Severity::danger}, {30, Severity::none}, {30, Severity::none}, {PowerSource::battery, Severity::danger}},
        {"a battery test is battery without danger", reading(220, 60, 30, 30, Testing), {220, Severity::none},
         {60, Severity::none}, {30, Severity::none}, {30, Severity::none}, {PowerSource::battery, Severity::none}},
        {"no input voltage is battery without danger", reading(0, 0, 30, 30, 0), {0, Severity::none},
         {0, Severity::alert}, {30, Severity::none}, {30, Severity::none}, {PowerSource::battery, Severity::none}},
    };
    for (const Case &c : cases) {
        const auto m = UpsStatusMonitoringModel::fromBlocCall(true, c.status);
        EXPECT_EQ(m.inputVoltage, c.input) << c.name;
        EXPECT_EQ(m.outputVoltage, (WithSeverity<int>{220, Severity::none})) << c.name;
        EXPECT_EQ(m.frequency, c.frequency) << c.name;
        EXPECT_EQ(m.power, c.power) << c.name;
        EXPECT_EQ(m.temperature, c.temperature) << c.name;
        EXPECT_EQ(m.powerSource, c.source) << c.name;
        EXPECT_EQ(m.internetConnected, (WithSeverity<bool>{true, Severity::none})) << c.name;
    }
}

TEST(UpsStatusMonitoringModel, CopyWithReplacesOnlyTheBattery)
{
    const auto m = UpsStatusMonitoringModel::fromBlocCall(false, Reading::battery());
    const auto copy = m.copyWith({12, Severity::danger});
    EXPECT_EQ(copy.battery, (WithSeverity<int>{12, Severity::danger}));
    // Putting the new battery into the original and comparing whole models also catches a change
    // in a field that this test does not name.
    auto expected = m;
    expected.battery = copy.battery;
    EXPECT_EQ(copy, expected);
}

TEST(UpsStatusMonitoringModel, TheCardsComeInDisplayOrderWithTheirTexts)
{
    // 231.4 V shows as 231 and is danger because of the grid bit. The frequency stays at none
    // despite that bit, since 60 Hz is within range.
    auto m = UpsStatusMonitoringModel::fromBlocCall(false, reading(231.4, 60, 95, 96, Grid))
                 .copyWith({14, Severity::danger});
    const auto cards = m.toStatusCardList();
    struct Expected
    {
        QString label, title, unit, icon;
        Severity severity;
        // Only the presence of an explanation is compared. The internet and power source cards
        // have none even at danger, so severity alone does not decide it.
        bool explained;
    };
    // QString reads plain literals as UTF-8, so the accented texts match only while this file is
    // stored in that encoding.
    const Expected expected[] = {
        {"Tensão de Entrada", "231", "VAC", "assets/icons/plug.svg", Severity::danger, true},
        {"Tensão de Saída", "220", "VAC", "assets/icons/ups_voltage.svg", Severity::none, false},
        {"Potência de Saída", "95", "%", "assets/icons/ups_power.svg", Severity::danger, true},
        {"Frequência de Entrada", "60", "Hz", "assets/icons/ups_frequency.svg", Severity::none, false},
        {"Conexão à Internet", "Desconectado", "", "assets/icons/internet_not_connected.svg", Severity::danger,
         false},
        {"Temperatura", "96", "°C", "assets/icons/temperature.svg", Severity::danger, true},
        {"Carga da Bateria", "14", "%", "assets/icons/battery_charge.svg", Severity::danger, true},
        {"Fonte de Energia", "Bateria", "", "assets/icons/power_supply.svg", Severity::danger, false},
    };
    // Stops the test on a wrong count, because the loop would otherwise index past the expected
    // table.
    ASSERT_EQ(cards.size(), std::size(expected));
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto &card = *cards[i];
        const Expected &e = expected[i];
        EXPECT_EQ(card.label(), e.label) << i;
        EXPECT_EQ(card.title(), e.title) << i;
        // A card without a unit is treated like one with an empty unit.
        EXPECT_EQ(card.unit().value_or(QString()), e.unit) << i;
        EXPECT_EQ(card.iconPath(), e.icon) << i;
        EXPECT_EQ(card.severity(), e.severity) << i;
        EXPECT_EQ(card.explanation().has_value(), e.explained) << i;
    }
    // The text must match exactly, including the space before the line break.
    EXPECT_EQ(cards[0]->explanation(),
              QStringLiteral("Tensão de entrada fora dos limites. \nUPS operando em modo Bateria."));

    // The fields are changed directly and the list is built again, which covers the connected and
    // mains texts that the table above leaves out. Positions 4 and 7 are the internet and power
    // source cards.
    m.internetConnected = {true, Severity::none};
    m.powerSource = {PowerSource::powerGrid, Severity::none};
    const auto again = m.toStatusCardList();
    EXPECT_EQ(again[4]->title(), "Conectado");
    EXPECT_EQ(again[4]->iconPath(), "assets/icons/internet_connected.svg");
    EXPECT_EQ(again[7]->title(), "Rede\nElétrica");
}
