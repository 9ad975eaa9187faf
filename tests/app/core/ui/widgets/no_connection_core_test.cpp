/*
 * Places the no-connection view in hosts of three widths and two themes, inside a page built
 * beforehand, and judges its picture by its height and by its most frequent colour besides the
 * background.
 */
#include "app/core/ui/widgets/no_connection_core.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>

#include <map>

namespace {

// The most frequent colour of `image` other than `background`.
QRgb dominantInk(const QImage &image, QColor background)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Made opaque because background.rgb() has full alpha; otherwise equal colours could
            // differ.
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (c != background.rgb())
                ++counts[c];
        }
    }
    // Stays 0, which reads as black, when the image holds nothing but background. On a tie the
    // lower colour value wins, as the map is sorted and the comparison strict.
    QRgb best = 0;
    int most = 0;
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            most = count;
            best = colour;
        }
    }
    return best;
}

} // namespace

TEST(NoConnectionCore, BuiltBeforeItIsPlacedThePictureIsPaintedInTheSecondaryTextColour)
{
    for (bool dark : {true, false}) {
        for (int width : {800, 1280, 1920}) {
            SCOPED_TRACE(testing::Message() << width << (dark ? " dark" : " light"));
            KitHost host(width, dark);
            auto *page = new QWidget;
            auto *view = new NoConnectionCore(false, page);
            (new QVBoxLayout(page))->addWidget(view);
            host.add(page);

            const AppDesign &design = dark ? AppDesign::dark() : AppDesign::light();
            QWidget *picture = view->picture();
            ASSERT_GT(picture->width(), 0);
            EXPECT_EQ(picture->height(), width >= 1920 ? 184 : width >= 1024 ? 153 : 144);
            // Cut from the window's grab, so the window's own background lies behind the picture
            // and can be left out of the count.
            const QImage image =
                host.window()->grab(QRect(picture->mapTo(host.window(), QPoint()), picture->size())).toImage();
            EXPECT_EQ(QColor(dominantInk(image, design.background)), design.secondaryText);
        }
    }
}
