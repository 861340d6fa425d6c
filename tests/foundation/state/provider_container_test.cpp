#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

class Counter : public Notifier<int> {
public:
    explicit Counter(int start = 0)
        : Notifier(start)
    {}
    void set(int v) { setState(v); }
    void increment() { setState(state() + 1); }
};

ProviderOptions named(const char *name, bool autoDispose = false)
{
    return ProviderOptions{QString::fromLatin1(name), autoDispose, {}};
}

// A value type without ==: every rebuild counts as a change.
struct Opaque {
    int v;
};

using Seen = std::vector<std::pair<std::optional<int>, int>>;

auto recordInto(Seen &seen)
{
    return [&seen](const int *prev, const int &next) {
        seen.emplace_back(prev ? std::optional<int>(*prev) : std::nullopt, next);
    };
}

} // namespace

TEST(ProviderContainer, CreatesEntriesLazilyAndOnce)
{
    int builds = 0;
    const Provider<int> answer([&](Ref &) { return ++builds * 42; }, named("answerProvider"));
    ProviderContainer container;

    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(container.exists(answer));
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(container.exists(answer));

    ProviderContainer other; // entries belong to one container
    EXPECT_EQ(other.read(answer), 84);
}

TEST(ProviderContainer, WatchRebuildsDependentsLazilyOrAtOnceWhenListened)
{
    const NotifierProvider<Counter> counter([](Ref &) { return std::make_shared<Counter>(1); },
                                            named("counterProvider"));
    int lazyBuilds = 0;
    int listenedBuilds = 0;
    const Provider<int> lazy(
        [&](Ref &ref) {
            ++lazyBuilds;
            return ref.watch(counter) * 10;
        },
        named("lazyProvider"));
    const Provider<int> listened(
        [&](Ref &ref) {
            ++listenedBuilds;
            return ref.watch(counter) % 2;
        },
        named("parityProvider"));
    ProviderContainer container;

    EXPECT_EQ(container.read(lazy), 10);
    Seen seen;
    const auto sub = container.listen(listened, recordInto(seen));

    container.notifier(counter)->set(2);
    EXPECT_EQ(lazyBuilds, 1) << "an unlistened dependent waits for its next read";
    EXPECT_EQ(listenedBuilds, 2) << "a listened dependent rebuilds at once";
    EXPECT_EQ(seen, (Seen{{1, 0}}));
    EXPECT_EQ(container.read(lazy), 20);
    EXPECT_EQ(lazyBuilds, 2);

    container.notifier(counter)->set(4); // parity unchanged: rebuilt, but listeners not told
    EXPECT_EQ(listenedBuilds, 3);
    EXPECT_EQ(seen.size(), 1u);

    container.notifier(counter)->set(4); // same state: nothing happens at all
    EXPECT_EQ(listenedBuilds, 3);
}

TEST(ProviderContainer, ValuesWithoutEqualityNotifyOnEveryRebuild)
{
    const NotifierProvider<Counter> counter([](Ref &) { return std::make_shared<Counter>(); });
    const Provider<Opaque> opaque([&](Ref &ref) { return Opaque{ref.watch(counter) / 10}; });
    ProviderContainer container;
    int told = 0;
    const auto sub = container.listen(opaque, [&](const Opaque *, const Opaque &) { ++told; });

    container.notifier(counter)->set(1);
    container.notifier(counter)->set(2);
    EXPECT_EQ(told, 2);
}

