#pragma once

#include "app/core/ui/breadcrumb/breadcrumb_core.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/root/drawer_component.h"
#include "app/root/running_action.h"
#include "app/root/window_listener.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class DialogRoute;
class AppBloc;
class BreadcrumbCore;
class AppThemeBloc;
class OngoingRunWatcher;
class AppWindow;

class Injector;
class Navigator;
class QLabel;
class QScrollArea;
struct RouteContext;

// The frame around every page: the app bar (menu button, logo and name,
// "Contraste", "Ajuda"), the drawer, the breadcrumb slot above the page,
// the status slot at the top right and the running-events slot at the
// bottom right. It also owns the window's close handling: while a page is
// shown, the close button opens the close dialog.
class RootPage : public KitWidget, public WindowListener
{
    Q_OBJECT

public:
    // Reads the action on top of the running stack when a close is asked;
    // none when nothing runs.
    using OngoingAction = std::function<std::optional<RunningAction>()>;

    RootPage(const RouteContext &context, QWidget *child, QWidget *parent = nullptr);
    RootPage(Navigator &navigator, std::shared_ptr<AppThemeBloc> themeBloc, QWidget *child,
             QWidget *parent = nullptr);
    ~RootPage() override;

    QWidget *child() const { return m_child; }
    DrawerComponent *drawer() const { return m_drawer; }
    bool isDrawerOpen() const;
    void openDrawer();
    void closeDrawer();
    void toggleDrawer();

    // The slots the status widgets and the running-events button go into.
    QWidget *statusSlot() const { return m_statusSlot; }
    QWidget *runningEventsSlot() const { return m_runningSlot; }
    QWidget *breadcrumbSlot() const { return m_breadcrumbSlot; }
    BreadcrumbCore *breadcrumb() const { return m_breadcrumb; }

    void setOngoingAction(OngoingAction source) { m_ongoing = std::move(source); }
    // The app-wide state holder the drawer's battery entry and "Ajuda" talk to.
    void setAppBloc(std::shared_ptr<AppBloc> bloc) { m_appBloc = std::move(bloc); }
    // Opens the support popup over the window.
    void showSupport();

    void onWindowClose() override;

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(QWidget *child);
    void addStatusWidgets(const RouteContext &context);
    // "Ajuda": the tutorial of the page shown, asked for.
    void showTutorial();
    void makeDrawer();
    void place();
    void attachWindow();
    void updateThemeButton();
    void updateBreadcrumb();

    Navigator &m_navigator;
    std::shared_ptr<AppThemeBloc> m_themeBloc;
    std::shared_ptr<AppBloc> m_appBloc;
    std::shared_ptr<OngoingRunWatcher> m_runs;
    OngoingAction m_ongoing;
    QPointer<AppWindow> m_window;
    // The close dialog while it is open: a second close request opens none.
    QPointer<DialogRoute> m_closeDialog;
    QWidget *m_child = nullptr;
    QWidget *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_breadcrumbSlot = nullptr;
    QPointer<BreadcrumbCore> m_breadcrumb;
    QString m_breadcrumbPath;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_statusSlot = nullptr;
    QWidget *m_runningSlot = nullptr;
    QPointer<DrawerComponent> m_drawer;
    QWidget *m_themeButton = nullptr;
    QWidget *m_helpButton = nullptr;
};
