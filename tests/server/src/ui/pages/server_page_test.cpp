/*
 * Drives the server page inside a test window with simulated clicks and checks its fields and its
 * language list. A click on the list's header changes the open state in the shared controller, and
 * the list widget is created and destroyed to match. The test runs the cycle twice and then
 * deletes the page with the list open.
 */
#include "server/src/ui/pages/server_page.h"

#include "app/core/ui/controls/overlay_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "server/src/interactor/server_controller.h"
#include "server/src/ui/widgets/overlay_server_widget.h"
#include "support/kit_host.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

TEST(ServerPageTest, TheLanguageListOpensAndClosesWithEveryTapOnItsHeader)
{
    KitHost host;
    auto controller = std::make_shared<ServerController>();
    auto *page = host.add(new ServerPage(controller));
    OverlayServerWidget *languages = page->languages();
    QStringList labels;
    for (TextFieldCore *field : page->fields())
        labels << field->props().label;
    // The order counts too: the password checks below pick their fields by position, 2 and 3.
    EXPECT_EQ(labels, QStringList({"Nome", "IP do servidor", "Senha", "Confirmar Senha", "Script Shutdown Remoto"}));
    EXPECT_TRUE(page->fields().at(2)->props().isPassword);
    EXPECT_TRUE(page->fields().at(3)->props().isPassword);
    EXPECT_EQ(languages->header()->props().label, "Linguagem");

    // The second round starts from what the first left behind, so a list or mark that survived
    // closing would show up here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(languages->list(), nullptr);
        click(languages->header());
        EXPECT_TRUE(controller->isOpen());
        EXPECT_TRUE(languages->header()->props().isOpen);
        ServerLanguageList *list = languages->list();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->width(), 200);
        // 30 below the header's top, in the window's overlay.
        EXPECT_EQ(list->mapTo(host.window(), QPoint(0, 0)),
                  languages->header()->mapTo(host.window(), QPoint(0, 30)));
        // Each opening starts without a mark; a tap marks and keeps the list open.
        EXPECT_EQ(list->marked(), -1);
        click(list, list->rowRect(2).center());
        EXPECT_EQ(list->marked(), 2);
        click(list, list->rowRect(0).center());
        EXPECT_EQ(list->marked(), 0);
        EXPECT_TRUE(controller->isOpen());
        // A QPointer turns null once its object is destroyed, so the check after the click tells a
        // deleted list from a merely hidden one.
        QPointer<ServerLanguageList> watched = list;
        click(languages->header());
        EXPECT_FALSE(controller->isOpen());
        EXPECT_TRUE(watched.isNull());
    }
    EXPECT_EQ(OverlayServerWidget::languages(), QStringList({"Português", "Inglês", "Espanhol"}));

    // An open list goes with its page.
    click(languages->header());
    QPointer<ServerLanguageList> open = languages->list();
    ASSERT_FALSE(open.isNull());
    // The list stands in the window's overlay, so this checks that it does not outlive the page
    // while the window stays.
    delete page;
    EXPECT_TRUE(open.isNull());
}

} // namespace
