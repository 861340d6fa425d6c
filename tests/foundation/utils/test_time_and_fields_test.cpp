// Two helpers the whole suite leans on: a missing JSON key fails only its own test, by name,
// and the demo data follows the clock the newest fake backend was given.

#include "support/demo_clock.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

TEST(JsonFieldsTest, AMissingKeyFailsTheTestNamingItAndReadsAsNull)
{
    const Json body{{"amount", 12.5}, {"note", nullptr}};
    EXPECT_EQ(fieldOf(body, "amount"), Json(12.5));
    EXPECT_TRUE(fieldOf(body, "note").is_null());

    const Json *read = nullptr;
    EXPECT_NONFATAL_FAILURE(read = &fieldOf(body, "request_id"), "no \"request_id\" in");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->is_null());
    EXPECT_NONFATAL_FAILURE(fieldOf(Json::array({1}), "id"),
                            "no \"id\": the value is not an object");
}

TEST(DemoClockTest, DemoDatesMoveWithTheClockOfTheNewestLivingBackend)
{
    FakeClock march(QDateTime(QDate(2027, 3, 1), QTime(10, 0), Qt::LocalTime));
    FakeBackend backend;
    backend.setClock(march);
    EXPECT_EQ(demoNow(), march.now());
    EXPECT_EQ(demoToday(), QDate(2027, 3, 1));
    const struct {
        const char *written;
        QDate anchor;
        const char *dated;
    } cases[] = {
        {"2026-12-14T09:12:00.000000Z", demoAnchorDay(), "2027-02-28T09:12:00.000000Z"},
        {"2026-12-20", demoAnchorDay(), "2027-03-06"},
        {"2026-01-05T15:00:00+05:00", QDate(2026, 1, 5), "2027-03-01T15:00:00+05:00"},
        {"not a date", demoAnchorDay(), "not a date"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(demoDated(c.written, c.anchor), c.dated) << c.written;

    {
        // A second backend on the anchor day reads what is written, until it goes.
        FakeClock first;
        FakeBackend second;
        second.setClock(first);
        EXPECT_EQ(demoDated("2026-12-14T09:12:00Z"), "2026-12-14T09:12:00Z");
    }
    EXPECT_EQ(demoToday(), QDate(2027, 3, 1));
}