TEST(ProviderContainer, CascadeRebuildsEachEntryOncePerChangeThroughChainsAndDiamonds)
{
    // root <- left, right <- bottom <- top (top listened); left also feeds top directly.
    std::map<QString, int> builds;
    const NotifierProvider<Counter> root([](Ref &) { return std::make_shared<Counter>(); },
                                         named("rootProvider"));
    const Provider<int> left([&](Ref &ref) {
        ++builds[u"left"_s];
        return ref.watch(root) + 1;
    });
    const Provider<int> right([&](Ref &ref) {
        ++builds[u"right"_s];
        return ref.watch(root) * 2;
    });
    const Provider<int> bottom([&](Ref &ref) {
        ++builds[u"bottom"_s];
        return ref.watch(left) + ref.watch(right);
    });
    const Provider<int> top([&](Ref &ref) {
        ++builds[u"top"_s];
        return ref.watch(bottom) + ref.watch(left);
    });
    ProviderContainer container;
    std::vector<int> values;
    const auto sub = container.listen(top, [&](const int *, const int &v) { values.push_back(v); });
    builds.clear();

    container.notifier(root)->set(5);
    EXPECT_EQ(builds, (std::map<QString, int>{
                          {u"left"_s, 1}, {u"right"_s, 1}, {u"bottom"_s, 1}, {u"top"_s, 1}}));
    EXPECT_EQ(values, (std::vector<int>{6 + 10 + 6})) << "no glitch from a half-updated diamond";
}

TEST(ProviderContainer, InvalidateDisposesCascadesAndRebuildsListenedEntries)
{
    std::vector<QString> events;
    std::weak_ptr<Counter> firstHolder;
    int holderBuilds = 0;
    const NotifierProvider<Counter> holder(
        [&](Ref &ref) {
            ref.onDispose([&] { events.push_back(u"holder disposed"_s); });
            auto made = std::make_shared<Counter>(++holderBuilds * 100);
            if (holderBuilds == 1)
                firstHolder = made;
            return made;
        },
        named("holderProvider"));
    const Provider<int> derived(
        [&](Ref &ref) {
            ref.onDispose([&] { events.push_back(u"derived disposed"_s); });
            return ref.watch(holder) + 1;
        },
        named("derivedProvider"));
    ProviderContainer container;
    Seen seen;
    const auto sub = container.listen(derived, recordInto(seen));
    ASSERT_FALSE(firstHolder.expired());

    container.invalidate(holder);
    EXPECT_EQ(events, (std::vector<QString>{u"holder disposed"_s, u"derived disposed"_s}));
    EXPECT_TRUE(firstHolder.expired()) << "the container released the old notifier";
    EXPECT_EQ(seen, (Seen{{101, 201}}));

    EXPECT_EQ(container.refresh(derived), 201);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(holderBuilds, 2) << "refreshing a dependent leaves what it watched alone";
}

TEST(ProviderContainer, ListenerGetsPreviousAndNextValues)
{
    const NotifierProvider<Counter> counter([](Ref &) { return std::make_shared<Counter>(7); });
    ProviderContainer container;

    Seen immediate;
    Seen later;
    const auto first = container.listen(counter, recordInto(immediate), true);
    auto second = container.listen(counter, recordInto(later));
    container.notifier(counter)->increment();
    second.close();
    container.notifier(counter)->increment();

    EXPECT_EQ(immediate, (Seen{{std::nullopt, 7}, {7, 8}, {8, 9}}));
    EXPECT_EQ(later, (Seen{{7, 8}})) << "a closed subscription hears nothing more";
}

TEST(ProviderContainer, ListenSelectAndWatchSelectFollowOnlyTheSelectedPart)
{
    struct Pair {
        int a = 0;
        int b = 0;
        bool operator==(const Pair &) const = default;
    };
    class PairHolder : public Notifier<Pair> {
    public:
        PairHolder()
            : Notifier(Pair{})
        {}
        void set(Pair p) { setState(p); }
    };
    const NotifierProvider<PairHolder> pair([](Ref &) { return std::make_shared<PairHolder>(); });
    int builds = 0;
    const Provider<int> onlyA([&](Ref &ref) {
        ++builds;
        return ref.watchSelect(pair, [](const Pair &p) { return p.a; }) * 10;
    });
    ProviderContainer container;
    Seen selected;
    const auto sub = container.listenSelect(
        pair, [](const Pair &p) { return p.b; }, recordInto(selected));
    EXPECT_EQ(container.read(onlyA), 0);

    container.notifier(pair)->set({0, 1});
    EXPECT_EQ(container.read(onlyA), 0);
    EXPECT_EQ(builds, 1) << "b changed, a did not";
    container.notifier(pair)->set({3, 1});
    EXPECT_EQ(container.read(onlyA), 30);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(selected, (Seen{{0, 1}}));
}

