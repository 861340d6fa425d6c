#pragma once
// The register's cart column on a desktop-wide window: header, customer, fulfilment, lines,
// totals and the buttons that park the sale or take it to payment. Everything comes from the
// cart holder, the checkout total and the discount summary; every control calls the cart
// holder or opens a dialog through RegisterDialogs. A control whose dialog or screen is not
// built is hidden.

#include "data/models/sale/cart_state.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/ui/cart_lines.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

// The batch the picker chose; no batch for the automatic choice, which clears the line's.
struct BatchPickerResult {
    std::optional<QString> batchId;
    std::optional<QString> batchLabel;
};
// Opens the batch picker of a variant's stock batches; none when dismissed.
using BatchPicker = std::function<QCoro::Task<std::optional<BatchPickerResult>>(
    QWidget *parent, std::optional<QString> batchId, std::optional<QString> locationId,
    QString variantId)>;
// Opens the shipping method picker, which stores its choice in the cart holder itself.
using ShippingMethodPicker = std::function<QCoro::Task<void>(QWidget *parent)>;

// What the cart panel and the phone cart open. An empty picker is one not built: its entries
// are hidden.
struct CartPanelServices {
    std::shared_ptr<RegisterDialogs> dialogs = nullptr;
    BatchPicker batchPicker = nullptr;
    ShippingMethodPicker shippingPicker = nullptr;

    // Whether `dialog` is offered; a control for one that is not stays hidden.
    bool offers(RegisterDialogs::Dialog dialog) const;
};

// The app's dialogs, the batch picker and the fulfilment sheet.
CartPanelServices appCartPanelServices(ProviderContainer &container);

// The selected store's currency code, empty for none (formatMoney then writes "MVR").
QString cartCurrency(ProviderContainer &container);
// Administrators or holders of "quotations:write".
bool maySaveQuotation(ProviderContainer &container);
// The "Save as quotation" tool button of the cart's header or bar; its dialog runs in `tasks`,
// anchored at `anchor`, and does nothing once `anchor` is gone.
QToolButton *makeSaveQuotationButton(const QString &objectName,
                                     std::shared_ptr<RegisterDialogs> dialogs, TaskScope &tasks,
                                     QWidget *anchor, QWidget *parent);

// The held orders, opened over `anchor` while it is still there.
QCoro::Task<void> openHeldOrdersOver(std::shared_ptr<RegisterDialogs> dialogs,
                                     QPointer<QWidget> anchor);

// The line controls over the cart holder; the batch picker and the price override dialog run
// in `tasks`, anchored at `owner`, and change nothing once `owner` is gone.
CartLineActions cartLineActionsFor(ProviderContainer &container, const CartPanelServices &services,
                                   QWidget *owner, TaskScope &tasks, bool offerBatch = true);

// Pushes `location` and completes once its page has left the stack again (or the router is
// gone). For "/payment", which the register waits for.
QCoro::Task<void> pushAndWaitUntilClosed(Router &router, QString location);

// The tax line of the totals: the summary's label, a spinner while loading, exempt in green
// italics with a verified mark, an info mark "Tax included in prices" when included.
class CartTaxRow : public QWidget {
    Q_OBJECT
public:
    CartTaxRow(ProviderContainer &container, QString currency, std::optional<QFont> font = {},
               QWidget *parent = nullptr);

    void setCurrency(const QString &currency);
    QLabel *labelText() const { return m_label; }
    QLabel *amountText() const { return m_amount; }
    QWidget *spinner() const { return m_spinner; }
    QLabel *mark() const { return m_mark; }

private:
    void show(const TaxSummary &summary);

    QString m_currency;
    QLabel *m_label = nullptr;
    QLabel *m_amount = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_mark = nullptr;
    TaxSummary m_summary;
    Subscription m_subscription;
};

