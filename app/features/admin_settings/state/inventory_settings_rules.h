#pragma once
// What the inventory section makes of its documents: the low-stock threshold, each location's
// stock figures over its first page of levels, the totals of the status card, and the edits of
// the settings (a copy of the values with the changed keys). Documents stay the maps the
// backend sends.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The levels read per location: one page of this many.
inline constexpr int kInventoryLevelsPerLocation = 100;
// The level reads under way at once during a load.
inline constexpr int kInventoryLevelReadsAtOnce = 4;

// "settings"."low_stock_threshold" of the settings answer's "data" as a whole number; 10
// when absent or unreadable.
int inventoryLowStockThreshold(const Json &settingsAnswer);
// The map entries of a list answer's "data".
QList<Json> inventoryEntries(const Json &answer);
// A copy of the location with its level count, total stock, low- and out-of-stock counts.
Json enrichInventoryLocation(const Json &location, const QList<Json> &levels, int threshold);
// The totals over the enriched locations; "levels_capped" when a location returned a full
// page, so its figures cover only that page.
Json inventoryStatus(const QList<Json> &locations);
// The note under the figures when a page was full; empty otherwise.
QString inventoryLevelsNote(const Json &status);
// The healthy share in whole percent: "75% healthy".
QString inventoryHealthyText(const Json &status);

// The values with "settings" copied and `patch` written over it.
Json patchInventorySettings(const Json &values, const Json &patch);
// Batch-specific costing also turns batch tracking on.
Json chooseInventoryCostingMethod(const Json &values, const QString &method);
// Weighted average needs the WAC costing method; none when the choice is ignored.
std::optional<Json> chooseInventoryCostPolicy(const Json &values, const QString &policy);

// The location editor's fields: each starts with the text of its key (empty when creating),
// the switches "Active" and "Fulfills Online Orders" start on unless false, pickup off unless
// true.
struct InventoryLocationDraft {
    QString name;
    QString phone;
    QString address1;
    QString address2;
    QString city;
    QString province;
    QString zip;
    QString country;
    QString provinceCode;
    QString countryCode;
    QString pickupInstructions;
    QString pickupLeadTime;
    bool active = true;
    bool online = true;
    bool pickupEnabled = false;

    static InventoryLocationDraft from(const std::optional<Json> &location);
    // A name that is not blank, and no preparation time refused.
    bool canSubmit() const;
    // Why the typed preparation time is refused while pickup is on; none when it is blank,
    // reads as whole minutes, or pickup is off.
    std::optional<QString> pickupLeadTimeProblem() const;
    // All fifteen keys, nulls included; the pickup fields are null while pickup is off.
    Json body() const;
};

// "Delete " + the location's name (or "this inventory location") + "?".
QString inventoryLocationDeleteQuestion(const Json &location);
// The location's "id" as text; empty when absent.
QString inventoryLocationId(const Json &location);
// A figure of the table: the value read as a number (0 when it is none), rounded.
long long inventoryFigure(const Json &value);
// "Showing 1 to N of N result(s)".
QString inventoryLocationsCountText(qsizetype count);

} // namespace kelvra
