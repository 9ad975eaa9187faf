#pragma once

#include <QObject>

// The proxy page's choices: the mode (0 none, 1 manual, 2 script,
// 3 automatic) and whether the manual proxy is authenticated. It tells its
// listeners of every change. Nothing is stored or sent anywhere.
class ProxyController : public QObject
{
    Q_OBJECT

public:
    enum Mode { none = 0, manual = 1, script = 2, automatic = 3 };

    int proxyMode() const { return m_mode; }
    bool isAuthenticated() const { return m_authenticated; }

    // Any mode but the manual one clears the authentication.
    void onCheckedProxy(int mode);
    // Flips the authentication; a script or automatic mode goes back to none.
    void onAuthenticatedProxy();

    // "Salvar" is offered while a mode is chosen or the proxy is authenticated.
    bool canSave() const { return m_mode != none || m_authenticated; }
    // The manual fields are closed only for a manual proxy without authentication.
    bool manualFieldsEnabled() const { return !(m_mode == manual && !m_authenticated); }
    bool scriptFieldEnabled() const { return m_mode != script; }

signals:
    void changed();

private:
    int m_mode = none;
    bool m_authenticated = false;
};
