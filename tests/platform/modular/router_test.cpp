#include "platform/modular/router.h"

#include "platform/di/binder.h"
#include "platform/navigation/navigator_observer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the fixture modules and pages do, in order.
std::vector<std::string> &journal()
{
    static std::vector<std::string> lines;
    return lines;
}

// A feature's state holder stand-in: counts instances, records its close.
struct Holder
{
    explicit Holder(std::string owner) : owner(std::move(owner)) { journal().push_back("new " + this->owner); }
    void close() { journal().push_back("close " + owner); }
    std::string owner;
};

template <typename M>
struct HolderOf : Holder
{
    using Holder::Holder;
};

// A page that shows its path and parameters and records its destruction.
class Page : public QLabel
{
public:
    Page(std::string name, const RouteContext &context) : name(std::move(name)), route(context.route)
    {
        setObjectName(QString::fromStdString(this->name));
    }
    ~Page() override { journal().push_back("delete page " + name); }
    std::string name;
    RouteInfo route;
};

template <typename M>
PageBuilder pageOf(std::string name)
{
    return [name](const RouteContext &context) -> QWidget * {
        context.get<HolderOf<M>>(); // the page takes its module's holder
        return new Page(name, context);
    };
}

template <typename M>
void bindHolder(Binder &b, std::string owner)
{
    b.singleton<HolderOf<M>>([owner](Injector &) { return std::make_shared<HolderOf<M>>(owner); })
        .onDispose([](HolderOf<M> &holder) { holder.close(); });
}

struct RootThing
{
};

struct Home : Module
{
    void binds(Binder &b) const override { bindHolder<Home>(b, "home"); }
    void routes(RouteTable &r) override { r.page("/", pageOf<Home>("home")); }
};
struct Feature : Module
{
    void binds(Binder &b) const override { bindHolder<Feature>(b, "feature"); }
    void routes(RouteTable &r) override { r.page("/", pageOf<Feature>("feature")); }
};
struct Tasks;
struct NewTask : Module
{
    std::vector<std::unique_ptr<Module>> imports() const override;
    void binds(Binder &b) const override
    {
        // Reaches the list module's holder through the import.
        b.singleton<HolderOf<NewTask>>([](Injector &i) {
            i.get<HolderOf<Tasks>>();
            return std::make_shared<HolderOf<NewTask>>("new-task");
        }).onDispose([](HolderOf<NewTask> &holder) { holder.close(); });
    }
    void routes(RouteTable &r) override { r.page("/", pageOf<NewTask>("new-task")); }
};
struct EditTask : Module
{
    void binds(Binder &b) const override { bindHolder<EditTask>(b, "edit-task"); }
    void routes(RouteTable &r) override { r.page("/:id", pageOf<EditTask>("edit-task")); }
};
struct Tasks : Module
{
    void binds(Binder &b) const override { bindHolder<Tasks>(b, "tasks"); }
    void routes(RouteTable &r) override
    {
        r.page("/", pageOf<Tasks>("tasks"));
        r.module("/new", std::make_unique<NewTask>());
        r.module("/edit", std::make_unique<EditTask>());
    }
};
std::vector<std::unique_ptr<Module>> NewTask::imports() const
{
    std::vector<std::unique_ptr<Module>> list;
    list.push_back(std::make_unique<Tasks>());
    return list;
}
struct Broken : Module
{
    void binds(Binder &b) const override { bindHolder<Broken>(b, "broken"); }
    void routes(RouteTable &r) override
    {
        r.page("/", [](const RouteContext &context) -> QWidget * {
            context.get<HolderOf<Broken>>();
            throw std::runtime_error("page failed");
        });
    }
};

struct Root : Module
{
    void binds(Binder &b) const override
    {
        b.singleton<RootThing>([](Injector &) {
            journal().push_back("new root");
            return std::make_shared<RootThing>();
        });
    }
    void routes(RouteTable &r) override
    {
        r.module("/", std::make_unique<Home>());
        r.module("/feature", std::make_unique<Feature>());
        r.module("/tasks", std::make_unique<Tasks>());
        r.module("/broken", std::make_unique<Broken>());
    }
};

struct Recorder : NavigatorObserver
{
    void didPush(const RouteInfo &route, const RouteInfo *previous) override { add("push", route, previous); }
    void didReplace(const RouteInfo &route, const RouteInfo *previous) override { add("replace", route, previous); }
    void didPop(const RouteInfo &route, const RouteInfo *previous) override { add("pop", route, previous); }
    void add(const std::string &kind, const RouteInfo &route, const RouteInfo *previous)
    {
        calls.push_back(kind + " " + route.name.toStdString() + " from "
                        + (previous ? previous->name.toStdString() : std::string("-")));
    }
    std::vector<std::string> calls;
};

class RouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal().clear();
        router = std::make_unique<Router>(std::make_unique<Root>());
        router->setObserver(&recorder);
        ASSERT_TRUE(router->start());
    }

    void go(const QString &path, const QVariantMap &data = {})
    {
        EXPECT_TRUE(router->navigate(path, data)) << path.toStdString();
        QCoreApplication::processEvents(); // the left page goes on the next turn
    }

    Page *page() const { return dynamic_cast<Page *>(router->currentPage()); }

    Recorder recorder;
    std::unique_ptr<Router> router;
};

} // namespace

