#include "features/inventory/state/stock_transfer_screens_model.h"

#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <array>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString transferEndName(const std::optional<StockTransferLocationStub> &end)
{
    if (!end || !end->name() || end->name()->isEmpty())
        return u"?"_s;
    return *end->name();
}

} // namespace

QCoro::Task<bool> transferTracksBatches(ProviderContainer &container)
{
    auto reading = currentInventorySettings(container);
    const InventorySettings settings = co_await std::move(reading);
    co_return settings.batchTrackingEnabled();
}

QString transferStatusLabel(std::optional<TransferStatus> status, const QString &unknown)
{
    if (!status)
        return unknown;
    switch (*status) {
    case TransferStatus::draft:
        return u"Draft"_s;
    case TransferStatus::pending:
        return u"Pending"_s;
    case TransferStatus::inTransit:
        return u"In transit"_s;
    case TransferStatus::received:
        return u"Received"_s;
    case TransferStatus::cancelled:
        return u"Cancelled"_s;
    }
    return unknown;
}

const QList<std::optional<TransferStatus>> &transferListTabs()
{
    static const QList<std::optional<TransferStatus>> tabs{std::nullopt,
                                                           TransferStatus::draft,
                                                           TransferStatus::pending,
                                                           TransferStatus::inTransit,
                                                           TransferStatus::received,
                                                           TransferStatus::cancelled};
    return tabs;
}

QString transferListTabLabel(const std::optional<TransferStatus> &status)
{
    return status ? transferStatusLabel(status, QString()) : u"All"_s;
}

TransfersFilter transfersFilterFor(const std::optional<TransferStatus> &status,
                                   const std::optional<QString> &locationId, bool inbound, int page)
{
    TransfersFilter filter;
    filter.status = status;
    if (locationId) {
        if (inbound)
            filter.destinationLocationId = locationId;
        else
            filter.originLocationId = locationId;
    }
    filter.page = page;
    filter.perPage = 50;
    return filter;
}

QString transfersFilterKey(const std::optional<TransferStatus> &status,
                           const std::optional<QString> &locationId, bool inbound)
{
    return (status ? TransferStatusX::wire(*status) : u"null"_s) + u':' +
           locationId.value_or(u"null"_s) + u':' + (inbound ? u"true"_s : u"false"_s);
}

QString transferTitle(const StockTransfer &transfer)
{
    if (transfer.transferNumber() && !transfer.transferNumber()->isEmpty())
        return *transfer.transferNumber();
    return transfer.id();
}

QString transferRowSubtitle(const StockTransfer &transfer)
{
    QString text = transferEndName(transfer.originLocation()) + u" → "_s +
                   transferEndName(transfer.destinationLocation());
    if (transfer.totalItems())
        text +=
            u" · "_s + TransferQuantity::fromFigure(*transfer.totalItems()).text() + u" items"_s;
    return text;
}

QString transferLineSubtitle(const std::optional<QString> &variantTitle,
                             const std::optional<QString> &sku)
{
    QStringList parts;
    if (variantTitle && !variantTitle->isEmpty())
        parts << *variantTitle;
    if (sku && !sku->isEmpty())
        parts << u"SKU "_s + *sku;
    return parts.join(u" · "_s);
}

QString transferLineQuantityText(const StockTransferItem &item)
{
    const QString requested = TransferQuantity::fromFigure(item.quantityRequested()).text();
    if (!item.quantityReceived())
        return requested;
    return TransferQuantity::fromFigure(*item.quantityReceived()).text() + u'/' + requested;
}

DraftTransferLine DraftTransferLine::of(const PickedVariant &variant, TransferQuantity quantity,
                                        std::optional<QString> batchId)
{
    DraftTransferLine line;
    line.variantId = variant.variantId;
    line.quantity = quantity;
    line.batchId = std::move(batchId);
    line.productTitle = variant.productTitle;
    line.variantTitle = variant.variantTitle;
    line.sku = variant.sku;
    line.imageUrl = variant.imageUrl;
    line.imageUrls = variant.imageUrls;
    return line;
}

std::optional<TransferQuantity> positiveTransferQuantity(const QString &typed)
{
    const std::optional<TransferQuantity> quantity = TransferQuantity::parse(typed);
    if (!quantity || *quantity <= TransferQuantity())
        return std::nullopt;
    return quantity;
}

