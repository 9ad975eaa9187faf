/*
 * Turns modules into injectors and remembers each by its module's dynamic class. The map holds
 * weak references, so an injector lives only as long as its users keep it. Building recurses
 * through imports, reusing a live injector where there is one and committing those it has to
 * build.
 */
#include "platform/di/module_container.h"

#include "platform/di/binder.h"
#include "platform/di/type_name.h"

ModuleContainer::ModuleContainer(std::shared_ptr<Injector> base) : m_base(std::move(base)) {}

std::shared_ptr<Injector> ModuleContainer::find(const Module &module) const
{
    auto it = m_live.find(std::type_index(typeid(module)));
    if (it == m_live.end())
        return {};
    // An expired or disposed injector counts as absent, so the importer builds a fresh one.
    auto injector = it->second.lock();
    return injector && !injector->isDisposed() ? injector : nullptr;
}

std::shared_ptr<Injector> ModuleContainer::build(const Module &module, std::shared_ptr<Injector> parent)
{
    const std::type_index type(typeid(module));
    const std::string name = demangledTypeName(typeid(module));
    if (m_building[type])
        throw InjectionError(InjectionError::Kind::Cycle, "module " + name + " imports itself");
    m_building[type] = true;
    // Clears the mark on a throw too; otherwise a later retry would be reported as a cycle.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_building[type]};

    std::vector<std::shared_ptr<Injector>> imports;
    for (const auto &imported : module.imports()) {
        auto injector = find(*imported);
        if (!injector)
            injector = buildAndCommit(*imported);
        imports.push_back(std::move(injector));
    }

    Binder binder;
    module.binds(binder);
    auto injector = std::make_shared<Injector>(name, binder.takeRegistrations(), binder.takeBeforeDispose(),
                                               std::move(imports), parent ? std::move(parent) : m_base);
    // Recorded before commit, and replaces the entry of an earlier injector of this class.
    m_live[type] = injector;
    return injector;
}

std::shared_ptr<Injector> ModuleContainer::buildAndCommit(const Module &module, std::shared_ptr<Injector> parent)
{
    auto injector = build(module, std::move(parent));
    injector->commit();
    return injector;
}
