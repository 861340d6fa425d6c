#include "data/models/stock_transfer_model.h"

#include <QtCore/QStringList>

#include <array>
#include <cmath>
#include <utility>

namespace kelvra {

namespace {

constexpr std::array<std::pair<TransferStatus, const char *>, 5> kTransferStatusWires{{
    {TransferStatus::draft, "draft"},
    {TransferStatus::pending, "pending"},
    {TransferStatus::inTransit, "in_transit"},
    {TransferStatus::received, "received"},
    {TransferStatus::cancelled, "cancelled"},
}};

constexpr std::array<const char *, 5> kTransferStatusNames{"draft", "pending", "inTransit",
                                                           "received", "cancelled"};

} // namespace

namespace TransferStatusX {

QString wire(TransferStatus status)
{
    return QString::fromLatin1(kTransferStatusWires[std::size_t(status)].second);
}

std::optional<TransferStatus> fromWire(const QString &wire)
{
    for (const auto &[status, text] : kTransferStatusWires) {
        if (wire == QLatin1String(text))
            return status;
    }
    return std::nullopt;
}

bool canCancel(TransferStatus status)
{
    return status != TransferStatus::received && status != TransferStatus::cancelled;
}

} // namespace TransferStatusX

QString enumText(TransferStatus status)
{
    return QStringLiteral("TransferStatus.") +
           QString::fromLatin1(kTransferStatusNames[std::size_t(status)]);
}

namespace field {

std::optional<TransferStatus> OptionalTransferStatus::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    const QString text = Text::read(value, where);
    if (const std::optional<TransferStatus> status = TransferStatusX::fromWire(text))
        return status;
    QStringList known;
    for (const auto &[status, wire] : kTransferStatusWires)
        known << QString::fromLatin1(wire);
    record::fail(where, QStringLiteral("unknown transfer status \"%1\"; expected one of %2")
                            .arg(text, known.join(QStringLiteral(", "))));
}

Json OptionalTransferStatus::write(const std::optional<TransferStatus> &value)
{
    return value ? Json(TransferStatusX::wire(*value).toStdString()) : Json(nullptr);
}

} // namespace field

KELVRA_DEFINE_RECORD_COPY(StockTransferLocationStub, KELVRA_STOCK_TRANSFER_LOCATION_STUB_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StockTransferLocationStub, KELVRA_STOCK_TRANSFER_LOCATION_STUB_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockTransferLocationStub,
                               KELVRA_STOCK_TRANSFER_LOCATION_STUB_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StockTransferLocationStub, KELVRA_STOCK_TRANSFER_LOCATION_STUB_FIELDS)

KELVRA_DEFINE_RECORD_COPY(StockTransferUserStub, KELVRA_STOCK_TRANSFER_USER_STUB_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StockTransferUserStub, KELVRA_STOCK_TRANSFER_USER_STUB_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockTransferUserStub, KELVRA_STOCK_TRANSFER_USER_STUB_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StockTransferUserStub, KELVRA_STOCK_TRANSFER_USER_STUB_FIELDS)

KELVRA_DEFINE_RECORD_COPY(StockTransferItem, KELVRA_STOCK_TRANSFER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StockTransferItem, KELVRA_STOCK_TRANSFER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockTransferItem, KELVRA_STOCK_TRANSFER_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StockTransferItem, KELVRA_STOCK_TRANSFER_ITEM_FIELDS)

KELVRA_DEFINE_RECORD_COPY(StockTransfer, KELVRA_STOCK_TRANSFER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StockTransfer, KELVRA_STOCK_TRANSFER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(StockTransfer, KELVRA_STOCK_TRANSFER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StockTransfer, KELVRA_STOCK_TRANSFER_FIELDS)

KELVRA_DEFINE_RECORD_COPY(StockTransferRequestLine, KELVRA_STOCK_TRANSFER_REQUEST_LINE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(StockTransferRequestLine, KELVRA_STOCK_TRANSFER_REQUEST_LINE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(StockTransferRequestLine, KELVRA_STOCK_TRANSFER_REQUEST_LINE_FIELDS)

KELVRA_DEFINE_RECORD_COPY(CreateStockTransferRequest, KELVRA_CREATE_STOCK_TRANSFER_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CreateStockTransferRequest, KELVRA_CREATE_STOCK_TRANSFER_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CreateStockTransferRequest,
                             KELVRA_CREATE_STOCK_TRANSFER_REQUEST_FIELDS)

} // namespace kelvra
