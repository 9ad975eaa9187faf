/*
 * Gives the load interface a concrete class that adds nothing.
 */
#pragma once

#include "remote_connection/src/interactor/services/load_remote_connection_service.h"

class LoadRemoteConnectionServiceImpl : public LoadRemoteConnectionService
{
};
