#include "app/core/core_module.h"

#include "platform/di/binder.h"

void CoreModule::binds(Binder &binder) const
{
    (void)binder;
}
