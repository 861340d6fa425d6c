#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/stream_provider.h"
#include "foundation/utils/async/shared_result.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(Family, OneEntryPerArgumentSharingOptionsAndTags)
{
    std::map<QString, int> builds;
    const Family<QString, Provider<QString>> greeting(
        [&](Ref &, const QString &who) {
            ++builds[who];
            return u"hello "_s + who;
        },
        {u"greetingProvider"_s, false, {u"store"_s}});
    const Provider<int> untagged([](Ref &) { return 1; });
    ProviderContainer container;

    EXPECT_EQ(&greeting(u"ann"_s), &greeting(u"ann"_s));
    EXPECT_NE(&greeting(u"ann"_s), &greeting(u"bob"_s));
    EXPECT_EQ(greeting(u"ann"_s).name(), u"greetingProvider(ann)"_s);
    EXPECT_EQ(greeting(u"bob"_s).options().tags, QStringList{u"store"_s});

    EXPECT_EQ(container.read(greeting(u"ann"_s)), u"hello ann"_s);
    EXPECT_EQ(container.read(greeting(u"bob"_s)), u"hello bob"_s);
    (void)container.read(greeting(u"ann"_s));
    (void)container.read(untagged);
    EXPECT_EQ(builds, (std::map<QString, int>{{u"ann"_s, 1}, {u"bob"_s, 1}}));

    container.invalidate(greeting); // the whole family
    EXPECT_FALSE(container.exists(greeting(u"ann"_s)));
    EXPECT_FALSE(container.exists(greeting(u"bob"_s)));

    (void)container.read(greeting(u"ann"_s));
    container.invalidateTagged(u"store"_s);
    EXPECT_FALSE(container.exists(greeting(u"ann"_s)));
    EXPECT_TRUE(container.exists(untagged));
}

TEST(Family, AsyncMembersKeepTheirArgumentAcrossAwaits)
{
    struct Key {
        int store;
        int item;
        bool operator<(const Key &o) const
        {
            return std::tie(store, item) < std::tie(o.store, o.item);
        }
    };
    auto gate = std::make_shared<SharedResult<int>>();
    const Family<Key, FutureProvider<int>> stock(
        [gate](Ref &, const Key &key) -> QCoro::Task<int> {
            const int base = co_await gate->wait();
            co_return base + key.store * 100 + key.item; // key read after the await
        },
        {.name = u"stockProvider"_s, .autoDispose = true});
    ProviderContainer container;
    const auto sub =
        container.listen(stock({2, 5}), [](const AsyncValue<int> *, const AsyncValue<int> &) {});
    gate->setValue(1000);
    ASSERT_TRUE(test::waitUntil([&] { return container.read(stock({2, 5})).hasValue(); }));
    EXPECT_EQ(container.read(stock({2, 5})).value(), 1205);
}

TEST(Family, StreamMembersGetTheArgumentBeforeTheSink)
{
    const Family<int, StreamProvider<int>> echo(
        [](Ref &, int arg, StreamSink<int> sink) { sink.add(arg * 2); });
    ProviderContainer container;
    EXPECT_EQ(container.read(echo(21)), AsyncValue<int>::data(42));
}