// Tap to open the customer search; with a customer a close button removes it.
class CartCustomerTile : public QFrame {
    Q_OBJECT
public:
    struct Options {
        bool showHint = true;
        bool nameOnOneLine = true;
        int avatar = 40;
    };
    CartCustomerTile(ProviderContainer &container, std::shared_ptr<RegisterDialogs> dialogs,
                     Options options, QWidget *parent = nullptr);

    void setCart(const CartState &cart);
    void setOptions(Options options);
    QToolButton *removeButton() const { return m_remove; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    ProviderContainer &m_container;
    std::shared_ptr<RegisterDialogs> m_dialogs;
    Options m_options;
    CartState m_cart;
    QToolButton *m_remove = nullptr;
    // Its box and avatar are painted in the theme's colours.
    ThemeRedraw m_themeRedraw{this, [this] { rebuild(); }};
    TaskScope m_tasks;
};

// Subtotal, discount, promotions check, tax, shipping and total, with the discount entry on
// top. The total row follows the checkout total by itself.
class CartTotalsBlock : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showPromotionsCheck = true;
        bool showShipping = true;
        bool compact = false;
    };
    CartTotalsBlock(ProviderContainer &container, std::shared_ptr<RegisterDialogs> dialogs,
                    Options options, QWidget *parent = nullptr);

    void setCart(const CartState &cart);
    void setCurrency(const QString &currency);
    QLabel *totalText() const { return m_total; }
    CartTaxRow *taxRow() const { return m_tax; }

private:
    void refresh();

    ProviderContainer &m_container;
    std::shared_ptr<RegisterDialogs> m_dialogs;
    Options m_options;
    CartState m_cart;
    QString m_currency;
    QWidget *m_discountEntry = nullptr;
    QLabel *m_subtotal = nullptr;
    QWidget *m_discountRow = nullptr;
    QLabel *m_discount = nullptr;
    QWidget *m_promotionsRow = nullptr;
    CartTaxRow *m_tax = nullptr;
    QWidget *m_shippingRow = nullptr;
    QLabel *m_shipping = nullptr;
    QLabel *m_total = nullptr;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
};

class CartPanel : public QFrame {
    Q_OBJECT
public:
    CartPanel(ProviderContainer &container, Router &router, CartPanelServices services,
              QWidget *parent = nullptr);
    ~CartPanel() override;

    // A window from 900 to under 1200 wide: smaller type, no customer hint, 40 px thumbnails.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The cart tabs rail, placed left of the column; the panel takes ownership.
    void setTabsRail(QWidget *rail);

    // Pushes "/payment", waits until it is closed, then says paymentClosed while still shown.
    QCoro::Task<void> openPaymentScreen();

    CartLinesModel *linesModel() const { return m_model; }
    CartLinesView *linesView() const { return m_lines; }
    QPushButton *holdButton() const { return m_hold; }
    QPushButton *checkoutButton() const { return m_checkout; }
    QPushButton *heldOrdersButton() const { return m_heldOrders; }
    QToolButton *saveQuotationButton() const { return m_saveQuotation; }
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    // The payment screen closed and the register is still shown: focus the search field.
    void paymentClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCart(const CartState &cart);
    void showFulfilment(const CartState &cart);
    QCoro::Task<void> hold();

    ProviderContainer &m_container;
    Router &m_router;
    CartPanelServices m_services;
    bool m_compact = false;
    QString m_currency;
    QHBoxLayout *m_row = nullptr;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_badge = nullptr;
    QToolButton *m_saveQuotation = nullptr;
    QToolButton *m_clear = nullptr;
    CartCustomerTile *m_customer = nullptr;
    QFrame *m_fulfilment = nullptr;
    // What the fulfilment tile was built for.
    QString m_fulfilmentKey;
    CartLinesModel *m_model = nullptr;
    CartLinesView *m_lines = nullptr;
    QWidget *m_empty = nullptr;
    CartTotalsBlock *m_totals = nullptr;
    QPushButton *m_heldOrders = nullptr;
    QPushButton *m_hold = nullptr;
    QPushButton *m_checkout = nullptr;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
};

} // namespace kelvra
