/*
 * Gives the save interface a concrete class that adds nothing.
 */
#pragma once

#include "remote_connection/src/interactor/services/save_remote_connection_service.h"

class SaveRemoteConnectionServiceImpl : public SaveRemoteConnectionService
{
};
