#pragma once

#include "platform/di/type_name.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

class Injector;

// How long a registered object lives.
enum class Lifetime {
    EagerSingleton, // created when its injector is committed
    LazySingleton,  // created on first request (also as another's input)
    Factory,        // a new object on every request; the requester owns it
    Instance,       // an existing object handed to the container
};

// One entry of a module's registration list. Built through Binder.
struct Registration
{
    std::type_index type;
    std::string typeName;
    std::string name; // empty: reachable by type; otherwise only by this name
    Lifetime lifetime;
    std::function<std::shared_ptr<void>(Injector &)> create;
    std::function<void(void *)> dispose; // may be empty
};

// Typed handle on the registration just added, to give it a name or a
// dispose hook: binder.singleton<Foo>(...).named("x").onDispose(...).
template <typename T>
class BindingHandle
{
public:
    BindingHandle(std::vector<Registration> &list, std::size_t index) : m_list(list), m_index(index) {}

    BindingHandle &named(std::string name)
    {
        m_list[m_index].name = std::move(name);
        return *this;
    }

    // Runs when the owning injector is disposed, for an object that was
    // created (or given). Factories have no hook: their objects belong to
    // whoever asked for them.
    BindingHandle &onDispose(std::function<void(T &)> hook)
    {
        m_list[m_index].dispose = [hook = std::move(hook)](void *object) { hook(*static_cast<T *>(object)); };
        return *this;
    }

private:
    std::vector<Registration> &m_list;
    std::size_t m_index;
};

// Collects a module's registrations in list order. The order matters: at
// commit, unnamed eager singletons are created in list order, then the named
// ones; each constructor's inputs are created first, depth first.
class Binder
{
public:
    template <typename T>
    using Create = std::function<std::shared_ptr<T>(Injector &)>;

    template <typename T>
    BindingHandle<T> singleton(Create<T> create)
    {
        return add<T>(Lifetime::EagerSingleton, std::move(create));
    }

    template <typename T>
    BindingHandle<T> lazySingleton(Create<T> create)
    {
        return add<T>(Lifetime::LazySingleton, std::move(create));
    }

    template <typename T>
    BindingHandle<T> factory(Create<T> create)
    {
        return add<T>(Lifetime::Factory, std::move(create));
    }

    template <typename T>
    BindingHandle<T> instance(std::shared_ptr<T> object)
    {
        return add<T>(Lifetime::Instance, [object](Injector &) { return object; });
    }

    // A step run when the injector is disposed, before any object's own
    // dispose hook (for example: stop the scheduler before anything else).
    void beforeDispose(std::function<void(Injector &)> step) { m_beforeDispose.push_back(std::move(step)); }

    std::vector<Registration> takeRegistrations() { return std::move(m_list); }
    std::vector<std::function<void(Injector &)>> takeBeforeDispose() { return std::move(m_beforeDispose); }

private:
    template <typename T>
    BindingHandle<T> add(Lifetime lifetime, Create<T> create)
    {
        m_list.push_back(Registration{
            std::type_index(typeid(T)),
            typeNameOf<T>(),
            {},
            lifetime,
            [create = std::move(create)](Injector &injector) -> std::shared_ptr<void> { return create(injector); },
            {},
        });
        return BindingHandle<T>(m_list, m_list.size() - 1);
    }

    std::vector<Registration> m_list;
    std::vector<std::function<void(Injector &)>> m_beforeDispose;
};
