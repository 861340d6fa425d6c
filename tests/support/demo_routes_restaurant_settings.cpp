// Demo routes of the bistro's own configuration: its profile, opening hours and settings
// document, its kitchen stations, and the platform configuration that offers concepts,
// currencies and time zones. Changes are kept in memory for this backend's life, so a later
// read shows them; a fresh backend starts from the defaults again.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace kelvra::test {

namespace {

FakeResponse demoRestaurantSettingsOk(Json data)
{
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

FakeResponse demoRestaurantSettingsInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

// The body as an object, or none when it is not one.
std::optional<Json> demoRestaurantSettingsBody(const RecordedRequest &request)
{
    try {
        Json body = request.json();
        if (body.is_object())
            return body;
    } catch (...) {
    }
    return std::nullopt;
}

// The bistro's state while this backend runs.
struct DemoBistroConfiguration {
    Json profile;
    Json hours;
    Json settings;
};

Json demoBistroDefaultHours()
{
    struct Day {
        const char *day;
        const char *open;
        const char *close;
    };
    // Friday opens after the midday prayers.
    const Day week[] = {{"monday", "11:00", "22:30"},    {"tuesday", "11:00", "22:30"},
                        {"wednesday", "11:00", "22:30"}, {"thursday", "11:00", "23:00"},
                        {"friday", "14:00", "23:00"},    {"saturday", "11:00", "23:00"},
                        {"sunday", "11:00", "22:30"}};
    Json hours = Json::array();
    for (const Day &day : week)
        hours.push_back(
            Json{{"day", day.day}, {"open", day.open}, {"close", day.close}, {"is_closed", false}});
    return hours;
}

Json demoBistroDefaultSettings()
{
    return Json{{"settings",
                 {{"service_model", "table"},
                  {"require_table_for_dine_in", true},
                  {"require_guest_count", true},
                  {"allow_open_checks", true},
                  {"allow_split_checks", true},
                  {"auto_fire_first_course", false},
                  {"auto_print_kitchen_tickets", true},
                  {"receipt_show_server_name", true},
                  {"tax_label", "GST"},
                  {"service_charge_rate", 0.1},
                  {"service_charge_basis", "before_discount"},
                  {"service_charge_order_types", Json::array({"dine_in"})},
                  {"service_charge_taxable", true},
                  {"max_discount_percentage", 50}}},
                {"features",
                 {{"table_service", true},
                  {"floor_plan", true},
                  {"reservations", true},
                  {"counter_service", false},
                  {"takeout", true},
                  {"delivery", false},
                  {"online_ordering", false},
                  {"courses", true},
                  {"kitchen_display", true}}},
                {"tax_config",
                 {{"default_rate", 0.08}, {"alcohol_rate", 0.12}, {"inclusive_pricing", false}}},
                {"tip_config",
                 {{"tip_percentages", Json::array({15, 18, 20, 25})},
                  {"auto_gratuity_party_size", 8},
                  {"auto_gratuity_percentage", 18}}},
                {"receipt_config",
                 {{"display_name", "Kelvra Demo Bistro"},
                  {"tax_id", "GST-1020304"},
                  {"header", "Majeedhee Magu, Malé"},
                  {"footer", "Thank you for dining with us!"},
                  {"qr_url", "https://bistro.kelvra.example/feedback"},
                  {"qr_label", "Tell us how we did"},
                  {"paper_format", "80mm"},
                  {"font_size", "medium"},
                  {"spacing", "compact"},
                  {"header_alignment", "center"},
                  {"logo_data_uri", nullptr},
                  {"show_address", true},
                  {"show_contact", true},
                  {"show_customer", true},
                  {"show_server", true},
                  {"show_table", true},
                  {"show_modifiers", true},
                  {"show_notes", true},
                  {"show_qr", true},
                  {"show_tip_suggestions", true},
                  {"show_check_tip_lines", false},
                  {"show_check_signature", false}}}};
}

// The service model the bistro's backend recommends for a concept.
const char *demoBistroServiceModelOf(const std::string &type)
{
    for (const char *counter : {"quick_service", "fast_casual", "cafe_bakery", "food_truck"}) {
        if (type == counter)
            return "counter";
    }
    if (type == "ghost_kitchen" || type == "catering")
        return "off_premise";
    return "table";
}

bool demoBistroCurrencyIsValid(const Json &value)
{
    if (!value.is_string())
        return false;
    const std::string &code = value.get_ref<const std::string &>();
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A profile change: address parts arrive flat and are kept under "address"; the identifier
// stays; "apply_type_defaults" resets the service style to the concept's.
std::optional<FakeResponse> applyDemoBistroProfileChange(DemoBistroConfiguration &bistro,
                                                         const Json &changes)
{
    if (changes.contains("name") &&
        json::toQString(json::member(changes, "name")).trimmed().isEmpty())
        return demoRestaurantSettingsInvalid("name", "The name field is required.");
    if (changes.contains("currency") &&
        !demoBistroCurrencyIsValid(json::member(changes, "currency")))
        return demoRestaurantSettingsInvalid("currency", "The currency must be a valid code.");
    if (changes.contains("timezone") &&
        json::toQString(json::member(changes, "timezone")).isEmpty())
        return demoRestaurantSettingsInvalid("timezone", "The timezone field is required.");

    Json &profile = bistro.profile;
    if (!profile["address"].is_object())
        profile["address"] = Json::object();
    for (const auto &[key, value] : changes.items()) {
        if (key == "id" || key == "apply_type_defaults")
            continue;
        if (key == "address_line_1")
            profile["address"]["line_1"] = value;
        else if (key == "city" || key == "state" || key == "postal_code")
            profile["address"][key] = value;
        else if (key == "address" && value.is_object())
            profile["address"].update(value);
        else
            profile[key] = value;
    }
    if (json::member(changes, "apply_type_defaults") == Json(true) && profile["type"].is_string()) {
        bistro.settings["settings"]["service_model"] =
            demoBistroServiceModelOf(profile["type"].get<std::string>());
    }
    return std::nullopt;
}

Json demoKitchenStations(bool includeInactive)
{
    const Json all = Json::array({
        Json{{"id", "ks-1"},
             {"name", "Grill"},
             {"restaurant_id", demo::kBistroId},
             {"output_mode", "kds_only"},
             {"color", "#D1495B"},
             {"display_order", 1},
             {"is_active", true}},
        Json{{"id", "ks-2"},
             {"name", "Cold Kitchen"},
             {"restaurant_id", demo::kBistroId},
             {"output_mode", "kds_only"},
             {"color", "#00798C"},
             {"display_order", 2},
             {"is_active", true}},
        Json{{"id", "ks-3"},
             {"name", "Bar"},
             {"restaurant_id", demo::kBistroId},
             {"output_mode", "printer_only"},
             {"color", "#EDAE49"},
             {"display_order", 3},
             {"is_active", true}},
        Json{{"id", "ks-4"},
             {"name", "Pastry"},
             {"restaurant_id", demo::kBistroId},
             {"output_mode", "kds_and_printer"},
             {"color", "#66A182"},
             {"display_order", 4},
             {"is_active", true}},
        Json{{"id", "ks-5"},
             {"name", "Expo Pass"},
             {"restaurant_id", demo::kBistroId},
             {"output_mode", "kds_only"},
             {"color", "#8D6A9F"},
             {"display_order", 5},
             {"is_active", false}},
    });
    Json shown = Json::array();
    for (const Json &station : all) {
        if (includeInactive || json::member(station, "is_active") == Json(true))
            shown.push_back(station);
    }
    return shown;
}

Json demoPlatformConfiguration()
{
    const auto concept_ = [](const char *label, const char *description, const char *model) {
        return Json{{"label", label}, {"description", description}, {"service_model", model}};
    };
    Json types{
        {"quick_service",
         concept_("Quick Service (QSR)", "Counter ordering, pay first", "counter")},
        {"cafe_bakery",
         concept_("Cafe/Bakery", "Counter ordering with optional seating", "counter")},
        {"casual_dining", concept_("Casual Dining", "Table service with open checks", "table")},
        {"fine_dining", concept_("Fine Dining", "Reservation-led, coursed table service", "table")},
        {"bar_nightclub", concept_("Bar/Nightclub", "Bar tabs and table service", "table")},
        {"ghost_kitchen", concept_("Ghost Kitchen", "Delivery and pickup only", "off_premise")},
    };
    Json currencies = Json::array();
    for (const auto &[code, name, symbol] :
         {std::tuple{"MVR", "Maldivian Rufiyaa", "Rf"}, std::tuple{"USD", "US Dollar", "$"},
          std::tuple{"EUR", "Euro", "€"}, std::tuple{"GBP", "British Pound", "£"},
          std::tuple{"INR", "Indian Rupee", "₹"}, std::tuple{"LKR", "Sri Lankan Rupee", "Rs"},
          std::tuple{"AED", "UAE Dirham", "AED"}, std::tuple{"SGD", "Singapore Dollar", "S$"}})
        currencies.push_back(Json{{"code", code}, {"name", name}, {"symbol", symbol}});
    Json timezones = Json::array();
    for (const auto &[value, label] :
         {std::pair{"Indian/Maldives", "Malé (UTC+05:00)"},
          std::pair{"Asia/Colombo", "Colombo (UTC+05:30)"},
          std::pair{"Asia/Kolkata", "Kolkata (UTC+05:30)"},
          std::pair{"Asia/Dubai", "Dubai (UTC+04:00)"},
          std::pair{"Asia/Singapore", "Singapore (UTC+08:00)"},
          std::pair{"Europe/London", "London (UTC+00:00)"},
          std::pair{"Europe/Berlin", "Berlin (UTC+01:00)"}, std::pair{"UTC", "UTC"}})
        timezones.push_back(Json{{"value", value}, {"label", label}});
    return Json{{"restaurant_types", std::move(types)},
                {"currencies", std::move(currencies)},
                {"timezones", std::move(timezones)}};
}

// Latin-1 only, and the characters that end a PDF string escaped.
QByteArray demoBistroPdfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char latin = c.unicode() < 0x80 ? c.toLatin1() : '?';
        if (latin == '(' || latin == ')' || latin == '\\')
            out += '\\';
        out += latin;
    }
    return out;
}

QByteArray demoBistroReceiptPreview(const Json &config, const QString &document)
{
    QStringList lines;
    for (const char *key : {"display_name", "header", "tax_id"}) {
        const QString text = json::toQString(json::member(config, key));
        if (!text.isEmpty())
            lines << text;
    }
    lines << (document == QLatin1String("check") ? QStringLiteral("Guest check (sample)")
                                                 : QStringLiteral("Receipt (sample)"));
    lines << QStringLiteral("Table 4 - Server Aisha")
          << QStringLiteral("2 x Tuna curry  MVR 190.00")
          << QStringLiteral("1 x Lime juice  MVR 35.00") << QStringLiteral("Total  MVR 247.50");
    for (const char *key : {"footer", "qr_label"}) {
        const QString text = json::toQString(json::member(config, key));
        if (!text.isEmpty())
            lines << text;
    }
    const bool narrow =
        json::toQString(json::member(config, "paper_format")) == QLatin1String("58mm");
    const bool a4 = json::toQString(json::member(config, "paper_format")) == QLatin1String("a4");
    const int width = a4 ? 595 : (narrow ? 164 : 227);
    const int height = a4 ? 842 : 400;
    QByteArray content = "BT /F1 9 Tf 12 " + QByteArray::number(height - 24) + " Td 12 TL\n";
    for (const QString &line : lines)
        content += "(" + demoBistroPdfText(line) + ") '\n";
    content += "ET\n";
    return demoOnePagePdf(content, width, height);
}

} // namespace

