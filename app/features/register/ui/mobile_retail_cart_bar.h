#pragma once
// The slim bar along the bottom of the register below 900 px: the item count and total, which
// open the phone cart, and Checkout. Follows the cart holder and the checkout total.

#include "data/models/sale/cart_state.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <vector>

class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class Router;

class MobileRetailCartBar : public QFrame {
    Q_OBJECT
public:
    MobileRetailCartBar(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

    // "Cart is empty", "1 item", "3 items".
    static QString itemsText(std::int64_t totalItems);

    QLabel *countText() const { return m_count; }
    QLabel *totalText() const { return m_total; }
    QLabel *badge() const { return m_badge; }
    QPushButton *checkoutButton() const { return m_checkout; }
    // The left part: tappable only with lines, pushing "/cart".
    QWidget *cartArea() const { return m_area; }

Q_SIGNALS:
    // The payment screen closed and the register is still shown.
    void paymentClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    QCoro::Task<void> openPayment();

    ProviderContainer &m_container;
    Router &m_router;
    CartState m_cart;
    qint64 m_totalCents = 0;
    QWidget *m_area = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_checkout = nullptr;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
};

} // namespace kelvra
