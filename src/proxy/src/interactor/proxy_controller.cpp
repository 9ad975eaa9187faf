/*
 * Applies the two user actions to the mode and the authentication flag, and emits changed() even
 * when the same mode is chosen again.
 */
#include "proxy/src/interactor/proxy_controller.h"

void ProxyController::onCheckedProxy(int mode)
{
    m_mode = mode;
    if (mode != manual)
        m_authenticated = false;
    emit changed();
}

void ProxyController::onAuthenticatedProxy()
{
    m_authenticated = !m_authenticated;
    if (m_mode == script || m_mode == automatic)
        m_mode = none;
    emit changed();
}