TEST_F(RouterTest, PathsSelectPagesAndParameters)
{
    struct Case
    {
        QString from;
        QString path;
        QString current;
        std::string page;
        std::optional<QString> id;
    };
    const std::vector<Case> cases{
        {"/", "/", "/", "home", {}},
        {"/", "/feature/", "/feature/", "feature", {}},
        {"/", "/feature", "/feature/", "feature", {}},
        {"/", "/tasks/", "/tasks/", "tasks", {}},
        {"/", "/tasks/new/", "/tasks/new/", "new-task", {}},
        {"/", "/tasks/edit/12", "/tasks/edit/12", "edit-task", QStringLiteral("12")},
        {"/", "/tasks/edit/abc", "/tasks/edit/abc", "edit-task", QStringLiteral("abc")},
        {"/", "/tasks/edit/", "/tasks/edit/", "edit-task", std::nullopt},
        {"/", "/nowhere/", "/", "home", {}},
        {"/", "/feature/extra/", "/", "home", {}},
        {"/tasks/", "./new/", "/tasks/new/", "new-task", {}},
        {"/tasks/new/", "../edit/7", "/tasks/edit/7", "edit-task", QStringLiteral("7")},
    };
    for (const auto &c : cases) {
        go(c.from);
        go(c.path);
        EXPECT_EQ(router->currentPath(), c.current) << c.path.toStdString();
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->name, c.page) << c.path.toStdString();
        EXPECT_EQ(page()->route.param("id"), c.id) << c.path.toStdString();
        EXPECT_EQ(router->currentRoute().param("id"), c.id) << c.path.toStdString();
    }
}

TEST_F(RouterTest, TheDataMapReachesThePage)
{
    const QVariantMap data{{"initialStep", 1}, {"field", "trigger"}};
    go("/feature/", data);
    EXPECT_EQ(page()->route.data, data);
    go("/feature/");
    EXPECT_TRUE(page()->route.data.isEmpty());
}

TEST_F(RouterTest, LeavingAFeatureDeletesItsPageThenClosesItsHolderAndComingBackStartsAfresh)
{
    EXPECT_EQ(journal(), (std::vector<std::string>{"new root", "new home"}));
    journal().clear();

    go("/feature/");
    go("/");
    go("/feature/");
    const std::vector<std::string> expected{
        "new feature", "delete page home",    "close home",
        "new home",    "delete page feature", "close feature",
        "new feature", "delete page home",    "close home",
    };
    EXPECT_EQ(journal(), expected);
}

TEST_F(RouterTest, AParentModuleLivesWhileAChildRouteIsOpenAndAnImportReachesIt)
{
    go("/tasks/");
    journal().clear();

    go("/tasks/new/"); // the import of Tasks resolves to the live one: no second "new tasks"
    go("/tasks/");
    go("/feature/");
    const std::vector<std::string> expected{
        "new new-task",      "delete page tasks",   // Tasks stays: its child route is open
        "delete page new-task", "close new-task",   // back on the list: only the child goes
        "new feature",       "delete page tasks", "close tasks",
    };
    EXPECT_EQ(journal(), expected);
}

TEST_F(RouterTest, TheObserverHearsEveryPushReplaceAndPop)
{
    go("/feature/");
    EXPECT_FALSE(router->canPop());
    EXPECT_TRUE(router->push("/tasks/"));
    EXPECT_TRUE(router->canPop());
    router->pop();
    QCoreApplication::processEvents();
    EXPECT_EQ(router->currentPath(), "/feature/");
    EXPECT_FALSE(router->canPop());
    router->pop(); // nothing to pop: ignored

    const std::vector<std::string> expected{
        "push / from -",
        "replace /feature/ from /",
        "push /tasks/ from /feature/",
        "pop /tasks/ from /feature/",
    };
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(RouterTest, APageThatFailsToBuildLeavesTheCurrentPageAndDisposesItsModule)
{
    go("/feature/");
    journal().clear();
    QString failedPath;
    QObject::connect(router.get(), &Router::navigationFailed,
                     [&](const QString &path, const QString &) { failedPath = path; });

    EXPECT_FALSE(router->navigate("/broken/"));
    EXPECT_EQ(failedPath, "/broken/");
    EXPECT_EQ(router->currentPath(), "/feature/");
    EXPECT_EQ(journal(), (std::vector<std::string>{"new broken", "close broken"}));
}

TEST(Router, TheRootModuleLivesUntilTheRouterGoesAndItsModulesGoPageFirst)
{
    journal().clear();
    {
        Router router(std::make_unique<Root>());
        router.start();
        router.navigate("/tasks/new/");
        QCoreApplication::processEvents();
        journal().clear();
    }
    const std::vector<std::string> expected{"delete page new-task", "close new-task", "close tasks"};
    EXPECT_EQ(journal(), expected);
}

namespace {

struct HostDialog
{
    int id = 7;
};
struct HostUser
{
    std::shared_ptr<HostDialog> dialog;
};
// Like the core: imported by the root, it asks for a service only the host has.
struct CoreLike : Module
{
    void binds(Binder &b) const override
    {
        b.singleton<HostUser>([](Injector &i) { return std::make_shared<HostUser>(HostUser{i.tryGet<HostDialog>()}); });
    }
};
struct RootImportingCore : Module
{
    std::vector<std::unique_ptr<Module>> imports() const override
    {
        std::vector<std::unique_ptr<Module>> list;
        list.push_back(std::make_unique<CoreLike>());
        return list;
    }
    void routes(RouteTable &r) override { r.module("/", std::make_unique<Home>()); }
};

} // namespace

TEST(RouterHostTest, AnImportedModuleReachesTheHostsServices)
{
    auto dialog = std::make_shared<HostDialog>();
    Router withHost(std::make_unique<RootImportingCore>(), nullptr,
                    [dialog](Binder &host) { host.instance<HostDialog>(dialog); });
    EXPECT_EQ(withHost.rootInjector()->get<HostUser>()->dialog, dialog);

    Router withoutHost(std::make_unique<RootImportingCore>());
    EXPECT_EQ(withoutHost.rootInjector()->get<HostUser>()->dialog, nullptr);
}
