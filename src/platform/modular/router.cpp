/*
 * Matches a path against a tree of modules, builds the injectors along the matched chain, then the
 * page, and only then changes the stack and tells the observer. Each open or retired page counts
 * once on every node of its chain, and a feature's injector is disposed when its count falls to
 * zero. Old pages are retired rather than deleted, and a queued call deletes them and lowers the
 * counts later. Navigation requested while another is running is queued too.
 */
#include "platform/modular/router.h"

#include "platform/navigation/navigator_observer.h"

#include <QWidget>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

const QString kHome = QStringLiteral("/");

// The mount keeps a trailing slash even without page segments: mount {"a"} with {} gives "/a/",
// with {"5"} gives "/a/5", and an empty mount with {} gives "/".
QString pagePath(const QStringList &mount, const QStringList &pageSegments)
{
    QString path = kHome;
    if (!mount.isEmpty())
        path += mount.join(QLatin1Char('/')) + QLatin1Char('/');
    return path + pageSegments.join(QLatin1Char('/'));
}

} // namespace

Router::Router(std::unique_ptr<Module> root, QObject *parent, const std::function<void(Binder &)> &hostBindings)
    : QObject(parent), m_view(new QStackedWidget)
{
    Binder host;
    // The empty deleter makes this a non-owning handle: the injector must not delete the router
    // that holds it.
    host.instance<Navigator>(std::shared_ptr<Navigator>(static_cast<Navigator *>(this), [](Navigator *) {}));
    if (hostBindings)
        hostBindings(host);
    m_base = std::make_shared<Injector>("Router", host.takeRegistrations());
    m_container = ModuleContainer(m_base);

    m_root = std::make_unique<Node>();
    m_root->owned = std::move(root);
    m_root->module = m_root->owned.get();
    try {
        m_root->injector = m_container.buildAndCommit(*m_root->module);
        buildTree(*m_root);
    } catch (...) {
        // The destructor does not run when a constructor throws, and the QPointer does not own the
        // view, so it is deleted here.
        m_root.reset();
        delete m_view.data();
        throw;
    }
}

Router::~Router()
{
    while (!m_stack.empty()) {
        retire(std::move(m_stack.back()));
        m_stack.pop_back();
    }
    // Run directly, because the queued call cannot arrive once the router is gone. Pages and
    // feature modules thus end before the root injector, and that one before the base.
    processRetired();
    if (m_root->injector) {
        m_root->injector->dispose();
        m_root->injector.reset();
    }
    m_base->dispose();
    // A view with a parent is deleted by that parent.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

void Router::buildTree(Node &node)
{
    node.module->routes(node.table);
    auto &entries = node.table.entries();
    // Children share the index of their table entry, which is how findMatch gets from an entry to
    // its node; page entries keep a null child.
    node.children.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].module)
            continue;
        auto child = std::make_unique<Node>();
        child->module = entries[i].module.get();
        child->parent = &node;
        child->mount = node.mount + entries[i].segments;
        buildTree(*child);
        node.children[i] = std::move(child);
    }
}

const std::shared_ptr<Injector> &Router::rootInjector() const
{
    return m_root->injector;
}

bool Router::start(const QString &initialPath)
{
    return navigate(initialPath);
}

bool Router::navigate(const QString &path, const QVariantMap &data)
{
    return open(path, data, Mode::Replace);
}

bool Router::push(const QString &path, const QVariantMap &data)
{
    return open(path, data, Mode::Push);
}

bool Router::canPop() const
{
    return (m_popHandler && m_popHandler->canPop()) || m_stack.size() > 1;
}

void Router::pop()
{
    if (m_popHandler && m_popHandler->canPop()) {
        m_popHandler->pop();
        return;
    }
    if (m_stack.size() <= 1)
        return;
    StackEntry top = std::move(m_stack.back());
    m_stack.pop_back();
    // Copied because retire takes the entry away, while the observer still needs its route.
    const RouteInfo popped = top.info;
    retire(std::move(top));
    if (m_view && m_stack.back().page)
        m_view->setCurrentWidget(m_stack.back().page);
    if (m_observer)
        m_observer->didPop(popped, &m_stack.back().info);
    emit currentPathChanged(currentPath());
}

