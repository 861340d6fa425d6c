#pragma once
// The new order screen without its widgets: the order being entered, the totals with the
// server's discount preview (400 ms after the last change, only the latest answer applied)
// and the store's tax rules as the till applies them, the address matching against the
// customer's saved addresses, and the submission with its checks, its body and one
// Idempotency-Key kept for every retry until the server refuses the order for certain.
// Amounts are summed and compared in cents. An answer that arrives after the controller is
// gone changes nothing.

#include "data/models/customer_model.h"
#include "data/models/discount_preview_model.h"
#include "data/models/location_model.h"
#include "data/models/money.h"
#include "data/models/order_model.h"
#include "data/models/product_model.h"
#include "data/models/sale/tax_summary.h"
#include "data/models/shipping_model.h"
#include "data/repositories/order_repository.h"
#include "features/orders/state/new_order_draft.h"
#include "features/orders/state/order_perms.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace kelvra {

class AuthState;
class Clock;
class ClockTimer;
class ProviderContainer;

// What a created order reports back to the list.
struct NewOrderCreated {
    OrderModel order;
    QString displayNumber;
    // "Order #1003 created.", with the total and the balance still due as the server booked
    // them and, for cash, the tendered amount and the change.
    QString message;
};

class NewOrderController {
public:
    // The seam to the screen's question "Save address?": yes, no, or nothing when dismissed.
    using AskSaveAddress = std::function<QCoro::Task<std::optional<bool>>(CustomerModel)>;

    NewOrderController(ProviderContainer &container, Clock &clock);
    ~NewOrderController();
    NewOrderController(const NewOrderController &) = delete;
    NewOrderController &operator=(const NewOrderController &) = delete;

    // Told after every change of what the screen shows.
    std::function<void()> onChanged;
    // Every message of the screen.
    std::function<void(QString)> onMessage;
    AskSaveAddress askSaveAddress;

    // ---- the order being entered
    OrderSourceChannel channel() const { return m_channel; }
    const std::optional<CustomerModel> &customer() const { return m_customer; }
    const QList<NewOrderLine> &lines() const { return m_lines; }
    NewOrderFulfilment fulfilment() const { return m_fulfilment; }
    const std::optional<CustomerAddress> &shippingAddress() const { return m_shippingAddress; }
    const std::optional<CustomerAddress> &billingAddress() const { return m_billingAddress; }
    bool billingSameAsShipping() const { return m_billingSameAsShipping; }
    const std::optional<SelectedShippingMethod> &shippingMethod() const { return m_shippingMethod; }
    const std::optional<QDateTime> &pickupAt() const { return m_pickupAt; }
    const std::optional<QString> &pickupLocationId() const { return m_pickupLocationId; }
    const std::optional<QString> &originLocationId() const { return m_originLocationId; }
    NewOrderPayment paymentMode() const { return m_paymentMode; }
    bool skipAutomaticDiscounts() const { return m_skipAutomaticDiscounts; }
    bool sendConfirmation() const { return m_sendConfirmation; }
    const QString &note() const { return m_note; }
    const QString &phone() const { return m_phone; }
    const QString &email() const { return m_email; }
    const QString &amountText() const { return m_amountText; }
    const QString &reference() const { return m_reference; }
    const QString &discountCode() const { return m_discountCode; }
    const QString &manualDiscountText() const { return m_manualDiscountText; }

    // ---- derived
    QString currencyCode() const;
    QString moneyCents(qint64 cents) const;
    // The location products are searched at and the order is placed for.
    std::optional<QString> orderLocationId() const;
    // Catalogue lines' prices may be edited only by those allowed to override prices.
    bool canEditPrice() const;
    bool canCreate() const;
    qint64 subtotalCents() const;
    qint64 automaticDiscountCents() const;
    qint64 manualDiscountCents() const;
    qint64 shippingCents() const;
    // The store's rates over the lines, less the discounts' share, rounded once; the caption
    // and whether prices include it come with it. Shipping is never taxed.
    TaxSummary taxSummary() const;
    qint64 taxCents() const;
    // What the server books and the payment is measured against: discounted lines, the tax
    // when it is added, shipping.
    qint64 netTotalCents() const;
    // The payment chips on offer: cash on delivery only while shipping.
    QList<NewOrderPayment> offeredPayments() const;
    // "2 items on this order."; "Add products or a custom line to get started."
    QString itemsSubtitle() const;
    // "Create order  ·  MVR 12.50", "Saving…"
    QString submitLabel() const;
    bool canSubmit() const { return !m_submitting && !m_lines.isEmpty(); }
    bool isSubmitting() const { return m_submitting; }
    const std::optional<DiscountPreviewResult> &preview() const { return m_preview; }
    bool isPreviewLoading() const { return m_previewLoading; }
    // The store's tax rules are still being fetched (the copy in memory stands meanwhile).
    bool isTaxLoading() const;
    const QString &idempotencyKey() const { return m_idempotencyKey; }
    // The typed note, then the pickup time line; nothing without either.
    std::optional<QString> buildNote() const;
    // The address as the order body carries it: no id, absent members left out.
    static std::optional<Json> addressToJson(const std::optional<CustomerAddress> &address);

