#include "foundation/utils/async/latest_load.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <optional>

namespace kelvra {
namespace {

TEST(LatestLoad, OnlyTheLatestLoadLandsAndAForgetDropsEverythingUnderWay)
{
    LatestLoad loads;
    const LatestLoad::Ticket first = loads.begin();
    const LatestLoad::Ticket save = loads.action();
    EXPECT_TRUE(loads.isLatest(first));

    const LatestLoad::Ticket second = loads.begin();
    EXPECT_FALSE(loads.isLatest(first)); // overtaken by a later load
    EXPECT_TRUE(loads.isLatest(second));
    EXPECT_TRUE(loads.isRemembered(save)); // a load does not overtake an action

    loads.forget();
    EXPECT_FALSE(loads.isLatest(second));
    EXPECT_FALSE(loads.isRemembered(save));
    EXPECT_TRUE(loads.isLatest(loads.begin()));
}

TEST(LatestLoad, WithoutErrorClearsTheErrorAndSaysWhenThereWasNone)
{
    struct State {
        int rows = 3;
        std::optional<QString> error;
    };
    State failed;
    failed.error = QStringLiteral("Offline");
    const std::optional<State> cleared = withoutError(failed, &State::error);
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->error);
    EXPECT_EQ(cleared->rows, 3);
    EXPECT_FALSE(withoutError(State{}, &State::error));
}

} // namespace
} // namespace kelvra
