/*
 * Pins the Portuguese texts of schedule events and frequencies, and the way back from text to
 * value. An event has a label for display and a stored text, which differ where the label alone
 * would lose something: the minutes of a timed test, or whether the beep goes on or off. The tests
 * go from event to stored text and back, then feed in texts that must be refused, then look up
 * stored texts by label.
 */
#include "app/utils/schedule_event.h"
#include "app/utils/schedule_frequency.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScheduleEventTest, LabelsAndStoredTexts)
{
    const struct {
        ScheduleEvent event;
        const char *label;
        const char *stored;
    } cases[] = {
        {ScheduleEvent::quickTest, "Teste bateria (10s)", "Teste bateria (10s)"},
        {ScheduleEvent::minutesTest, "Teste bateria (_m)", "Teste bateria (5m)"},
        {ScheduleEvent::lowBatteryTest, "Teste bateria (autonomia baixa)", "Teste bateria (autonomia baixa)"},
        {ScheduleEvent::shutdownPC, "Desligar PC", "Desligar PC"},
        {ScheduleEvent::shutdownUPS, "Desligar UPS", "Desligar UPS"},
        {ScheduleEvent::restartUPS, "Reiniciar UPS", "Reiniciar UPS"},
        {ScheduleEvent::shutdownPCAndNobreak, "Desligar PC + UPS", "Desligar PC + UPS"},
        {ScheduleEvent::shutdownPCAndRestartNobreak, "Desligar PC + Reiniciar UPS", "Desligar PC + Reiniciar UPS"},
        {ScheduleEvent::enableBeep, "Bipe", "Bipe"},
        {ScheduleEvent::disableBeep, "Bipe", "Bipe (desativar)"},
        {ScheduleEvent::cancel, "Evento cancelado", "Evento cancelado"},
    };
    // An event added without a row here stops the test before the loop. Only the counts are
    // compared, so the rows themselves must name different events.
    ASSERT_EQ(ScheduleEvent::values().size(), std::size(cases));
    for (const auto &c : cases) {
        EXPECT_EQ(c.event.label(), QString::fromUtf8(c.label)) << c.event.index();
        // All events are given the 5 minutes, but only minutesTest writes them: its "(_m)" becomes
        // "(5m)".
        const QString stored = c.event.storedText(5);
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.event.index();
        // Every stored text reads back as the action that wrote it.
        const auto back = ScheduleEvent::fromStoredText(stored);
        // This has to stop the test, since the next lines dereference the result.
        ASSERT_TRUE(back) << c.event.index();
        EXPECT_EQ(back->event, c.event) << c.event.index();
        EXPECT_EQ(back->minutes, c.event == ScheduleEvent::minutesTest ? std::optional(5) : std::nullopt);
    }
    // Without minutes there is no text to store, so the call throws instead of writing the "_m"
    // placeholder.
    EXPECT_THROW(ScheduleEvent(ScheduleEvent::minutesTest).storedText(), std::invalid_argument);
}

// Minutes are read as a number, so 7 works as well as 10, while "10s" is the quick test and
// carries none. The match is exact: a label's placeholder, other letter case, the start of a
// longer text and an empty text all give no value.
TEST(ScheduleEventTest, ReadingStoredTexts)
{
    using Stored = ScheduleEvent::Stored;
    const struct {
        const char *text;
        std::optional<Stored> expected;
    } cases[] = {
        {"Teste bateria (10m)", Stored{ScheduleEvent::minutesTest, 10}},
        {"Teste bateria (7m)", Stored{ScheduleEvent::minutesTest, 7}},
        {"Teste bateria (10s)", Stored{ScheduleEvent::quickTest, std::nullopt}},
        {"Bipe", Stored{ScheduleEvent::enableBeep, std::nullopt}},
        {"Teste bateria (_m)", std::nullopt},
        {"Teste bateria (Autonomia Baixa)", std::nullopt},
        {"", std::nullopt},
        {"Desligar", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScheduleEvent::fromStoredText(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Both beep events share one label, so looking up "Bipe" must return both stored texts, the
// enabling one first.
TEST(ScheduleEventTest, StoredTextsForALabel)
{
    EXPECT_EQ(ScheduleEvent::storedTextsForLabel("Bipe"), QStringList({"Bipe", "Bipe (desativar)"}));
    EXPECT_EQ(ScheduleEvent::storedTextsForLabel("Desligar PC"), QStringList({"Desligar PC"}));
}

TEST(ScheduleFrequencyTest, Labels)
{
    const char *labels[] = {"Imediatamente", "Uma vez", "Diariamente", "Semanalmente", "Mensalmente"};
    ASSERT_EQ(ScheduleFrequency::values().size(), std::size(labels));
    // The labels are looked up by index(), so their order above must follow the order of the
    // values. Label and name must each lead back to the same frequency.
    for (const ScheduleFrequency frequency : ScheduleFrequency::values()) {
        EXPECT_EQ(frequency.label(), labels[frequency.index()]);
        EXPECT_EQ(ScheduleFrequency::fromLabel(frequency.label()), frequency);
        EXPECT_EQ(ScheduleFrequency::fromName(frequency.name()), frequency);
    }
    EXPECT_EQ(ScheduleFrequency(ScheduleFrequency::weekly).toString(), "ScheduleFrequency.weekly");
    EXPECT_FALSE(ScheduleFrequency::fromLabel(u"Anualmente"));
}

} // namespace