void registerDemoRestaurantSettingsRoutes(FakeBackend &restaurant)
{
    auto bistro = std::make_shared<DemoBistroConfiguration>(DemoBistroConfiguration{
        demoBistroProfile(), demoBistroDefaultHours(), demoBistroDefaultSettings()});
    using Handler = FakeBackend::Handler;
    // Each route answers only for the bistro.
    const auto forBistro = [](Handler handler) -> Handler {
        return [handler = std::move(handler)](const RecordedRequest &request,
                                              const RouteParams &params) {
            if (std::optional<FakeResponse> refusal = demoRestaurantRefusal(request))
                return std::move(*refusal);
            return handler(request, params);
        };
    };

    restaurant.on("GET", QStringLiteral("/api/v1/restaurant"),
                  forBistro([bistro](const RecordedRequest &, const RouteParams &) {
                      return demoRestaurantSettingsOk(bistro->profile);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/restaurant"),
                  forBistro([bistro](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<Json> changes = demoRestaurantSettingsBody(request);
                      if (!changes)
                          return demoRestaurantSettingsInvalid("name",
                                                               "The profile must be an object.");
                      // Checked on a copy, so a refused change leaves nothing half applied.
                      DemoBistroConfiguration changed = *bistro;
                      if (std::optional<FakeResponse> refusal =
                              applyDemoBistroProfileChange(changed, *changes))
                          return std::move(*refusal);
                      *bistro = std::move(changed);
                      return demoRestaurantSettingsOk(bistro->profile);
                  }));

    restaurant.on("GET", QStringLiteral("/api/v1/restaurant/hours"),
                  forBistro([bistro](const RecordedRequest &, const RouteParams &) {
                      return demoRestaurantSettingsOk(Json{{"hours", bistro->hours}});
                  }));
    restaurant.on(
        "PUT", QStringLiteral("/api/v1/restaurant/hours"),
        forBistro([bistro](const RecordedRequest &request, const RouteParams &) {
            const std::optional<Json> body = demoRestaurantSettingsBody(request);
            const Json hours = body ? json::member(*body, "hours") : Json();
            const bool everyDayAnObject =
                hours.is_array() && std::all_of(hours.begin(), hours.end(),
                                                [](const Json &day) { return day.is_object(); });
            if (!everyDayAnObject)
                return demoRestaurantSettingsInvalid("hours", "The hours must be a list of days.");
            bistro->hours = hours;
            return demoRestaurantSettingsOk(Json{{"hours", bistro->hours}});
        }));

    restaurant.on("GET", QStringLiteral("/api/v1/restaurant/settings"),
                  forBistro([bistro](const RecordedRequest &, const RouteParams &) {
                      return demoRestaurantSettingsOk(bistro->settings);
                  }));
    // A section sent as an object takes only the members it names; anything else replaces.
    restaurant.on("PUT", QStringLiteral("/api/v1/restaurant/settings"),
                  forBistro([bistro](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<Json> changes = demoRestaurantSettingsBody(request);
                      if (!changes)
                          return demoRestaurantSettingsInvalid("settings",
                                                               "The settings must be an object.");
                      for (const auto &[section, value] : changes->items()) {
                          Json &slot = bistro->settings[section];
                          if (value.is_object() && slot.is_object())
                              slot.update(value);
                          else
                              slot = value;
                      }
                      return demoRestaurantSettingsOk(bistro->settings);
                  }));

    // A one-page sample of the configuration as sent, drawn with its texts.
    restaurant.on("POST", QStringLiteral("/api/v1/restaurant/settings/receipt-preview"),
                  forBistro([](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<Json> body = demoRestaurantSettingsBody(request);
                      const Json config = body ? json::member(*body, "receipt_config") : Json();
                      if (!config.is_object())
                          return demoRestaurantSettingsInvalid(
                              "receipt_config", "The receipt configuration must be an object.");
                      const QString document = json::toQString(json::member(*body, "document"));
                      return FakeResponse::raw(200, demoBistroReceiptPreview(config, document),
                                               "application/pdf");
                  }));

    restaurant.on("GET", QStringLiteral("/api/v1/kitchen/stations"),
                  forBistro([](const RecordedRequest &request, const RouteParams &) {
                      const bool all = request.queryValue(QStringLiteral("active_only")) ==
                                       QLatin1String("false");
                      return demoRestaurantSettingsOk(demoKitchenStations(all));
                  }));

    // Offered before a restaurant exists, so any restaurant token may ask.
    restaurant.on("GET", QStringLiteral("/api/v1/platform/config"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal =
                              demoRestaurantRefusal(request, false))
                          return std::move(*refusal);
                      return demoRestaurantSettingsOk(demoPlatformConfiguration());
                  });
}

Json demoBistroSettingsAtStart()
{
    return demoBistroDefaultSettings();
}

Json demoBistroKitchenStations()
{
    return demoKitchenStations(false);
}

Json demoBistroAllKitchenStations()
{
    return demoKitchenStations(true);
}

} // namespace kelvra::test
