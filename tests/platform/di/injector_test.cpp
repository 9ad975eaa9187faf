/*
 * Checks the dependency injector by the order in which objects come and go. A test fills a Binder
 * with ways to create objects, injectorOf() turns it into an Injector, and commit() creates the
 * eager singletons; a log shared by the objects is then compared with the expected lines. Later
 * tests cover modules, where a container links an importer to the injector of the imported module,
 * and holding(), which ties the life of an input to the object that uses it.
 */
#include "platform/di/injector.h"
#include "platform/di/module_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each object records its creation and disposal in a shared log.
struct Log
{
    std::vector<std::string> lines;
};

// The log is held by reference and written to in the destructor, so a test has to declare it
// before the binder and the injector, to be destroyed after them.
struct Thing
{
    // The parameter hides the member and has been moved from by now, hence this->name.
    Thing(Log &log, std::string name) : log(log), name(std::move(name)) { log.lines.push_back("new " + this->name); }
    ~Thing() { log.lines.push_back("drop " + name); }
    Log &log;
    std::string name;
};

// Distinct types for the registrations of one injector.
template <int N>
struct T : Thing
{
    using Thing::Thing;
};

// Runs the inputs before the object itself is made, so their log lines come first. The inputs are
// copied into the lambda because it outlives this call.
template <int N>
Binder::Create<T<N>> make(Log &log, std::vector<std::function<void(Injector &)>> inputs = {})
{
    return [&log, inputs](Injector &injector) {
        for (const auto &input : inputs)
            input(injector);
        return std::make_shared<T<N>>(log, "T" + std::to_string(N));
    };
}

// The pointer from get() is dropped at once. A singleton lives on in the injector, while a factory
// object dies before the object that asked for it is constructed.
template <int N>
std::function<void(Injector &)> needs()
{
    return [](Injector &injector) { injector.get<T<N>>(); };
}

std::shared_ptr<Injector> injectorOf(Binder &binder, std::string name = "Test")
{
    return std::make_shared<Injector>(std::move(name), binder.takeRegistrations(), binder.takeBeforeDispose());
}

} // namespace

// Unnamed eager singletons in list order, then named ones; inputs first,
// depth first; lazy ones only when needed; factories fresh for each input.
TEST(Injector, CommitCreatesEagerSingletonsInTheOrderOfTheList)
{
    Log log;
    Binder b;
    b.singleton<T<1>>(make<1>(log)).named("first-named");
    // First in the unnamed list, T2 pulls in T4 and then T3, which asks for T5. When the list
    // reaches T4 it exists already and is not created again. T6 is lazy and nothing asks for it,
    // so it must not appear in the log.
    b.singleton<T<2>>(make<2>(log, {needs<4>(), needs<3>()}));
    b.lazySingleton<T<3>>(make<3>(log, {needs<5>()}));
    b.singleton<T<4>>(make<4>(log));
    b.factory<T<5>>(make<5>(log));
    b.lazySingleton<T<6>>(make<6>(log));
    b.singleton<T<7>>(make<7>(log, {needs<5>()}));
    auto injector = injectorOf(b);
    injector->commit();

    // The two factory objects die with the constructors that asked for them.
    const std::vector<std::string> expected{"new T4", "new T5", "drop T5", "new T3", "new T2",
                                            "new T5", "drop T5", "new T7", "new T1"};
    EXPECT_EQ(log.lines, expected);
    // Factory objects are not the injector's: they are not listed.
    const std::vector<std::string> created{typeNameOf<T<4>>(), typeNameOf<T<3>>(), typeNameOf<T<2>>(),
                                           typeNameOf<T<7>>(), typeNameOf<T<1>>()};
    EXPECT_EQ(injector->createdTypeNames(), created);
}

