#pragma once

#include "platform/di/binder.h"
#include "platform/di/module_container.h"
#include "platform/modular/route_table.h"
#include "platform/navigation/navigator.h"

#include <QObject>
#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <vector>

// The router: owns the root module and the route tree below it, shows the
// page of the current path and gives each feature module its lifetime.
//
// - Construction builds the root module's injector (its imports first, then
//   its own registrations), commits it, and reads the route tree: every
//   mounted module is constructed then, without building anything. The root
//   injector lives until the router is destroyed. The router registers
//   itself as the Navigator in the base injector that every module reaches.
// - Entering a route builds and commits the injector of each module on its
//   path that has no open route yet (the module's parent injector is the one
//   above it on the path, so a feature reaches the root and core objects).
// - Leaving a route, after the new page is shown, deletes the old page first
//   (on the next turn of the event loop, so a page may navigate from its own
//   handlers), then disposes each module on its path left with no open route:
//   its dispose hooks run (its state holder is closed) and its objects are
//   dropped. Entering again builds fresh ones.
// - One navigator observer is told of every push, replace and pop.
//
// Must live on the UI thread; all calls are made there.
class Router : public QObject, public Navigator
{
    Q_OBJECT

public:
    // Throws the container's error when a root or core constructor fails.
    // `host` adds the host's own services (such as desktop dialogs) to the
    // base injector, where every module, the core included, reaches them.
    explicit Router(std::unique_ptr<Module> root, QObject *parent = nullptr,
                    const std::function<void(Binder &)> &host = {});
    ~Router() override;

    // Opens the first page (the home page "/" by default).
    bool start(const QString &initialPath = QStringLiteral("/"));

    bool navigate(const QString &path, const QVariantMap &data = {}) override;
    bool push(const QString &path, const QVariantMap &data = {}) override;
    bool canPop() const override;
    void pop() override;
    QString currentPath() const override;
    RouteInfo currentRoute() const override;
    void setObserver(NavigatorObserver *observer) override;
    NavigatorObserver *observer() const override { return m_observer; }
    void setPopHandler(PopHandler *handler) override { m_popHandler = handler; }

    // The widget that shows the top page; put it into a window (which then
    // owns it). Null once its owner deleted it.
    QStackedWidget *view() const { return m_view; }
    QWidget *currentPage() const;

    const std::shared_ptr<Injector> &rootInjector() const;

signals:
    void currentPathChanged(const QString &path);
    void navigationFailed(const QString &path, const QString &message);

private:
    struct Node
    {
        Module *module = nullptr;
        std::unique_ptr<Module> owned; // the root module only
        Node *parent = nullptr;
        QStringList mount; // absolute mount segments
        RouteTable table;
        std::vector<std::unique_ptr<Node>> children; // by table index; null for pages
        std::shared_ptr<Injector> injector;
        int openRoutes = 0;
    };
    struct Match
    {
        std::vector<Node *> chain; // root first
        const RouteTable::Entry *page = nullptr;
        RouteInfo info;
    };
    struct StackEntry
    {
        RouteInfo info;
        QPointer<QWidget> page;
        std::vector<Node *> chain;
    };
    enum class Mode { Replace, Push };
    struct Pending
    {
        QString path;
        QVariantMap data;
        Mode mode;
    };

    void buildTree(Node &node);
    bool open(const QString &path, const QVariantMap &data, Mode mode);
    bool findMatch(Node &node, const QStringList &segments, int offset, Match &match);
    QString resolve(const QString &path) const;
    void enter(const std::vector<Node *> &chain);
    void leave(const std::vector<Node *> &chain);
    void retire(StackEntry entry);
    void scheduleRetired();
    void processRetired();
    void runPending();
    void fail(const QString &path, const QString &message);

    std::shared_ptr<Injector> m_base;
    ModuleContainer m_container;
    std::unique_ptr<Node> m_root;
    std::vector<StackEntry> m_stack;
    std::vector<StackEntry> m_retired;
    std::vector<Pending> m_pending;
    QPointer<QStackedWidget> m_view;
    NavigatorObserver *m_observer = nullptr;
    PopHandler *m_popHandler = nullptr;
    bool m_busy = false;
    bool m_retiredScheduled = false;
};