TEST(ProviderContainer, AutoDisposeRunsFromTheEventLoopOnceUnused)
{
    int builds = 0;
    int disposals = 0;
    const Provider<int> screen(
        [&](Ref &ref) {
            ref.onDispose([&] { ++disposals; });
            return ++builds;
        },
        named("screenProvider", true));
    const Provider<int> keeper([&](Ref &ref) { return ref.watch(screen); });
    const Provider<int> permanent([](Ref &) { return 1; });
    ProviderContainer container;

    (void)container.read(permanent);
    (void)container.read(screen);
    EXPECT_TRUE(container.exists(screen)) << "not inside the call that dropped its last user";
    test::drainEvents();
    EXPECT_FALSE(container.exists(screen));
    EXPECT_EQ(disposals, 1);
    EXPECT_TRUE(container.exists(permanent));

    // A screen switching listeners within one event keeps the entry.
    auto sub = container.listen(screen, [](const int *, const int &) {});
    sub.close();
    sub = container.listen(screen, [](const int *, const int &) {});
    test::drainEvents();
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(container.exists(screen));

    // A dependent keeps it alive too; once that dependent is gone, so is the entry.
    (void)container.read(keeper);
    sub.close();
    test::drainEvents();
    EXPECT_TRUE(container.exists(screen));
    container.invalidate(keeper);
    test::drainEvents();
    EXPECT_FALSE(container.exists(screen));
    EXPECT_EQ(disposals, 2);
}

TEST(ProviderContainer, AutoDisposeChainGoesInOneSweep)
{
    int disposals = 0;
    const Provider<int> inner(
        [&](Ref &ref) {
            ref.onDispose([&] { ++disposals; });
            return 1;
        },
        named("innerProvider", true));
    const Provider<int> outer([&](Ref &ref) { return ref.watch(inner) + 1; },
                              named("outerProvider", true));
    ProviderContainer container;
    {
        const auto sub = container.listen(outer, [](const int *, const int &) {});
    }
    test::drainEvents(1);
    EXPECT_FALSE(container.exists(outer));
    EXPECT_FALSE(container.exists(inner));
    EXPECT_EQ(disposals, 1);
}

TEST(ProviderContainer, TaggedInvalidationDiscardsTaggedEntriesAndTheirDependents)
{
    int storeBuilds = 0;
    const Provider<int> storeData([&](Ref &) { return ++storeBuilds; },
                                  ProviderOptions{u"storeDataProvider"_s, false, {u"store"_s}});
    const Provider<int> derived([&](Ref &ref) { return ref.watch(storeData) * 10; });
    int deviceBuilds = 0;
    const Provider<int> device([&](Ref &) { return ++deviceBuilds; },
                               ProviderOptions{u"deviceProvider"_s, false, {u"device"_s}});
    ProviderContainer container;
    (void)container.read(derived);
    (void)container.read(device);

    container.invalidateTagged(u"store"_s);
    EXPECT_FALSE(container.exists(storeData));
    EXPECT_FALSE(container.exists(derived));
    EXPECT_TRUE(container.exists(device));
    EXPECT_EQ(container.read(derived), 20);
    EXPECT_EQ(deviceBuilds, 1);
}

