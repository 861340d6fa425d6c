#pragma once
// The "Tax & Discounts" entries as the pricing panel edits them: read from the stored tax,
// tip and settings documents, checked, and turned into the one update body.

#include "data/models/restaurant/restaurant_settings_records.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

struct RestaurantPricingForm {
    QString taxLabel;
    QString taxRate;
    QString alcoholRate;
    bool inclusive = false;
    QString serviceChargeRate;
    QString serviceChargeBasis;
    // In the order the types were chosen; no repeats.
    QStringList serviceChargeTypes;
    bool serviceChargeTaxable = false;
    QString maxDiscount;
    QString tipPresets;
    QString autoGratuityPartySize;
    QString autoGratuityPercentage;

    static constexpr int kTaxLabelMax = 24;
    static inline const QString beforeDiscount = QStringLiteral("before_discount");
    static inline const QString afterDiscount = QStringLiteral("after_discount");

    // The six order types a service charge may apply to, in the panel's order.
    static const QStringList &orderTypes();
    static QString refusalText()
    {
        return QStringLiteral(
            "Check tax label (1-24 characters), rates, tip presets, and party-size values.");
    }

    // The stored values, with the defaults of missing ones (label "Tax", basis before
    // discounts, every order type, cap 100, presets 15, 18, 20, 25).
    static RestaurantPricingForm fromStored(const RestaurantTaxConfig &taxConfig,
                                            const RestaurantTipConfig &tipConfig,
                                            const RestaurantServiceSettings &settings);
    // The update body, or none when an entry is refused. Every text is read trimmed.
    std::optional<Json> body() const;

    bool operator==(const RestaurantPricingForm &) const = default;
};

// A stored fraction as percent with two decimals: 0.075 gives "7.50", nothing gives "0.00".
QString restaurantPricingPercentage(std::optional<double> fraction);

} // namespace kelvra
