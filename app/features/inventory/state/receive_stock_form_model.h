#pragma once
// The rules of the receiving form and of the receipts history, apart from their widgets: a
// drafted line and what its card says, the body one confirm sends, the texts of a history
// row and its detail, and the check of a relocation's quantities. Figures the server owns
// (totals, conversions) are only shown, never worked out here.

#include "data/models/inventory_receipt_model.h"
#include "data/models/location_model.h"
#include "data/models/paginated_result.h"
#include "features/inventory/state/uncertain_stock_write.h"
#include "features/inventory/state/variant_picker_controller.h"
#include "foundation/state/provider.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <variant>

namespace kelvra {

class SessionContext;

namespace receive_form {

// One line of the draft, as the user entered it; quantities are in the variant's stock unit.
struct DraftLine {
    QString variantId;
    double quantity = 0;
    QString productTitle;
    QString variantTitle;
    std::optional<QString> sku;
    std::optional<QString> stockUnitCode;
    std::optional<QString> sellingUnitCode;
    std::optional<std::int64_t> unitCostMicros; // exact, six decimals
    std::optional<QString> batchNumber;
    std::optional<QString> lotNumber;
    std::optional<QString> expirationDate; // "yyyy-MM-dd"
    std::optional<QString> imageUrl;
    QStringList imageUrls;

    // The unit cost times the quantity, rounded once to the cent and saturating; 0 without a
    // cost.
    std::int64_t totalCents() const;
    bool operator==(const DraftLine &) const = default;
};

// The stock unit, "units" when none.
QString unitOf(const std::optional<QString> &unit);
// The selling unit when there is one that differs from the stock unit.
std::optional<QString> differingSellingUnit(const std::optional<QString> &stockUnit,
                                            const std::optional<QString> &sellingUnit);

// The store's currency code trimmed; "MVR" without a store or a code.
QString storeCurrency(const SessionContext &session);
// The code, a blank only when it is two to five letters, and the amount grouped with up to six
// decimals: "MVR 1,234.5", "$1,234.5".
QString moneyText(std::int64_t cents, const QString &currency);
// The same for a figure kept to six decimals (a unit cost): "MVR 0.416667".
QString microsMoneyText(std::int64_t micros, const QString &currency);

// "Qty 3 pcs · Unit MVR 12.5/pcs · ..." of a line card.
QString lineSubtitle(const DraftLine &line, const QString &currency);
// The bar's quantity: the sum and the shared unit, else the sum and " base units".
QString quantityText(const QList<DraftLine> &lines);
// The sum of the exact line totals rounded once to the cent, held to the shop's range.
std::int64_t totalCostCents(const QList<DraftLine> &lines);

// The typed quantity through the one parser; none when unreadable or not above 0.
std::optional<double> lineQuantity(const QString &typed);
// The typed unit cost in millionths, exactly as typed; none when empty, unreadable ("." gives
// none) or beyond the shop's range.
std::optional<std::int64_t> lineUnitCost(const QString &typed);
// Whether a unit cost text may be typed: digits, one point, at most six decimals.
bool isUnitCostTyping(const QString &text);
// A cost as the input starts with it: the shortest form, "12.0" for a whole 12.
QString unitCostInputText(std::int64_t micros);
// The same for a catalogue cost price, held in cents.
QString costPriceInputText(std::int64_t cents);
// A quantity as the input starts with it when editing.
QString quantityInputText(double quantity);
// The explanation under the cost input for the store's costing method.
QString costingMethodText(const std::optional<QString> &method);

// The dialog's result for `picked`, or for the line edited (`editing`, whose variant and
// display fields stay); none while the quantity is not above 0.
struct LineInput {
    QString quantity;
    QString unitCost;
    QString batchNumber;
    QString lotNumber;
    QString expirationDate;
};
// Why the line cannot be taken, as the dialog says it: the quantity's refusal, else the unit
// cost's when one is typed; none when both read.
std::optional<QString> lineProblem(const LineInput &input);
std::optional<DraftLine> lineFrom(const LineInput &input,
                                  const std::optional<PickedVariant> &picked,
                                  const std::optional<DraftLine> &editing);

struct ReceiptHeader {
    QString supplier;
    QString purchaseOrder;
    std::optional<QDate> receivedDate;
    QString notes;
};
// Every key of the receive body; texts trimmed, empty ones as none.
ReceiveStockRequest receiveRequest(const QString &locationId, const ReceiptHeader &header,
                                   const QList<DraftLine> &lines);
// "Received 3 units across 1 lines".
QString receivedText(const ReceiveStockResponse &response);

} // namespace receive_form

namespace receipt_history {

QString rowTitle(const StockReceiptEntry &entry);
QString rowSubtitle(const StockReceiptEntry &entry);
// The received date, else when it was recorded; empty when neither.
QString rowTrailing(const StockReceiptEntry &entry);
QString detailTitle(const StockReceiptEntry &entry);
QString detailText(const StockReceiptEntry &entry);

// The lines ticked for a relocation, in the order they were ticked, kept by receipt id.
class Selection {
public:
    bool contains(const QString &receiptId) const;
    void toggle(const StockReceiptEntry &entry);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<StockReceiptEntry> &entries() const { return m_entries; }
    // The ticked lines taken again from a page read since, in tick order: one found there is
    // its new snapshot, or unticked when nothing of it can move any more; one not there is
    // unticked, its figures being older.
    void renewFrom(const QList<StockReceiptEntry> &page);

private:
    QList<StockReceiptEntry> m_entries;
};

// The active locations other than `from`, in the store's order.
QList<LocationModel> relocationCandidates(const QList<LocationModel> &locations,
                                          const std::optional<QString> &from);

struct RelocationRequest {
    QString toLocationId;
    QString toLocationName;
    ReceiptRelocationItems quantities;
    std::optional<QString> reason;
};

// The sheet's answer for the typed quantities (one per entry, in order), or the refusal to show.
std::variant<RelocationRequest, QString>
relocationRequest(const std::optional<LocationModel> &destination,
                  const QList<StockReceiptEntry> &entries, const QStringList &typedQuantities,
                  const QString &reason);
// "Move 3 units across 1 receipt line(s) from Main floor to Back store. ..."
QString relocationQuestion(const RelocationRequest &request,
                           const QList<StockReceiptEntry> &entries);

// The move of the ticked lines whose outcome is unknown, offered again as it was sent. While it
// is held the ticks stay as they are.
class HeldRelocation : public UncertainStockWrite<RelocationRequest> {
public:
    // A page of the history, as it reads: once one has settled since the unknown outcome, the
    // held move ends and the ticked lines are taken again from it.
    void pageRead(Selection &selection, const AsyncValue<PaginatedResult<StockReceiptEntry>> &page);
};

} // namespace receipt_history

// Whether the user holds the right to write inventory (an administrator or "inventory:write"),
// online or not; writing itself also needs the connection (canWriteInventoryProvider).
extern const Provider<bool> holdsInventoryWriteRightProvider;

} // namespace kelvra
