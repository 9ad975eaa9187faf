#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class BotListComponent;
class CreateBotsComponent;
class KitLabel;
class QBoxLayout;
class TelegramBloc;
class UrlOpener;
struct RouteContext;

// The page of "/telegram": the bot-creation card ("Criar bot") and the
// added bots ("Bots adicionados"), side by side behind a vertical line
// from 1400 pixels of width, the list under the card behind a horizontal
// line below that.
class TelegramPage : public KitWidget
{
    Q_OBJECT

public:
    explicit TelegramPage(const RouteContext &context, QWidget *parent = nullptr);
    TelegramPage(std::shared_ptr<TelegramBloc> bloc, std::shared_ptr<UrlOpener> urlOpener, QWidget *parent = nullptr);
    ~TelegramPage() override;

    const std::shared_ptr<TelegramBloc> &bloc() const { return m_bloc; }
    CreateBotsComponent *createBots() const { return m_createBots; }
    BotListComponent *botList() const { return m_botList; }
    bool sideBySide() const { return m_sideBySide; }

    static constexpr int kSideBySideWidth = 1400;

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();

    std::shared_ptr<TelegramBloc> m_bloc;
    QBoxLayout *m_row;
    QWidget *m_creation;
    KitLabel *m_creationTitle;
    QWidget *m_creationGap;
    CreateBotsComponent *m_createBots;
    class TelegramSeparator *m_separator;
    QWidget *m_botColumn;
    KitLabel *m_botTitle;
    QWidget *m_botGap;
    BotListComponent *m_botList;
    bool m_sideBySide = false;
};
