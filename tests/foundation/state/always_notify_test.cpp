// A holder's always-notify form: listeners hear an equal state again; the plain form stays
// silent for an equal state.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

class AlwaysNotifyCounter final : public Notifier<int> {
public:
    AlwaysNotifyCounter()
        : Notifier<int>(0)
    {}
    void put(int value) { setState(value); }
    void putAlways(int value) { setStateAlways(value); }
};

const NotifierProvider<AlwaysNotifyCounter> alwaysNotifyCounterProvider([](Ref &) {
    return std::make_shared<AlwaysNotifyCounter>();
});

TEST(AlwaysNotifyTest, EqualStateReachesListenersOnlyThroughTheAlwaysForm)
{
    ProviderContainer container;
    QList<int> heard;
    QList<int> selected;
    const Subscription whole = container.listen(
        alwaysNotifyCounterProvider, [&](const int *, const int &next) { heard << next; });
    const Subscription part = container.listenSelect(
        alwaysNotifyCounterProvider, [](const int &v) { return v % 2; },
        [&](const int *, const int &next) { selected << next; });
    const auto counter = container.notifier(alwaysNotifyCounterProvider);

    counter->put(0);       // equal: silent
    counter->putAlways(0); // equal: heard
    counter->put(3);
    counter->put(3);       // equal: silent
    counter->putAlways(3); // equal: heard again

    EXPECT_EQ(heard, (QList<int>{0, 3, 3}));
    EXPECT_EQ(selected, (QList<int>{0, 1, 1}));
}

} // namespace
