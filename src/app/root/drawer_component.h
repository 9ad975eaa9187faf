#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/root/drawer_expansion_widget.h"

#include <QPointer>

#include <functional>


class Navigator;

// The navigation drawer: "Início", "Monitor", the "Painel de Controle" and
// "Configurações" groups and "Suporte". A tap on another page's entry
// navigates (which replaces the page and the drawer with it); a tap on the
// current page's entry only closes the drawer.
class DrawerComponent : public KitWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> close;
        std::function<void()> showBatteryChange;
        std::function<void()> showSupport;
    };

    DrawerComponent(Navigator &navigator, Actions actions, QWidget *parent = nullptr);

    DrawerExpansionWidget *controlPanelGroup() const { return _controlPanelController; }
    DrawerExpansionWidget *settingsGroup() const { return _settingsController; }

    // Which top-level group the page at `path` belongs to.
    static bool belongsToControlPanel(const QString &path);
    static bool belongsToSettings(const QString &path);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void rebuild() override;

private:
    void build();
    QString currentPath() const;
    void navigateFromGroup(const QString &path);

    Navigator &m_navigator;
    Actions m_actions;
    QPointer<QWidget> m_body;
    QPointer<DrawerExpansionWidget> _controlPanelController;
    QPointer<DrawerExpansionWidget> _settingsController;
};
