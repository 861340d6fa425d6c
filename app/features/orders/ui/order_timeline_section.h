#pragma once
// The order sheet's fulfilment records and activity log: two labelled cards, each following
// its own entry (loading, failure, empty, the list as received).

#include "data/models/order_model.h"
#include "data/models/order_timeline_model.h"
#include "features/orders/state/order_perms.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class Clock;
class OrderSheetCard;
class ProviderContainer;

class OrderEventTile : public QFrame {
    Q_OBJECT
public:
    OrderEventTile(const OrderEventModel &event, const Clock &clock, QWidget *parent = nullptr);

    QString title() const;
    // The subtitle lines, top to bottom.
    QStringList lines() const;
    bool marksInternal() const { return m_internal != nullptr; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_internal = nullptr;
    QList<QLabel *> m_lines;
};

class OrderTimelineSection : public QWidget {
    Q_OBJECT
public:
    OrderTimelineSection(ProviderContainer &container, const OrderModel &order, OrderPerms perms,
                         QWidget *parent = nullptr);
    ~OrderTimelineSection() override;

    // A newer copy of the order (the empty fulfilment hint reads it).
    void setOrder(const OrderModel &order);

    OrderSheetCard *fulfillmentsCard() const { return m_fulfillments; }
    OrderSheetCard *activityCard() const { return m_activity; }
    QList<OrderEventTile *> eventTiles() const;

private:
    void showFulfillments();
    void showEvents();

    ProviderContainer &m_container;
    OrderModel m_order;
    OrderPerms m_perms;
    OrderSheetCard *m_fulfillments = nullptr;
    OrderSheetCard *m_activity = nullptr;
    Subscription m_fulfillmentsWatch;
    Subscription m_eventsWatch;
};

} // namespace kelvra
