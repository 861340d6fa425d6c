#pragma once
// Stock transfers between two locations of a store: the status set (a status outside it fails
// the transfer, it has no fallback), the transfer with its lines and the create body.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/record_fields.h"
#include "data/models/transfer_quantity.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class TransferStatus { draft, pending, inTransit, received, cancelled };

namespace TransferStatusX {
QString wire(TransferStatus status);
// None for a text outside the five.
std::optional<TransferStatus> fromWire(const QString &wire);
// Until it is received or cancelled.
bool canCancel(TransferStatus status);
} // namespace TransferStatusX

// "TransferStatus.inTransit".
QString enumText(TransferStatus status);

namespace field {

// A wire status or null; another text fails the record, naming it and the five known ones.
struct OptionalTransferStatus : Plain<std::optional<TransferStatus>> {
    static std::optional<TransferStatus> read(const Json &value, const QString &where);
    static Json write(const std::optional<TransferStatus> &value);
};

} // namespace field

#define KELVRA_STOCK_TRANSFER_LOCATION_STUB_FIELDS(X)                                              \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(name, "name", ::kelvra::field::OptionalText)                                                 \
    X(code, "code", ::kelvra::field::OptionalText)

class StockTransferLocationStub {
public:
    KELVRA_RECORD_MEMBERS(StockTransferLocationStub, KELVRA_STOCK_TRANSFER_LOCATION_STUB_FIELDS)
    KELVRA_RECORD_VALUE(StockTransferLocationStub)
    static StockTransferLocationStub fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_TRANSFER_USER_STUB_FIELDS(X)                                                  \
    X(id, "id", ::kelvra::field::TruncatedOptionalInt)                                             \
    X(name, "name", ::kelvra::field::OptionalText)

class StockTransferUserStub {
public:
    KELVRA_RECORD_MEMBERS(StockTransferUserStub, KELVRA_STOCK_TRANSFER_USER_STUB_FIELDS)
    KELVRA_RECORD_VALUE(StockTransferUserStub)
    static StockTransferUserStub fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_TRANSFER_ITEM_FIELDS(X)                                                       \
    X(id, "id", ::kelvra::field::OptionalText)                                                     \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(variantSku, "variant_sku", ::kelvra::field::OptionalText)                                    \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(quantityRequested, "quantity_requested", ::kelvra::field::StockFigure)                       \
    X(quantityReceived, "quantity_received", ::kelvra::field::OptionalStockFigure)                 \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)                                          \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)

class StockTransferItem {
public:
    KELVRA_RECORD_MEMBERS(StockTransferItem, KELVRA_STOCK_TRANSFER_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(StockTransferItem)
    static StockTransferItem fromJson(const Json &json);
    Json toJson() const;

    // Requested less received so far, as an exact decimal: 10 with 9.9 received leaves 0.1.
    TransferQuantity outstanding() const
    {
        return TransferQuantity::fromFigure(m_fields.quantityRequested) -
               TransferQuantity::fromFigure(m_fields.quantityReceived.value_or(0));
    }
    double outstandingQuantity() const { return outstanding().toDouble(); }

private:
    Fields m_fields;
};

#define KELVRA_STOCK_TRANSFER_FIELDS(X)                                                            \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(transferNumber, "transfer_number", ::kelvra::field::OptionalText)                            \
    X(status, "status", ::kelvra::field::OptionalTransferStatus)                                   \
    X(originLocation, "origin_location",                                                           \
      ::kelvra::field::OptionalRecord<::kelvra::StockTransferLocationStub>)                        \
    X(destinationLocation, "destination_location",                                                 \
      ::kelvra::field::OptionalRecord<::kelvra::StockTransferLocationStub>)                        \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(shippedAt, "shipped_at", ::kelvra::field::OptionalText)                                      \
    X(receivedAt, "received_at", ::kelvra::field::OptionalText)                                    \
    X(cancelledAt, "cancelled_at", ::kelvra::field::OptionalText)                                  \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(createdBy, "created_by", ::kelvra::field::OptionalRecord<::kelvra::StockTransferUserStub>)   \
    X(receivedBy, "received_by", ::kelvra::field::OptionalRecord<::kelvra::StockTransferUserStub>) \
    X(totalItems, "total_items", ::kelvra::field::OptionalStockFigure)                             \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::StockTransferItem>)

class StockTransfer {
public:
    KELVRA_RECORD_MEMBERS(StockTransfer, KELVRA_STOCK_TRANSFER_FIELDS)
    KELVRA_RECORD_VALUE(StockTransfer)
    static StockTransfer fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_STOCK_TRANSFER_REQUEST_LINE_FIELDS(X)                                               \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(quantity, "quantity", ::kelvra::field::StockFigure)                                          \
    X(batchId, "batch_id", ::kelvra::field::OptionalText)

class StockTransferRequestLine {
public:
    KELVRA_RECORD_MEMBERS(StockTransferRequestLine, KELVRA_STOCK_TRANSFER_REQUEST_LINE_FIELDS)
    KELVRA_RECORD_VALUE(StockTransferRequestLine)
    Json toJson() const;

private:
    Fields m_fields;
};

// A new transfer is always a draft: "submit" goes as false and the draft is submitted later.
#define KELVRA_CREATE_STOCK_TRANSFER_REQUEST_FIELDS(X)                                             \
    X(originLocationId, "origin_location_id", ::kelvra::field::Text)                               \
    X(destinationLocationId, "destination_location_id", ::kelvra::field::Text)                     \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(submit, "submit", ::kelvra::field::Flag)                                                     \
    X(items, "items", ::kelvra::field::RecordList<::kelvra::StockTransferRequestLine>)

class CreateStockTransferRequest {
public:
    KELVRA_RECORD_MEMBERS(CreateStockTransferRequest, KELVRA_CREATE_STOCK_TRANSFER_REQUEST_FIELDS)
    KELVRA_RECORD_VALUE(CreateStockTransferRequest)
    Json toJson() const;

private:
    Fields m_fields;
};

// Quantities received now per transfer line id, in the order of the lines.
using TransferReceivedQuantities = QList<std::pair<QString, double>>;

KELVRA_RECORD_QHASH(StockTransferLocationStub)
KELVRA_RECORD_QHASH(StockTransferUserStub)
KELVRA_RECORD_QHASH(StockTransferItem)
KELVRA_RECORD_QHASH(StockTransfer)
KELVRA_RECORD_QHASH(StockTransferRequestLine)
KELVRA_RECORD_QHASH(CreateStockTransferRequest)

} // namespace kelvra
