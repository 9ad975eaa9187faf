#include "app/core/ui/widgets/settings_card.h"

#include "support/kit_host.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A field whose least width follows the width class, as the settings forms'
// fields do.
class TierField : public KitWidget
{
public:
    using KitWidget::KitWidget;

protected:
    void rebuild() override
    {
        setMinimumWidth(byTier(tier(), 700, 880, 1000));
        KitWidget::rebuild();
    }
};

// A card as the settings pages fill it, the field two levels down under a
// plain container (a step view), in a scrolled page as the frame shows one.
SettingsCard *cardIn(KitHost &host)
{
    auto *card = new SettingsCard;
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QWidget(card);
    (new QVBoxLayout(view))->setContentsMargins(0, 0, 0, 0);
    view->layout()->addWidget(new TierField(view));
    layout->addWidget(view);
    card->setWidths(664, 916, 1064);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    (new QVBoxLayout(page))->addWidget(card, 0, Qt::AlignHCenter);
    scroll->setWidget(page);
    host.add(scroll);
    return card;
}

} // namespace

// The window's width less its margins, never less than the content needs,
// never more than the width class's: also after the window crossed a class,
// once the content's own layouts have settled.
TEST(SettingsCard, AfterAResizeItIsAsWideAsOneBuiltAtThatWidth)
{
    struct Case
    {
        int from;
        int to;
        int width;
    };
    for (const Case &c : {Case{1920, 800, 700}, Case{800, 1920, 1064}, Case{1920, 1280, 916}, Case{1280, 800, 700},
                          Case{800, 1280, 916}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        KitHost fresh(c.to);
        EXPECT_EQ(cardIn(fresh)->width(), c.width);
        KitHost resized(c.from);
        SettingsCard *card = cardIn(resized);
        resized.setWidth(c.to);
        QCoreApplication::processEvents();
        EXPECT_EQ(card->width(), c.width);
    }
}
