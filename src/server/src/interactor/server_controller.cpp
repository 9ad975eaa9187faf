/*
 * Flips the open flag before signalling, so listeners read the new value.
 */
#include "server/src/interactor/server_controller.h"

void ServerController::onOpenEvent()
{
    m_open = !m_open;
    emit changed();
}
