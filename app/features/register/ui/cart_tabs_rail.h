#pragma once
// The narrow strip at the left of the register's cart panel: a new-cart button, one tab per
// open cart (label written upwards, count badge, close mark) and the "3/20" counter. Tapping
// a tab switches to it; closing a tab with items asks first.

#include "features/register/state/cart_tabs_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <QtCore/QList>

class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// One tab, 140 px high; draws its own label, icon and badge.
class CartTabTile : public QWidget {
    Q_OBJECT
public:
    explicit CartTabTile(QWidget *parent = nullptr);

    void setTab(const CartTabData &tab, const QString &currency, bool closable);
    const CartTabData &tab() const { return m_tab; }
    // Null while the tab may not be closed.
    QToolButton *closeButton() const { return m_closable ? m_close : nullptr; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    CartTabData m_tab;
    QString m_tooltip;
    bool m_closable = false;
    QToolButton *m_close = nullptr;
    QTimer *m_tooltipDelay = nullptr;
};

class CartTabsRail : public QFrame {
    Q_OBJECT
public:
    explicit CartTabsRail(ProviderContainer &container, QWidget *parent = nullptr);
    ~CartTabsRail() override;

    // What the tabs show now, in order.
    const QList<CartTabData> &tabs() const { return m_tabs; }
    QList<CartTabTile *> tiles() const;
    QToolButton *newCartButton() const { return m_newCart; }
    QString counterText() const;

    // The close mark's road: closes an empty tab at once, asks first otherwise.
    QCoro::Task<> closeTab(CartTabData tab);

    TaskScope &tasks() { return m_tasks; }

private:
    void refresh();

    ProviderContainer &m_container;
    QList<CartTabData> m_tabs;
    QToolButton *m_newCart = nullptr;
    QFrame *m_topRule = nullptr;
    QFrame *m_bottomRule = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_tileLayout = nullptr;
    QList<CartTabTile *> m_tiles;
    QLabel *m_counter = nullptr;
    Subscription m_tabsSubscription;
    Subscription m_cartSubscription;
    Subscription m_totalSubscription;
    Subscription m_authSubscription;
    TaskScope m_tasks;
};

} // namespace kelvra
