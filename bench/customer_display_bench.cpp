// The customer display's share of every cart change: the mirror's 200-line cart encoded to
// the message's JSON text, then decoded and read by the display window.

#include "foundation/utils/json.h"
#include "services/multi_window/customer_display_cart_data.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Line i = 1…200 at 0.25 × (i mod 40 + 1), quantity (i mod 3) + 1, with the mirror's keys.
Json customerDisplayBenchCart()
{
    Json items = Json::array();
    double subtotal = 0;
    std::int64_t units = 0;
    for (int i = 1; i <= 200; ++i) {
        const double price = 0.25 * (i % 40 + 1);
        const std::int64_t quantity = i % 3 + 1;
        Json line = Json::object();
        line["displayTitle"] =
            "Product " + std::to_string(i) + " - Variant " + std::to_string(i % 7);
        line["price"] = price;
        line["quantity"] = quantity;
        line["total"] = price * static_cast<double>(quantity);
        items.push_back(std::move(line));
        subtotal += price * static_cast<double>(quantity);
        units += quantity;
    }
    Json cart = Json::object();
    cart["items"] = std::move(items);
    cart["subtotal"] = subtotal;
    cart["taxAmount"] = subtotal * 0.08;
    cart["total"] = subtotal * 1.08;
    cart["totalDiscount"] = 0.0;
    cart["totalItems"] = units;
    cart["currency"] = "MVR";
    return cart;
}

void BM_CustomerDisplayCart200Lines(benchmark::State &state)
{
    const Json cart = customerDisplayBenchCart();
    for (auto _ : state) {
        const QString text = QString::fromUtf8(json::dump(cart));
        const CustomerDisplayCartData read = CustomerDisplayCartData::fromJson(json::parse(text));
        benchmark::DoNotOptimize(read.items.size());
    }
    state.counters["lines"] = 200;
}

} // namespace

BENCHMARK(BM_CustomerDisplayCart200Lines)->Unit(benchmark::kMicrosecond)->UseRealTime();
