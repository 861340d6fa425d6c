#include "features/products/state/variant_editor_form.h"

#include "features/products/state/product_variant_draft.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kVariantFormDerived = u"derived"_s;
const QString kVariantFormManual = u"manual"_s;

// Prices and costs read as the product editor's drafts read them.
std::optional<qint64> variantFormCents(const QString &text)
{
    return typedVariantCents(text);
}

TypedDecimal variantFormWholeReading(const QString &text)
{
    return readTypedDecimal(text, typedWholeRule());
}

std::optional<int> variantFormWhole(const QString &text)
{
    const std::optional<qint64> whole = variantFormWholeReading(text).scaled;
    return whole ? std::optional<int>(int(*whole)) : std::nullopt;
}

std::optional<QString> variantFormTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Blank is absent; anything else is kept as it is, untrimmed.
std::optional<QString> variantFormEmptyToNull(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

QString variantFormCentsText(qint64 cents)
{
    return formatAmountCents(cents);
}

template<typename T> std::optional<T> variantFormWhen(bool condition, std::optional<T> value)
{
    return condition ? value : std::nullopt;
}

} // namespace

QString shortestDecimalText(double value)
{
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

QString normalizeInventoryPolicy(const std::optional<QString> &policy)
{
    return policy && *policy == u"continue"_s ? u"continue"_s : u"deny"_s;
}

QString variantDisplayTitle(const VariantModel &variant)
{
    QStringList parts;
    for (const std::optional<QString> &value :
         {variant.option1(), variant.option2(), variant.option3()}) {
        if (value && !value->trimmed().isEmpty())
            parts << *value;
    }
    return parts.isEmpty() ? variant.title() : parts.join(u" / "_s);
}

bool isCostText(const QString &text)
{
    static const QRegularExpression pattern(u"^\\d*\\.?\\d{0,6}$"_s);
    return pattern.match(text).hasMatch();
}

VariantEditorForm::VariantEditorForm(std::optional<VariantModel> variant,
                                     QList<ProductOption> options,
                                     QList<VariantModel> parentCandidates)
    : m_variant(std::move(variant))
    , m_options(std::move(options))
    , m_parents(std::move(parentCandidates))
{
    costMode = kVariantFormManual;
    inventoryPolicy = u"deny"_s;
    if (const std::optional<VariantModel> &v = m_variant) {
        title = v->title();
        price = variantFormCentsText(v->priceCents());
        if (v->costPriceCents())
            costPrice = shortestDecimalText(centsToDouble(*v->costPriceCents()));
        taxable = v->taxable();
        if (v->packagingCostCents())
            packagingCost = shortestDecimalText(centsToDouble(*v->packagingCostCents()));
        costMode = v->costMode().value_or(kVariantFormManual);
        sku = v->sku().value_or(QString());
        barcode = v->barcode().value_or(QString());
        pluCode = v->pluCode().value_or(QString());
        inventoryPolicy = normalizeInventoryPolicy(v->inventoryPolicy());
        option1 = v->option1();
        option2 = v->option2();
        option3 = v->option3();
        sellByUnit = v->soldByUnit() || v->soldByWeight();
        m_baseUnitCode = v->baseUnitCode().value_or(u"kg"_s);
        m_sellingUnitCode = v->sellingUnitCode().value_or(
            v->sellingUnit().value_or(v->weightUnit().value_or(u"kg"_s)));
        m_priceUnitCode = v->priceUnitCode().value_or(m_sellingUnitCode);
        m_tareUnitCode = v->tareUnitCode().value_or(m_sellingUnitCode);
        weightUnitPrice = variantFormCentsText(
            v->unitPriceCents().value_or(v->weightUnitPriceCents().value_or(v->priceCents())));
        if (const std::optional<double> tare = v->tareValue() ? v->tareValue() : v->tareWeight())
            tareWeight = shortestDecimalText(*tare);
        isPack = v->isPackVariant();
        parentVariantId = v->parentVariantId();
        if (isPack)
            packQuantity = QString::number(v->packQuantity());
    }
    // Units stored out of line with their base come into its family before the first look.
    setBaseUnitCode(m_baseUnitCode);
}

bool VariantEditorForm::costReadOnly() const
{
    return m_variant && m_variant->costMode() == kVariantFormDerived;
}

bool VariantEditorForm::showsCostField(bool derivedPackCosts) const
{
    return !costReadOnly() && !(derivedPackCosts && costMode == kVariantFormDerived);
}

bool VariantEditorForm::showsCostMode(bool derivedPackCosts) const
{
    return isAdding() && derivedPackCosts && isPack;
}

bool VariantEditorForm::showsPackagingCost(bool derivedPackCosts) const
{
    return showsCostMode(derivedPackCosts) && costMode == kVariantFormDerived;
}

std::optional<QString> VariantEditorForm::selectedParentId() const
{
    if (!parentVariantId)
        return std::nullopt;
    for (const VariantModel &candidate : m_parents) {
        if (candidate.id() == *parentVariantId)
            return parentVariantId;
    }
    return std::nullopt;
}

QString VariantEditorForm::parentLabel(const VariantModel &candidate)
{
    return variantDisplayTitle(candidate);
}

QStringList VariantEditorForm::compatibleUnits() const
{
    return VariantDraft::compatibleUnitsFor(m_baseUnitCode);
}

bool VariantEditorForm::selectedUnitIsWeight() const
{
    return VariantDraft::isWeightUnit(m_sellingUnitCode);
}

void VariantEditorForm::setBaseUnitCode(const QString &code)
{
    m_baseUnitCode = code;
    m_sellingUnitCode = VariantDraft::compatibleUnitOrDefault(code, m_sellingUnitCode);
    m_priceUnitCode = VariantDraft::compatibleUnitOrDefault(code, m_priceUnitCode);
    m_tareUnitCode = VariantDraft::compatibleUnitOrDefault(code, m_tareUnitCode);
}

void VariantEditorForm::setSellingUnitCode(const QString &code)
{
    m_sellingUnitCode = code;
    m_priceUnitCode = VariantDraft::compatibleUnitOrDefault(m_baseUnitCode, m_priceUnitCode);
    m_tareUnitCode = VariantDraft::compatibleUnitOrDefault(m_baseUnitCode, m_tareUnitCode);
}

void VariantEditorForm::writeOption(int index, std::optional<QString> value)
{
    if (index == 0)
        option1 = std::move(value);
    else if (index == 1)
        option2 = std::move(value);
    else if (index == 2)
        option3 = std::move(value);
}

std::optional<QString> VariantEditorForm::optionAt(int index) const
{
    return index == 0 ? option1 : index == 1 ? option2 : index == 2 ? option3 : std::nullopt;
}

void VariantEditorForm::setPack(bool on)
{
    isPack = on;
    if (!on) {
        parentVariantId.reset();
        packQuantity.clear();
    }
}

VariantFormErrors VariantEditorForm::validate() const
{
    VariantFormErrors errors;
    if (title.trimmed().isEmpty())
        errors.title = u"Required"_s;
    const std::optional<qint64> priceValue = variantFormCents(price);
    if (!priceValue || *priceValue < 0)
        errors.price = u"Enter a valid price"_s;
    const auto badCost = [](const QString &text) {
        if (text.trimmed().isEmpty())
            return false;
        const std::optional<qint64> value = variantFormCents(text);
        return !value || *value < 0;
    };
    // A hidden field is not checked; costMode alone decides what shows once settings load.
    if (!costReadOnly() && costMode != kVariantFormDerived && badCost(costPrice))
        errors.cost = u"Enter a valid cost"_s;
    if (isAdding() && isPack && costMode == kVariantFormDerived && badCost(packagingCost))
        errors.packagingCost = u"Enter a valid packaging cost"_s;
    if (showsPackSection() && !costReadOnly() && isPack) {
        if (!selectedParentId())
            errors.parent = u"Pick a parent"_s;
        const std::optional<int> size = variantFormWhole(packQuantity);
        if (!size || *size < 1 || *size > 10000)
            errors.packSize = u"Enter 1–10000"_s;
    }
    if (sellByUnit) {
        const std::optional<qint64> unit = variantFormCents(weightUnitPrice);
        if (!unit || *unit <= 0)
            errors.unitPrice = u"Required for unit items"_s;
    }
    // Only a stock the body sends is read: a pack holds none of its own.
    if (!isPack && !openingQuantity.trimmed().isEmpty()) {
        const TypedDecimal opening = variantFormWholeReading(openingQuantity);
        if (!opening.scaled)
            errors.opening = opening.problem;
    }
    if (sellByUnit && selectedUnitIsWeight())
        errors.tare = typedVariantTare(tareWeight).problem;
    return errors;
}

std::optional<QString> VariantEditorForm::saveRefusal(bool derivedPackCosts) const
{
    if (isAdding() && derivedPackCosts && costMode == kVariantFormDerived && !isPack)
        return u"Derived cost requires a linked pack variant."_s;
    return std::nullopt;
}

VariantFormResult VariantEditorForm::result(bool derivedPackCosts) const
{
    const bool adding = isAdding();
    const bool derived = adding && derivedPackCosts && costMode == kVariantFormDerived;
    const bool weighed = sellByUnit && selectedUnitIsWeight();
    std::optional<int> opening = variantFormWhole(openingQuantity);
    if (isPack || (opening && *opening < 1))
        opening.reset();
    const std::optional<double> tare = weighed ? typedVariantTare(tareWeight).value : std::nullopt;
    const std::optional<qint64> unitPrice = variantFormCents(weightUnitPrice);
    AddVariantRequest request({
        .title = title.trimmed(),
        .priceCents = variantFormCents(price).value_or(0),
        .sku = variantFormTrimmed(sku),
        .barcode = variantFormTrimmed(barcode),
        .pluCode = variantFormWhen(sellByUnit, variantFormTrimmed(pluCode)),
        .costPriceCents = variantFormWhen(!costReadOnly() && !derived, variantFormCents(costPrice)),
        .taxable = taxable,
        .costMode = variantFormWhen(adding && derivedPackCosts, std::optional<QString>(costMode)),
        .packagingCostCents = variantFormWhen(derived && !packagingCost.trimmed().isEmpty(),
                                              variantFormCents(packagingCost)),
        .inventoryQuantity = opening,
        .inventoryPolicy = inventoryPolicy,
        .option1 = variantFormEmptyToNull(option1),
        .option2 = variantFormEmptyToNull(option2),
        .option3 = variantFormEmptyToNull(option3),
        .parentVariantId = variantFormWhen(isPack, parentVariantId),
        .packQuantity = variantFormWhen(isPack, variantFormWhole(packQuantity)),
        .sellByWeight = weighed,
        .sellByUnit = sellByUnit,
        .weightUnitPriceCents = variantFormWhen(weighed, unitPrice),
        .weightUnit = variantFormWhen(weighed, std::optional<QString>(m_sellingUnitCode)),
        .tareWeight = tare,
        .baseUnitCode = variantFormWhen(sellByUnit, std::optional<QString>(m_baseUnitCode)),
        .sellingUnitCode = variantFormWhen(sellByUnit, std::optional<QString>(m_sellingUnitCode)),
        .priceUnitCode = variantFormWhen(sellByUnit, std::optional<QString>(m_priceUnitCode)),
        .unitPriceCents = variantFormWhen(sellByUnit, unitPrice),
        .tareValue = tare,
        .tareUnitCode = variantFormWhen(weighed, std::optional<QString>(m_tareUnitCode)),
    });
    return VariantFormResult{std::move(request), pickedImage};
}

UpdateVariantRequest VariantFormResult::toUpdateRequest(const VariantModel &stored) const
{
    const AddVariantRequest &r = request;
    const bool derived = stored.costMode() == kVariantFormDerived;
    return UpdateVariantRequest({
        .title = r.title(),
        .priceCents = r.priceCents(),
        .sku = r.sku(),
        .barcode = r.barcode(),
        .pluCode = r.pluCode(),
        .costPriceCents = derived ? stored.costPriceCents() : r.costPriceCents(),
        .taxable = r.taxable(),
        .costMode = derived ? std::nullopt : r.costMode(),
        .packagingCostCents = derived ? std::nullopt : r.packagingCostCents(),
        .inventoryPolicy = r.inventoryPolicy(),
        .option1 = r.option1(),
        .option2 = r.option2(),
        .option3 = r.option3(),
        .parentVariantId = r.parentVariantId(),
        .packQuantity = r.packQuantity(),
        .sellByWeight = r.sellByWeight(),
        .sellByUnit = r.sellByUnit(),
        .weightUnitPriceCents = r.weightUnitPriceCents(),
        .weightUnit = r.weightUnit(),
        .tareWeight = r.tareWeight(),
        .baseUnitCode = r.baseUnitCode(),
        .sellingUnitCode = r.sellingUnitCode(),
        .priceUnitCode = r.priceUnitCode(),
        .unitPriceCents = r.unitPriceCents(),
        .tareValue = r.tareValue(),
        .tareUnitCode = r.tareUnitCode(),
        .position = std::nullopt,
    });
}

} // namespace kelvra
