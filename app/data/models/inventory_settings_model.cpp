#include "data/models/inventory_settings_model.h"

#include "foundation/errors/exceptions.h"

namespace kelvra {

QString InventorySettings::invalidMessage()
{
    return QStringLiteral("The server returned invalid inventory settings.");
}

InventorySettings InventorySettings::fromAnswer(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &settings = json::member(data, "settings");
    if (!data.is_object() || !settings.is_object())
        throw AppException(invalidMessage());
    Json values = settings;
    const Json &capabilities = json::member(data, "capabilities");
    if (capabilities.is_object())
        values["capabilities"] = capabilities;
    return InventorySettings(std::move(values));
}

bool InventorySettings::batchTrackingEnabled() const
{
    const Json &flag = json::member(m_values, "batch_tracking_enabled");
    return flag.is_boolean() && flag.get<bool>();
}

std::optional<QString> InventorySettings::text(const char *key) const
{
    const Json &value = json::member(m_values, key);
    if (!value.is_string())
        return std::nullopt;
    return json::textOf(value);
}

bool inventoryCapabilityEnabled(const InventorySettings &settings, const QString &key)
{
    const Json &capabilities = json::member(settings.values(), "capabilities");
    if (!capabilities.is_object())
        return false;
    const Json &flag = json::member(capabilities, key.toStdString());
    return flag.is_boolean() && flag.get<bool>();
}

QString inventoryCostPolicyDescription(const std::optional<QString> &policy,
                                       const std::optional<QString> &costingMethod)
{
    if (policy == QStringLiteral("weighted_average")) {
        return QStringLiteral("Selected policy: weighted average. New linked-pack sales use "
                              "base-stock WAC (parent WAC \u00d7 pack quantity + explicit "
                              "packaging), not manual pack catalogue cost. Restocked returns "
                              "restore original material cost into the moving average. "
                              "Historical snapshots are unchanged.");
    }
    const QString legacy =
        QStringLiteral("Selected policy: legacy batch-first. Allocated batch costs take priority "
                       "where available; otherwise recorded sale costs are used. True-WAC pack "
                       "reporting and return recosting are not enabled by this policy. ");
    if (costingMethod == QStringLiteral("wac")) {
        return legacy + QStringLiteral("WAC currently maintains default costs on receipts. Select "
                                       "weighted average explicitly to change the accounting "
                                       "policy.");
    }
    return legacy + QStringLiteral("Weighted average requires Costing Method = WAC.");
}

} // namespace kelvra
