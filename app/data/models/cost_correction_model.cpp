#include "data/models/cost_correction_model.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace kelvra {

namespace {

const Json &costCorrectionBody(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return data.is_object() ? data : answer;
}

std::optional<double> costCorrectionFigure(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(json::toQString(value).trimmed()).value_or(0.0);
    return 0.0;
}

std::optional<QString> costCorrectionText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

// A whole figure goes as a whole number: 12, not 12.0.
Json costCorrectionNumber(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

} // namespace

CostCorrectionPreviewItem CostCorrectionPreviewItem::fromJson(const Json &json)
{
    CostCorrectionPreviewItem item;
    if (!json.is_object())
        return item;
    item.variantId = costCorrectionText(json, "variant_id");
    item.oldCost = costCorrectionFigure(json, "old_cost");
    item.newCost = costCorrectionFigure(json, "new_cost");
    item.oldCostMode = costCorrectionText(json, "old_cost_mode");
    item.newCostMode = costCorrectionText(json, "new_cost_mode");
    item.changed = json::member(json, "changed") == Json(true);
    item.physicalQuantity = costCorrectionFigure(json, "physical_quantity");
    item.revaluationQuantity = costCorrectionFigure(json, "revaluation_quantity");
    item.revaluationDelta = costCorrectionFigure(json, "revaluation_delta");
    item.currentCostRevaluationDelta = costCorrectionFigure(json, "current_cost_revaluation_delta");
    item.oldPackagingCost = costCorrectionFigure(json, "old_packaging_cost");
    item.newPackagingCost = costCorrectionFigure(json, "new_packaging_cost");
    item.parentProductTitle = costCorrectionText(json, "parent_product_title");
    item.parentVariantTitle = costCorrectionText(json, "parent_variant_title");
    item.parentUnitCost = costCorrectionFigure(json, "parent_unit_cost");
    item.baseUnitCode = costCorrectionText(json, "base_unit_code");
    item.packQuantity = costCorrectionText(json, "pack_quantity");
    return item;
}

CostCorrectionPreview CostCorrectionPreview::fromJson(const Json &answer)
{
    const Json &body = costCorrectionBody(answer);
    const Json &token = json::member(body, "preview_token");
    const Json &items = json::member(body, "items");
    if (token.is_null() || !items.is_array())
        throw std::runtime_error("The server returned an invalid correction preview.");
    CostCorrectionPreview preview;
    preview.previewToken = json::textOf(token);
    preview.expiresAt = costCorrectionText(body, "expires_at");
    preview.valuationBasis = costCorrectionText(body, "valuation_basis");
    preview.hasUnknownCosts = json::member(body, "has_unknown_costs") == Json(true);
    preview.historicalEstimatesMayChange =
        json::member(body, "historical_estimates_may_change") == Json(true);
    const Json &warnings = json::member(body, "warnings");
    if (warnings.is_array()) {
        for (const Json &warning : warnings)
            preview.warnings << CostCorrectionWarning{costCorrectionText(warning, "code"),
                                                      costCorrectionText(warning, "message")};
    }
    preview.totalRevaluationDelta = costCorrectionFigure(body, "total_revaluation_delta");
    preview.totalCurrentCostRevaluationDelta =
        costCorrectionFigure(body, "total_current_cost_revaluation_delta");
    for (const Json &item : items)
        preview.items << CostCorrectionPreviewItem::fromJson(item);
    return preview;
}

bool CostCorrectionPreview::isExpired(const QDateTime &now) const
{
    if (!expiresAt)
        return false;
    const QDateTime at = QDateTime::fromString(*expiresAt, Qt::ISODateWithMs);
    return at.isValid() && at <= now;
}

CostCorrectionApplyResult CostCorrectionApplyResult::fromJson(const Json &answer)
{
    const Json &body = costCorrectionBody(answer);
    CostCorrectionApplyResult result;
    const Json &items = json::member(body, "items");
    if (items.is_array())
        result.itemCount = int(items.size());
    result.auditId = costCorrectionText(body, "audit_id");
    return result;
}

Json CostCorrectionItem::toJson() const
{
    Json out{{"variant_id", variantId.toStdString()},
             {"cost_mode", derived ? "derived" : "manual"}};
    if (!derived)
        out["cost_price"] = costCorrectionNumber(costPrice.value_or(0));
    else if (packagingCost)
        out["packaging_cost"] = costCorrectionNumber(*packagingCost);
    return out;
}

} // namespace kelvra
