/*
 * Checks how a raw UPS reading becomes the values, grades and row texts of the block diagram's
 * panel. fromStatusModel rounds the values, decides the power source and grades each slot;
 * copyWith then puts in the battery charge, and toStatusList lays the slots out as six rows. The
 * first test covers sources and grades, the second the rows.
 */
#include "block_monitoring/src/interactor/models/block_monitoring_model.h"

#include "support/status_readings.h"

#include <gtest/gtest.h>

TEST(BlockMonitoringModel, GradesEachSlotOfAReadingAsTheStatusCardsDo)
{
    struct Case
    {
        const char *name;
        StatusModel reading;
        PowerSource source;
        Severity input, power, frequency, temperature, sourceGrade;
    };
    using S = Severity;
    // Starts from a mains reading at load 75 and moves voltage, frequency and temperature too, so
    // that four grades are checked at alert at once.
    StatusModel stabilising = Reading::mains(75);
    stabilising.inputVoltage = 207.6;
    stabilising.frequency = 58.4;
    stabilising.temperature = 80;
    stabilising.status = StatusModel::StabilizerBit;
    StatusModel failing = Reading::battery(95);
    failing.temperature = 95;
    // No failure bit is set here: an input of 0 V alone makes the battery the source, and none of
    // the grades rises for it.
    StatusModel noInput = Reading::mains();
    noInput.inputVoltage = 0;
    const Case cases[] = {
        {"on mains", Reading::mains(), PowerSource::powerGrid, S::none, S::none, S::none, S::none, S::none},
        {"stabiliser, load 75, 58.4 Hz, 80 °C", stabilising, PowerSource::powerGrid, S::alert, S::alert, S::alert,
         S::alert, S::none},
        {"mains failure, overload, 95 °C", failing, PowerSource::battery, S::danger, S::danger, S::danger, S::danger,
         S::danger},
        {"battery test on mains", Reading::withBits(Reading::mains(), StatusModel::TestBit), PowerSource::battery,
         S::none, S::none, S::none, S::none, S::none},
        {"0 V input without bits", noInput, PowerSource::battery, S::none, S::none, S::none, S::none, S::none},
    };
    for (const Case &c : cases) {
        const BlockMonitoringModel model = BlockMonitoringModel::fromStatusModel(c.reading);
        EXPECT_EQ(model.powerSource.value, c.source) << c.name;
        // onBattery() has to follow the source and not the mains failure alone: it also holds for
        // the battery test and for the 0 V input.
        EXPECT_EQ(model.onBattery(), c.source == PowerSource::battery) << c.name;
        EXPECT_EQ(model.inputVoltage.severity, c.input) << c.name;
        EXPECT_EQ(model.outputVoltage.severity, S::none) << c.name;
        EXPECT_EQ(model.power.severity, c.power) << c.name;
        EXPECT_EQ(model.frequency.severity, c.frequency) << c.name;
        EXPECT_EQ(model.temperature.severity, c.temperature) << c.name;
        EXPECT_EQ(model.powerSource.severity, c.sourceGrade) << c.name;
    }
    const BlockMonitoringModel rounded = BlockMonitoringModel::fromStatusModel(stabilising);
    // Values are rounded to whole numbers: 207.6 V becomes 208 and 58.4 Hz becomes 58.
    EXPECT_EQ(rounded.inputVoltage.value, 208);
    EXPECT_EQ(rounded.frequency.value, 58);
}

TEST(BlockMonitoringModel, ThePanelRowsComeInOrderWithTheirUnitsAndIcons)
{
    StatusModel reading = Reading::mains(45);
    reading.temperature = 31;
    const BlockMonitoringModel model =
        BlockMonitoringModel::fromStatusModel(reading).copyWith({15, Severity::danger});
    const auto rows = model.toStatusList();
    // Asserted first because the loop below reads rows 0 to 5 by index. Labels, texts and icons
    // are parallel lists in that same row order.
    ASSERT_EQ(rows.size(), 6u);
    const QStringList labels{"Tensão de Entrada", "Frequência de Entrada", "Tensão de Saída",
                             "Potência de Saída", "Temperatura",           "Carga da Bateria"};
    const QStringList texts{"220 V", "60 Hz", "220 V", "45%", "31 °C", "15%"};
    const QStringList icons{"assets/icons/plug.svg",      "assets/icons/ups_frequency.svg",
                            "assets/icons/ups_voltage.svg", "assets/icons/ups_power.svg",
                            "assets/icons/temperature.svg", "assets/icons/battery_charge.svg"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].label, labels[i]);
        EXPECT_EQ(rows[i].valueText(), texts[i]);
        EXPECT_EQ(rows[i].iconPath, icons[i]);
    }
    EXPECT_EQ(rows[5].severity, Severity::danger) << "copyWith replaces the battery slot";
    EXPECT_EQ(rows[0].severity, Severity::none);
}
