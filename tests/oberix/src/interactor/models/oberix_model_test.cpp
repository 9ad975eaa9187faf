/*
 * Checks that copying a settings model replaces the arguments given and keeps the rest, and that
 * its text form leaves the secret out.
 */
#include "oberix/src/interactor/models/oberix_model.h"

#include <gtest/gtest.h>

TEST(OberixModelTest, CopiesKeepWhatIsNotGivenAndThePortStays)
{
    const OberixModel model{true, "10.0.0.5", 80, "access-1", "secret-1", "T42", "7"};
    // No argument stands for the port, so "other" in fourth place lands on the secret key.
    const OberixModel copy = model.copyWith(false, std::nullopt, std::nullopt, QStringLiteral("other"));
    EXPECT_EQ(copy, (OberixModel{false, "10.0.0.5", 80, "access-1", "other", "T42", "7"}));
    EXPECT_EQ(OberixModel{}.copyWith().port, 80);
    EXPECT_EQ(OberixModel::empty(), (OberixModel{false, "", 80, "", "", "", ""}));
}

TEST(OberixModelTest, TheTextFormNeverShowsTheSecretKey)
{
    const QString text = OberixModel{true, "10.0.0.5", 80, "access-1", "s3cr3t-value", "T42", "7"}.toString();
    EXPECT_TRUE(text.startsWith("OberixModel("));
    EXPECT_TRUE(text.contains("10.0.0.5"));
    EXPECT_TRUE(text.contains("access-1"));
    EXPECT_FALSE(text.contains("s3cr3t"));
}
