#pragma once
// The holder of the sale being built (cartProvider), its copy in the device cache under
// "persisted_cart", the automatic-discount switch and the customer-display mirror.
//
// Every operation is synchronous and assigns a new state through the always-notify form, so
// a refused quantity still reaches its field. Writes start only once the saved cart has been
// read (or a snapshot loaded); whoever adds lines at start-up awaits hydrated() first, or the
// saved cart read afterwards would replace them.

#include "data/models/sale/cart_state.h"
#include "data/models/sale/cart_state_json.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/task_scope.h"

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;

class CartNotifier final : public Notifier<CartState> {
public:
    explicit CartNotifier(std::shared_ptr<AppDatabase> database);
    ~CartNotifier() override;

    // Catalogue lines. A stock refusal changes nothing and answers false, so the caller
    // says "added" only when it was.
    //
    // Every change that adds a line, or sets a quantity, a price or a discount, is refused
    // (false, the cart as it was, the reason in refusal()) when the cart would then hold
    // more than a sale may (cartAmountProblem): a quantity outside 1 to kMaxLineQuantity, a
    // negative price or line total, an amount or a sum beyond kMaxMoneyAmount.
    bool addVariant(const VariantModel &variant, const QString &productTitle,
                    const std::optional<QString> &imageUrl = std::nullopt,
                    std::int64_t quantity = 1,
                    std::optional<double> availableQuantity = std::nullopt);
    bool addItem(const VariantModel &variant, const QString &productTitle,
                 const std::optional<QString> &imageUrl, std::int64_t quantity,
                 std::optional<double> availableQuantity = std::nullopt);
    bool addEmbeddedPriceItem(const QString &scannedCode, const std::optional<QString> &imageUrl,
                              const QString &productTitle, const VariantModel &variant,
                              Money price);
    bool addEmbeddedWeightItem(const std::optional<QString> &imageUrl, const QString &productTitle,
                               const VariantModel &variant, const QString &unitCode, double weight);
    bool addWeightBasedItem(const std::optional<QString> &imageUrl, const QString &productTitle,
                            const VariantModel &variant, const QString &unitCode, Money unitPrice,
                            double enteredQuantity);
    bool addCustomItem(const std::optional<QString> &note, std::int64_t quantity,
                       bool requiresShipping, const std::optional<QString> &sku, bool taxable,
                       Money price, const QString &title);
    // A recalled line: merged into the line of the same variant unless unit-based.
    bool addItemDirectly(const CartItem &item);

    bool updateQuantity(const QString &id, std::int64_t quantity);
    // Both throw AppException "Item not found" for an unknown id.
    void incrementQuantity(const QString &id);
    void decrementQuantity(const QString &id);
    void removeItem(const QString &id);
    void setItemBatch(const QString &id, const std::optional<QString> &batchId,
                      const std::optional<QString> &batchLabel);
    bool overrideItemPrice(const QString &id, const std::optional<QString> &reason, Money newPrice);
    void resetItemPrice(const QString &id);

    bool applyManualDiscount(const QString &discountCode, const std::optional<QString> &reason,
                             Money amount);
    bool applyOrderDiscount(const QString &discountCode, Money amount);
    void removeOrderDiscount();
    void setCustomer(const std::optional<CustomerModel> &customer);
    void setFulfillmentType(const std::optional<QString> &fulfillmentType);
    void setShippingMethod(const std::optional<SelectedShippingMethod> &method);
    void clearShippingMethod();
    void setShippingAddress(const std::optional<CustomerAddress> &address);
    void setBillingAddress(const std::optional<CustomerAddress> &address);
    // Empties the cart; the sale attempt goes with it.
    void clearCart();

    // Why the last refused change was refused; none once a change is taken.
    const std::optional<QString> &refusal() const { return m_refusal; }

    const std::optional<CartSaleAttempt> &saleAttempt() const { return m_saleAttempt; }
    // Keeps `attempt` with the cart and completes once the saved cart holds it; throws when
    // that write fails (the sale must not leave without its id on the device).
    QCoro::Task<> keepSaleAttempt(CartSaleAttempt attempt);
    // Forgets the attempt (the server refused it: the next Complete is a new sale).
    void dropSaleAttempt();

    // Reads "persisted_cart" once; started by cartProvider. Failures leave the cart as it is.
    QCoro::Task<> loadPersistedCart();
    // Completes once the saved cart has been read (or a snapshot loaded).
    QCoro::Task<> hydrated();
    bool isHydrated() const { return m_hydrated; }
    // The cart map, with the sale attempt when one is kept.
    Json captureSnapshot() const;
    // Throws on an unreadable map, before anything is assigned. The map's sale attempt (none
    // without one) replaces the kept one.
    void loadFromSnapshot(const Json &map);
    // Completes when the last write started has ended, at once when none was.
    QCoro::Task<> flushPersist();

    TaskScope &tasks() { return m_tasks; }

private:
    void assign(CartState next);
    bool assignChecked(CartState next);
    bool refuse(QString problem);
    void markHydrated();
    void startWrite();
    bool updateLines(const QString &id, const std::function<CartItem(const CartItem &)> &change);

    std::shared_ptr<AppDatabase> m_database;
    std::optional<CartSaleAttempt> m_saleAttempt;
    std::optional<QString> m_refusal;
    bool m_hydrated = false;
    std::shared_ptr<SharedResult<void>> m_hydratedSignal = std::make_shared<SharedResult<void>>();
    std::shared_ptr<SharedResult<void>> m_pendingWrite;
    // The last write started; read on the database worker to skip overtaken writes.
    std::shared_ptr<std::atomic<quint64>> m_writeGeneration =
        std::make_shared<std::atomic<quint64>>(0);
    TaskScope m_tasks;
};

// App-lifetime; the clear-all calls clearCart rather than discarding it.
extern const NotifierProvider<CartNotifier> cartProvider;

class SkipAutomaticDiscountsNotifier final : public Notifier<bool> {
public:
    SkipAutomaticDiscountsNotifier()
        : Notifier<bool>(false)
    {}
    void set(bool skip) { setState(skip); }
};

// The sale's switch that turns the server's automatic discounts off; not part of the cart.
extern const NotifierProvider<SkipAutomaticDiscountsNotifier> skipAutomaticDiscountsProvider;

// The figures the customer display shows beside the lines, in cents.
struct CartDisplayTotals {
    std::int64_t subtotalCents = 0;
    std::int64_t taxCents = 0;
    std::int64_t totalCents = 0;
    // The manual plus the automatic discount.
    std::int64_t totalDiscountCents = 0;
    bool operator==(const CartDisplayTotals &) const = default;
};

// The checkout figures the display mirrors: the checkout total (taxSummaryProvider) and the
// discounts it subtracted, never the cart's flat-rate tax.
extern const Provider<CartDisplayTotals> cartDisplayTotalsProvider;

// The "updateCart" message for the customer display.
Json cartDisplayMessage(const CartState &cart, const CartDisplayTotals &totals,
                        const QString &currency);

// Sends the cart to the customer display on every change while the window is open; nothing
// for a restaurant store. The root view keeps it alive.
struct CartDisplaySync {
    bool operator==(const CartDisplaySync &) const = default;
};
extern const Provider<CartDisplaySync> cartDisplaySyncProvider;

} // namespace kelvra
