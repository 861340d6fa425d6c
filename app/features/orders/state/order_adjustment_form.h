#pragma once
// What the item adjustment of an order decides without widgets: whether an order may be
// amended or exchanged, which line quantities are fixed, the start and check of each
// quantity, the payload sent for the preview, the rows shown from the server's preview, and
// the product picker's rows. The server computes every figure; nothing here prices anything.

#include "data/models/order_model.h"
#include "data/models/product_model.h"
#include "features/orders/state/preview_commit_controller.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

// Units of delivered lines may be taken back (exchange): not cancelled, with a customer, not on
// credit, not refunded, fulfilled / shipped / delivered, no insurance claim.
bool canExchangeOrderItems(const OrderModel &order);
// Quantities may still change (amend): open, not (partly) refunded, nothing handed over, not
// ready or picked up, no insurance claim and no line fixed by isAdjustmentLineFixed.
bool canAmendOrderItems(const OrderModel &order);
// Sold by unit or weight, or drawn from a batch: its quantity is not edited here.
bool isAdjustmentLineFixed(const LineItemModel &line);

// "Exchange #1042" / "Edit items #1042".
QString orderAdjustmentTitle(const OrderModel &order, bool isExchange);
// Exchange: "0" (units taken back); amend: the line's quantity with no decimals.
QString adjustmentStartQuantity(const LineItemModel &line, bool isExchange);
// The line's picture: its variant's image, else its product's primary image.
std::optional<QString> adjustmentLineImageUrl(const LineItemModel &line);
// "Title" or "Title / Variant".
QString adjustmentLineTitle(const LineItemModel &line);

inline constexpr int kAdjustmentMaxQuantity = 1000;
// None when `text` is an integer from `min` to 1000; else "<min>-1000".
std::optional<QString> adjustmentQuantityError(const QString &text, int min);
// The typed quantity with one more unit, as a product picked again adds it; an unreadable
// text counts as 0.
QString adjustmentQuantityPlusOne(const QString &text);
// "Enter a reason." when the trimmed reason is empty.
std::optional<QString> adjustmentReasonError(const QString &reason);

struct AdjustmentAdditionInput {
    QString variantId;
    QString quantityText;
};

struct OrderAdjustmentDraft {
    bool isExchange = false;
    QString reason;
    bool restock = false;
    // Line id to the text of its field, for the order's lines.
    QList<std::pair<QString, QString>> quantities;
    QList<AdjustmentAdditionInput> additions; // in the order added
};

// {"mode", "reason", "restock", "items", "additions"} as the preview expects; call only with
// a draft whose fields passed their checks.
Json orderAdjustmentPayload(const OrderModel &order, const OrderAdjustmentDraft &draft);

// `currency`, a blank and the value with two decimals; absent or not a number reads 0.00.
QString correctionMoney(const Json &value, const QString &currency);

QList<CorrectionPreviewRow> orderAdjustmentPreviewRows(const Json &preview, bool isExchange,
                                                       const QString &currency);
// "Loyalty adjustment: <n> points" when the preview carries "loyalty_points_delta".
std::optional<QString> adjustmentLoyaltyLine(const Json &preview);
// The adjustment's preview as its dialog shows it: the rows, the loyalty line as the note.
PreviewCommitController::ReadPreview orderAdjustmentPreviewReader(bool isExchange,
                                                                  QString currency);

// ---- the product picker

inline constexpr int kAdjustmentPickerPageSize = 20;

// One page of the catalogue search: text (empty for all), page from 1, the location searched
// (none: the store's) and whether only variants in stock are wanted.
using AdjustmentProductSearch = std::function<QCoro::Task<QList<ProductModel>>(
    QString query, int page, std::optional<QString> locationId, bool inStock)>;

struct AdjustmentProductChoice {
    std::optional<QString> imageUrl;
    QString title;
    VariantModel variant;
};

struct AdjustmentPickerRow {
    ProductModel product;
    VariantModel variant;
    bool selectable = false;
    QString subtitle; // variant title, "SKU ...", availability, joined by " · "

    AdjustmentProductChoice choice() const;
};

// "Backorder allowed", "Location unavailable" or "<n> available".
QString adjustmentAvailabilityText(const VariantModel &variant,
                                   const std::optional<QString> &locationId);
QList<AdjustmentPickerRow> adjustmentPickerRows(const QList<ProductModel> &products, bool inStock,
                                                const std::optional<QString> &locationId);
// Shown when the page gives no row.
QString adjustmentPickerEmptyText(const QList<ProductModel> &products, bool inStock);
// A page this full may have a next one.
inline bool adjustmentPickerHasNextPage(qsizetype productsOnPage)
{
    return productsOnPage >= kAdjustmentPickerPageSize;
}

} // namespace kelvra