QString Router::currentPath() const
{
    return m_stack.empty() ? QString() : m_stack.back().info.name;
}

RouteInfo Router::currentRoute() const
{
    return m_stack.empty() ? RouteInfo{} : m_stack.back().info;
}

QWidget *Router::currentPage() const
{
    return m_stack.empty() ? nullptr : m_stack.back().page.data();
}

void Router::setObserver(NavigatorObserver *observer)
{
    m_observer = observer;
}

// Drops what follows the last slash of the current path, then applies the parts: from "/a/5", "b"
// gives "/a/b" and "../b" gives "/b". From "/a/", "b" also gives "/a/b".
QString Router::resolve(const QString &path) const
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    const QString current = currentPath().isEmpty() ? kHome : currentPath();
    QStringList segments = RouteTable::splitPath(current.left(current.lastIndexOf(QLatin1Char('/')) + 1));
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            segments.removeLast();
        else if (part != QLatin1String("."))
            segments.append(part);
    }
    return kHome + segments.join(QLatin1Char('/'));
}

// Tries entries in order, with offset counting the segments already used by the mounts above. A
// mount that fits but has no matching page inside does not end the search; the next entry is
// tried. match is written only on success.
bool Router::findMatch(Node &node, const QStringList &segments, int offset, Match &match)
{
    auto &entries = node.table.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto &entry = entries[i];
        const auto &pattern = entry.segments;
        if (entry.module) {
            if (segments.size() - offset < pattern.size())
                continue;
            if (segments.mid(offset, pattern.size()) != pattern)
                continue;
            if (findMatch(*node.children[i], segments, offset + int(pattern.size()), match)) {
                // The page's node starts the chain and each caller puts itself in front, so the
                // root ends up first.
                match.chain.insert(match.chain.begin(), &node);
                return true;
            }
            continue;
        }
        const qsizetype rest = segments.size() - offset;
        // A pattern {":id"} accepts one remaining segment or none; with none, no "id" parameter is
        // set.
        const bool optionalLast = !pattern.isEmpty() && pattern.last().startsWith(QLatin1Char(':'));
        if (rest != pattern.size() && !(optionalLast && rest + 1 == pattern.size()))
            continue;
        QMap<QString, QString> params;
        QStringList concrete;
        bool matches = true;
        for (qsizetype k = 0; k < rest && matches; ++k) {
            const QString &want = pattern[k];
            const QString &have = segments[offset + k];
            if (want.startsWith(QLatin1Char(':')))
                params.insert(want.mid(1), have);
            else
                matches = want == have;
            concrete.append(have);
        }
        if (!matches)
            continue;
        match.chain = {&node};
        match.page = &entry;
        match.info.name = pagePath(node.mount, concrete);
        match.info.params = params;
        return true;
    }
    return false;
}

void Router::enter(const std::vector<Node *> &chain)
{
    std::vector<Node *> built;
    try {
        for (Node *node : chain) {
            // The root always has an injector, so the parent below is never null. A module whose
            // page is only retired still has one too, and going back to it in that time reuses its
            // objects.
            if (node->injector)
                continue;
            node->injector = m_container.build(*node->module, node->parent->injector);
            // Noted before commit, so that a commit that throws also gets this injector disposed.
            built.push_back(node);
            node->injector->commit();
        }
    } catch (...) {
        for (auto it = built.rbegin(); it != built.rend(); ++it) {
            (*it)->injector->dispose();
            (*it)->injector.reset();
        }
        throw;
    }
    // Counted only once the whole chain stands; each successful enter needs exactly one leave.
    for (Node *node : chain)
        ++node->openRoutes;
}

