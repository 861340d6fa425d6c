#pragma once
// A stock adjustment as the server records it: one change of a variant's stock at a location,
// its reason, the quantities before and after, and who made it; and the answer to a quantity
// change. Strict readers: texts must be JSON strings (ids too), quantities JSON numbers, the
// location and user objects; a member of another type fails the record, and a page with it.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class AdjustmentReason {
    correction,
    damaged,
    theft,
    loss,
    received,
    returned,
    transferIn,
    transferOut,
    cycleCount,
    other,
};

// Every reason in the order the pickers offer them.
const QList<AdjustmentReason> &allAdjustmentReasons();
QString adjustmentReasonWire(AdjustmentReason reason);
QString adjustmentReasonLabel(AdjustmentReason reason);
// An unknown text is `other`.
AdjustmentReason adjustmentReasonFromWire(const QString &wire);

enum class AdjustmentType { set, add, remove, unknown };

QString adjustmentTypeWire(AdjustmentType type);
// An unknown text is `unknown`.
AdjustmentType adjustmentTypeFromWire(const QString &wire);

// Text forms of the records.
QString enumText(AdjustmentReason reason);
QString enumText(AdjustmentType type);

namespace field {

// A stock quantity (stock may be fractional): a JSON number, bounded so no sum of them can
// overflow; null or missing is 0; another type, or beyond the bound, fails the record.
// A quantity as a request body or record writes it: a whole one as an integer (-2, not -2.0).
Json stockFigureJson(double value);

struct StockFigure : Plain<double> {
    static constexpr double kMax = 1e12;
    static double read(const Json &value, const QString &where);
    static Json write(double value);
};

// A stock figure that may be absent: a JSON number or null, never text.
struct OptionalStockFigure : Plain<std::optional<double>> {
    static std::optional<double> read(const Json &value, const QString &where);
    static Json write(const std::optional<double> &value);
};

struct OptionalAdjustmentReason : Plain<std::optional<AdjustmentReason>> {
    static std::optional<AdjustmentReason> read(const Json &value, const QString &where);
    static Json write(const std::optional<AdjustmentReason> &value);
};

struct OptionalAdjustmentType : Plain<std::optional<AdjustmentType>> {
    static std::optional<AdjustmentType> read(const Json &value, const QString &where);
    static Json write(const std::optional<AdjustmentType> &value);
};

} // namespace field

#define KELVRA_LOCATION_STUB_FIELDS(X)                                                             \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(name, "name", ::kelvra::field::OptionalText)

class LocationStub {
public:
    KELVRA_RECORD_MEMBERS(LocationStub, KELVRA_LOCATION_STUB_FIELDS)
    KELVRA_RECORD_VALUE(LocationStub)
    static LocationStub fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_INVENTORY_ADJUSTMENT_FIELDS(X)                                                      \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(reason, "reason", ::kelvra::field::OptionalAdjustmentReason)                                 \
    X(adjustmentType, "adjustment_type", ::kelvra::field::OptionalAdjustmentType)                  \
    X(location, "location", ::kelvra::field::OptionalRecord<::kelvra::LocationStub>)               \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(variantSku, "variant_sku", ::kelvra::field::OptionalText)                                    \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(quantityBefore, "quantity_before", ::kelvra::field::StockFigure)                             \
    X(quantityAdjusted, "quantity_adjusted", ::kelvra::field::StockFigure)                         \
    X(quantityAfter, "quantity_after", ::kelvra::field::StockFigure)                               \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(referenceType, "reference_type", ::kelvra::field::OptionalText)                              \
    X(referenceId, "reference_id", ::kelvra::field::OptionalText)                                  \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)                                          \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(user, "user", ::kelvra::field::OptionalJsonObject)

class InventoryAdjustment {
public:
    KELVRA_RECORD_MEMBERS(InventoryAdjustment, KELVRA_INVENTORY_ADJUSTMENT_FIELDS)
    KELVRA_RECORD_VALUE(InventoryAdjustment)
    static InventoryAdjustment fromJson(const Json &json);
    Json toJson() const;

    // The reason's label, or "—" without one.
    QString reasonLabel() const;

private:
    Fields m_fields;
};

// The answer to a quantity change, read from its "data" object (absent: an empty one).
class InventoryMutationResult {
public:
    InventoryMutationResult() = default;
    InventoryMutationResult(double previousQuantity, double resultingQuantity)
        : m_previousQuantity(previousQuantity)
        , m_resultingQuantity(resultingQuantity)
    {}

    static InventoryMutationResult fromJson(const Json &data);

    double previousQuantity() const { return m_previousQuantity; }
    double resultingQuantity() const { return m_resultingQuantity; }
    bool operator==(const InventoryMutationResult &) const = default;

private:
    double m_previousQuantity = 0;
    double m_resultingQuantity = 0;
};

KELVRA_RECORD_QHASH(LocationStub)
KELVRA_RECORD_QHASH(InventoryAdjustment)

} // namespace kelvra
