/*
 * Checks the loader's motion as plain functions of elapsed milliseconds, then its size and running
 * state in a host, and last the arc painter alone on an image. Since turnAt and sweepAt take the
 * time as an argument, nothing here waits for a timer.
 */
#include "app/core/ui/widgets/loading_list_core.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

TEST(LoadingListCore, TurnsOnceAndSweepsOutAndBackEvery800Milliseconds)
{
    constexpr double pi = std::numbers::pi;
    // The turn grows evenly from -pi to pi in 800 ms and starts over: 799 ms gives -pi + 2 * pi *
    // 799 / 800 = pi * 798 / 800. The sweep needs 1600 ms, up to 0.9 and back, so 400 and 1200 ms
    // both give 0.45.
    const struct
    {
        qint64 ms;
        double turn;
        double sweep;
    } cases[] = {
        {0, -pi, 0.0},   {400, 0.0, 0.45},  {799, pi * 798 / 800, 0.9 * 799 / 800},
        {800, -pi, 0.9}, {1200, 0.0, 0.45}, {1600, -pi, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(LoadingListCore::turnAt(c.ms), c.turn, 1e-9);
        EXPECT_NEAR(LoadingListCore::sweepAt(c.ms), c.sweep, 1e-9);
    }
}

TEST(LoadingListCore, IsA235PixelBoxThatAnimatesOnlyWhileShown)
{
    KitHost host(1280, true);
    auto *loader = host.add(new LoadingListCore);
    EXPECT_EQ(loader->size(), QSize(235, 235));
    EXPECT_TRUE(loader->isAnimating());
    loader->hide();
    EXPECT_FALSE(loader->isAnimating());
    loader->show();
    EXPECT_TRUE(loader->isAnimating());
}

TEST(MakeCircle, PaintsTheArcFromTheLeftPointClockwiseInGrey)
{
    QImage image(235, 235, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the alpha checks need a clear start.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // A quarter circle: from the left-hand point up to the top.
        MakeCircle{.sweepFraction = 0.25}.paint(p, QRectF(image.rect()));
    }
    const QPointF centre(117.5, 117.5);
    auto at = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        // On screen: 0 degrees to the right, counted clockwise.
        return image.pixelColor(QPointF(centre.x() + 90 * std::cos(a), centre.y() + 90 * std::sin(a)).toPoint());
    };
    EXPECT_EQ(at(225), QColor(0xFF888888)); // between left and top
    EXPECT_EQ(at(200), QColor(0xFF888888));
    EXPECT_EQ(at(135).alpha(), 0);           // below the left point: not reached
    EXPECT_EQ(at(315).alpha(), 0);
    EXPECT_EQ(image.pixelColor(centre.toPoint()).alpha(), 0);

    QImage none(235, 235, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    {
        QPainter p(&none);
        MakeCircle{.sweepFraction = 0}.paint(p, QRectF(none.rect()));
    }
    // Where the arc would start, 90 pixels left of the centre (117.5 - 90 = 27.5): a zero sweep
    // leaves no dot.
    EXPECT_EQ(none.pixelColor(QPoint(27, 117)).alpha(), 0);
}
