// The booking and queue records read every shape the backend sends into one, strictly: a wrong
// kind, a text where a number belongs or a status outside its set fails the whole record, and
// the writer gives the one shape back.

#include "data/models/restaurant/reservation_model.h"

#include "data/models/record_format_exception.h"
#include "support/json_fields.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json reservationJson(Json extra = Json::object())
{
    Json json{{"id", "res-1"},
              {"store_id", "r-1"},
              {"guest_name", "Ana"},
              {"party_size", 2},
              {"reservation_time", "2025-03-14T19:30:00"}};
    for (const auto &[key, value] : extra.items())
        json[key] = value;
    return json;
}

Json waitlistJson(Json extra = Json::object())
{
    Json json{{"id", "wl-1"},
              {"store_id", "r-1"},
              {"guest_name", "Aisha"},
              {"party_size", 3},
              {"joined_at", "2025-03-14T18:00:00Z"}};
    for (const auto &[key, value] : extra.items())
        json[key] = value;
    return json;
}

} // namespace

TEST(ReservationModelTest, EveryShapeReadsIntoOne)
{
    test::ScopedTimeZone zone("Asia/Karachi");
    // Restaurant id, a separate date and time, the other key names and a nested table.
    const ReservationModel joined =
        ReservationModel::fromJson(Json{{"id", "res-2"},
                                        {"restaurant_id", "r-7"},
                                        {"guest_name", "Ana"},
                                        {"party_size", 4.0},
                                        {"reservation_date", "2025-03-14"},
                                        {"reservation_time", "19:30:00"},
                                        {"guest_phone", "+960 777"},
                                        {"guest_email", "ana@example.mv"},
                                        {"table", {{"id", "t4"}, {"name", "T4"}}},
                                        {"duration_minutes", 120},
                                        {"notes", "VIP"},
                                        {"source", "phone"},
                                        {"status", "confirmed"}});
    EXPECT_EQ(joined.storeId(), u"r-7"_s);
    EXPECT_EQ(joined.partySize(), 4);
    EXPECT_EQ(joined.reservationTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(joined.reservationTime(), QDateTime(QDate(2025, 3, 14), QTime(19, 30)));
    EXPECT_EQ(joined.phone(), u"+960 777"_s);
    EXPECT_EQ(joined.email(), u"ana@example.mv"_s);
    EXPECT_EQ(joined.tableName(), u"T4"_s);
    EXPECT_EQ(joined.estimatedDurationMinutes(), 120);
    EXPECT_EQ(joined.internalNotes(), u"VIP"_s);
    EXPECT_EQ(joined.bookingSource(), u"phone"_s);
    EXPECT_TRUE(joined.isConfirmed());

    // A zoned start stays a UTC instant whatever the date says; the defaults fill the rest.
    const ReservationModel zoned = ReservationModel::fromJson(reservationJson(
        {{"reservation_date", "2025-01-01"}, {"reservation_time", "2025-03-14T18:00:00Z"}}));
    EXPECT_EQ(zoned.reservationTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(zoned.reservationTime(), QDateTime(QDate(2025, 3, 14), QTime(18, 0), Qt::UTC));
    EXPECT_EQ(zoned.status(), ReservationStatus::pending);
    EXPECT_EQ(zoned.estimatedDurationMinutes(), 90);
    EXPECT_FALSE(zoned.isConfirmed());
    // A date with a time of day keeps only its day.
    const ReservationModel dayStamped = ReservationModel::fromJson(reservationJson(
        {{"reservation_date", "2025-03-14T00:00:00Z"}, {"reservation_time", "19:30"}}));
    EXPECT_EQ(dayStamped.reservationTime(), QDateTime(QDate(2025, 3, 14), QTime(19, 30)));
}

TEST(ReservationModelTest, ConfirmationFollowsTheStatusUnlessGiven)
{
    struct Case {
        Json extra;
        bool confirmed;
    };
    const Case cases[] = {
        {{{"status", "confirmed"}}, true},
        {{{"status", "seated"}}, false},
        {{{"status", "confirmed"}, {"is_confirmed", false}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReservationModel::fromJson(reservationJson(c.extra)).isConfirmed(), c.confirmed)
            << c.extra.dump();
}

TEST(ReservationModelTest, AReadThatCannotBeTrustedFailsWhole)
{
    struct Case {
        Json json;
        const char *why;
    };
    Json withoutStore = reservationJson();
    withoutStore.erase("store_id");
    Json timeOnly = reservationJson({{"reservation_time", "19:30:00"}});
    const Case cases[] = {
        {withoutStore, "no store and no restaurant id"},
        {timeOnly, "a time without a day"},
        {reservationJson({{"party_size", "4"}}), "a party size as text"},
        {reservationJson({{"tags", Json::array({"vip", 3})}}), "a list element not a text"},
        {reservationJson({{"status", 3}}), "a status that is a number"},
    };
    for (const Case &c : cases)
        EXPECT_ANY_THROW(ReservationModel::fromJson(c.json)) << c.why;
    EXPECT_ANY_THROW(WaitlistEntryModel::fromJson(waitlistJson({{"party_size", "3"}})));
}

TEST(ReservationModelTest, AStatusOutsideItsSetNamesTheSupportedValues)
{
    try {
        ReservationModel::fromJson(reservationJson({{"status", "arrived"}}));
        FAIL() << "arrived read";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "`arrived` is not one of the supported values: pending, "
                                   "confirmed, seated, completed, cancelled, no_show");
    }
    EXPECT_THROW(WaitlistEntryModel::fromJson(waitlistJson({{"status", "gone"}})),
                 std::invalid_argument);
    EXPECT_EQ(ReservationModel::fromJson(reservationJson({{"status", "no_show"}})).status(),
              ReservationStatus::noShow);
    EXPECT_EQ(enumText(ReservationStatus::noShow), u"ReservationStatus.noShow"_s);
    EXPECT_EQ(enumText(WaitlistStatus::waiting), u"WaitlistStatus.waiting"_s);
    EXPECT_EQ(enumText(NotificationMethod::sms), u"NotificationMethod.sms"_s);
}

TEST(ReservationModelTest, AWaitlistPartyWithoutPhoneReads)
{
    Json nullPhone = waitlistJson({{"phone", nullptr}});
    for (const Json &json : {waitlistJson(), nullPhone}) {
        const WaitlistEntryModel entry = WaitlistEntryModel::fromJson(json);
        EXPECT_FALSE(entry.phone().has_value()) << json.dump();
        EXPECT_EQ(entry.status(), WaitlistStatus::waiting);
        EXPECT_EQ(entry.notificationMethod(), NotificationMethod::sms);
        EXPECT_FALSE(entry.actualWaitMinutes().has_value());
    }
    const WaitlistEntryModel withPhone =
        WaitlistEntryModel::fromJson(waitlistJson({{"phone", "+960 1"}, {"queue_position", 2.9}}));
    EXPECT_EQ(withPhone.phone(), u"+960 1"_s);
    EXPECT_EQ(withPhone.queuePosition(), 2);
}

TEST(ReservationModelTest, WriterGivesOneShapeAndEqualityMindsTheZone)
{
    const ReservationModel read =
        ReservationModel::fromJson(reservationJson({{"reservation_date", "2025-03-14"},
                                                    {"reservation_time", "19:30:00"},
                                                    {"duration_minutes", 60},
                                                    {"deposit_amount", 12.5}}));
    const Json written = read.toJson();
    EXPECT_EQ(written.size(), 38u);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_FALSE(written.contains("reservation_date"));
    EXPECT_FALSE(written.contains("duration_minutes"));
    EXPECT_EQ(test::fieldOf(written, "reservation_time"), "2025-03-14T19:30:00.000");
    EXPECT_EQ(test::fieldOf(written, "estimated_duration_minutes"), 60);
    EXPECT_EQ(test::fieldOf(written, "deposit_amount"), 12.5);
    EXPECT_EQ(read.depositAmount().cents(), 1250);
    EXPECT_EQ(ReservationModel::fromJson(written), read);
    EXPECT_TRUE(read.toString().startsWith(u"ReservationModel(id: res-1, storeId: r-1"_s));

    // The same instant, once local and once UTC, are two values.
    const QDateTime local = read.reservationTime();
    const ReservationModel utc = read.copyWith({.reservationTime = local.toUTC()});
    EXPECT_EQ(utc.reservationTime(), local);
    EXPECT_NE(utc, read);
}

TEST(ReservationModelTest, AvailabilityNeedsEveryListAndNamesAnUnnamedConflict)
{
    const Json answer{{"selected_table_available", false},
                      {"available_tables", {{{"id", "t2"}, {"name", "T2"}, {"capacity", 4.0}}}},
                      {"conflicts",
                       {{{"guest_name", nullptr},
                         {"party_size", 2},
                         {"starts_at", "2025-03-14T18:00:00Z"},
                         {"ends_at", "2025-03-14T19:30:00Z"}}}},
                      {"nearby_times", Json::array()}};
    const ReservationBookingOptions options = ReservationBookingOptions::fromJson(answer);
    EXPECT_FALSE(options.selectedTableAvailable);
    ASSERT_EQ(options.availableTables.size(), 1);
    EXPECT_EQ(options.availableTables[0].capacity, 4);
    ASSERT_EQ(options.conflicts.size(), 1);
    EXPECT_EQ(options.conflicts[0].guestName, u"Guest"_s);
    EXPECT_EQ(options.conflicts[0].startsAt.timeSpec(), Qt::UTC);
    EXPECT_TRUE(options.nearbyTimes.isEmpty());

    for (const char *key :
         {"selected_table_available", "available_tables", "conflicts", "nearby_times"}) {
        Json missing = answer;
        missing.erase(key);
        EXPECT_ANY_THROW(ReservationBookingOptions::fromJson(missing)) << key;
    }
    Json numberTime = answer;
    numberTime["nearby_times"] = Json::array({5});
    EXPECT_ANY_THROW(ReservationBookingOptions::fromJson(numberTime));
}

} // namespace kelvra
