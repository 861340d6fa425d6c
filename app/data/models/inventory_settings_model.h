#pragma once
// The store's inventory settings as the server sends them in "data.settings", with its
// capability flags ("data.capabilities") copied in under "capabilities".

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class InventorySettings {
public:
    InventorySettings() = default;
    explicit InventorySettings(Json values)
        : m_values(std::move(values))
    {}

    // From the settings answer; fails with "The server returned invalid inventory settings."
    // unless its "data" is an object whose "settings" is an object.
    static InventorySettings fromAnswer(const Json &answer);
    static QString invalidMessage();

    // The settings map (and "capabilities" when the server sent them).
    const Json &values() const { return m_values; }
    bool batchTrackingEnabled() const;
    // A member's text, none when it is not a text.
    std::optional<QString> text(const char *key) const;

    bool operator==(const InventorySettings &) const = default;

private:
    Json m_values = Json::object();
};

// True only when the settings' "capabilities" is an object whose member `key` is the boolean
// true (the text "true" or 1 is not).
bool inventoryCapabilityEnabled(const InventorySettings &settings, const QString &key);

// The explanation shown under the cost policy chooser, from "inventory_cost_policy" and
// "costing_method".
QString inventoryCostPolicyDescription(const std::optional<QString> &policy,
                                       const std::optional<QString> &costingMethod);

} // namespace kelvra
