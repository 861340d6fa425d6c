#include "foundation/state/async_value.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/stream_provider.h"
#include "foundation/utils/async/shared_result.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

// Answers handed out by the test, one per started load, in start order.
class Loads {
public:
    QCoro::Task<int> next()
    {
        auto gate = std::make_shared<SharedResult<int>>();
        m_pending.push_back(gate);
        co_return co_await gate->wait();
    }
    void finish(std::size_t index, int value) { m_pending.at(index)->setValue(value); }
    void fail(std::size_t index, const char *why)
    {
        m_pending.at(index)->setError(std::make_exception_ptr(std::runtime_error(why)));
    }
    std::size_t started() const { return m_pending.size(); }

private:
    std::deque<std::shared_ptr<SharedResult<int>>> m_pending;
};

class AsyncCounter : public Notifier<int> {
public:
    AsyncCounter()
        : Notifier(0)
    {}
    void set(int v) { setState(v); }
};

} // namespace

TEST(AsyncValue, StatesAndAccessors)
{
    const auto failure = std::make_exception_ptr(std::runtime_error("down"));
    const auto loading = AsyncValue<int>::loading();
    EXPECT_TRUE(loading.isLoading());
    EXPECT_FALSE(loading.hasValue());
    EXPECT_EQ(loading.valueOrNull(), nullptr);
    EXPECT_THROW((void)loading.value(), std::logic_error);

    const auto data = AsyncValue<int>::data(3);
    EXPECT_FALSE(data.isLoading());
    EXPECT_EQ(data.value(), 3);

    const auto reloading = data.asLoadingWithPrevious();
    EXPECT_TRUE(reloading.isLoading());
    ASSERT_NE(reloading.valueOrNull(), nullptr);
    EXPECT_EQ(*reloading.valueOrNull(), 3);

    const auto failed = reloading.withError(failure);
    EXPECT_FALSE(failed.isLoading());
    EXPECT_TRUE(failed.hasError());
    EXPECT_EQ(*failed.valueOrNull(), 3) << "the previous data survives the error";
    EXPECT_THROW((void)failed.value(), std::runtime_error);
    EXPECT_THROW((void)AsyncValue<int>::error(failure).value(), std::runtime_error);

    EXPECT_EQ(data, AsyncValue<int>::data(3));
    EXPECT_NE(data, reloading);
    EXPECT_EQ(failed, data.withError(failure)) << "the same error object";
    EXPECT_NE(failed, data.withError(std::make_exception_ptr(std::runtime_error("down"))));
}

TEST(FutureProvider, LoadsThenKeepsPreviousDataWhileReloadingAndAfterErrors)
{
    Loads loads;
    const FutureProvider<int> total([&](Ref &) { return loads.next(); },
                                    {.name = u"totalProvider"_s});
    ProviderContainer container;
    std::vector<AsyncValue<int>> seen;
    const auto sub = container.listen(
        total, [&](const AsyncValue<int> *, const AsyncValue<int> &v) { seen.push_back(v); });

    EXPECT_TRUE(container.read(total).isLoading());
    loads.finish(0, 10);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(total).hasValue(); }));
    EXPECT_EQ(container.read(total), AsyncValue<int>::data(10));

    container.invalidate(total);
    const auto reloading = container.read(total);
    EXPECT_TRUE(reloading.isLoading());
    EXPECT_EQ(*reloading.valueOrNull(), 10);

    loads.fail(1, "offline");
    ASSERT_TRUE(test::waitUntil([&] { return container.read(total).hasError(); }));
    const auto failed = container.read(total);
    EXPECT_FALSE(failed.isLoading());
    EXPECT_EQ(*failed.valueOrNull(), 10);

    ASSERT_EQ(seen.size(), 3u) << "data, reloading, error";
    EXPECT_EQ(seen[0], AsyncValue<int>::data(10));
    EXPECT_TRUE(seen[1].isLoading());
    EXPECT_TRUE(seen[2].hasError());
}

TEST(FutureProvider, DropsACompletionFromAnOlderBuild)
{
    Loads loads;
    const NotifierProvider<AsyncCounter> filter(
        [](Ref &) { return std::make_shared<AsyncCounter>(); });
    const FutureProvider<int> page([&](Ref &ref) -> QCoro::Task<int> {
        const int f = ref.watch(filter);
        co_return co_await loads.next() + f * 1000;
    });
    ProviderContainer container;
    const auto sub =
        container.listen(page, [](const AsyncValue<int> *, const AsyncValue<int> &) {});

    container.notifier(filter)->set(1); // a new build starts before the first one answers
    ASSERT_EQ(loads.started(), 2u);
    loads.finish(1, 2);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(page).hasValue(); }));
    loads.finish(0, 1);
    test::drainEvents();
    EXPECT_EQ(container.read(page), AsyncValue<int>::data(1002)) << "the late answer is dropped";
}