void Router::leave(const std::vector<Node *> &chain)
{
    // Deepest module first, since its objects may use those of the modules above. The root is
    // never disposed here.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Node *node = *it;
        if (--node->openRoutes > 0 || node == m_root.get())
            continue;
        node->injector->dispose();
        node->injector.reset();
    }
}

bool Router::open(const QString &path, const QVariantMap &data, Mode mode)
{
    if (m_busy) {
        // A page constructor or an observer navigating: run it afterwards.
        m_pending.push_back(Pending{path, data, mode});
        QMetaObject::invokeMethod(this, &Router::runPending, Qt::QueuedConnection);
        // True means accepted, not shown: a failure is reported later through navigationFailed.
        return true;
    }
    m_busy = true;
    struct Release
    {
        bool &flag;
        ~Release() { flag = false; }
    } release{m_busy};

    const QString resolved = resolve(path);
    Match match;
    // Matching no segments at all finds the home page, the fallback for an unknown path.
    if (!findMatch(*m_root, RouteTable::splitPath(resolved), 0, match)
        && !findMatch(*m_root, {}, 0, match)) {
        fail(resolved, QStringLiteral("no route matches"));
        return false;
    }
    match.info.data = data;

    QWidget *page = nullptr;
    try {
        enter(match.chain);
        try {
            page = match.page->builder(RouteContext{match.info, match.chain.back()->injector});
            if (!page)
                throw std::runtime_error("the page builder gave no page");
        } catch (...) {
            // Undoes the count taken by enter, which also disposes the modules opened just for
            // this page.
            leave(match.chain);
            throw;
        }
    } catch (const std::exception &error) {
        fail(resolved, QString::fromStdString(error.what()));
        return false;
    } catch (...) {
        fail(resolved, QStringLiteral("unknown error"));
        return false;
    }

    std::optional<RouteInfo> previous;
    if (!m_stack.empty())
        previous = m_stack.back().info;
    if (mode == Mode::Replace) {
        // The new chain is already counted, so a module shared by the old and new pages keeps its
        // injector when the old ones are left.
        while (!m_stack.empty()) {
            retire(std::move(m_stack.back()));
            m_stack.pop_back();
        }
    }
    m_stack.push_back(StackEntry{match.info, page, match.chain});
    if (m_view) {
        m_view->addWidget(page);
        m_view->setCurrentWidget(page);
    }
    if (m_observer) {
        const RouteInfo *before = previous ? &*previous : nullptr;
        // The first page has nothing to replace and is reported as a push, even from navigate.
        if (mode == Mode::Replace && before)
            m_observer->didReplace(match.info, before);
        else
            m_observer->didPush(match.info, before);
    }
    emit currentPathChanged(match.info.name);
    return true;
}

void Router::fail(const QString &path, const QString &message)
{
    emit navigationFailed(path, message);
}

void Router::retire(StackEntry entry)
{
    if (entry.page) {
        if (m_view)
            m_view->removeWidget(entry.page);
        entry.page->hide();
    }
    m_retired.push_back(std::move(entry));
    scheduleRetired();
}

// One queued call handles all entries retired before it runs.
void Router::scheduleRetired()
{
    if (m_retiredScheduled)
        return;
    m_retiredScheduled = true;
    QMetaObject::invokeMethod(this, &Router::processRetired, Qt::QueuedConnection);
}

void Router::processRetired()
{
    m_retiredScheduled = false;
    // Taken out first, so entries retired while pages are being deleted go into a new list with
    // their own queued call.
    auto retired = std::move(m_retired);
    m_retired.clear();
    // Pages first, so that no page outlives its module's objects.
    for (auto &entry : retired)
        delete entry.page.data();
    for (auto &entry : retired)
        leave(entry.chain);
}

// Runs one request per call, as each queued request posted a call of its own.
void Router::runPending()
{
    if (m_pending.empty())
        return;
    Pending next = std::move(m_pending.front());
    m_pending.erase(m_pending.begin());
    open(next.path, next.data, next.mode);
}
