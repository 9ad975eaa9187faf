#include "app/root/single_instance_guard.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

TEST(SingleInstanceGuard, OnlyTheFirstHolderIsTheFirstInstanceUntilItEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantelo.lock"));
    auto first = std::make_unique<SingleInstanceGuard>(path);
    EXPECT_TRUE(first->isFirstInstance());
    EXPECT_TRUE(first->isFirstInstance()); // asking again keeps the answer
    SingleInstanceGuard second(path);
    EXPECT_FALSE(second.isFirstInstance());
    first.reset();
    SingleInstanceGuard third(path);
    EXPECT_TRUE(third.isFirstInstance());
}
