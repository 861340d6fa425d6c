#include "data/local/database/database_provider.h"
#include "features/root/state/theme_mode_provider.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;

namespace {

// A cache whose writes can be made to fail; reads answer from the event loop like the database.
class FlakyStore final : public KeyValueStore {
public:
    QHash<QString, QString> values;
    bool failWrites = false;
    bool failReads = false;

    QCoro::Task<std::optional<QString>> get(QString key) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (failReads)
            throw std::runtime_error("disk I/O error");
        const auto it = values.constFind(key);
        co_return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<> set(QString key, QString value, std::optional<std::chrono::seconds>) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (failWrites)
            throw std::runtime_error("disk full");
        values.insert(key, value);
    }
};

struct Fixture {
    std::shared_ptr<FlakyStore> store = std::make_shared<FlakyStore>();
    std::unique_ptr<ProviderContainer> container;

    void start()
    {
        container = std::make_unique<ProviderContainer>();
        auto s = store;
        container->overrideProvider(keyValueStoreProvider,
                                    [s](Ref &) -> std::shared_ptr<KeyValueStore> { return s; });
        container->read(themeModeProvider);
        test::drainEvents(5);
    }
    ThemeMode mode() { return container->read(themeModeProvider); }
};

} // namespace

TEST(ThemeMode, LoadsTheStoredChoiceWithExactMatching)
{
    struct Case {
        std::optional<QString> stored;
        ThemeMode expected;
    };
    const Case cases[] = {
        {std::nullopt, ThemeMode::system},
        {QStringLiteral("dark"), ThemeMode::dark},
        {QStringLiteral("light"), ThemeMode::light},
        {QStringLiteral("Dark"), ThemeMode::system},
        {QStringLiteral("sepia"), ThemeMode::system},
    };
    for (const auto &c : cases) {
        Fixture f;
        if (c.stored)
            f.store->values.insert(ThemeModeNotifier::storageKey, *c.stored);
        f.start();
        EXPECT_EQ(f.mode(), c.expected) << (c.stored ? c.stored->toStdString() : "absent");
    }
}

TEST(ThemeMode, ChoiceAppliesAtOnceAndIsStored)
{
    Fixture f;
    f.start();
    auto notifier = f.container->notifier(themeModeProvider);
    auto task = notifier->setThemeMode(ThemeMode::dark);
    EXPECT_EQ(f.mode(), ThemeMode::dark); // before the write completes
    test::await(std::move(task));
    EXPECT_EQ(f.store->values.value(ThemeModeNotifier::storageKey), QStringLiteral("dark"));
}

TEST(ThemeMode, FailedWriteKeepsTheModeForThisRunOnly)
{
    Fixture f;
    f.store->values.insert(ThemeModeNotifier::storageKey, QStringLiteral("light"));
    f.start();
    f.store->failWrites = true;
    test::await(f.container->notifier(themeModeProvider)->setThemeMode(ThemeMode::dark));
    EXPECT_EQ(f.mode(), ThemeMode::dark);

    f.start(); // next start of the program
    EXPECT_EQ(f.mode(), ThemeMode::light);
}

TEST(ThemeMode, UnreadableCacheStaysOnSystemAndAChoiceDuringLoadWins)
{
    Fixture broken;
    broken.store->failReads = true;
    broken.start();
    EXPECT_EQ(broken.mode(), ThemeMode::system);

    Fixture racing;
    racing.store->values.insert(ThemeModeNotifier::storageKey, QStringLiteral("light"));
    racing.container = std::make_unique<ProviderContainer>();
    auto s = racing.store;
    racing.container->overrideProvider(keyValueStoreProvider,
                                       [s](Ref &) -> std::shared_ptr<KeyValueStore> { return s; });
    auto task = racing.container->notifier(themeModeProvider)->setThemeMode(ThemeMode::dark);
    test::await(std::move(task));
    test::drainEvents(5);
    EXPECT_EQ(racing.mode(), ThemeMode::dark);
}
