/*
 * Wires the e-mail settings feature together: it names the modules it builds on, tells the
 * injector how to construct each service and the bloc, and puts the page on its route. The SMTP
 * record goes to SecureStorage, while the alert choice and the enabled flag go to LocalStorage.
 * The bloc receives its services from these bindings, so a new constructor argument there needs a
 * matching one here.
 */
#include "email_server/src/email_server_module.h"

#include "app/app_module.h"
#include "app/core/core_module.h"
#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"
#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/local_storage.h"
#include "app/core/data/services/smtp/send_email_service.h"
#include "app/root/root_page.h"
#include "email_server/src/data/services/load_email_alerts_service_impl.h"
#include "email_server/src/data/services/load_email_server_settings_service_impl.h"
#include "email_server/src/data/services/save_email_server_settings_service_impl.h"
#include "email_server/src/data/services/test_email_server_connection_service_impl.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "email_server/src/interactor/services/email_alerts_enabled_state_service.h"
#include "email_server/src/ui/pages/email_server_page.h"
#include "platform/di/binder.h"
#include "platform/di/injector.h"
#include "platform/modular/route_table.h"

// LocalStorage, SecureStorage and SendEmailService are requested below but not bound in this
// module, so other modules such as these have to supply them.
std::vector<std::unique_ptr<Module>> EmailServerModule::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<AppModule>());
    list.push_back(std::make_unique<CoreModule>());
    return list;
}

void EmailServerModule::binds(Binder &binder) const
{
    // Loading and saving the record must both be given SecureStorage; with different stores, a
    // saved record would not be found again.
    binder.factory<LoadEmailServerSettingsService>([](Injector &i) -> std::shared_ptr<LoadEmailServerSettingsService> {
        return std::make_shared<LoadEmailServerSettingsServiceImpl>(i.get<SecureStorage>());
    });
    binder.factory<AlertsBuilder>([](Injector &) { return std::make_shared<AlertsBuilder>(); });
    binder.factory<LoadEmailAlertsService>([](Injector &i) -> std::shared_ptr<LoadEmailAlertsService> {
        // The builder is dereferenced because the service takes it by value and so works with its
        // own copy.
        return std::make_shared<LoadEmailAlertsServiceImpl>(i.get<LocalStorage>(), *i.get<AlertsBuilder>());
    });
    binder.factory<SaveAlertsService>([](Injector &i) -> std::shared_ptr<SaveAlertsService> {
        // Uses the same AlertStorageKeys::email() set as the loader, so a saved choice is what the
        // next load reads.
        return std::make_shared<SaveAlertsServiceImpl>(i.get<LocalStorage>(), AlertStorageKeys::email(),
                                                       SaveAlertsServiceImpl::WriteOrder::together);
    });
    binder.factory<SaveEmailServerSettingsService>([](Injector &i) -> std::shared_ptr<SaveEmailServerSettingsService> {
        return std::make_shared<SaveEmailServerSettingsServiceImpl>(i.get<SecureStorage>());
    });
    binder.factory<TestEmailServerConnectionService>(
        [](Injector &i) -> std::shared_ptr<TestEmailServerConnectionService> {
            // No clock is passed, so the mail's subject takes the current local time.
            return std::make_shared<TestEmailServerConnectionServiceImpl>(i.get<SendEmailService>());
        });
    // Bound as a singleton, unlike the services above, because it stands for one enabled flag.
    binder.singleton<EmailAlertsEnabledStateService>(
        [](Injector &i) { return std::make_shared<EmailAlertsEnabledStateService>(i.get<LocalStorage>()); });
    binder
        .singleton<EmailServerBloc>([](Injector &i) {
            return std::make_shared<EmailServerBloc>(
                i.get<LoadEmailServerSettingsService>(), i.get<LoadEmailAlertsService>(), i.get<AlertsBuilder>(),
                i.get<SaveAlertsService>(), i.get<SaveEmailServerSettingsService>(),
                i.get<TestEmailServerConnectionService>(), i.get<EmailAlertsEnabledStateService>());
        })
        .onDispose([](EmailServerBloc &bloc) { bloc.close(); });
}

void EmailServerModule::routes(RouteTable &routes)
{
    // The root page and the settings page inside it are built from the same route context.
    routes.page(QStringLiteral("/"), [](const RouteContext &context) -> QWidget * {
        return new RootPage(context, new EmailServerPage(context));
    });
}
