#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

class WindowListener;

// The program's one top-level window and what the shell asks of it: the
// start options, show/focus/hide, ending the program, and prevent-close
// (the title bar's close button then only tells the listeners).
//
// A desktop logout is never held up: once the session manager asks the
// program to save its state, a close goes through.
class AppWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kStartWidth = 800;
    static constexpr int kStartHeight = 600;

    explicit AppWindow(QWidget *parent = nullptr);
    ~AppWindow() override;

    // The window that holds `widget`, or null.
    static AppWindow *of(const QWidget *widget);

    // Normal title bar, out of full screen / maximised / minimised, 800 x 600
    // and never smaller, on the taskbar, titled "Vantelo".
    void applyStartOptions();
    void setContent(QWidget *content);

    void showWindow();
    void focusWindow();
    // Hides the window; the program goes on. Without a tray to bring it back
    // the window is minimised instead, so the taskbar still reaches it.
    void hideWindow();
    // Ends the program (the entry point quits on destroyRequested).
    void destroyWindow();

    void setTrayAvailable(bool available) { m_trayAvailable = available; }
    bool trayAvailable() const { return m_trayAvailable; }

    void setPreventClose(bool prevent) { m_preventClose = prevent; }
    bool isPreventClose() const { return m_preventClose; }
    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);

signals:
    void destroyRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QList<WindowListener *> m_listeners;
    bool m_preventClose = false;
    bool m_trayAvailable = false;
    // Where the window stood when it went to the tray: it comes back there,
    // not where the window manager would place a new window.
    QByteArray m_hiddenGeometry;
    bool m_sessionEnding = false;
    bool m_destroying = false;
};
