#include "features/products/state/product_variant_draft.h"

#include "data/models/micros_field.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QList<QStringList> &variantDraftUnitFamilies()
{
    static const QList<QStringList> families{{u"each"_s},
                                             {u"kg"_s, u"g"_s, u"lb"_s, u"oz"_s},
                                             {u"ml"_s, u"l"_s},
                                             {u"cm"_s, u"m"_s, u"in"_s, u"ft"_s}};
    return families;
}

std::optional<QString> variantDraftTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<qint64> variantDraftCents(const QString &text)
{
    return typedVariantCents(text);
}

// A whole number of 1 or more.
std::optional<int> variantDraftOpeningStock(const QString &text)
{
    const std::optional<qint64> value = readTypedDecimal(text, typedWholeRule()).scaled;
    if (!value || *value < 1)
        return std::nullopt;
    return int(*value);
}

// The fields both bodies share, in the draft's reading.
struct VariantDraftValues {
    qint64 priceCents = 0;
    std::optional<qint64> costCents;
    std::optional<QString> sku;
    std::optional<QString> barcode;
    std::optional<QString> plu;
    std::optional<int> openingStock;
    std::optional<double> tare;
    QString sellingUnit;
    QString priceUnit;
    QString tareUnit;
    bool weight = false;
};

VariantDraftValues variantDraftValues(const VariantDraft &draft)
{
    VariantDraftValues values;
    values.priceCents = variantDraftCents(draft.price).value_or(0);
    values.costCents = variantDraftCents(draft.costPrice);
    values.sku = variantDraftTrimmed(draft.sku);
    values.barcode = variantDraftTrimmed(draft.barcode);
    if (draft.sellByUnit)
        values.plu = variantDraftTrimmed(draft.pluCode);
    values.openingStock = variantDraftOpeningStock(draft.openingQuantity);
    values.tare = typedVariantTare(draft.tareValue).value;
    values.sellingUnit =
        VariantDraft::compatibleUnitOrDefault(draft.baseUnitCode, draft.sellingUnitCode);
    values.priceUnit =
        VariantDraft::compatibleUnitOrDefault(draft.baseUnitCode, draft.priceUnitCode);
    values.tareUnit = VariantDraft::compatibleUnitOrDefault(draft.baseUnitCode, draft.tareUnitCode);
    values.weight = draft.sellByUnit && VariantDraft::isWeightUnit(values.sellingUnit);
    return values;
}

template<typename T> std::optional<T> variantDraftWhen(bool condition, const T &value)
{
    return condition ? std::optional<T>(value) : std::nullopt;
}

} // namespace

std::optional<qint64> typedVariantCents(const QString &text)
{
    TypedDecimalRule rule = typedUnitCostRule();
    rule.allowNegative = true;
    const std::optional<qint64> micros = readTypedDecimal(text, rule).scaled;
    if (!micros)
        return std::nullopt;
    return field::microsToCents(*micros);
}

TypedVariantTare typedVariantTare(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    constexpr int decimals = 6;
    const TypedDecimal tare = readTypedDecimal(text, {.decimals = decimals});
    if (!tare.scaled)
        return {std::nullopt, tare.problem};
    return {typedDecimalToReal(*tare.scaled, decimals), std::nullopt};
}

const QStringList &VariantDraft::knownUnitCodes()
{
    static const QStringList codes{u"each"_s, u"kg"_s, u"g"_s, u"lb"_s, u"oz"_s, u"ml"_s,
                                   u"l"_s,    u"cm"_s, u"m"_s, u"in"_s, u"ft"_s};
    return codes;
}

QStringList VariantDraft::compatibleUnitsFor(const QString &unitCode)
{
    for (const QStringList &family : variantDraftUnitFamilies()) {
        if (family.contains(unitCode))
            return family;
    }
    return variantDraftUnitFamilies().first();
}

QString VariantDraft::compatibleUnitOrDefault(const QString &baseUnitCode, const QString &unitCode)
{
    const QStringList family = compatibleUnitsFor(baseUnitCode);
    return family.contains(unitCode) ? unitCode : family.first();
}

bool VariantDraft::isWeightUnit(const QString &unitCode)
{
    return variantDraftUnitFamilies().at(1).contains(unitCode);
}

void VariantDraft::setBaseUnitCode(const QString &unitCode)
{
    baseUnitCode = unitCode;
    sellingUnitCode = compatibleUnitOrDefault(baseUnitCode, sellingUnitCode);
    priceUnitCode = compatibleUnitOrDefault(baseUnitCode, priceUnitCode);
    tareUnitCode = compatibleUnitOrDefault(baseUnitCode, tareUnitCode);
}

