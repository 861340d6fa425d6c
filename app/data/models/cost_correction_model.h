#pragma once
// The server's preview of a cost correction and its answer to the apply. The backend computes
// every figure; they are read as sent for display: costs and their impacts carry up to six
// decimals, so they are held in millionths, rounded once, and never summed on this side. A
// figure sent as text is read as a decimal number (zero when unreadable); an absent one, or one
// beyond the shop's range, stays absent ("unknown" on screen). Quantities stay reals.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct CostCorrectionWarning {
    std::optional<QString> code;
    std::optional<QString> message;

    bool operator==(const CostCorrectionWarning &) const = default;
};

struct CostCorrectionPreviewItem {
    std::optional<QString> variantId;
    std::optional<std::int64_t> oldCostMicros;
    std::optional<std::int64_t> newCostMicros;
    std::optional<QString> oldCostMode;
    std::optional<QString> newCostMode;
    bool changed = false;
    std::optional<double> physicalQuantity;
    std::optional<double> revaluationQuantity;
    std::optional<std::int64_t> revaluationDeltaMicros;
    std::optional<std::int64_t> currentCostRevaluationDeltaMicros;
    std::optional<std::int64_t> oldPackagingCostMicros;
    std::optional<std::int64_t> newPackagingCostMicros;
    std::optional<QString> parentProductTitle;
    std::optional<QString> parentVariantTitle;
    std::optional<std::int64_t> parentUnitCostMicros;
    std::optional<QString> baseUnitCode;
    std::optional<QString> packQuantity; // as sent: a number or a text

    // An entry that is not a map reads as an empty one.
    static CostCorrectionPreviewItem fromJson(const Json &json);
    bool operator==(const CostCorrectionPreviewItem &) const = default;
};

struct CostCorrectionPreview {
    QString previewToken;
    std::optional<QString> expiresAt; // as sent
    std::optional<QString> valuationBasis;
    bool hasUnknownCosts = false;
    bool historicalEstimatesMayChange = false;
    QList<CostCorrectionWarning> warnings;
    std::optional<std::int64_t> totalRevaluationDeltaMicros;
    std::optional<std::int64_t> totalCurrentCostRevaluationDeltaMicros;
    QList<CostCorrectionPreviewItem> items;

    // The answer's "data" when that is a map, else the answer. Without a "preview_token" or
    // with "items" that is no list: std::runtime_error "The server returned an invalid
    // correction preview.".
    static CostCorrectionPreview fromJson(const Json &answer);
    // "expires_at" read as a moment that is not after `now`; no or an unreadable value never
    // expires.
    bool isExpired(const QDateTime &now) const;
    bool operator==(const CostCorrectionPreview &) const = default;
};

struct CostCorrectionApplyResult {
    std::optional<int> itemCount; // the answer's "items" when a list
    std::optional<QString> auditId;

    static CostCorrectionApplyResult fromJson(const Json &answer);
    bool operator==(const CostCorrectionApplyResult &) const = default;
};

// One variant's request item of the preview call.
struct CostCorrectionItem {
    QString variantId;
    bool derived = false;
    std::optional<std::int64_t> costPriceMicros;     // manual
    std::optional<std::int64_t> packagingCostMicros; // derived, only when typed

    Json toJson() const;
    bool operator==(const CostCorrectionItem &) const = default;
};

} // namespace kelvra
