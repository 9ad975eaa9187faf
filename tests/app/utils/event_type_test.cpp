/*
 * Checks the fixed catalogue of event kinds: their order and names, the texts and flags attached
 * to them, and the reading of names back into kinds. Some texts contain a placeholder that takes a
 * value on request. Button texts are optional, and a kind may have two, one or none.
 */
#include "app/utils/event_type.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(EventTypeTest, CatalogueHasEveryKindInOrder)
{
    const QList<EventType> &all = EventType::values();
    ASSERT_EQ(all.size(), 35);
    for (int i = 0; i < all.size(); ++i) {
        // The index equals the position in the list, 0 to 34, so inserting a kind in the middle
        // shifts the later ones. The name must lead back to the same kind.
        EXPECT_EQ(all[i].index(), i);
        EXPECT_EQ(EventType::fromName(all[i].name()), all[i]) << i;
    }
    EXPECT_EQ(all.first().name(), "criticalFailure");
    EXPECT_EQ(all.last().name(), "beepDeactivated");
    EXPECT_EQ(EventType(EventType::gridFailure).toString(), "EventType.gridFailure");
}

TEST(EventTypeTest, Texts)
{
    // The rows mix kinds with and without texts: batteryRecovered has a title but neither
    // description nor alert text, and the beep kinds have no title and are not visible.
    const struct {
        EventType type;
        const char *description;
        const char *alert;
        const char *title;
        bool failure;
        bool visible;
    } cases[] = {
        {EventType::criticalFailure, "Atualização em tempo real", "Falha crítica", "Falha critíca!", true, true},
        {EventType::shutdownSuspended, "Shutdown", "Shutdown não executado", "Shutdown interrompido", false, true},
        {EventType::batteryRecovered, "", "", "A carga da bateria foi totalmente reestabelecida", false, true},
        {EventType::lowBatteryTestFailed, "Teste bateria (Autonomia Baixa)", "Falha no evento",
         "Falha na execução do evento!", true, true},
        {EventType::beepActivated, "Bipe", "Desativo", "", false, false},
        {EventType::beepDeactivated, "Bipe", "Ativo", "", false, false},
    };
    for (const auto &c : cases) {
        // The literals hold accented letters in UTF-8, hence the explicit conversion. The index
        // printed on failure tells which row it was.
        EXPECT_EQ(c.type.description(), QString::fromUtf8(c.description)) << c.type.index();
        EXPECT_EQ(c.type.alertDescription(), QString::fromUtf8(c.alert)) << c.type.index();
        EXPECT_EQ(c.type.title(), QString::fromUtf8(c.title)) << c.type.index();
        EXPECT_EQ(c.type.isFailure(), c.failure) << c.type.index();
        EXPECT_EQ(c.type.isVisible(), c.visible) << c.type.index();
    }
}

TEST(EventTypeTest, ButtonTexts)
{
    const EventType unknown = EventType::unknownTestResult;
    EXPECT_EQ(unknown.primaryButtonText(), "Ver na Listagem");
    EXPECT_EQ(unknown.secondaryButtonText(), "Ok");
    for (const EventType type : {EventType::shutdownPC, EventType::shutdownPCandUPS,
                                 EventType::shutdownPCandRestartUPS, EventType::shutdownUPS, EventType::restartUPS}) {
        EXPECT_EQ(type.primaryButtonText(), "Cancelar evento") << type.index();
        // Tests that the text is absent, which is different from an empty text.
        EXPECT_FALSE(type.secondaryButtonText()) << type.index();
    }
    EXPECT_FALSE(EventType(EventType::gridFailure).primaryButtonText());
}

TEST(EventTypeTest, PlaceholdersTakeTheValue)
{
    const EventType input = EventType::inputVoltage;
    // The value replaces the placeholder, 127 giving (127VAC). Without a value an underscore takes
    // its place.
    EXPECT_EQ(input.getAlertDescription(QStringLiteral("127")), "Tensão de entrada (127VAC)");
    EXPECT_EQ(input.getAlertDescription(std::nullopt), "Tensão de entrada (_VAC)");
    EXPECT_EQ(EventType(EventType::changeBatteryWarning).getNotificationMessage(QStringLiteral("12")),
              "Já se passaram 12 meses de uso do UPS. Recomendamos que seja realizada a troca da bateria "
              "para prevenir possíveis falhas.");
    // For this kind the description consists of the value alone.
    EXPECT_EQ(EventType(EventType::blockedEvent).getDescription(QStringLiteral("Desligar PC")), "Desligar PC");
    EXPECT_EQ(EventType(EventType::testSuccess).getNotificationMessage(QStringLiteral("5")),
              "O evento de Testar bateria por 5 minutos foi concluído.");
}

TEST(EventTypeTest, ToEventTypeList)
{
    // The result follows the order of the names passed in.
    EXPECT_EQ(EventType::toEventTypeList({"overload", "gridFailure"}),
              (QList<EventType>{EventType::overload, EventType::gridFailure}));
    EXPECT_TRUE(EventType::toEventTypeList({}).isEmpty());
    // Names are case-sensitive, and one unknown name rejects the whole list even though the first
    // one is valid.
    EXPECT_THROW(EventType::toEventTypeList({"gridFailure", "GridFailure"}), std::invalid_argument);
}

} // namespace