TEST(Injector, SingletonsAreSharedAndFactoriesAreFresh)
{
    Log log;
    Binder b;
    b.singleton<T<1>>(make<1>(log));
    b.lazySingleton<T<2>>(make<2>(log));
    b.factory<T<3>>(make<3>(log));
    b.instance<T<4>>(std::make_shared<T<4>>(log, "T4"));
    auto injector = injectorOf(b);
    injector->commit();

    EXPECT_EQ(injector->get<T<1>>(), injector->get<T<1>>());
    EXPECT_EQ(injector->get<T<2>>(), injector->get<T<2>>());
    EXPECT_EQ(injector->get<T<4>>(), injector->get<T<4>>());
    // Both pointers stay alive through the comparison, so the second object cannot be given the
    // address of the first.
    EXPECT_NE(injector->get<T<3>>(), injector->get<T<3>>());
}

TEST(Injector, ANamedRegistrationIsReachableOnlyByItsName)
{
    Log log;
    Binder b;
    b.singleton<T<1>>(make<1>(log)).named("a");
    b.singleton<T<1>>(make<1>(log)).named("b");
    auto injector = injectorOf(b);
    injector->commit();

    EXPECT_NE(injector->get<T<1>>("a"), injector->get<T<1>>("b"));
    EXPECT_FALSE(injector->has<T<1>>());
    // For a missing registration tryGet() returns null, while get() throws an error that names the
    // requested type.
    EXPECT_EQ(injector->tryGet<T<1>>(), nullptr);
    try {
        injector->get<T<1>>();
        FAIL() << "an unnamed request found a named registration";
    } catch (const InjectionError &error) {
        EXPECT_EQ(error.kind(), InjectionError::Kind::NotRegistered);
        EXPECT_NE(std::string(error.what()).find("T<1>"), std::string::npos) << error.what();
    }
}

TEST(Injector, WiringFaultsAreTypedErrors)
{
    Log log;
    struct Case
    {
        const char *what;
        std::function<void()> run;
        InjectionError::Kind kind;
    };
    // The duplicates have to fail without commit(), when the injector is put together. The cycle
    // and the missing input show up only once commit() creates T1 and asks for its input.
    const std::vector<Case> cases{
        {"same type twice",
         [&] {
             Binder b;
             b.singleton<T<1>>(make<1>(log));
             b.lazySingleton<T<1>>(make<1>(log));
             injectorOf(b);
         },
         InjectionError::Kind::Duplicate},
        {"same name twice, different types",
         [&] {
             Binder b;
             b.singleton<T<1>>(make<1>(log)).named("x");
             // A name has to be unique across types, not just within one.
             b.singleton<T<2>>(make<2>(log)).named("x");
             injectorOf(b);
         },
         InjectionError::Kind::Duplicate},
        {"a cycle",
         [&] {
             Binder b;
             b.singleton<T<1>>(make<1>(log, {needs<2>()}));
             // Being lazy does not break the cycle: T1 asks for T2, which asks for T1 while T1 is
             // still being created.
             b.lazySingleton<T<2>>(make<2>(log, {needs<1>()}));
             injectorOf(b)->commit();
         },
         InjectionError::Kind::Cycle},
        {"an input without registration",
         [&] {
             Binder b;
             b.singleton<T<1>>(make<1>(log, {needs<9>()}));
             injectorOf(b)->commit();
         },
         InjectionError::Kind::NotRegistered},
        {"a request after disposal",
         [&] {
             Binder b;
             b.singleton<T<1>>(make<1>(log));
             auto injector = injectorOf(b);
             injector->dispose();
             injector->get<T<1>>();
         },
         InjectionError::Kind::Disposed},
    };
    for (const auto &c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const InjectionError &error) {
            EXPECT_EQ(error.kind(), c.kind) << c.what << ": " << error.what();
        }
    }
}