TEST(FutureProvider, DependentsRebuildWhenTheTaskCompletes)
{
    Loads loads;
    const FutureProvider<int> price([&](Ref &) { return loads.next(); });
    const Provider<QString> label([&](Ref &ref) {
        const auto v = ref.watch(price);
        return v.hasValue() ? QString::number(v.value()) : u"..."_s;
    });
    ProviderContainer container;
    std::vector<QString> labels;
    const auto sub = container.listen(
        label, [&](const QString *, const QString &v) { labels.push_back(v); }, true);
    loads.finish(0, 7);
    ASSERT_TRUE(test::waitUntil([&] { return labels.size() == 2; }));
    EXPECT_EQ(labels, (std::vector<QString>{u"..."_s, u"7"_s}));
}

TEST(FutureProvider, DisposedEntryIgnoresItsRunningTask)
{
    Loads loads;
    LifeToken buildAlive;
    bool sawDisposed = false;
    std::string lateUse;
    const Provider<int> other([](Ref &) { return 1; });
    const FutureProvider<int> screenData(
        [&](Ref &ref) -> QCoro::Task<int> {
            const LifeToken alive = ref.lifeToken();
            buildAlive = alive;
            const int v = co_await loads.next();
            sawDisposed = !alive;
            try {
                (void)ref.read(other); // the ref outlives the entry, but refuses work
            } catch (const std::logic_error &e) {
                lateUse = e.what();
            }
            co_return v;
        },
        {.name = u"screenDataProvider"_s, .autoDispose = true});
    ProviderContainer container;
    {
        const auto sub =
            container.listen(screenData, [](const AsyncValue<int> *, const AsyncValue<int> &) {});
    }
    test::drainEvents();
    EXPECT_FALSE(container.exists(screenData));
    EXPECT_FALSE(buildAlive);

    loads.finish(0, 1); // completes into a freed entry: must be dropped safely
    test::drainEvents();
    EXPECT_TRUE(sawDisposed);
    EXPECT_EQ(lateUse, "screenDataProvider: ref used after its build was invalidated or disposed");
    EXPECT_FALSE(container.exists(screenData));
}

TEST(FutureProvider, SynchronousCompletionIsDataAtOnce)
{
    const FutureProvider<int> ready([](Ref &) -> QCoro::Task<int> { co_return 5; });
    const FutureProvider<int> failing([](Ref &) -> QCoro::Task<int> {
        throw std::runtime_error("bad");
        co_return 0;
    });
    ProviderContainer container;
    EXPECT_EQ(container.read(ready), AsyncValue<int>::data(5));
    EXPECT_TRUE(container.read(failing).hasError());
}

TEST(StreamProvider, PushesValuesAndErrorsAndTearsDownOnInvalidate)
{
    std::vector<StreamSink<int>> sinks;
    int teardowns = 0;
    const StreamProvider<int> ticks([&](Ref &ref, StreamSink<int> sink) {
        sinks.push_back(sink);
        ref.onDispose([&] { ++teardowns; });
    });
    ProviderContainer container;
    std::vector<AsyncValue<int>> seen;
    const auto sub = container.listen(
        ticks, [&](const AsyncValue<int> *, const AsyncValue<int> &v) { seen.push_back(v); });
    EXPECT_TRUE(container.read(ticks).isLoading());

    sinks[0].add(1);
    sinks[0].add(1); // the same value again is no change
    sinks[0].addError(std::make_exception_ptr(std::runtime_error("lost")));
    EXPECT_TRUE(container.read(ticks).hasError());
    EXPECT_EQ(*container.read(ticks).valueOrNull(), 1);
    EXPECT_EQ(seen.size(), 2u);

    container.invalidate(ticks);
    EXPECT_EQ(teardowns, 1);
    ASSERT_EQ(sinks.size(), 2u) << "listened, so set up again at once";
    sinks[0].add(99); // the old source is no longer heard
    EXPECT_EQ(*container.read(ticks).valueOrNull(), 1);
    sinks[1].add(2);
    EXPECT_EQ(container.read(ticks), AsyncValue<int>::data(2));
}

TEST(StreamProvider, ValuePushedDuringSetUpIsTheFirstValue)
{
    const StreamProvider<int> current([](Ref &, StreamSink<int> sink) { sink.add(4); });
    ProviderContainer container;
    EXPECT_EQ(container.read(current), AsyncValue<int>::data(4));
}

TEST(TaggedInvalidation, AsyncEntriesForgetTheOldScopesData)
{
    Loads loads;
    const FutureProvider<int> orders([&](Ref &) { return loads.next(); },
                                     {u"ordersProvider"_s, false, {u"store"_s}});
    const FutureProvider<int> settings([&](Ref &) -> QCoro::Task<int> { co_return 1; });
    ProviderContainer container;
    const auto sub =
        container.listen(orders, [](const AsyncValue<int> *, const AsyncValue<int> &) {});
    (void)container.read(settings);
    loads.finish(0, 50);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(orders).hasValue(); }));

    container.invalidateTagged(u"store"_s);
    const auto after = container.read(orders);
    EXPECT_TRUE(after.isLoading());
    EXPECT_FALSE(after.hasValue()) << "no data of the signed-out store while reloading";
    EXPECT_TRUE(container.exists(settings));
    loads.finish(1, 0); // a task left hanging would keep its frame forever
    test::drainEvents();
}
