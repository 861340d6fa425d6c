#include "data/models/cost_correction_model.h"

#include "data/models/micros_field.h"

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

std::optional<std::int64_t> costCorrectionMicros(const Json &object, const char *key)
{
    const std::optional<double> figure = costCorrectionFigure(object, key);
    return figure ? field::microsOf(*figure) : std::nullopt;
}

std::optional<QString> costCorrectionText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

// A whole figure goes as a whole number: 12, not 12.0.
Json costCorrectionNumber(std::int64_t micros)
{
    if (micros % field::kMicrosPerUnit == 0)
        return micros / field::kMicrosPerUnit;
    return field::microsToReal(micros);
}

} // namespace

CostCorrectionPreviewItem CostCorrectionPreviewItem::fromJson(const Json &json)
{
    CostCorrectionPreviewItem item;
    if (!json.is_object())
        return item;
    item.variantId = costCorrectionText(json, "variant_id");
    item.oldCostMicros = costCorrectionMicros(json, "old_cost");
    item.newCostMicros = costCorrectionMicros(json, "new_cost");
    item.oldCostMode = costCorrectionText(json, "old_cost_mode");
    item.newCostMode = costCorrectionText(json, "new_cost_mode");
    item.changed = json::member(json, "changed") == Json(true);
    item.physicalQuantity = costCorrectionFigure(json, "physical_quantity");
    item.revaluationQuantity = costCorrectionFigure(json, "revaluation_quantity");
    item.revaluationDeltaMicros = costCorrectionMicros(json, "revaluation_delta");
    item.currentCostRevaluationDeltaMicros =
        costCorrectionMicros(json, "current_cost_revaluation_delta");
    item.oldPackagingCostMicros = costCorrectionMicros(json, "old_packaging_cost");
    item.newPackagingCostMicros = costCorrectionMicros(json, "new_packaging_cost");
    item.parentProductTitle = costCorrectionText(json, "parent_product_title");
    item.parentVariantTitle = costCorrectionText(json, "parent_variant_title");
    item.parentUnitCostMicros = costCorrectionMicros(json, "parent_unit_cost");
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
    preview.totalRevaluationDeltaMicros = costCorrectionMicros(body, "total_revaluation_delta");
    preview.totalCurrentCostRevaluationDeltaMicros =
        costCorrectionMicros(body, "total_current_cost_revaluation_delta");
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
        out["cost_price"] = costCorrectionNumber(costPriceMicros.value_or(0));
    else if (packagingCostMicros)
        out["packaging_cost"] = costCorrectionNumber(*packagingCostMicros);
    return out;
}

} // namespace kelvra