TEST(ProviderContainer, OverrideReplacesTheBuildBeforeFirstUseOnly)
{
    const Provider<int> real([](Ref &) { return 1; }, named("apiClientProvider"));
    const Provider<int> user([&](Ref &ref) { return ref.watch(real) + 1; });
    ProviderContainer container;
    container.overrideProvider(real, [](Ref &) { return 41; });
    EXPECT_EQ(container.read(user), 42);

    try {
        container.overrideProvider(real, [](Ref &) { return 0; });
        FAIL() << "an override after first use must be refused";
    } catch (const std::logic_error &e) {
        EXPECT_NE(std::string(e.what()).find("apiClientProvider"), std::string::npos);
    }
    ProviderContainer fresh;
    EXPECT_EQ(fresh.read(user), 2) << "overrides belong to one container";
}

TEST(ProviderContainer, CycleThrowsLogicErrorNamingTheProviders)
{
    struct Cycle {
        std::unique_ptr<Provider<int>> a;
        std::unique_ptr<Provider<int>> b;
    } cycle;
    cycle.a = std::make_unique<Provider<int>>([&](Ref &ref) { return ref.watch(*cycle.b); },
                                              named("aProvider"));
    cycle.b = std::make_unique<Provider<int>>([&](Ref &ref) { return ref.watch(*cycle.a); },
                                              named("bProvider"));
    const Provider<int> self([&](Ref &ref) { return ref.read(*cycle.a); }, named("selfProvider"));
    ProviderContainer container;

    try {
        (void)container.read(*cycle.a);
        FAIL() << "a cycle must throw";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Cycle between providers: aProvider -> bProvider -> aProvider");
    }
    EXPECT_THROW((void)container.read(self), std::logic_error) << "the failure is kept";
}

TEST(ProviderContainer, FailedBuildIsRethrownUntilRebuilt)
{
    bool fail = true;
    int builds = 0;
    const Provider<int> flaky([&](Ref &) {
        ++builds;
        if (fail)
            throw std::runtime_error("no backend");
        return 5;
    });
    ProviderContainer container;
    EXPECT_THROW((void)container.read(flaky), std::runtime_error);
    EXPECT_THROW((void)container.read(flaky), std::runtime_error);
    EXPECT_EQ(builds, 1);
    fail = false;
    EXPECT_EQ(container.refresh(flaky), 5);
}

TEST(ProviderContainer, ListenersMayChangeStateAndReadWithoutRecursing)
{
    const NotifierProvider<Counter> ping([](Ref &) { return std::make_shared<Counter>(); });
    const NotifierProvider<Counter> pong([](Ref &) { return std::make_shared<Counter>(); });
    const Provider<int> total([&](Ref &ref) { return ref.watch(ping) + ref.watch(pong); });
    ProviderContainer container;

    std::vector<int> totalsSeenInListener;
    int depth = 0;
    int maxDepth = 0;
    const auto a = container.listen(ping, [&](const int *, const int &v) {
        maxDepth = std::max(maxDepth, ++depth);
        if (v < 100)
            container.notifier(pong)->set(v + 1);
        totalsSeenInListener.push_back(container.read(total));
        --depth;
    });
    const auto b = container.listen(pong, [&](const int *, const int &v) {
        maxDepth = std::max(maxDepth, ++depth);
        if (v < 100)
            container.notifier(ping)->set(v + 1);
        --depth;
    });

    container.notifier(ping)->set(1);
    EXPECT_EQ(container.read(ping), 99);
    EXPECT_EQ(container.read(pong), 100);
    EXPECT_EQ(maxDepth, 1) << "notifications queue instead of nesting";
    ASSERT_FALSE(totalsSeenInListener.empty());
    EXPECT_EQ(totalsSeenInListener.front(), 1 + 2) << "a read sees the state just set";
}

