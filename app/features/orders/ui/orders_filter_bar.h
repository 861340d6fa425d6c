#pragma once
// The order list's filters: the search field, one scrolling row of channel chips, payment,
// payment type, date and fulfilment pills, and, for the fulfilment queue on a server that
// assigns orders to locations, the assigned location. Every change goes straight to the list
// holder; the bar itself only mirrors the holder's state.

#include "data/models/location_model.h"
#include "features/orders/state/orders_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/line_icon.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProviderContainer;

// "Date"; "Mar 1 – Mar 3"; one day alone when both fall on it; "…" for a missing end.
QString ordersDatePillLabel(const std::optional<QDateTime> &start,
                            const std::optional<QDateTime> &end);

class OrdersFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit OrdersFilterBar(ProviderContainer &container, QWidget *parent = nullptr);
    ~OrdersFilterBar() override;

    // Draws its icons and chips again in the applied theme.
    void redrawInTheme();
    // Mirrors the holder's state; `canFulfill` offers the fulfilment queue.
    void sync(const OrdersState &state, bool canFulfill);

    QLineEdit *searchField() const { return m_search; }
    QToolButton *channelChip(OrderChannelFilter channel) const { return m_chips.value(channel); }
    QComboBox *paymentPill() const { return m_payment; }
    QComboBox *paymentTypePill() const { return m_paymentType; }
    QComboBox *fulfillmentPill() const { return m_fulfillment; }
    QToolButton *datePill() const { return m_date; }
    QToolButton *dateClear() const { return m_dateClear; }
    QLabel *outstandingTag() const { return m_outstanding; }
    QWidget *locationFilter() const { return m_location; }
    QComboBox *locationBox() const { return m_locationBox; }

private:
    std::shared_ptr<OrdersNotifier> holder() const;
    QCoro::Task<> pickDates();
    void syncLocations();

    ProviderContainer &m_container;
    QLineEdit *m_search = nullptr;
    QMap<OrderChannelFilter, QToolButton *> m_chips;
    QComboBox *m_payment = nullptr;
    QComboBox *m_paymentType = nullptr;
    QComboBox *m_fulfillment = nullptr;
    QWidget *m_fulfillmentPill = nullptr;
    QToolButton *m_date = nullptr;
    QToolButton *m_dateClear = nullptr;
    QLabel *m_outstanding = nullptr;
    QWidget *m_location = nullptr;
    QComboBox *m_locationBox = nullptr;
    QProgressBar *m_locationBusy = nullptr;
    QLabel *m_locationError = nullptr;
    QPushButton *m_locationRetry = nullptr;
    Subscription m_locations;
    QList<std::pair<QToolButton *, LineIcon>> m_iconButtons;
    QList<std::pair<QLabel *, LineIcon>> m_pillMarks;
    bool m_syncing = false;
    bool m_showLocation = false;
    std::optional<QString> m_locationId;
    TaskScope m_tasks;
};

} // namespace kelvra