std::optional<QString> VariantDraft::optionLabel() const
{
    QStringList parts;
    for (const std::optional<QString> *option : {&option1, &option2, &option3}) {
        if (*option && !(*option)->trimmed().isEmpty())
            parts << **option;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" / "_s);
}

bool VariantDraft::hasParentOptions() const
{
    return parentOption1 || parentOption2 || parentOption3;
}

bool VariantDraft::hasPrice() const
{
    return !price.trimmed().isEmpty();
}

bool VariantDraft::hasInput() const
{
    for (const QString *text :
         {&price, &costPrice, &sku, &barcode, &pluCode, &openingQuantity, &tareValue}) {
        if (!text->trimmed().isEmpty())
            return true;
    }
    return optionLabel() || image || isPack() || sellByUnit || !taxable ||
           inventoryPolicy != u"deny"_s;
}

bool VariantDraft::costIsValid() const
{
    if (costPrice.trimmed().isEmpty())
        return true;
    const std::optional<qint64> cents = variantDraftCents(costPrice);
    return cents && *cents >= 0;
}

bool VariantDraft::tareIsValid() const
{
    const bool weighed =
        sellByUnit &&
        isWeightUnit(VariantDraft::compatibleUnitOrDefault(baseUnitCode, sellingUnitCode));
    return !weighed || !typedVariantTare(tareValue).problem;
}

bool VariantDraft::isValid() const
{
    if (!hasInput())
        return true;
    const std::optional<qint64> cents = variantDraftCents(price);
    if (!cents)
        return false;
    return sellByUnit ? *cents > 0 : *cents >= 0;
}

QString VariantDraft::packLabel() const
{
    if (const std::optional<QString> label = optionLabel())
        return *label;
    return u"Pack \u00d7 "_s + QString::number(packQuantity.value_or(0));
}

CreateVariantInput VariantDraft::toInput() const
{
    const VariantDraftValues v = variantDraftValues(*this);
    return CreateVariantInput({
        .priceCents = v.priceCents,
        .costPriceCents = v.costCents,
        .taxable = taxable,
        .title = optionLabel(),
        .sku = v.sku,
        .barcode = v.barcode,
        .pluCode = v.plu,
        .inventoryQuantity = v.openingStock,
        .inventoryPolicy = inventoryPolicy,
        .option1 = option1,
        .option2 = option2,
        .option3 = option3,
        .sellByWeight = v.weight,
        .sellByUnit = sellByUnit,
        .weightUnitPriceCents = variantDraftWhen(v.weight, v.priceCents),
        .weightUnit = variantDraftWhen(v.weight, v.sellingUnit),
        .tareWeight = v.weight ? v.tare : std::nullopt,
        .baseUnitCode = variantDraftWhen(sellByUnit, baseUnitCode),
        .sellingUnitCode = variantDraftWhen(sellByUnit, v.sellingUnit),
        .priceUnitCode = variantDraftWhen(sellByUnit, v.priceUnit),
        .unitPriceCents = variantDraftWhen(sellByUnit, v.priceCents),
        .tareValue = v.weight ? v.tare : std::nullopt,
        .tareUnitCode = variantDraftWhen(v.weight, v.tareUnit),
    });
}

AddVariantRequest VariantDraft::toAddVariantRequest(int quantity,
                                                    const QString &parentVariantId) const
{
    const VariantDraftValues v = variantDraftValues(*this);
    return AddVariantRequest({
        .title = optionLabel().value_or(u"Pack of "_s + QString::number(quantity)),
        .priceCents = v.priceCents,
        .sku = v.sku,
        .barcode = v.barcode,
        .pluCode = v.plu,
        .costPriceCents = v.costCents,
        .taxable = taxable,
        .inventoryQuantity = v.openingStock,
        .inventoryPolicy = inventoryPolicy,
        .option1 = option1,
        .option2 = option2,
        .option3 = option3,
        .parentVariantId = parentVariantId,
        .packQuantity = quantity,
        .sellByWeight = v.weight,
        .sellByUnit = sellByUnit,
        .weightUnitPriceCents = variantDraftWhen(v.weight, v.priceCents),
        .weightUnit = variantDraftWhen(v.weight, v.sellingUnit),
        .tareWeight = v.weight ? v.tare : std::nullopt,
        .baseUnitCode = variantDraftWhen(sellByUnit, baseUnitCode),
        .sellingUnitCode = variantDraftWhen(sellByUnit, v.sellingUnit),
        .priceUnitCode = variantDraftWhen(sellByUnit, v.priceUnit),
        .unitPriceCents = variantDraftWhen(sellByUnit, v.priceCents),
        .tareValue = v.weight ? v.tare : std::nullopt,
        .tareUnitCode = variantDraftWhen(v.weight, v.tareUnit),
    });
}

} // namespace kelvra
