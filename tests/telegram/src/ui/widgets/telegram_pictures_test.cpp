#include "telegram/src/ui/widgets/telegram_pictures.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

// The user's bubbles of the sketches keep their primary fill under their
// white text, in both designs: no brush left by the header washes them out.
TEST(TelegramPictures, BubblesKeepTheirFillUnderTheirText)
{
    for (const AppDesign *design : {&AppDesign::dark(), &AppDesign::light()}) {
        // The user's name in the user's bubble, under the service's bubble.
        const QImage drawn = TelegramPictures::picture(QStringLiteral("assets/images/telegram_six.png"),
                                                       QSize(208, 260), *design)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(drawn.isNull());
        // Below the chat's header bar, where only the user's bubble is primary.
        int primary = 0;
        for (int y = drawn.height() / 4; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb c = drawn.pixel(x, y) | 0xFF000000u;
                primary += c == design->primary.rgb();
            }
        }
        EXPECT_GT(primary, 100) << "the user's bubble is washed out";
    }
}