bool hasDraftLineFor(const QList<DraftTransferLine> &lines, const QString &variantId)
{
    for (const DraftTransferLine &line : lines) {
        if (line.variantId == variantId)
            return true;
    }
    return false;
}

std::variant<CreateStockTransferRequest, QString>
buildCreateTransferRequest(const std::optional<QString> &originId,
                           const std::optional<QString> &destinationId, const QString &notes,
                           const QList<DraftTransferLine> &lines)
{
    if (!originId || !destinationId || *originId == *destinationId)
        return QString::fromLatin1(transfer_texts::differentLocations);
    if (lines.isEmpty())
        return QString::fromLatin1(transfer_texts::atLeastOneLine);
    CreateStockTransferRequest::Fields fields;
    fields.originLocationId = *originId;
    fields.destinationLocationId = *destinationId;
    const QString trimmed = notes.trimmed();
    if (!trimmed.isEmpty())
        fields.notes = trimmed;
    fields.submit = false;
    for (const DraftTransferLine &line : lines) {
        fields.items << StockTransferRequestLine({.variantId = line.variantId,
                                                  .quantity = line.quantity.toDouble(),
                                                  .batchId = line.batchId});
    }
    return CreateStockTransferRequest(std::move(fields));
}

const TransferActionFacts &transferActionFacts(TransferDetailAction action)
{
    static const std::array<TransferActionFacts, 5> facts{{
        {u"Submit"_s, u"Submit"_s, u"Submit this draft for shipment?"_s},
        {u"Ship"_s, u"Ship"_s, u"Mark this transfer as shipped?"_s},
        {u"Receive"_s, QString(), QString()},
        {u"Cancel"_s, u"Cancel"_s, u"Cancel this transfer? This cannot be undone."_s},
        {u"Delete draft"_s, u"Delete"_s, u"Delete this draft transfer?"_s},
    }};
    return facts[std::size_t(action)];
}

QList<TransferDetailAction> transferDetailActions(const StockTransfer &transfer)
{
    QList<TransferDetailAction> actions;
    const std::optional<TransferStatus> status = transfer.status();
    if (!status)
        return actions;
    bool anyReceived = false;
    for (const StockTransferItem &item : transfer.items()) {
        if (item.quantityReceived() &&
            TransferQuantity::fromFigure(*item.quantityReceived()) > TransferQuantity())
            anyReceived = true;
    }
    if (*status == TransferStatus::draft)
        actions << TransferDetailAction::submit;
    if (*status == TransferStatus::pending)
        actions << TransferDetailAction::ship;
    if (*status == TransferStatus::inTransit)
        actions << TransferDetailAction::receive;
    if (TransferStatusX::canCancel(*status) && !anyReceived)
        actions << TransferDetailAction::cancel;
    if (*status == TransferStatus::draft)
        actions << TransferDetailAction::remove;
    return actions;
}

std::optional<TransferReceivedQuantities>
transferReceiptQuantities(const QList<StockTransferItem> &items, const QStringList &typed)
{
    TransferReceivedQuantities quantities;
    for (qsizetype at = 0; at < items.size(); ++at) {
        const StockTransferItem &item = items[at];
        const std::optional<TransferQuantity> quantity =
            at < typed.size() ? TransferQuantity::parse(typed[at]) : std::nullopt;
        if (!quantity || *quantity > item.outstanding() || !item.id() || item.id()->isEmpty())
            return std::nullopt;
        quantities.append({*item.id(), quantity->toDouble()});
    }
    return quantities;
}

TransferAction TransferStepKeys::actionFor(TransferDetailAction step, const QString &transferId)
{
    if (m_kept && m_kept->first == step && m_kept->second.transferId == transferId)
        return m_kept->second;
    TransferAction action = newTransferAction(transferId);
    m_kept = std::pair{step, action};
    return action;
}

void TransferStepKeys::settled(TransferDetailAction step, std::exception_ptr failure)
{
    if (m_kept && m_kept->first == step && failure && keepsWriteKey(failure))
        return;
    m_kept.reset();
}

} // namespace kelvra
