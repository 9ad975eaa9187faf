/*
 * Checks the tutorial content behind the program's screens: which screen keys have pages and in
 * what order, and that the pictures come with text. Pages are reached by walking tutorial() or by
 * key through pagesFor, and a page's getText answers with one text for its pictures or with one
 * text per picture. The last test covers how page lists are shared between calls and which screens
 * have none.
 */
#include "app/utils/tutorial/tutorial_data.h"

#include <gtest/gtest.h>

namespace {

const QStringList kListScreens = {"scheduled_task_list", "events_and_failures", "status_history", "autonomy_test"};

} // namespace

TEST(TutorialData, KeysInOrderAndEveryPageComplete)
{
    QStringList keys;
    for (const auto &[key, pages] : TutorialData::tutorial()) {
        keys.append(key);
        // An empty page list would let the loop below pass without checking a single page, so it
        // ends the test here, as a page without pictures does further down.
        ASSERT_FALSE(pages.isEmpty()) << key.toStdString();
        for (const TutorialContent &page : pages) {
            EXPECT_FALSE(page.title.isEmpty());
            ASSERT_FALSE(page.images.isEmpty()) << page.title.toStdString();
            for (int i = 0; i < page.images.size(); ++i)
                EXPECT_FALSE(page.getText(i).isEmpty()) << page.title.toStdString() << " " << i;
            // Only a list screen's page leads on to the list tutorial.
            EXPECT_EQ(page.isListTutorial, kListScreens.contains(key)) << key.toStdString();
        }
    }
    EXPECT_EQ(keys, QStringList({"home", "block_monitoring", "scheduled_task_list", "events_and_failures",
                                 "status_history", "autonomy_test", "schedule_tasks", "ups_history_management",
                                 "shutdown", "oberix", "email_server", "telegram"}));
    for (const TutorialContent &page : TutorialData::listsFilterTutorial())
        EXPECT_FALSE(page.isListTutorial);
}

TEST(TutorialData, TextPerPictureOrOneForAll)
{
    const QList<TutorialContent> home = *TutorialData::pagesFor("home");
    ASSERT_EQ(home.size(), 4);
    const TutorialContent &cards = home.at(1);
    EXPECT_TRUE(cards.hasSingleText());
    EXPECT_EQ(cards.getText(0), cards.getText(2));
    EXPECT_EQ(cards.getText(7), cards.getText(0));
    const TutorialContent &monitors = home.at(2);
    EXPECT_FALSE(monitors.hasSingleText());
    EXPECT_TRUE(monitors.getText(1).startsWith(QStringLiteral("O primeiro monitor")));
    EXPECT_TRUE(monitors.getText(3).startsWith(QStringLiteral("O ultimo elemento")));
    // With a text per picture, an index past the last one gives an empty string: 3 is the last
    // element's text, 4 gives nothing. The single text above still answers for index 7.
    EXPECT_TRUE(monitors.getText(4).isEmpty());

    const QString scheduling = TutorialData::pagesFor("schedule_tasks")->at(0).getText(1);
    EXPECT_TRUE(scheduling.contains(QStringLiteral("frequência;\n\n 2º Escolha")));
    EXPECT_TRUE(scheduling.contains(QStringLiteral("para\u00A0salvar/executar\u00A0ou\u00A0cancelar")));
}

TEST(TutorialData, PageListsAreSharedAndScreensWithoutContentAreAbsent)
{
    const auto first = TutorialData::tutorial();
    const auto second = TutorialData::tutorial();
    ASSERT_EQ(first.size(), second.size());
    // QList shares its data between copies, so isSharedWith holds only if both calls hand out the
    // same stored pages and not lists built anew.
    for (int i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first.at(i).second.isSharedWith(second.at(i).second)) << first.at(i).first.toStdString();
    for (const char *key : {"edit_tasks", "server", "snmp", "remote_connection", "proxy"})
        EXPECT_FALSE(TutorialData::pagesFor(QString::fromLatin1(key))) << key;
    EXPECT_EQ(TutorialData::listsFilterTutorial().size(), 2);
}
