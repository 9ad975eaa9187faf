/*
 * Wires up the remote-connection page. The two services are bound as factories behind their
 * interfaces, the state holder as a singleton, and "/" builds the page inside a RootPage.
 */
#include "remote_connection/src/remote_connection_module.h"

#include "app/root/root_page.h"
#include "platform/di/binder.h"
#include "platform/modular/route_table.h"
#include "remote_connection/src/data/services/load_remote_connection_service_impl.h"
#include "remote_connection/src/data/services/save_remote_connection_service_impl.h"
#include "remote_connection/src/interactor/remote_connection_bloc.h"
#include "remote_connection/src/ui/pages/remote_connection_page.h"

void RemoteConnectionModule::binds(Binder &binder) const
{
    // The return type is spelled out because make_shared yields a pointer to the implementation,
    // while the binding is for the interface.
    binder.factory<LoadRemoteConnectionService>([](Injector &) -> std::shared_ptr<LoadRemoteConnectionService> {
        return std::make_shared<LoadRemoteConnectionServiceImpl>();
    });
    binder.factory<SaveRemoteConnectionService>([](Injector &) -> std::shared_ptr<SaveRemoteConnectionService> {
        return std::make_shared<SaveRemoteConnectionServiceImpl>();
    });
    // A singleton, so that those who ask for the state holder share one stream of states.
    binder.singleton<RemoteConnectionBloc>([](Injector &) { return std::make_shared<RemoteConnectionBloc>(); })
        .onDispose([](RemoteConnectionBloc &bloc) { bloc.close(); });
}

void RemoteConnectionModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new RemoteConnectionPage(context));
    });
}
