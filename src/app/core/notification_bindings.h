#pragma once

class Binder;

// The core's notification services: the request clients, the channel
// configurations and notifiers, the dispatch and the Oberix link. Part of
// the core module's list.
void bindNotifications(Binder &binder);
