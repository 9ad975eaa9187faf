#include "app/root/app_window.h"

#include "app/root/window_listener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSessionManager>
#include <QVBoxLayout>
#include <QWindow>

AppWindow::AppWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Saving the session means the desktop is going away: let it close us.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { m_sessionEnding = true; });
}

AppWindow::~AppWindow()
{
    // The pages unregister themselves while the listener list still exists.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

AppWindow *AppWindow::of(const QWidget *widget)
{
    return widget ? qobject_cast<AppWindow *>(widget->window()) : nullptr;
}

void AppWindow::applyStartOptions()
{
    setWindowFlags((windowFlags() & ~Qt::FramelessWindowHint & ~Qt::Tool) | Qt::Window | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowNoState);
    resize(kStartWidth, kStartHeight);
    setMinimumSize(kStartWidth, kStartHeight);
    setWindowTitle(QStringLiteral("Vantelo"));
}

void AppWindow::setContent(QWidget *content)
{
    layout()->addWidget(content);
}

void AppWindow::showWindow()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible() && !m_hiddenGeometry.isEmpty()) {
        restoreGeometry(m_hiddenGeometry);
        // A place the window manager chose, or the user dragged the window
        // to, is one the program never asked for: without asking for it now,
        // the window manager would place the window anew, as a new window.
        if (QWindow *handle = windowHandle())
            handle->setPosition(handle->position());
    }
    show();
    raise();
}

void AppWindow::focusWindow()
{
    activateWindow();
}

void AppWindow::hideWindow()
{
    if (m_trayAvailable) {
        m_hiddenGeometry = saveGeometry();
        hide();
    }
    else
        showMinimized();
}

void AppWindow::destroyWindow()
{
    m_destroying = true;
    emit destroyRequested();
}

void AppWindow::addListener(WindowListener *listener)
{
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void AppWindow::removeListener(WindowListener *listener)
{
    m_listeners.removeAll(listener);
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    if (!m_preventClose || m_sessionEnding || m_destroying) {
        event->accept();
        emit destroyRequested();
        return;
    }
    event->ignore();
    // A listener may remove itself (or others) while handling the request.
    const auto listeners = m_listeners;
    for (WindowListener *listener : listeners) {
        if (m_listeners.contains(listener))
            listener->onWindowClose();
    }
}
