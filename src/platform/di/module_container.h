#pragma once

#include "platform/di/injector.h"
#include "platform/di/module.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

// Builds injectors from modules and keeps track of the live ones by module
// class, so that an import resolves to the existing injector of that class.
class ModuleContainer
{
public:
    // base: the injector every built module falls back to (host services
    // such as the navigator); may be null.
    explicit ModuleContainer(std::shared_ptr<Injector> base = {});

    // Builds the module's injector: its imports first (found alive, or built
    // and committed), then its own registrations. The new injector is not
    // committed yet. parent: the injector above it (the base when null).
    std::shared_ptr<Injector> build(const Module &module, std::shared_ptr<Injector> parent = {});

    // build() followed by commit().
    std::shared_ptr<Injector> buildAndCommit(const Module &module, std::shared_ptr<Injector> parent = {});

    // The live injector of a module class, if any.
    std::shared_ptr<Injector> find(const Module &module) const;

    const std::shared_ptr<Injector> &base() const { return m_base; }

private:
    std::shared_ptr<Injector> m_base;
    std::unordered_map<std::type_index, std::weak_ptr<Injector>> m_live;
    std::unordered_map<std::type_index, bool> m_building;
};
