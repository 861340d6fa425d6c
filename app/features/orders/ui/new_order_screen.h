#pragma once
// The manual order entry ("/orders/new"): an order that came by phone or a social channel,
// entered on one screen and created once. At 960 px or wider the sections stand in two
// columns that scroll apart, the totals and the submit button on the right; narrower they
// form one list with the submit button in a bar below. Everything the screen shows and every
// rule lives in NewOrderController; the screen mirrors it and opens the dialogs. Without the
// right to create orders it shows only the refusal. It cannot be left while the order is
// being created.

#include "features/orders/state/new_order_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

struct AddressDialogRequest;
class NewOrderAddressCard;
class NewOrderBillingSection;
class NewOrderChips;
class NewOrderCustomerCard;
class NewOrderDiscountsSection;
class NewOrderFulfilmentPicker;
class NewOrderLocationDropdown;
class NewOrderPickupCard;
class NewOrderSectionCard;
class NewOrderShippingMethodCard;
class NewOrderTotalsCard;
class ProgressRing;
class ProviderContainer;
class Router;

class NewOrderScreen : public QWidget {
    Q_OBJECT
public:
    NewOrderScreen(ProviderContainer &container, Router &router,
                   std::optional<QString> productId = std::nullopt,
                   std::optional<QString> variantId = std::nullopt, QWidget *parent = nullptr);
    ~NewOrderScreen() override;

    NewOrderController &controller() const { return *m_controller; }
    bool isWide() const { return m_wide; }
    bool isRefused() const { return m_refusal != nullptr; }
    QLabel *refusalLabel() const { return m_refusal; }
    QPushButton *submitButton() const { return m_submit; }
    QWidget *submitBar() const { return m_submitBar; }
    QPushButton *addProductButton() const { return m_addProduct; }
    QPushButton *customItemButton() const { return m_customItem; }
    NewOrderSectionCard *itemsCard() const { return m_items; }
    NewOrderChips *channelChips() const { return m_channels; }
    NewOrderChips *paymentChips() const { return m_payments; }
    NewOrderFulfilmentPicker *fulfilmentPicker() const { return m_fulfilmentPicker; }
    NewOrderLocationDropdown *originChooser() const { return m_origin; }
    NewOrderLocationDropdown *pickupChooser() const { return m_pickupLocation; }
    NewOrderTotalsCard *totalsCard() const { return m_totals; }
    NewOrderDiscountsSection *discounts() const { return m_discounts; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *amountField() const { return m_amount; }
    QPlainTextEdit *noteField() const { return m_note; }
    const TaskScope &tasks() const { return m_tasks; }
    // The column scroll areas: two when wide, one when narrow.
    QList<QScrollArea *> visibleColumns() const;

    // The actions behind the controls, for the tests as for the buttons.
    QCoro::Task<> addProduct();
    QCoro::Task<> addCustomItem();
    QCoro::Task<> pickCustomer();
    QCoro::Task<> chooseOrigin(QString id);
    QCoro::Task<> pickShippingMethod();
    QCoro::Task<> editShippingAddress();
    QCoro::Task<> editBillingAddress();
    QCoro::Task<> submit();
    // Leaves the screen unless the order is being created.
    bool leave();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildRefusal();
    void build();
    void arrange();
    void sync();
    void syncLines();
    void syncLocations();
    void snack(const QString &text);
    QCoro::Task<> seedPreselectedLine(QString productId, std::optional<QString> variantId);
    QCoro::Task<> pickPickupTime();
    // The address dialog over `request`; its typed address, resolved, as the shipping or
    // billing address.
    QCoro::Task<> typeAddress(AddressDialogRequest request, bool billing);
    // One of the customer's saved addresses as the shipping address, or as the billing one.
    QCoro::Task<> pickSavedAddress(bool billing);
    QCoro::Task<std::optional<bool>> askSaveAddress(CustomerModel customer);

    ProviderContainer &m_container;
    Router &m_router;
    std::unique_ptr<NewOrderController> m_controller;
    bool m_wide = false;
    bool m_arranged = false;
    QLabel *m_refusal = nullptr;
    QVBoxLayout *m_root = nullptr;
    QScrollArea *m_left = nullptr;
    QScrollArea *m_right = nullptr;
    QScrollArea *m_single = nullptr;
    QWidget *m_columns = nullptr;
    QWidget *m_submitBar = nullptr;
    QWidget *m_rightTail = nullptr;
    NewOrderSectionCard *m_channel = nullptr;
    NewOrderSectionCard *m_fulfilledFrom = nullptr;
    NewOrderSectionCard *m_customerSection = nullptr;
    NewOrderSectionCard *m_items = nullptr;
    NewOrderSectionCard *m_fulfilment = nullptr;
    NewOrderSectionCard *m_billingSection = nullptr;
    NewOrderSectionCard *m_discountSection = nullptr;
    NewOrderSectionCard *m_payment = nullptr;
    NewOrderSectionCard *m_noteSection = nullptr;
    NewOrderSectionCard *m_notifications = nullptr;
    NewOrderChips *m_channels = nullptr;
    NewOrderLocationDropdown *m_origin = nullptr;
    NewOrderCustomerCard *m_customer = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QPushButton *m_addProduct = nullptr;
    QPushButton *m_customItem = nullptr;
    NewOrderFulfilmentPicker *m_fulfilmentPicker = nullptr;
    NewOrderAddressCard *m_shippingAddress = nullptr;
    NewOrderShippingMethodCard *m_shippingMethod = nullptr;
    NewOrderLocationDropdown *m_pickupLocation = nullptr;
    NewOrderPickupCard *m_pickupTime = nullptr;
    NewOrderBillingSection *m_billing = nullptr;
    NewOrderDiscountsSection *m_discounts = nullptr;
    NewOrderChips *m_payments = nullptr;
    QWidget *m_codPanel = nullptr;
    QLabel *m_amountLabel = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_reference = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QCheckBox *m_sendConfirmation = nullptr;
    NewOrderTotalsCard *m_totals = nullptr;
    QPushButton *m_submit = nullptr;
    ProgressRing *m_saving = nullptr;
    int m_shownLineCount = -1;
    QString m_shownLineKeys;
    Subscription m_locations;
    TaskScope m_tasks;
};

} // namespace kelvra
