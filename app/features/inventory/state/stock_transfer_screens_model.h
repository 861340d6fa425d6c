#pragma once
// What the transfer screens show and check, without widgets: the list's tabs, filters and row
// texts, the new transfer's lines and checks, the detail's actions by status, and the receive
// sheet's quantities (exact decimals, never more than is outstanding).

#include "data/models/stock_transfer_model.h"
#include "data/models/transfer_quantity.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "features/inventory/state/uncertain_stock_write.h"
#include "features/inventory/state/variant_picker_controller.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace kelvra {

// "Draft", "Pending", "In transit", "Received", "Cancelled"; `unknown` for no status.
QString transferStatusLabel(std::optional<TransferStatus> status, const QString &unknown);

// The list's six tabs: All (no status), then each status.
const QList<std::optional<TransferStatus>> &transferListTabs();
QString transferListTabLabel(const std::optional<TransferStatus> &status);

// Outbound: the working location as origin; inbound: as destination; with no working location
// neither, whatever the direction.
TransfersFilter transfersFilterFor(const std::optional<TransferStatus> &status,
                                   const std::optional<QString> &locationId, bool inbound,
                                   int page);
// Equal for the same tab, location and direction; "null" for a missing value.
QString transfersFilterKey(const std::optional<TransferStatus> &status,
                           const std::optional<QString> &locationId, bool inbound);

// The number, or the id without one.
QString transferTitle(const StockTransfer &transfer);
// "Main floor → Back store · 3 items" ("?" for a missing end; no count without a total).
QString transferRowSubtitle(const StockTransfer &transfer);
// The variant title and "SKU " with the SKU, each when present and not empty, joined by " · ".
QString transferLineSubtitle(const std::optional<QString> &variantTitle,
                             const std::optional<QString> &sku);
// "4/10" once anything was received, else "10".
QString transferLineQuantityText(const StockTransferItem &item);

// One line of a transfer being put together.
struct DraftTransferLine {
    QString variantId;
    TransferQuantity quantity;
    std::optional<QString> batchId;
    QString productTitle;
    QString variantTitle;
    std::optional<QString> sku;
    std::optional<QString> imageUrl;
    QStringList imageUrls;

    static DraftTransferLine of(const PickedVariant &variant, TransferQuantity quantity,
                                std::optional<QString> batchId);
    bool operator==(const DraftTransferLine &) const = default;
};

namespace transfer_texts {
inline constexpr const char *selectOriginFirst = "Select the origin before adding products.";
inline constexpr const char *duplicateVariant =
    "This variant is already in the transfer. Remove its line before replacing the quantity.";
inline constexpr const char *positiveQuantity = "Enter a positive quantity.";
inline constexpr const char *differentLocations =
    "Select different origin and destination locations";
inline constexpr const char *atLeastOneLine = "Add at least one line";
inline constexpr const char *invalidReceipt =
    "Enter a valid quantity between zero and the outstanding amount for each line.";
inline constexpr const char *fullyReceived = "Transfer fully received.";
inline constexpr const char *partlyReceived =
    "Receipt recorded. Outstanding quantities remain in transit.";
} // namespace transfer_texts

class ProviderContainer;

// Whether the store's inventory settings, read now, track batches; their failure is raised.
QCoro::Task<bool> transferTracksBatches(ProviderContainer &container);

// A quantity typed in the quantity dialog: finite and above zero.
std::optional<TransferQuantity> positiveTransferQuantity(const QString &typed);
bool hasDraftLineFor(const QList<DraftTransferLine> &lines, const QString &variantId);

// The create request, or the message that refuses it.
std::variant<CreateStockTransferRequest, QString>
buildCreateTransferRequest(const std::optional<QString> &originId,
                           const std::optional<QString> &destinationId, const QString &notes,
                           const QList<DraftTransferLine> &lines);

// The detail's actions, in the order shown.
enum class TransferDetailAction { submit, ship, receive, cancel, remove };

struct TransferActionFacts {
    QString label;
    // Empty for receive: it opens the sheet instead of asking.
    QString confirmTitle;
    QString confirmText;
};
const TransferActionFacts &transferActionFacts(TransferDetailAction action);
// By status: a draft can be submitted, cancelled or deleted; pending shipped or cancelled; in
// transit received, and cancelled only while no line has anything received.
QList<TransferDetailAction> transferDetailActions(const StockTransfer &transfer);

// The receive sheet's answer: per line, the quantity received now (zeros included), or the
// refusal when a line's text is no quantity between zero and its outstanding one, or the line
// has no id.
std::optional<TransferReceivedQuantities>
transferReceiptQuantities(const QList<StockTransferItem> &items, const QStringList &typed);

// The request ids of a transfer's steps on one screen: an attempt whose outcome is unknown
// keeps its id for the next attempt of the same step; a definite answer ends it. A receipt
// whose outcome is unknown is held as it was sent: only it goes again, under its id, until a
// definite answer or a read of the transfer since (the sheet's quantities were computed from
// the outstanding ones read before).
class TransferStepKeys {
public:
    // Submit, ship, cancel and delete.
    TransferAction actionFor(TransferDetailAction step, const QString &transferId);
    void settled(TransferDetailAction step, std::exception_ptr failure);

    UncertainStockWrite<TransferReceivedQuantities> &receipt() { return m_receipt; }
    const UncertainStockWrite<TransferReceivedQuantities> &receipt() const { return m_receipt; }

private:
    std::optional<std::pair<TransferDetailAction, TransferAction>> m_kept;
    UncertainStockWrite<TransferReceivedQuantities> m_receipt;
};

} // namespace kelvra
