/*
 * Checks when the tooltip appears and how its box looks, by sending enter and leave events to the
 * child instead of moving a pointer. Entering starts the wait, leaving takes the tooltip away at
 * once, and tooltip() is null while none is shown.
 */
#include "app/core/ui/controls/tooltip_core.h"
#include "support/kit_host.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(TooltipCore, ShowsAfterRestingOnTheChild)
{
    KitHost host;
    auto *child = new QLabel(QStringLiteral("?"));
    auto *tip = host.add(new TooltipCore({.child = child, .waitDuration = std::chrono::milliseconds(50),
        .title = QString(), .message = QStringLiteral("Só a mensagem")}));
    EXPECT_EQ(child->cursor().shape(), Qt::PointingHandCursor);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(child, &enter);
    // The enter event is delivered synchronously but the tooltip waits 50 ms, so its arrival has
    // to be polled.
    QTRY_VERIFY(tip->tooltip() != nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(child, &leave);
    EXPECT_EQ(tip->tooltip(), nullptr);
}

TEST(TooltipCore, TitleAddsALine)
{
    KitHost host;
    auto *plain = host.add(new TooltipBox(QString(), QStringLiteral("Mensagem"), std::nullopt, nullptr));
    auto *titled = host.add(new TooltipBox(QStringLiteral("Título"), QStringLiteral("Mensagem"), std::nullopt, nullptr));
    EXPECT_GT(titled->height(), plain->height());
    EXPECT_EQ(plain->width(), 250); // medium
    EXPECT_EQ(pixelAt(plain, QPoint(8, plain->height() / 2)).rgba(), 0xFF444444u);
}

TEST(TooltipCore, DisabledShowsTheChildAlone)
{
    KitHost host;
    auto *child = new QLabel(QStringLiteral("?"));
    auto *tip = host.add(new TooltipCore({.child = child, .waitDuration = std::chrono::milliseconds(10),
        .message = QStringLiteral("Mensagem"), .enabled = false}));
    EXPECT_NE(child->cursor().shape(), Qt::PointingHandCursor);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(child, &enter);
    // Ten times the configured 10 ms, so a tooltip that was going to open would have done so
    // before the check.
    QTest::qWait(100);
    EXPECT_EQ(tip->tooltip(), nullptr);
}

} // namespace
