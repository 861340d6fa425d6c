#include "features/restaurant/common/state/restaurant_load_collect.h"

#include "support/async_test.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kelvra {
namespace {

QCoro::Task<int> answering(int value)
{
    co_return value;
}

QCoro::Task<int> failing(std::string what)
{
    throw std::runtime_error(what);
    co_return 0;
}

TEST(RestaurantLoadCollectTest, AFailureKeepsItselfAndDropsEveryLaterAnswer)
{
    std::exception_ptr failure;
    int before = 0;
    int failed = 0;
    int after = 0;
    int failedAgain = 0;
    const auto collecting = [&]() -> QCoro::Task<> {
        co_await collectRestaurantAnswer(answering(1), before, failure);
        co_await collectRestaurantAnswer(failing("first"), failed, failure);
        co_await collectRestaurantAnswer(answering(3), after, failure);
        co_await collectRestaurantAnswer(failing("second"), failedAgain, failure);
    };
    test::await(collecting());

    EXPECT_EQ(before, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(after, 0) << "an answer after a failure would land half a load";
    EXPECT_EQ(failedAgain, 0);
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::runtime_error &kept) {
        EXPECT_STREQ(kept.what(), "first");
    }
}

} // namespace
} // namespace kelvra
