#pragma once
// One till session as the backend reports it ("/sessions/:id"): an overview of who, where,
// when and the figures with the cash reconciliation, the session's orders and its cash
// movements, on three tabs. The app bar reloads and downloads the Z-report PDF (A4 or
// receipt paper) into Downloads. The screen holds no state beyond the selected tab.

#include "data/models/order_model.h"
#include "data/models/session_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/page_state.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class PageStateView;
class ProviderContainer;
class Router;

// The tender chips of one order: successful sales and captures summed per gateway in the
// order of first appearance; amounts only when there are two or more.
QStringList sessionOrderMethodChips(const OrderModel &order, const QString &currency);

// One order of the session; tappable only when an order sheet can be opened.
class SessionOrderRow : public QFrame {
    Q_OBJECT
public:
    SessionOrderRow(const OrderModel &order, const QString &currency, bool tappable,
                    QWidget *parent = nullptr);

    const OrderModel &order() const { return m_order; }
    bool isTappable() const { return m_tappable; }
    QStringList chipTexts() const { return m_chips; }
    QStringList texts() const;

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    OrderModel m_order;
    bool m_tappable;
    QStringList m_chips;
};

class PosSessionDetailScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { overviewTab = 0, ordersTab = 1, cashTab = 2 };

    PosSessionDetailScreen(ProviderContainer &container, Router &router, QString id,
                           QWidget *parent = nullptr);
    ~PosSessionDetailScreen() override;

    const QString &sessionId() const { return m_id; }
    PageState bodyState() const;
    PageState ordersState() const;
    QTabBar *tabBar() const { return m_tabBar; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *zReportButton() const { return m_zReport; }
    QPushButton *retryButton() const { return m_retry; }             // the session's
    QPushButton *ordersRetryButton() const { return m_ordersRetry; } // the Orders tab's
    QList<SessionOrderRow *> orderRows() const;
    // The visible texts of a tab page, top to bottom.
    QStringList tabTexts(Tab tab) const;
    QString messageText() const;

    void refresh();
    void reloadOrders();
    // Fetches the Z-report for `paper` ("a4" or "receipt") and saves it in Downloads.
    QCoro::Task<> downloadZReport(QString paper);

private:
    void rebuild();
    void rebuildOrders();
    void showTab(int index);
    QWidget *errorPage(const QString &text, QPushButton **retry);
    QWidget *overviewPage(const SessionModel &session, const QString &currency);
    QWidget *cashPage(const SessionModel &session, const QString &currency);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_id;
    Subscription m_session;
    Subscription m_orders;
    bool m_ordersListening = false;

    QToolButton *m_refresh = nullptr;
    QToolButton *m_zReport = nullptr;
    QMenu *m_zReportMenu = nullptr;
    QTabBar *m_tabBar = nullptr;
    PageStateView *m_body = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QScrollArea *m_overview = nullptr;
    PageStateView *m_ordersBody = nullptr;
    QScrollArea *m_ordersScroll = nullptr;
    QScrollArea *m_cash = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_ordersRetry = nullptr;
    QLabel *m_message = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
