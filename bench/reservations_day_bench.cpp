// Speed of reading a busy day on the reservations page: 1,000 bookings in the shapes the
// backend sends (separate date and time, zoned starts, nested tables, "restaurant_id") and 200
// waiting parties, from answer text through the strict readers, sorted and put into the two
// tabs' lists as the page's holder keeps them. No widget is built.

#include "data/models/restaurant/reservation_model.h"
#include "features/restaurant/guests/state/reservations_provider.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelvra;

namespace {

constexpr int kReservationsBenchBookings = 1000;
constexpr int kReservationsBenchParties = 200;

std::string reservationsBenchAnswer()
{
    static const char *const statuses[] = {"pending",   "confirmed", "seated",
                                           "completed", "cancelled", "no_show"};
    Json rows = Json::array();
    for (int n = 0; n < kReservationsBenchBookings; ++n) {
        const int minutes = (n * 37) % (14 * 60);
        const QString time = QStringLiteral("%1:%2:00")
                                 .arg(10 + minutes / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        Json row{{"id", "res-" + std::to_string(n)},
                 {"guest_name", "Guest " + std::to_string(n)},
                 {"party_size", 1 + n % 8},
                 {"status", statuses[n % 6]},
                 {"phone", "+960 777 " + std::to_string(1000 + n)},
                 {"tags", Json::array({"regular"})}};
        switch (n % 3) {
        case 0:
            row["store_id"] = "21";
            row["reservation_date"] = "2026-12-15";
            row["reservation_time"] = time.toStdString();
            break;
        case 1:
            row["restaurant_id"] = "21";
            row["reservation_time"] = ("2026-12-15T" + time + QStringLiteral("Z")).toStdString();
            row["table"] = Json{{"id", "tbl-" + std::to_string(n % 12)}, {"name", "T4"}};
            break;
        default:
            row["store_id"] = "21";
            row["reservation_date"] = "2026-12-15T00:00:00Z";
            row["reservation_time"] = time.left(5).toStdString();
            row["duration_minutes"] = 120;
            row["notes"] = "Window";
            break;
        }
        rows.push_back(std::move(row));
    }
    return Json{{"data", std::move(rows)}}.dump();
}

std::string reservationsBenchQueue()
{
    Json rows = Json::array();
    for (int n = 0; n < kReservationsBenchParties; ++n) {
        Json row{{"id", "wl-" + std::to_string(n)},
                 {"store_id", "21"},
                 {"guest_name", "Party " + std::to_string(n)},
                 {"party_size", 2 + n % 5},
                 {"status", n % 4 ? "waiting" : "notified"},
                 {"queue_position", kReservationsBenchParties - n},
                 {"quoted_wait_minutes", 5 * (n % 9)},
                 {"joined_at", "2026-12-15T12:00:00Z"}};
        if (n % 5)
            row["phone"] = "+960 777 " + std::to_string(2000 + n);
        rows.push_back(std::move(row));
    }
    return Json{{"data", std::move(rows)}}.dump();
}

void BM_ReservationsDayRead(benchmark::State &state)
{
    const std::string day = reservationsBenchAnswer();
    const std::string queue = reservationsBenchQueue();
    for (auto _ : state) {
        QList<ReservationModel> bookings;
        bookings.reserve(kReservationsBenchBookings);
        for (const Json &row : Json::parse(day)["data"])
            bookings << ReservationModel::fromJson(row);
        QList<WaitlistEntryModel> parties;
        parties.reserve(kReservationsBenchParties);
        for (const Json &row : Json::parse(queue)["data"])
            parties << WaitlistEntryModel::fromJson(row);
        ReservationsState tabs;
        tabs.today.rows = reservationsByStart(std::move(bookings));
        tabs.waitlist.rows = waitlistByPosition(std::move(parties));
        benchmark::DoNotOptimize(tabs);
    }
    state.counters["rows"] = kReservationsBenchBookings + kReservationsBenchParties;
}

} // namespace

BENCHMARK(BM_ReservationsDayRead)->Unit(benchmark::kMillisecond);
