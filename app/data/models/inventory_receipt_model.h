#pragma once
// Goods receipts: the receipts history (one line per received variant line, with the
// corrections that moved part of it to another location), the receive body and its answer,
// and the answer to a relocation. Quantities are stock figures (they may be fractional);
// costs are exact to six decimals, in millionths (a pack cost per piece such as 0.416667).

#include "data/models/inventory_adjustment_model.h"
#include "data/models/micros_field.h"
#include "data/models/money.h"
#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

namespace field {
// A received or moved quantity read leniently: a number, or a text holding one; unreadable
// is 0 (the optional kind: absent). Bounded like every stock figure.
using ReceiptQuantity = DecimalQuantityUpTo<1'000'000'000>;
using OptionalReceiptQuantity = OptionalDecimalQuantityUpTo<1'000'000'000>;
} // namespace field

#define KELVRA_API_USER_STUB_FIELDS(X)                                                             \
    X(id, "id", ::kelvra::field::Id)                                                               \
    X(name, "name", ::kelvra::field::OptionalText)                                                 \
    X(email, "email", ::kelvra::field::OptionalText)

class ApiUserStub {
public:
    KELVRA_RECORD_MEMBERS(ApiUserStub, KELVRA_API_USER_STUB_FIELDS)
    KELVRA_RECORD_VALUE(ApiUserStub)
    static ApiUserStub fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_RECEIPT_RELOCATION_FIELDS(X)                                                        \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(toLocationId, "to_location_id", ::kelvra::field::Text)                                       \
    X(toLocationName, "to_location_name", ::kelvra::field::OptionalText)                           \
    X(quantity, "quantity", ::kelvra::field::StockFigure)                                          \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)

class ReceiptRelocation {
public:
    KELVRA_RECORD_MEMBERS(ReceiptRelocation, KELVRA_RECEIPT_RELOCATION_FIELDS)
    KELVRA_RECORD_VALUE(ReceiptRelocation)
    static ReceiptRelocation fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_RECEIPT_ENTRY_FIELDS(X)                                                       \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(variantSku, "variant_sku", ::kelvra::field::OptionalText)                                    \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(quantity, "quantity", ::kelvra::field::ReceiptQuantity)                                      \
    X(unitCostMicros, "unit_cost", ::kelvra::field::OptionalLenientUnsignedMicros)                 \
    X(totalCostMicros, "total_cost", ::kelvra::field::OptionalLenientUnsignedMicros)               \
    X(costSnapshotAvailable, "cost_snapshot_available", ::kelvra::field::FlagOr<true>)             \
    X(enteredQuantity, "entered_quantity", ::kelvra::field::OptionalReceiptQuantity)               \
    X(packMultiplier, "pack_multiplier", ::kelvra::field::OptionalReceiptQuantity)                 \
    X(receivedVariantId, "received_variant_id", ::kelvra::field::NullableId)                       \
    X(baseUnit, "base_unit", ::kelvra::field::OptionalText)                                        \
    X(enteredUnit, "entered_unit", ::kelvra::field::OptionalText)                                  \
    X(receivedDate, "received_date", ::kelvra::field::OptionalText)                                \
    X(supplierName, "supplier_name", ::kelvra::field::OptionalText)                                \
    X(purchaseOrderNumber, "purchase_order_number", ::kelvra::field::OptionalText)                 \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)                                          \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(relocatedQuantity, "relocated_quantity", ::kelvra::field::ReceiptQuantity)                   \
    X(relocatableQuantity, "relocatable_quantity", ::kelvra::field::ReceiptQuantity)               \
    X(relocations, "relocations", ::kelvra::field::RecordList<::kelvra::ReceiptRelocation>)        \
    X(user, "user", ::kelvra::field::OptionalRecord<::kelvra::ApiUserStub>)

class StockReceiptEntry {
public:
    KELVRA_RECORD_MEMBERS(StockReceiptEntry, KELVRA_STOCK_RECEIPT_ENTRY_FIELDS)
    KELVRA_RECORD_VALUE(StockReceiptEntry)
    static StockReceiptEntry fromJson(const Json &json);
    Json toJson() const;

    // To the cent, rounded once from the exact figure.
    std::optional<Money> unitCost() const;
    std::optional<Money> totalCost() const;
    // Only while some of the line is left to move.
    bool canRelocate() const { return m_fields.relocatableQuantity > 0; }

private:
    Fields m_fields;
};

