#pragma once
// The phone cart at "/cart": the same sale as the register's cart panel, full screen, with
// clearing behind a question, holding, payment, held orders and saving as a quotation.

#include "data/models/sale/cart_state.h"
#include "features/register/ui/cart_panel.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class Router;

class MobileCartScreen : public QWidget {
    Q_OBJECT
public:
    MobileCartScreen(ProviderContainer &container, Router &router, CartPanelServices services,
                     QWidget *parent = nullptr);
    ~MobileCartScreen() override;

    CartLinesModel *linesModel() const { return m_model; }
    CartLinesView *linesView() const { return m_lines; }
    QPushButton *clearButton() const { return m_clear; }
    QToolButton *saveQuotationButton() const { return m_saveQuotation; }
    QPushButton *holdButton() const { return m_hold; }
    QPushButton *checkoutButton() const { return m_checkout; }
    QWidget *bottomBar() const { return m_bottom; }
    bool showsEmptyView() const;

    // "Clear Cart": on yes empties the cart and goes back to the register.
    QCoro::Task<void> askToClear();

private:
    void showCart(const CartState &cart);
    void leave();
    QCoro::Task<void> hold();

    ProviderContainer &m_container;
    Router &m_router;
    CartPanelServices m_services;
    QString m_currency;
    QLabel *m_badge = nullptr;
    QPushButton *m_clear = nullptr;
    QToolButton *m_saveQuotation = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_empty = nullptr;
    CartCustomerTile *m_customer = nullptr;
    CartLinesModel *m_model = nullptr;
    CartLinesView *m_lines = nullptr;
    CartTotalsBlock *m_totals = nullptr;
    QWidget *m_bottom = nullptr;
    QPushButton *m_hold = nullptr;
    QPushButton *m_checkout = nullptr;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
};

} // namespace kelvra
