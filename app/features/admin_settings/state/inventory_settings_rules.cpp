#include "features/admin_settings/state/inventory_settings_rules.h"

#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json inventoryMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

long long inventoryInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_number())
        return std::llround(value.get<double>());
    bool ok = false;
    const long long parsed =
        (value.is_null() ? QString() : settingsScalarText(value)).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

double inventoryQuantity(const Json &value)
{
    bool ok = false;
    const double parsed =
        (value.is_null() ? QString() : settingsScalarText(value)).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
}

Json inventorySettingsOf(const Json &values)
{
    const Json settings = inventoryMember(values, "settings");
    return settings.is_object() ? settings : Json::object();
}

} // namespace

int inventoryLowStockThreshold(const Json &settingsAnswer)
{
    const Json settings = inventoryMember(inventoryMember(settingsAnswer, "data"), "settings");
    const Json value = inventoryMember(settings, "low_stock_threshold");
    bool ok = false;
    const int parsed = (value.is_null() ? QString() : settingsScalarText(value)).toInt(&ok);
    return ok ? parsed : 10;
}

QList<Json> inventoryEntries(const Json &answer)
{
    QList<Json> out;
    const Json data = inventoryMember(answer, "data");
    if (!data.is_array())
        return out;
    for (const Json &entry : data) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

Json enrichInventoryLocation(const Json &location, const QList<Json> &levels, int threshold)
{
    Json out = location;
    double total = 0;
    long long low = 0;
    long long out_of = 0;
    for (const Json &level : levels) {
        const double available = inventoryQuantity(inventoryMember(level, "available"));
        total += available;
        if (available <= 0)
            ++out_of;
        else if (available <= threshold)
            ++low;
    }
    out["inventory_levels_count"] = levels.size();
    out["total_stock"] = total;
    out["low_stock_count"] = low;
    out["out_of_stock_count"] = out_of;
    return out;
}

Json inventoryStatus(const QList<Json> &locations)
{
    long long out = 0;
    long long low = 0;
    long long variants = 0;
    double stock = 0;
    bool capped = false;
    for (const Json &location : locations) {
        const Json count = inventoryMember(location, "inventory_levels_count");
        if (count.is_null())
            continue;
        out += inventoryInt(inventoryMember(location, "out_of_stock_count"));
        low += inventoryInt(inventoryMember(location, "low_stock_count"));
        variants += inventoryInt(count);
        stock += inventoryQuantity(inventoryMember(location, "total_stock"));
        capped = capped || inventoryInt(count) >= kInventoryLevelsPerLocation;
    }
    return Json{{"out_of_stock", out},
                {"low_stock", low},
                {"healthy_stock", variants - low - out},
                {"total_variants", variants},
                {"total_stock", stock},
                {"levels_capped", capped}};
}

QString inventoryLevelsNote(const Json &status)
{
    if (inventoryMember(status, "levels_capped") != Json(true))
        return QString();
    return u"Figures count the first %1 levels per location."_s.arg(kInventoryLevelsPerLocation);
}

QString inventoryHealthyText(const Json &status)
{
    const long long healthy = inventoryInt(inventoryMember(status, "healthy_stock"));
    const long long all = inventoryInt(inventoryMember(status, "out_of_stock")) +
                          inventoryInt(inventoryMember(status, "low_stock")) + healthy;
    const long long share = all == 0 ? 0 : std::llround(100.0 * healthy / all);
    return u"%1% healthy"_s.arg(share);
}

Json patchInventorySettings(const Json &values, const Json &patch)
{
    Json out = values.is_object() ? values : Json::object();
    Json settings = inventorySettingsOf(values);
    for (const auto &[key, value] : patch.items())
        settings[key] = value;
    out["settings"] = std::move(settings);
    return out;
}

Json chooseInventoryCostingMethod(const Json &values, const QString &method)
{
    Json patch{{"costing_method", method.toStdString()}};
    if (method == u"batch_specific"_s &&
        inventoryMember(inventorySettingsOf(values), "batch_tracking_enabled") != Json(true))
        patch["batch_tracking_enabled"] = true;
    return patchInventorySettings(values, patch);
}

std::optional<Json> chooseInventoryCostPolicy(const Json &values, const QString &policy)
{
    if (policy == u"weighted_average"_s &&
        inventoryMember(inventorySettingsOf(values), "costing_method") != Json("wac"))
        return std::nullopt;
    return patchInventorySettings(values, Json{{"inventory_cost_policy", policy.toStdString()}});
}

InventoryLocationDraft InventoryLocationDraft::from(const std::optional<Json> &location)
{
    InventoryLocationDraft draft;
    if (!location)
        return draft;
    const auto text = [&location](const char *key) {
        const Json value = inventoryMember(*location, key);
        return value.is_null() ? QString() : settingsScalarText(value);
    };
    draft.name = text("name");
    draft.phone = text("phone");
    draft.address1 = text("address1");
    draft.address2 = text("address2");
    draft.city = text("city");
    draft.province = text("province");
    draft.zip = text("zip");
    draft.country = text("country");
    draft.provinceCode = text("province_code");
    draft.countryCode = text("country_code");
    draft.pickupInstructions = text("pickup_instructions");
    draft.pickupLeadTime = text("pickup_lead_time_minutes");
    draft.active = inventoryMember(*location, "is_active") != Json(false);
    draft.online = inventoryMember(*location, "fulfills_online_orders") != Json(false);
    draft.pickupEnabled = inventoryMember(*location, "pickup_enabled") == Json(true);
    return draft;
}

bool InventoryLocationDraft::canSubmit() const
{
    return !name.trimmed().isEmpty() && !pickupLeadTimeProblem();
}

std::optional<QString> InventoryLocationDraft::pickupLeadTimeProblem() const
{
    if (!pickupEnabled || pickupLeadTime.trimmed().isEmpty())
        return std::nullopt;
    const TypedDecimal minutes = readTypedDecimal(pickupLeadTime, typedWholeRule());
    if (minutes.scaled)
        return std::nullopt;
    return minutes.problem;
}

Json InventoryLocationDraft::body() const
{
    const auto textOrNull = [](const QString &text) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? Json() : Json(trimmed.toStdString());
    };
    Json leadTime;
    const TypedDecimal minutes = readTypedDecimal(pickupLeadTime, typedWholeRule());
    if (pickupEnabled && minutes.scaled)
        leadTime = static_cast<long long>(*minutes.scaled);
    return Json{{"name", name.trimmed().toStdString()},
                {"phone", textOrNull(phone)},
                {"address1", textOrNull(address1)},
                {"address2", textOrNull(address2)},
                {"city", textOrNull(city)},
                {"province", textOrNull(province)},
                {"zip", textOrNull(zip)},
                {"country", textOrNull(country)},
                {"province_code", textOrNull(provinceCode)},
                {"country_code", textOrNull(countryCode.toUpper())},
                {"is_active", active},
                {"fulfills_online_orders", online},
                {"pickup_enabled", pickupEnabled},
                {"pickup_instructions", pickupEnabled ? textOrNull(pickupInstructions) : Json()},
                {"pickup_lead_time_minutes", leadTime}};
}

QString inventoryLocationDeleteQuestion(const Json &location)
{
    const Json name = inventoryMember(location, "name");
    const QString shown = name.is_null() ? QString() : settingsScalarText(name);
    return u"Delete "_s + (shown.isEmpty() ? u"this inventory location"_s : shown) + u'?';
}

QString inventoryLocationId(const Json &location)
{
    const Json id = inventoryMember(location, "id");
    return id.is_null() ? QString() : settingsScalarText(id).trimmed();
}

long long inventoryFigure(const Json &value)
{
    if (value.is_number())
        return std::llround(value.get<double>());
    return std::llround(inventoryQuantity(value));
}

QString inventoryLocationsCountText(qsizetype count)
{
    return u"Showing 1 to %1 of %1 %2"_s.arg(count).arg(count == 1 ? u"result"_s : u"results"_s);
}

} // namespace kelvra