TEST(Injector, DisposeRunsStepsThenHooksInReverseOrderThenDrops)
{
    Log log;
    Binder b;
    b.beforeDispose([&log](Injector &) { log.lines.push_back("before"); });
    b.singleton<T<1>>(make<1>(log)).onDispose([&log](T<1> &) { log.lines.push_back("dispose T1"); });
    b.singleton<T<2>>(make<2>(log)).onDispose([&log](T<2> &) {
        log.lines.push_back("dispose T2");
        throw std::runtime_error("a failing hook does not stop the others");
    });
    b.lazySingleton<T<3>>(make<3>(log)).onDispose([&log](T<3> &) { log.lines.push_back("dispose T3"); });
    auto injector = injectorOf(b);
    injector->commit();
    // Removes the creation lines, so that only the disposal is compared.
    log.lines.clear();

    injector->dispose();
    // A second call must do nothing; repeated steps or hooks would add lines to the log.
    injector->dispose();
    // The lazy T3 was never created: no hook.
    const std::vector<std::string> expected{"before", "dispose T2", "dispose T1", "drop T2", "drop T1"};
    // Both hooks run before either object is dropped, so a hook can still reach the other
    // singleton. The test still holds the injector here, so the drops come from dispose() itself.
    EXPECT_EQ(log.lines, expected);
}

namespace {

struct Shared
{
};
struct Own
{
    std::shared_ptr<Shared> shared;
};

struct SharedModule : Module
{
    void binds(Binder &b) const override
    {
        // The pointer is copied into the lambda instead of capturing this: the tests pass
        // temporary modules, and the injector may call the lambda after the module is gone.
        b.singleton<Shared>([created = created](Injector &) {
            ++*created;
            return std::make_shared<Shared>();
        });
    }
    int *created;
    // The null default is for modules that only serve as a key for find(). Running the binding of
    // such a module would write through the null pointer.
    explicit SharedModule(int *created = nullptr) : created(created) {}
};

struct Importer : Module
{
    explicit Importer(int *created) : created(created) {}
    std::vector<std::unique_ptr<Module>> imports() const override
    {
        // Filled with push_back because an initializer list would have to copy the unique_ptr.
        std::vector<std::unique_ptr<Module>> list;
        list.push_back(std::make_unique<SharedModule>(created));
        return list;
    }
    void binds(Binder &b) const override
    {
        // This module does not bind Shared itself; the request is answered through the import.
        b.singleton<Own>([](Injector &i) { return std::make_shared<Own>(Own{i.get<Shared>()}); });
    }
    int *created;
};

} // namespace

TEST(ModuleContainer, AnImportResolvesToTheLiveInjectorOfItsModule)
{
    int created = 0;
    ModuleContainer container;
    auto shared = container.buildAndCommit(SharedModule(&created));
    auto first = container.buildAndCommit(Importer(&created));
    // Each importer makes its own SharedModule object, yet both must reach the injector built
    // first. A separate one would raise created above 1.
    auto second = container.buildAndCommit(Importer(&created));

    EXPECT_EQ(created, 1);
    EXPECT_EQ(first->get<Own>()->shared, shared->get<Shared>());
    EXPECT_EQ(second->get<Own>()->shared, shared->get<Shared>());
}

TEST(ModuleContainer, AnImportWithoutLiveInjectorIsBuiltAndCommittedFirst)
{
    int created = 0;
    ModuleContainer container;
    auto importer = container.build(Importer(&created));
    EXPECT_EQ(created, 1); // the import is committed before our own commit
    importer->commit();
    EXPECT_TRUE(importer->has<Shared>());
    // The module passed to find() is a new object, so the lookup cannot go by object identity.
    EXPECT_EQ(container.find(SharedModule())->get<Shared>(), importer->get<Own>()->shared);
}

#include "platform/di/holding.h"

TEST(Holding, InputsOutliveTheObjectThatUsesThem)
{
    Log log;
    struct User : Thing
    {
        User(Log &log, Thing &input) : Thing(log, "user"), input(input) {}
        // Runs before the base destructor, so this line comes ahead of "drop user", and it reads
        // the input, which must still be alive.
        ~User() { log.lines.push_back("user sees " + input.name); }
        Thing &input;
    };
    auto input = std::make_shared<Thing>(log, "input");
    // The user has only a reference to its input, so holding() has to keep the input alive.
    // Without that, input.reset() would destroy it and the destructor of User would read a dead
    // object.
    std::shared_ptr<User> user = holding<User>(new User(log, *input), input);
    input.reset();
    user.reset();
    const std::vector<std::string> expected{"new input", "new user", "user sees input", "drop user", "drop input"};
    EXPECT_EQ(log.lines, expected);
}