    // ---- actions
    void setChannel(OrderSourceChannel channel);
    // Copies the customer's phone and e-mail into empty contact fields and takes the default
    // (else first) saved address when none is set, switching an undecided fulfilment to ship.
    void setCustomer(CustomerModel customer);
    void clearCustomer();
    void addLine(NewOrderLine line);
    void setLineQty(int index, double qty);
    void setLinePrice(int index, qint64 priceCents);
    void removeLine(int index);
    // Whether switching to `id` must be confirmed first (it clears the lines).
    bool originChangeNeedsConfirmation(const std::optional<QString> &id) const;
    void setOriginLocation(const std::optional<QString> &id);
    // `locations`: the store's list when loaded, for the pickup location's preselection.
    void setFulfilment(NewOrderFulfilment mode,
                       const std::optional<QList<LocationModel>> &locations = std::nullopt);
    void setPickupLocation(const std::optional<QString> &id);
    void setPickupAt(const std::optional<QDateTime> &at);
    void setShippingAddress(const std::optional<CustomerAddress> &address);
    void setBillingAddress(const std::optional<CustomerAddress> &address);
    void setBillingSameAsShipping(bool same);
    void setShippingMethod(const std::optional<SelectedShippingMethod> &method);
    // The destination for a rates quote, or a message and nothing.
    std::optional<QString> shippingDestination();
    // Fills an empty amount with the total for the modes that take an amount.
    void setPaymentMode(NewOrderPayment mode);
    void setSkipAutomaticDiscounts(bool skip);
    void setDiscountCode(const QString &code);
    void setManualDiscountText(const QString &text);
    void setNote(const QString &text);
    void setPhone(const QString &text);
    void setEmail(const QString &text);
    void setAmountText(const QString &text);
    void setReference(const QString &text);
    void setSendConfirmation(bool on);

    // The typed address as the order uses it: a saved address of the customer that matches
    // exactly, else (asked first) saved to the customer, else as typed.
    QCoro::Task<CustomerAddress> resolveTypedAddress(CustomerAddress typed);

    // The product the screen was opened with, or nothing (a failure counts as nothing).
    QCoro::Task<std::optional<ProductModel>> loadProduct(QString productId);
    // The variant to add without asking: the one named, else the only one.
    static std::optional<VariantModel> preselectedVariant(const ProductModel &product,
                                                          const std::optional<QString> &variantId);

    // Checks, builds and sends the order; nothing (after a message) when a check fails or the
    // request fails. A retry sends the same Idempotency-Key unless the server refused the
    // order for certain (a 4xx other than 408 and 429): nothing was booked under that key.
    QCoro::Task<std::optional<NewOrderCreated>> submit();
    // The request `submit` would send, or the first failing check's message.
    std::variant<CreateOrderRequest, QString> buildRequest() const;

    // Restarts the 400 ms pause before the next preview.
    void schedulePreview();
    QCoro::Task<> runPreview();

private:
    void changed();
    void message(const QString &text);
    AuthState auth() const;

    ProviderContainer &m_container;
    Clock &m_clock;
    OrderSourceChannel m_channel = OrderSourceChannel::phone;
    std::optional<CustomerModel> m_customer;
    QList<NewOrderLine> m_lines;
    NewOrderFulfilment m_fulfilment = NewOrderFulfilment::undecided;
    std::optional<CustomerAddress> m_shippingAddress;
    std::optional<CustomerAddress> m_billingAddress;
    bool m_billingSameAsShipping = true;
    std::optional<SelectedShippingMethod> m_shippingMethod;
    std::optional<QDateTime> m_pickupAt;
    std::optional<QString> m_pickupLocationId;
    std::optional<QString> m_originLocationId;
    NewOrderPayment m_paymentMode = NewOrderPayment::unpaid;
    bool m_skipAutomaticDiscounts = false;
    bool m_sendConfirmation = true;
    QString m_note;
    QString m_phone;
    QString m_email;
    QString m_amountText;
    QString m_reference;
    QString m_discountCode;
    QString m_manualDiscountText;
    std::optional<DiscountPreviewResult> m_preview;
    bool m_previewLoading = false;
    int m_previewSeq = 0;
    std::unique_ptr<ClockTimer> m_previewTimer;
    bool m_submitting = false;
    QString m_idempotencyKey;
    Subscription m_taxConfigurationWatch;
    Subscription m_taxSettingsWatch;
    TaskScope m_tasks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
