#include "app/core/ui/controls/overlay_core.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVBoxLayout>

TEST(OverlayCore, TheLinkFollowsTheHeaderWhereverItGoes)
{
    KitHost host(1280);
    auto link = std::make_shared<OverlayLink>();
    auto *holder = host.add(new QWidget);
    holder->setFixedSize(400, 200);
    auto *header = new OverlayCore({.link = link, .label = QStringLiteral("Linguagem"), .width = 200}, holder);
    header->move(10, 20);
    header->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(link->target(), header);
    EXPECT_EQ(link->targetRect(), QRect(header->mapTo(host.window(), QPoint()), QSize(200, 40)));

    QSignalSpy moved(link.get(), &OverlayLink::moved);
    // The header moves, then the widget above it does: the link follows both.
    header->move(50, 60);
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(link->targetRect().topLeft(), header->mapTo(host.window(), QPoint()));
    moved.clear();
    holder->move(holder->pos() + QPoint(0, 30));
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(link->targetRect().topLeft(), header->mapTo(host.window(), QPoint()));

    // A header without the link lets go of it; a deleted one leaves it empty.
    header->setProps({.label = QStringLiteral("Linguagem"), .width = 200});
    EXPECT_EQ(link->target(), nullptr);
    header->setProps({.link = link, .label = QStringLiteral("Linguagem"), .width = 200});
    delete header;
    EXPECT_EQ(link->target(), nullptr);
    EXPECT_TRUE(link->targetRect().isEmpty());
}
