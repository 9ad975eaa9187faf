/*
 * Checks that a set of named flags keeps its key order through JSON, which a map sorted by key
 * would lose.
 */
#include "app/core/models/tutorial_presenter_model.h"

#include <gtest/gtest.h>

TEST(TutorialPresenterModel, WritesCompactJsonInInsertionOrder)
{
    TutorialPresenterModel model = TutorialPresenterModel::notPresented({"home", "block_monitoring", "autonomy_test"});
    // Setting a known key changes its value in place; the two new keys below are added at the end.
    model.set("home", true);
    model.set("edit_tasks", false);
    model.set("say \"hi\"", true);
    const QString json = model.toJson();
    EXPECT_EQ(json, QStringLiteral(R"({"home":true,"block_monitoring":false,"autonomy_test":false,)"
                                   R"("edit_tasks":false,"say \"hi\"":true})"));
    const auto read = TutorialPresenterModel::fromJson(json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keys(), model.keys());
    EXPECT_EQ(read->toJson(), json);
}

TEST(TutorialPresenterModel, ReadsOrderAndTreatsNonBooleansAsFalse)
{
    const auto read = TutorialPresenterModel::fromJson(
        QStringLiteral(R"( { "z" : true, "a":"yes", "m":{"inner":true,"x":[1,{"y":2}]}, "b":1, "c":true } )"));
    ASSERT_TRUE(read);
    // Keys of the nested objects must not be mixed in, and the order is that of the text, not of
    // the alphabet.
    EXPECT_EQ(read->keys(), QStringList({"z", "a", "m", "b", "c"}));
    EXPECT_TRUE(read->value("z"));
    // The text "yes", the object and the number 1 each keep their key but read as false.
    EXPECT_FALSE(read->value("a"));
    EXPECT_FALSE(read->value("m"));
    EXPECT_FALSE(read->value("b"));
    EXPECT_TRUE(read->value("c"));
}

TEST(TutorialPresenterModel, RefusesWhatIsNotAnObject)
{
    // null and true are valid JSON but not objects; the sixth text is cut off after the colon.
    for (const char *text : {"", "[]", "[true]", "true", "\"home\"", "{\"home\":", "null"})
        EXPECT_FALSE(TutorialPresenterModel::fromJson(QString::fromLatin1(text))) << text;
}
