#pragma once
// The variant editor dialog's state and rules, widget-free: the start values from the stored
// variant, the unit model kept in one family, the checks and the result the dialog closes
// with. The result holds the add-variant body's values (absent ones are left out of the
// request); editing turns it into an update, where a derived pack re-sends its stored cost and
// never a cost mode or packaging cost.

#include "data/api/endpoints/product_api.h"
#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// What the dialog closes with: the add-variant request's values and the picked image.
struct VariantFormResult {
    AddVariantRequest request;
    std::optional<ProductUploadFile> image;

    // The update of `stored`: every value but the opening quantity; a stored derived cost
    // mode keeps the stored cost and sends no cost mode or packaging cost.
    UpdateVariantRequest toUpdateRequest(const VariantModel &stored) const;
};

// The checks' messages, each none while its field passes.
struct VariantFormErrors {
    std::optional<QString> title;
    std::optional<QString> price;
    std::optional<QString> cost;
    std::optional<QString> packagingCost;
    std::optional<QString> parent;
    std::optional<QString> packSize;
    std::optional<QString> unitPrice;
    std::optional<QString> opening;
    std::optional<QString> tare;

    bool any() const
    {
        return title || price || cost || packagingCost || parent || packSize || unitPrice ||
               opening || tare;
    }
};

// "Stop at zero" is "deny", "Allow oversell" is "continue"; anything else reads as "deny".
QString normalizeInventoryPolicy(const std::optional<QString> &policy);
// The present option values that are not blank, joined with " / " (as stored); else the title.
QString variantDisplayTitle(const VariantModel &variant);
// Cost fields take digits with at most one point and six decimals.
bool isCostText(const QString &text);

class VariantEditorForm {
public:
    VariantEditorForm(std::optional<VariantModel> variant, QList<ProductOption> options,
                      QList<VariantModel> parentCandidates);

    bool isAdding() const { return !m_variant.has_value(); }
    const std::optional<VariantModel> &variant() const { return m_variant; }
    const QList<ProductOption> &options() const { return m_options; }
    const QList<VariantModel> &parentCandidates() const { return m_parents; }
    // Editing a variant whose stored cost mode is "derived".
    bool costReadOnly() const;
    // The cost field shows unless read-only, or derived while derived pack costs are on.
    bool showsCostField(bool derivedPackCosts) const;
    bool showsCostMode(bool derivedPackCosts) const;
    bool showsPackagingCost(bool derivedPackCosts) const;
    // The pack switch needs a parent to draw from.
    bool showsPackSection() const { return !m_parents.isEmpty(); }
    // Only a candidate's id counts as chosen.
    std::optional<QString> selectedParentId() const;
    static QString parentLabel(const VariantModel &candidate);

    QString title;
    QString price;
    QString costPrice;
    bool taxable = true;
    QString packagingCost;
    QString costMode;
    QString sku;
    QString barcode;
    QString pluCode;
    QString openingQuantity;
    QString inventoryPolicy;
    std::optional<QString> option1;
    std::optional<QString> option2;
    std::optional<QString> option3;
    bool sellByUnit = false;
    QString weightUnitPrice;
    QString tareWeight;
    bool isPack = false;
    std::optional<QString> parentVariantId;
    QString packQuantity;
    std::optional<ProductUploadFile> pickedImage;

    const QString &baseUnitCode() const { return m_baseUnitCode; }
    const QString &sellingUnitCode() const { return m_sellingUnitCode; }
    const QString &priceUnitCode() const { return m_priceUnitCode; }
    const QString &tareUnitCode() const { return m_tareUnitCode; }
    QStringList compatibleUnits() const;
    bool selectedUnitIsWeight() const;
    // The selling, price and tare units follow into the base's family.
    void setBaseUnitCode(const QString &code);
    // The price and tare units follow into the base's family.
    void setSellingUnitCode(const QString &code);
    void setPriceUnitCode(const QString &code) { m_priceUnitCode = code; }
    void setTareUnitCode(const QString &code) { m_tareUnitCode = code; }
    // Index 0, 1 or 2; any other is ignored.
    void writeOption(int index, std::optional<QString> value);
    std::optional<QString> optionAt(int index) const;
    // Off also forgets the parent and the pack size.
    void setPack(bool on);

    VariantFormErrors validate() const;
    // Adding with derived cost and no pack: "Derived cost requires a linked pack variant.".
    std::optional<QString> saveRefusal(bool derivedPackCosts) const;
    VariantFormResult result(bool derivedPackCosts) const;

private:
    std::optional<VariantModel> m_variant;
    QList<ProductOption> m_options;
    QList<VariantModel> m_parents;
    QString m_baseUnitCode = QStringLiteral("kg");
    QString m_sellingUnitCode = QStringLiteral("kg");
    QString m_priceUnitCode = QStringLiteral("kg");
    QString m_tareUnitCode = QStringLiteral("kg");
};

// Shortest decimal text of a number, a whole one with one decimal ("3.0", "0.1").
QString shortestDecimalText(double value);

} // namespace kelvra