TEST(ProviderContainer, RefListenLastsAsLongAsTheBuild)
{
    const NotifierProvider<Counter> source([](Ref &) { return std::make_shared<Counter>(); });
    const NotifierProvider<Counter> trigger([](Ref &) { return std::make_shared<Counter>(); });
    std::vector<int> heard;
    const Provider<int> watcher([&](Ref &ref) {
        ref.watch(trigger);
        ref.listen(source, [&](const int *, const int &v) { heard.push_back(v); });
        return 0;
    });
    ProviderContainer container;
    (void)container.read(watcher);

    container.notifier(source)->set(1);
    container.notifier(trigger)->set(1); // invalidates watcher: its listener goes with it
    container.notifier(source)->set(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    (void)container.read(watcher);
    container.notifier(source)->set(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST(ProviderContainer, LifeTokenFollowsTheNotifierAndRefsEndWithTheirBuild)
{
    const NotifierProvider<Counter> counter([](Ref &) { return std::make_shared<Counter>(); });
    Ref *kept = nullptr;
    LifeToken buildToken;
    const Provider<int> probe([&](Ref &ref) {
        kept = &ref;
        buildToken = ref.lifeToken();
        return 0;
    });
    auto container = std::make_unique<ProviderContainer>();

    const std::shared_ptr<Counter> holder = container->notifier(counter);
    const LifeToken token = holder->lifeToken();
    const LifeToken copy = token;
    EXPECT_TRUE(copy);
    container->invalidate(counter);
    EXPECT_FALSE(copy) << "released by the container, even while still held here";
    holder->increment(); // a released notifier changes nothing in the container
    EXPECT_EQ(container->read(counter), 0);

    (void)container->read(probe);
    EXPECT_TRUE(buildToken);
    const LifeToken secondHolder = container->notifier(counter)->lifeToken();
    container.reset();
    EXPECT_FALSE(secondHolder);
    EXPECT_FALSE(buildToken);
    (void)kept;
}

TEST(ProviderContainer, DestructionDisposesDependentsBeforeTheirDependencies)
{
    std::vector<QString> order;
    const auto disposing = [&order](Ref &ref, const QString &name) {
        ref.onDispose([&order, name] { order.push_back(name); });
    };
    const Provider<int> api([&](Ref &ref) {
        disposing(ref, u"api"_s);
        return 1;
    });
    const Provider<int> unrelated([&](Ref &ref) {
        disposing(ref, u"unrelated"_s);
        return 1;
    });
    const Provider<int> repo([&](Ref &ref) {
        disposing(ref, u"repo"_s);
        return ref.watch(api);
    });
    const NotifierProvider<Counter> holder([&](Ref &ref) {
        disposing(ref, u"holder"_s);
        return std::make_shared<Counter>(ref.watch(repo) + ref.watch(api));
    });
    std::optional<Subscription> outliving;
    {
        ProviderContainer container;
        (void)container.read(api); // created first, so creation order alone would be wrong
        (void)container.read(unrelated);
        outliving = container.listen(holder, [](const int *, const int &) {});
    }
    outliving->close(); // after the container: harmless

    ASSERT_EQ(order.size(), 4u);
    const auto at = [&](const char16_t *name) {
        return std::find(order.begin(), order.end(), QString::fromUtf16(name)) - order.begin();
    };
    EXPECT_LT(at(u"holder"), at(u"repo"));
    EXPECT_LT(at(u"repo"), at(u"api"));
}

TEST(ProviderContainer, ChangeUnderARunningBuildRebuildsItAfterwards)
{
    const NotifierProvider<Counter> counter([](Ref &) { return std::make_shared<Counter>(); });
    int builds = 0;
    const Provider<int> eager([&](Ref &ref) {
        ++builds;
        const int seen = ref.watch(counter);
        if (seen == 0)
            ref.notifier(counter)->set(5); // what it just read is out of date
        return seen;
    });
    ProviderContainer container;
    Seen seen;
    const auto sub = container.listen(eager, recordInto(seen), true);
    EXPECT_EQ(container.read(eager), 5);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(seen, (Seen{{std::nullopt, 5}})) << "the out-of-date value is never handed out";
}
