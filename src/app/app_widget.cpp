/*
 * Builds the visible shell in its constructor and connects it to the router. The theme bloc drives
 * the themed root, which shows the router's view, and the app-wide dialogs get their services and
 * their current page through callbacks. Those callbacks hold weak references, because they are
 * stored in objects that can outlast what they point to. Pops from the router come back here and
 * go to the dialog host.
 */
#include "app/app_widget.h"

#include "app/app_bloc/app_bloc.h"
#include "app/app_dialogs.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/tutorial/tutorial_popup_core.h"
#include "app/root/ongoing_run_watcher.h"
#include "app/utils/desktop_file_opener.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "platform/di/injector.h"
#include "app/root/app_window.h"
#include "app/root/root_assets.h"
#include "app/root/system_tray.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/design_system.h"
#include "app/utils/design_system/themed_app_root.h"
#include "platform/modular/router.h"

#include <QLocale>
#include <QVBoxLayout>

AppWidget::AppWidget(Router &router, AppWindow *window, QWidget *parent)
    : QWidget(parent), m_router(router), m_window(window)
{
    setObjectName(QStringLiteral("appWidget"));
    RootAssets::init();
    // Set before the child widgets are built, because a default-constructed QLocale takes the
    // default in force at that moment.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    _initSystemTray();

    m_themeBloc = m_router.rootInjector()->get<AppThemeBloc>();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view belongs to the router, so it is held by QPointer: once it is deleted, the callback
    // returns null instead of a dangling pointer.
    QPointer<QStackedWidget> view = m_router.view();
    m_root = new ThemedAppRoot(m_themeBloc, [view]() -> QWidget * { return view.data(); }, this);
    layout->addWidget(m_root);
    // Sent only after the root has been built on the bloc, so that the root is there when the load
    // changes the state.
    m_themeBloc->add<LoadAppThemeEvent>();

    if (m_window) {
        // A widget with a parent already has its place, so only a parentless one becomes the
        // window's content.
        if (!parent)
            m_window->setContent(this);
    }
    m_router.setPopHandler(this);

    // The app-wide dialogs open over the current page once the theme has
    // loaded; what comes earlier waits for that.
    const auto &injector = m_router.rootInjector();
    AppDialogs::Services services;
    services.runs = injector->tryGet<OngoingRunWatcher>();
    // Each in-app event is stamped with the run going on when it is raised.
    if (auto bloc = injector->tryGet<AppBloc>())
        bloc->setRunWatcher(services.runs);
    services.fileOpener = injector->tryGet<FileOpener>();
    if (!services.fileOpener)
        services.fileOpener = std::make_shared<DesktopFileOpener>();
    services.tutorialStatus = injector->tryGet<TutorialStatusService>();
    services.tutorialDialog = [](const QList<TutorialContent> &pages, std::function<void()> onClose, bool showSkip) {
        return new TutorialPopupCore(pages, std::move(onClose), showSkip);
    };
    // Held weakly so that the dialogs do not prolong the injector's life. The link is looked up on
    // each call, and the answer is null once the injector has gone.
    std::weak_ptr<Injector> root = injector;
    services.oberixMediator = [root]() -> std::shared_ptr<OberixMediator> {
        auto live = root.lock();
        return live ? live->tryGet<OberixMediator>() : nullptr;
    };
    // Child objects are deleted after this class's own destructor has run, so their callbacks
    // check this pointer before touching any member.
    QPointer<AppWidget> self(this);
    // A dialog in a hidden window tells no one: the tray says it too.
    services.notice = [self](const QString &title, const QString &text) {
        if (self && self->m_tray && self->m_window && !self->m_window->isVisible())
            self->m_tray->showMessage(title, text);
    };
    m_dialogs = new AppDialogs(
        injector->tryGet<AppBloc>(), m_router,
        [self]() -> QWidget * {
            // Null here means "not yet": the dialogs keep the state waiting until a later flush
            // finds a page.
            if (!self || !self->m_root || self->m_root->isLoading())
                return nullptr;
            return self->m_router.currentPage();
        },
        std::move(services), this);
    // Page and theme can become ready in either order, so both signals trigger a flush. Queued
    // delivery lets the change that raised the signal finish before a dialog opens.
    connect(&m_router, &Router::currentPathChanged, m_dialogs, &AppDialogs::flush, Qt::QueuedConnection);
    connect(m_themeBloc.get(), &BlocBase::stateChanged, m_dialogs, &AppDialogs::flush, Qt::QueuedConnection);
    // Covers the case where page and theme are both ready already and no further signal is due.
    QMetaObject::invokeMethod(m_dialogs, &AppDialogs::flush, Qt::QueuedConnection);
}

AppWidget::~AppWidget()
{
    // The router holds a plain pointer to this widget, so it is cleared here. The router must
    // therefore outlive the widget.
    m_router.setPopHandler(nullptr);
}

void AppWidget::_initSystemTray()
{
    // A desktop without a tray is not an error: the program runs without it.
    if (!m_window)
        return;
    m_tray = new SystemTray(m_window, this);
    m_tray->init();
}

DialogHost *AppWidget::dialogHost() const
{
    // The dialogs open over the design system, which exists once the theme
    // has loaded.
    DesignSystem *design = m_root ? m_root->designSystem() : nullptr;
    return design ? DialogHost::of(design) : nullptr;
}

// False while the theme is loading, since there is no dialog host then.
bool AppWidget::canPop() const
{
    DialogHost *host = dialogHost();
    return host && host->canPop();
}

void AppWidget::pop()
{
    if (DialogHost *host = dialogHost())
        host->pop();
}
