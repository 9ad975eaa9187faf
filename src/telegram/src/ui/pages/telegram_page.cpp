/*
 * Lays out the bot-creation column, a separator and the bot list in one QBoxLayout whose direction
 * follows the window's width. Both inner components share the page's bloc. rebuild() sets the gaps
 * for the width tier, and arrange() sets direction, alignment and separator size. arrange() also
 * runs on the page's own resize, on show and, through an event filter, when the window is resized.
 */
#include "telegram/src/ui/pages/telegram_page.h"

#include "app/core/ui/widgets/kit_label.h"
#include "app/utils/url_opener.h"
#include "platform/modular/route_context.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/components/bot_list_component.h"
#include "telegram/src/ui/components/create_bots_component.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

// The line between the card and the list: vertical beside, horizontal under.
class TelegramSeparator : public KitWidget
{
public:
    using KitWidget::KitWidget;
    // arrange() sets this together with the fixed size and then calls update(), since a plain
    // field doesn't repaint by itself.
    bool vertical = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The line is 2 pixels thick and centred in the widget: at a width of 32 it covers x 15
        // and 16.
        if (vertical)
            p.fillRect(QRect(width() / 2 - 1, 0, 2, height()), design().disabled);
        else
            p.fillRect(QRect(0, height() / 2 - 1, width(), 2), design().disabled);
    }
};

namespace {

KitLabel::Style pageTitleStyle()
{
    return [](const AppDesign &d, WidthTier t) {
        return t == WidthTier::narrow ? d.p1(d.text, 900) : t == WidthTier::medium ? d.h4(d.text, 900) : d.h2(d.text, 900);
    };
}

} // namespace

TelegramPage::TelegramPage(const RouteContext &context, QWidget *parent)
    : TelegramPage(context.get<TelegramBloc>(), context.injector->tryGet<UrlOpener>(), parent)
{
}

TelegramPage::TelegramPage(std::shared_ptr<TelegramBloc> bloc, std::shared_ptr<UrlOpener> urlOpener, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("TelegramPage"));
    m_row = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_row->setContentsMargins(16, 0, 16, 0);
    m_row->setSpacing(32);

    m_creation = new QWidget(this);
    auto *creation = new QVBoxLayout(m_creation);
    creation->setContentsMargins(0, 0, 0, 0);
    creation->setSpacing(0);
    m_creationTitle = new KitLabel(QStringLiteral("Criar bot"), pageTitleStyle(), false, m_creation);
    m_creationGap = new QWidget(m_creation);
    m_createBots = new CreateBotsComponent(m_bloc, std::move(urlOpener), m_creation);
    creation->addWidget(m_creationTitle);
    creation->addWidget(m_creationGap);
    creation->addWidget(m_createBots);

    m_separator = new TelegramSeparator(this);
    m_separator->setObjectName(QStringLiteral("telegramSeparator"));

    m_botColumn = new QWidget(this);
    auto *bots = new QVBoxLayout(m_botColumn);
    bots->setContentsMargins(0, 4, 0, 0);
    bots->setSpacing(0);
    m_botTitle = new KitLabel(QStringLiteral("Bots adicionados"), pageTitleStyle(), false, m_botColumn);
    m_botTitle->setAlignment(Qt::AlignHCenter);
    m_botGap = new QWidget(m_botColumn);
    m_botList = new BotListComponent(m_bloc, m_botColumn);
    bots->addWidget(m_botTitle, 0, Qt::AlignHCenter);
    bots->addWidget(m_botGap);
    bots->addWidget(m_botList, 0, Qt::AlignHCenter);

    m_row->addWidget(m_creation, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_row->addWidget(m_separator);
    m_row->addWidget(m_botColumn, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    // Runs last because rebuild() and arrange() use the gaps, the separator and the row built
    // above.
    rebuild();
}

TelegramPage::~TelegramPage()
{
    // The state holder is the route module's: the module closes it when it
    // goes. Entering the route again builds the next page on the same one.
}

void TelegramPage::arrange()
{
    // The window's width decides, not the page's, so 1400 is compared with the whole window even
    // where the page fills just part of it.
    const QWidget *top = window();
    const int windowWidth = top ? top->width() : width();
    const bool beside = windowWidth >= kSideBySideWidth;
    m_sideBySide = beside;
    m_row->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_row->setAlignment(m_botColumn, beside ? Qt::AlignVCenter : Qt::AlignHCenter);
    m_row->setAlignment(m_creation, beside ? Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop);
    m_separator->vertical = beside;
    const int windowHeight = top ? top->height() : height();
    // Beside, the line takes 80% of the window's height but at least 128: 900 gives 720. Otherwise
    // it takes the window's width less 96, held between 200 and 1064: 1000 gives 904 and 1200
    // gives 1064.
    if (beside)
        m_separator->setFixedSize(32, qMax(128, int(windowHeight * 0.8)));
    else
        m_separator->setFixedSize(qMax(200, qMin(windowWidth - 96, 1064)), 128);
    m_separator->update();
}

void TelegramPage::rebuild()
{
    const WidthTier t = tier();
    m_creationGap->setFixedHeight(t == WidthTier::wide ? 32 : 16);
    m_botGap->setFixedHeight(t == WidthTier::wide ? 48 : 16);
    arrange();
    KitWidget::rebuild();
}

void TelegramPage::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    arrange();
}

void TelegramPage::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // Qt moves a filter that is already installed instead of adding it twice, so a repeated show
    // still gives one call for an event. When the page is itself the window, resizeEvent() covers
    // it.
    if (QWidget *top = window(); top && top != this)
        top->installEventFilter(this);
    arrange();
}

bool TelegramPage::eventFilter(QObject *watched, QEvent *event)
{
    // The page may have moved to another window since the filter was installed; comparing with
    // window() ignores resizes of the former one.
    if (event->type() == QEvent::Resize && watched == window())
        arrange();
    return KitWidget::eventFilter(watched, event);
}
