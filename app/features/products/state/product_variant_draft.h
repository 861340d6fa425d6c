#pragma once
// An unsaved variant of a new or duplicated product, as its row edits it, and the unit model
// the variant editor shares: eleven unit codes in four families (count, weight, volume,
// length); the selling, price and tare units always lie in the base unit's family. A draft
// with a pack quantity of 1 or more is a pack, added after its parent is saved.

#include "data/api/endpoints/product_api.h"
#include "data/models/product_mutation_model.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// A typed price or cost: up to six decimals, as the cost field takes them, rounded once to the
// cent ("12.345" is 12.35); beyond the shop's range reads as nothing.
std::optional<qint64> typedVariantCents(const QString &text);

// A typed tare to the millionth of its unit; blank is none and no problem.
struct TypedVariantTare {
    std::optional<double> value;
    std::optional<QString> problem;
};
TypedVariantTare typedVariantTare(const QString &text);

class VariantDraft {
public:
    QString price;
    QString costPrice;
    QString sku;
    QString barcode;
    QString pluCode;
    QString openingQuantity;
    QString tareValue;
    QString inventoryPolicy = QStringLiteral("deny");
    bool sellByUnit = false;
    bool taxable = true;
    QString baseUnitCode = QStringLiteral("kg");
    QString sellingUnitCode = QStringLiteral("kg");
    QString priceUnitCode = QStringLiteral("kg");
    QString tareUnitCode = QStringLiteral("kg");
    std::optional<QString> option1;
    std::optional<QString> option2;
    std::optional<QString> option3;
    // The image chosen for the variant, its bytes read.
    std::optional<ProductUploadFile> image;
    std::optional<int> packQuantity;
    std::optional<QString> parentOption1;
    std::optional<QString> parentOption2;
    std::optional<QString> parentOption3;

    // "each", "kg", "g", "lb", "oz", "ml", "l", "cm", "m", "in", "ft".
    static const QStringList &knownUnitCodes();
    // The first family holding the code; ["each"] for any other.
    static QStringList compatibleUnitsFor(const QString &unitCode);
    // The code when in the base code's family, else that family's first unit.
    static QString compatibleUnitOrDefault(const QString &baseUnitCode, const QString &unitCode);
    static bool isWeightUnit(const QString &unitCode);

    QStringList compatibleUnits() const { return compatibleUnitsFor(baseUnitCode); }
    bool unitIsWeight() const { return isWeightUnit(sellingUnitCode); }
    // The selling, price and tare units follow into the new base unit's family.
    void setBaseUnitCode(const QString &unitCode);

    // The present, non-blank option values joined with " / ", as stored.
    std::optional<QString> optionLabel() const;
    bool isPack() const { return packQuantity && *packQuantity >= 1; }
    bool hasParentOptions() const;
    bool hasPrice() const;
    // Anything entered or changed from a new draft's values; a draft without is never sent.
    bool hasInput() const;
    // No input, or a price that reads as a number, 0 or more (more than 0 sold by measure).
    bool isValid() const;
    // Blank, or a cost of 0 or more that the body reads (the price field's rule).
    bool costIsValid() const;
    // Whether a weighed draft's typed tare reads (blank is none); true when no tare is sent.
    bool tareIsValid() const;
    // The label of a pack that could not be carried over: its option label, else
    // "Pack × " and its quantity.
    QString packLabel() const;

    CreateVariantInput toInput() const;
    AddVariantRequest toAddVariantRequest(int packQuantity, const QString &parentVariantId) const;
};

} // namespace kelvra
