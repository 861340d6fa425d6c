#pragma once
// One retail order in full, in a sheet over the window: header with number, channel and
// badges; customer, address, pickup, note, lines (with what the returns gave back of each),
// totals (with what was refunded), insurance claim, payments, timeline and returns. It shows the
// freshest copy the server returned: while loading, the copy it was opened with; after a failed
// reload, the last good copy with "Could not refresh".

#include "data/models/order_model.h"
#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/order_perms.h"
#include "features/orders/ui/order_document_actions.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/busy_guard.h"
#include "foundation/utils/async/task_scope.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QHash>
#include <QtWidgets/QWidget>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ActionRunner;
class BottomSheet;
class OrderActionBar;
class OrderLineItemTile;
class OrderPill;
class OrderReturnsSection;
class OrderTimelineSection;
class OrderTransactionTile;
class ProviderContainer;

class OrderDetailSheet : public QWidget {
    Q_OBJECT
public:
    OrderDetailSheet(ProviderContainer &container, const OrderModel &order, OrderPerms perms,
                     OrderMoneyFormat money, OrderDocumentActions::Share share = {},
                     QWidget *parent = nullptr);
    ~OrderDetailSheet() override;

    // The copy on screen now.
    const OrderModel &order() const { return m_shown; }
    const OrderPerms &perms() const { return m_perms; }
    // The document actions the action bar calls.
    OrderDocumentActions *documentActions() const { return m_documents; }
    // The last block: the order's actions, under the sheet's one busy flag.
    OrderActionBar *actionBar() const { return m_actionBar; }

    QLabel *numberLabel() const { return m_number; }
    QLabel *refreshNote() const { return m_refreshNote; }
    QToolButton *closeButton() const { return m_close; }
    QList<OrderPill *> badges() const;
    QList<OrderLineItemTile *> lineTiles() const;
    QList<OrderTransactionTile *> transactionTiles() const;
    OrderTimelineSection *timeline() const { return m_timeline; }
    OrderReturnsSection *returns() const { return m_returns; }
    // The section labels shown, top to bottom.
    QStringList sectionLabels() const;
    // Every text of the content blocks, for tests.
    QStringList blockTexts() const;

private:
    void onDetail();
    void onReturns();
    void showOrder(const OrderModel &order);
    void rebuildHeader();
    QWidget *buildBlocks();
    void closeSheet();
    QCoro::Task<bool> fulfillGroupLines(QList<LineItemModel> lines, QString locationName);
    void startInsurerPayment(const OrderInsuranceFigures &figures);
    void showInsurerPaymentBusy();

    ProviderContainer &m_container;
    OrderModel m_opened;
    OrderModel m_shown;
    OrderPerms m_perms;
    OrderMoneyFormat m_money;
    ActionRunner *m_runner = nullptr;
    OrderDocumentActions *m_documents = nullptr;
    OrderActionBar *m_actionBar = nullptr;
    Subscription m_detail;
    Subscription m_returnsWatch;
    QHash<QString, OrderLineReturns> m_lineReturns; // by line id, from the last returns read

    QLabel *m_number = nullptr;
    QWidget *m_channel = nullptr;
    QWidget *m_badgeRow = nullptr;
    QLabel *m_refreshNote = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QWidget *m_blocks = nullptr;
    OrderTimelineSection *m_timeline = nullptr;
    OrderReturnsSection *m_returns = nullptr;
    // One insurer payment at a time, across rebuilds of the claim card.
    BusyFlag m_insurerPayment;
    TaskScope m_tasks;
};

// Opens the sheet for `order` over `caller`'s window and returns at once: the user's order
// permissions and the store's money format are read from `container`. Nothing waits for it
// and nothing is refreshed when it closes.
BottomSheet *showOrderDetailsSheet(QWidget *caller, ProviderContainer &container,
                                   const OrderModel &order, OrderDocumentActions::Share share = {});

} // namespace kelvra
