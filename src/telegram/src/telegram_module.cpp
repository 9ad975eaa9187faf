#include "telegram/src/telegram_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/route_table.h"

void TelegramModule::routes(RouteTable &routes)
{
    routes.page(QStringLiteral("/"), placeholderPage());
}
