/*
 * Turns a module's registration list into live objects on request and takes them down again in
 * reverse. A request enters resolve, which looks through this injector's own entries, then uses
 * reaches to pick an import or the parent to forward to, so obtain runs in the injector that holds
 * the registration. obtain calls the creation function, which may request further inputs
 * recursively, and records a shared object in m_creationOrder once it is finished. commit drives
 * the same obtain for eager singletons, and dispose walks that order backwards. The entry list is
 * fixed after construction, which keeps indexes and references into it valid.
 */
#include "platform/di/injector.h"

#include <set>
#include <utility>

namespace {

std::string describe(const std::string &typeName, const std::string &name)
{
    return name.empty() ? typeName : typeName + " named \"" + name + "\"";
}

} // namespace

Injector::Injector(std::string moduleName,
                   std::vector<Registration> registrations,
                   std::vector<std::function<void(Injector &)>> beforeDispose,
                   std::vector<std::shared_ptr<Injector>> imports,
                   std::shared_ptr<Injector> parent)
    : m_moduleName(std::move(moduleName)),
      m_beforeDispose(std::move(beforeDispose)),
      m_imports(std::move(imports)),
      m_parent(std::move(parent))
{
    m_entries.reserve(registrations.size());
    for (auto &registration : registrations)
        m_entries.push_back(Entry{std::move(registration), {}, false});
    checkDuplicates();
}

Injector::~Injector()
{
    dispose();
}

void Injector::checkDuplicates() const
{
    std::set<std::type_index> unnamed;
    std::set<std::string> names;
    for (const auto &entry : m_entries) {
        const auto &r = entry.registration;
        // Unnamed registrations clash by type, named ones by name alone: two different types both
        // named "x" count as a duplicate, while one type may appear unnamed and again under other
        // names.
        const bool fresh = r.name.empty() ? unnamed.insert(r.type).second : names.insert(r.name).second;
        if (!fresh) {
            throw InjectionError(InjectionError::Kind::Duplicate,
                                 "second registration of " + describe(r.typeName, r.name) + " in module "
                                     + m_moduleName);
        }
    }
}

void Injector::commit()
{
    if (m_disposed)
        throw InjectionError(InjectionError::Kind::Disposed, "module " + m_moduleName + " is disposed");
    // The first pass has named = false and picks entries with an empty name, the second picks the
    // rest. An entry already created as another's input just returns its instance.
    for (const bool named : {false, true}) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            auto &entry = m_entries[i];
            if (entry.registration.lifetime == Lifetime::EagerSingleton
                && entry.registration.name.empty() != named)
                obtain(entry);
        }
    }
}

void Injector::dispose()
{
    if (m_disposed || m_disposing)
        return;
    // From here on resolve throws, so a hook cannot add to m_creationOrder while it is being
    // walked, and a nested dispose returns at once.
    m_disposing = true;
    // A failing step must not stop the rest of the disposal.
    for (auto &step : m_beforeDispose) {
        try {
            step(*this);
        } catch (...) {
        }
    }
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it) {
        auto &entry = m_entries[*it];
        if (!entry.registration.dispose || !entry.instance)
            continue;
        try {
            entry.registration.dispose(entry.instance.get());
        } catch (...) {
        }
    }
    // A separate pass, so that each hook above runs while the injector still holds all its
    // objects.
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it)
        m_entries[*it].instance.reset();
    m_creationOrder.clear();
    m_disposed = true;
    m_disposing = false;
    // Imports go after our own objects, which may hold on to theirs.
    while (!m_imports.empty())
        m_imports.pop_back();
    m_parent.reset();
}

std::vector<std::string> Injector::createdTypeNames() const
{
    std::vector<std::string> names;
    names.reserve(m_creationOrder.size());
    for (std::size_t index : m_creationOrder)
        names.push_back(m_entries[index].registration.typeName);
    return names;
}

Injector::Entry *Injector::findLocal(std::type_index type, const std::string &name)
{
    for (auto &entry : m_entries) {
        if (entry.registration.type == type && entry.registration.name == name)
            return &entry;
    }
    return nullptr;
}

const Injector::Entry *Injector::findLocal(std::type_index type, const std::string &name) const
{
    return const_cast<Injector *>(this)->findLocal(type, name);
}

bool Injector::reaches(std::type_index type, const std::string &name) const
{
    if (findLocal(type, name))
        return true;
    for (const auto &import : m_imports) {
        if (import->reaches(type, name))
            return true;
    }
    return m_parent && m_parent->reaches(type, name);
}

std::shared_ptr<void> Injector::resolve(std::type_index type, const std::string &name, const std::string &typeName)
{
    if (m_disposed || m_disposing)
        throw InjectionError(InjectionError::Kind::Disposed,
                             "request of " + describe(typeName, name) + " from disposed module " + m_moduleName);
    if (Entry *entry = findLocal(type, name))
        return obtain(*entry);
    for (const auto &import : m_imports) {
        // Asking first moves the search on without an exception, and a NotRegistered error names
        // the module where the request was made.
        if (import->reaches(type, name))
            return import->resolve(type, name, typeName);
    }
    if (m_parent && m_parent->reaches(type, name))
        return m_parent->resolve(type, name, typeName);
    throw InjectionError(InjectionError::Kind::NotRegistered,
                         describe(typeName, name) + " is not registered (requested in module " + m_moduleName + ")");
}

std::shared_ptr<void> Injector::obtain(Entry &entry)
{
    const auto &registration = entry.registration;
    if (registration.lifetime != Lifetime::Factory && entry.instance)
        return entry.instance;
    // Set while the creation function runs: if A needs B and B needs A, the second request for A
    // arrives here before A has an instance.
    if (entry.creating) {
        throw InjectionError(InjectionError::Kind::Cycle,
                             "dependency cycle through " + describe(registration.typeName, registration.name)
                                 + " in module " + m_moduleName);
    }
    entry.creating = true;
    std::shared_ptr<void> object;
    try {
        object = registration.create(*this);
    } catch (...) {
        // Without this reset, a later retry would be reported as a cycle.
        entry.creating = false;
        throw;
    }
    entry.creating = false;
    if (registration.lifetime == Lifetime::Factory)
        return object;
    entry.instance = object;
    // Recorded only after creation, so inputs come first: if A needs B, the order is B, A, and
    // dispose handles A before B.
    m_creationOrder.push_back(static_cast<std::size_t>(&entry - m_entries.data()));
    return object;
}
