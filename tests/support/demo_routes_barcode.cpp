// Demo routes of the stores' embedded-barcode layouts. Demo Mart prices its codes the usual
// way (prefix 20, item number of five digits, price with two decimals, e.g. 2012345012349 is
// item 12345 at 12.34); Demo Outlet weighs its codes (prefix 21, three decimals in kg, e.g.
// 2100012012508 is item 00012 at 1.25 kg) and checks the EAN-13 digit.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

namespace kelvra::test {

namespace {

Json demoBarcodeLayout(bool outlet)
{
    return Json{{"embedded_barcodes_enabled", true},
                {"embedded_barcode_type", outlet ? "weight" : "price"},
                {"embedded_barcode_prefix", outlet ? "21" : "20"},
                {"plu_start_position", 2},
                {"plu_length", 5},
                {"value_start_position", 7},
                {"value_length", 5},
                {"value_decimal_places", outlet ? 3 : 2},
                {"validate_check_digit", outlet},
                {"weight_unit", "kg"},
                {"updated_at", "2026-12-01T08:00:00Z"}};
}

} // namespace

void registerDemoBarcodeRoutes(FakeBackend &retail)
{
    retail.on("GET", QStringLiteral("/api/v1/pos/app-config/barcode-settings"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const bool outlet = request.header("x-store-id") == demo::kOutletId;
                  return FakeResponse::json(200, Json{{"data", demoBarcodeLayout(outlet)}});
              });
}

} // namespace kelvra::test
