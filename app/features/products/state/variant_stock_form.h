#pragma once
// A saved product's variants as the editor lists them, widget-free: the currency shown before
// prices, each variant's summary line and stock chip, the writes of a reorder, and the stock
// sheet that adjusts or sets a variant's quantity at one location.
//
// The sheet counts from the level's on-hand quantity, the figure it names as the expected
// on hand: its "On hand" figure, the preview and the rule that enables the write all use it,
// so a write-down is refused only when on hand would fall below 0. One submission goes under
// one request id; its retry after an uncertain outcome sends the same id again.

#include "data/api/uncertain_outcome.h"
#include "data/models/inventory_adjustment_model.h"
#include "data/models/product_model.h"
#include "data/repositories/inventory_movements_repository.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "session/session_context.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kelvra {

class ProviderContainer;

using ProductLocationStock = QList<std::pair<QString, LevelsByVariant>>;

// The store's currency symbol when it has one, else its currency, else "MVR".
QString variantCurrencyLabel(const SessionContext &session);
// Price, policy, selling by unit, SKU and barcode, joined with "  •  ".
QString variantMetaLine(const VariantModel &variant, const QString &currency);
// The variant's available stock over every location (0 without a level anywhere).
double variantTotalAvailable(const ProductLocationStock &stock, const QString &variantId);
// A level's figure as it reads: 4, 2.5.
QString stockFigureText(double value);

enum class StockChipKind { checking, outOfStock, low, inStock, unavailable };
struct StockChipLook {
    StockChipKind kind = StockChipKind::unavailable;
    QString text;
};
// "Checking stock…", "Out of stock", "Low stock · 4", "5 in stock" or "Stock unavailable".
StockChipLook stockChipLook(std::optional<double> total, bool loading, bool failed);

// One position write of a reorder.
struct VariantPositionWrite {
    QString variantId;
    int position = 0;

    bool operator==(const VariantPositionWrite &) const = default;
};
// `newIndex` as a drop reports it (the place before the moved row is taken out): a move down
// counts one less. Every place between the two, in order, from 0; none for a drop in place.
QList<VariantPositionWrite> variantReorderWrites(int oldIndex, int newIndex,
                                                 const QStringList &variantIds);

enum class StockMutationMode { adjust, set };

class StockAdjustForm {
public:
    StockAdjustForm(QString variantId, QString locationId, double onHand);

    StockMutationMode mode = StockMutationMode::adjust;
    AdjustmentReason reason = AdjustmentReason::correction;
    QString quantityText = QStringLiteral("1");

    double onHand() const { return m_onHand; }
    // The typed figure; none when it does not read as a number.
    std::optional<double> entered() const;
    // On hand after the write; on hand itself while nothing readable is typed.
    double preview() const;
    // Something readable, not 0 to adjust, not below 0 to set, and on hand stays at 0 or more.
    bool canSubmit() const;
    // The typed figure (0 when none) moved by `step`; a decimal stays a decimal.
    void bump(int step);

    // The write to send now: a new request id for a new submission, the same one again after
    // an uncertain outcome.
    InventoryQuantityAction action();
    // A failed write: a definite refusal lets the next submission go under a new id.
    void failed(std::exception_ptr error);

private:
    QString m_variantId;
    QString m_locationId;
    double m_onHand = 0;
    RetryKey<InventoryQuantityChange> m_key;
    std::optional<InventoryQuantityChange> m_sent;
};

// The sheet's write, then the location's levels of the product read again from the server
// and the product's stock by location reloaded. Failures reach the caller, who tells the
// form; the result is the server's old and new quantity. `written` runs once the server has
// taken the write, before the reads.
QCoro::Task<InventoryMutationResult> submitStockChange(ProviderContainer &container,
                                                       StockMutationMode mode,
                                                       InventoryQuantityAction action,
                                                       QString productId,
                                                       std::function<void()> written = {});

// The product's stock by location read again (after a write elsewhere).
void reloadProductStock(ProviderContainer &container, const QString &productId);

} // namespace kelvra
