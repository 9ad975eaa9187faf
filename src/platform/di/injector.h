#pragma once

#include "platform/di/binder.h"
#include "platform/di/injection_error.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

// The objects of one module: its registrations, the singletons created from
// them, and the injectors it reaches.
//
// A request is answered from this injector's own registrations first, then
// from its imports in order, then from its parent (the module above it on
// the route path, and at the bottom the host's base injector). A singleton is
// always created and owned by the injector that registered it, so every
// module that reaches an injector sees the same single instance.
//
// Requests give std::shared_ptr: singletons are shared with the injector,
// factory objects belong to the requester alone.
//
// All calls are made on the UI thread.
class Injector
{
public:
    Injector(std::string moduleName,
             std::vector<Registration> registrations,
             std::vector<std::function<void(Injector &)>> beforeDispose = {},
             std::vector<std::shared_ptr<Injector>> imports = {},
             std::shared_ptr<Injector> parent = {});
    ~Injector();

    Injector(const Injector &) = delete;
    Injector &operator=(const Injector &) = delete;

    const std::string &moduleName() const { return m_moduleName; }

    // Creates the eager singletons: the unnamed ones in list order, then the
    // named ones in list order, each after whatever its constructor needs.
    // A constructor's exception propagates (and leaves what was created).
    void commit();

    // Runs the before-dispose steps, then the dispose hook of every created
    // singleton and given instance in reverse order of creation, then drops
    // them in that order and releases the imports. Idempotent; also run by
    // the destructor.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    template <typename T>
    std::shared_ptr<T> get(const std::string &name = {})
    {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T)), name, typeNameOf<T>()));
    }

    // Like get, but an absent registration gives null instead of an error.
    template <typename T>
    std::shared_ptr<T> tryGet(const std::string &name = {})
    {
        if (!reaches(std::type_index(typeid(T)), name))
            return {};
        return get<T>(name);
    }

    // The registered type names of the singletons and given instances
    // created so far, in order of creation. Services that start their work
    // in their constructors start in this order.
    std::vector<std::string> createdTypeNames() const;

    template <typename T>
    bool has(const std::string &name = {}) const
    {
        return reaches(std::type_index(typeid(T)), name);
    }

private:
    struct Entry
    {
        Registration registration;
        std::shared_ptr<void> instance;
        bool creating = false;
    };

    Entry *findLocal(std::type_index type, const std::string &name);
    const Entry *findLocal(std::type_index type, const std::string &name) const;
    bool reaches(std::type_index type, const std::string &name) const;
    std::shared_ptr<void> resolve(std::type_index type, const std::string &name, const std::string &typeName);
    std::shared_ptr<void> obtain(Entry &entry);
    void checkDuplicates() const;

    std::string m_moduleName;
    std::vector<Entry> m_entries;
    std::vector<std::size_t> m_creationOrder;
    std::vector<std::function<void(Injector &)>> m_beforeDispose;
    std::vector<std::shared_ptr<Injector>> m_imports;
    std::shared_ptr<Injector> m_parent;
    bool m_disposed = false;
    bool m_disposing = false;
};