// One line of a receive body. Dates are "yyyy-MM-dd"; nobody sets the last two yet, so they
// travel as null.
#define KELVRA_RECEIVE_STOCK_LINE_FIELDS(X)                                                        \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(quantity, "quantity", ::kelvra::field::StockFigure)                                          \
    X(unitCostMicros, "unit_cost", ::kelvra::field::OptionalLenientUnsignedMicros)                 \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(lotNumber, "lot_number", ::kelvra::field::OptionalText)                                      \
    X(expirationDate, "expiration_date", ::kelvra::field::OptionalText)                            \
    X(manufacturedDate, "manufactured_date", ::kelvra::field::OptionalText)                        \
    X(supplierBatchNumber, "supplier_batch_number", ::kelvra::field::OptionalText)

class ReceiveStockLine {
public:
    KELVRA_RECORD_MEMBERS(ReceiveStockLine, KELVRA_RECEIVE_STOCK_LINE_FIELDS)
    KELVRA_RECORD_VALUE(ReceiveStockLine)
    // Every key, a missing value as null.
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_RECEIVE_STOCK_REQUEST_FIELDS(X)                                                     \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(supplierName, "supplier_name", ::kelvra::field::OptionalText)                                \
    X(purchaseOrderNumber, "purchase_order_number", ::kelvra::field::OptionalText)                 \
    X(receivedDate, "received_date", ::kelvra::field::OptionalText)                                \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::ReceiveStockLine>)

class ReceiveStockRequest {
public:
    KELVRA_RECORD_MEMBERS(ReceiveStockRequest, KELVRA_RECEIVE_STOCK_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(ReceiveStockRequest)
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_RECEIVE_STOCK_RESULT_LINE_FIELDS(X)                                                 \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(quantity, "quantity", ::kelvra::field::ReceiptQuantity)                                      \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)                                          \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(unitCostMicros, "unit_cost", ::kelvra::field::OptionalLenientUnsignedMicros)

class ReceiveStockResultLine {
public:
    KELVRA_RECORD_MEMBERS(ReceiveStockResultLine, KELVRA_RECEIVE_STOCK_RESULT_LINE_FIELDS)
    KELVRA_RECORD_VALUE(ReceiveStockResultLine)
    static ReceiveStockResultLine fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_RECEIVE_STOCK_RESPONSE_FIELDS(X)                                                    \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::Text)                                        \
    X(supplierName, "supplier_name", ::kelvra::field::OptionalText)                                \
    X(purchaseOrderNumber, "purchase_order_number", ::kelvra::field::OptionalText)                 \
    X(receivedDate, "received_date", ::kelvra::field::OptionalText)                                \
    X(batchTracking, "batch_tracking", ::kelvra::field::Flag)                                      \
    X(totalQuantity, "total_quantity", ::kelvra::field::ReceiptQuantity)                           \
    X(totalLines, "total_lines", ::kelvra::field::IntOr<0>)                                        \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::ReceiveStockResultLine>)

class ReceiveStockResponse {
public:
    KELVRA_RECORD_MEMBERS(ReceiveStockResponse, KELVRA_RECEIVE_STOCK_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(ReceiveStockResponse)
    static ReceiveStockResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_RECEIPT_RELOCATION_RESULT_FIELDS(X)                                                 \
    X(totalQuantity, "total_quantity", ::kelvra::field::StockFigure)                               \
    X(totalLines, "total_lines", ::kelvra::field::IntOr<0>)

class ReceiptRelocationResult {
public:
    KELVRA_RECORD_MEMBERS(ReceiptRelocationResult, KELVRA_RECEIPT_RELOCATION_RESULT_FIELDS)
    KELVRA_RECORD_VALUE(ReceiptRelocationResult)
    static ReceiptRelocationResult fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

// Quantities to move per receipt line id, in the order the user picked them.
using ReceiptRelocationItems = QList<std::pair<QString, double>>;

KELVRA_RECORD_QHASH(ApiUserStub)
KELVRA_RECORD_QHASH(ReceiptRelocation)
KELVRA_RECORD_QHASH(StockReceiptEntry)
KELVRA_RECORD_QHASH(ReceiveStockLine)
KELVRA_RECORD_QHASH(ReceiveStockRequest)
KELVRA_RECORD_QHASH(ReceiveStockResultLine)
KELVRA_RECORD_QHASH(ReceiveStockResponse)
KELVRA_RECORD_QHASH(ReceiptRelocationResult)

} // namespace kelvra
