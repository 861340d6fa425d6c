#pragma once
// One finished order of the history without widgets: its details read into their record, the
// sections built from them, and the receipt's reprint, preview and e-mail, each refused once
// the selected restaurant is no longer the order's.

#include "data/models/restaurant/restaurant_history_order.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

struct OrderHistoryTotal {
    QString label;
    QString value;
    bool emphasised = false;
};

struct OrderHistoryItemLine {
    // "2 × Grilled Ribeye"
    QString title;
    QString amount;
    // Modifiers, instructions, void and comp reasons and the status, joined by " · ".
    QString detail;
};

struct OrderHistoryField {
    QString label;
    QString value;
};

struct OrderHistoryPaymentLine {
    QString method;
    QString amount;
    // The status and the moment: "Completed · Dec 14, 2026 3:05 PM".
    QString detail;
};

// The sections of one order; every text as shown.
struct OrderHistorySummary {
    // Subtotal, tax and the charges that are not zero.
    QList<OrderHistoryTotal> charges;
    // Total, Paid, Balance due (below a divider).
    QList<OrderHistoryTotal> totals;
};

class OrderHistoryDetailsController {
public:
    struct Ui {
        std::function<void()> changed;
    };

    static QString loadFailedMessage()
    {
        return QStringLiteral("Order details could not be loaded.");
    }
    static QString readOnlyText() { return QStringLiteral("Read-only order history"); }
    static QString noPaymentsText() { return QStringLiteral("No payments recorded"); }
    static QString refundNote()
    {
        return QStringLiteral("Refund actions remain in Payments. This check cannot be reopened "
                              "or edited here.");
    }
    static QString printRestaurantChangedMessage()
    {
        return QStringLiteral(
            "Restaurant changed. Reopen this receipt from the selected restaurant.");
    }
    static QString shareRestaurantChangedMessage()
    {
        return QStringLiteral("Restaurant changed. Reopen this receipt.");
    }
    static QString printedMessage() { return QStringLiteral("Receipt sent to printer"); }
    static QString printFailedPrefix() { return QStringLiteral("Receipt could not be printed: "); }
    static QString previewFailedMessage()
    {
        return QStringLiteral(
            "Receipt preview could not be loaded. Check the connection and retry.");
    }
    static QString emailedMessage() { return QStringLiteral("Receipt emailed"); }

    // The selected store now is the order's restaurant for this controller's life. Nothing
    // loads until reload() is called.
    OrderHistoryDetailsController(ProviderContainer &container, QString orderId,
                                  QString orderNumber, Ui ui);
    ~OrderHistoryDetailsController();
    OrderHistoryDetailsController(const OrderHistoryDetailsController &) = delete;
    OrderHistoryDetailsController &operator=(const OrderHistoryDetailsController &) = delete;

    // Asks for the order again; what is shown stays until the answer replaces it.
    void reload();

    const QString &orderId() const { return m_orderId; }
    const QString &orderNumber() const { return m_orderNumber; }
    // "Order #" + the number.
    QString title() const;
    const std::optional<QString> &restaurantId() const { return m_restaurantId; }
    const std::optional<RestaurantHistoryOrder> &order() const { return m_order; }
    // The failure's sentence while the latest answer was one.
    const std::optional<QString> &error() const { return m_error; }
    bool isWaitingForFirstAnswer() const { return !m_order && !m_error; }

    // Whether the selected store is still the order's restaurant.
    bool restaurantUnchanged() const;

    // The receipt on the restaurant's printer, as a reprint. True when it went to the printer,
    // false when the print dialog was cancelled. Refusals are RestaurantOrderStateError.
    QCoro::Task<bool> printReceipt();
    // The receipt's PDF for the preview, as a reprint. The restaurant is checked before the
    // download and again after it, so a switch meanwhile shows nothing.
    QCoro::Task<QByteArray> loadReceiptPdf();

    // ---- what the sections show ----
    QString currency(const RestaurantHistoryOrder &order) const;
    static QString statusText(const RestaurantHistoryOrder &order) { return order.status; }
    // The order type in label form.
    static QString typeText(const RestaurantHistoryOrder &order);
    static OrderHistorySummary summary(const RestaurantHistoryOrder &order,
                                       const QString &currency);
    static QList<OrderHistoryItemLine> items(const RestaurantHistoryOrder &order,
                                             const QString &currency);
    static QList<OrderHistoryField> information(const RestaurantHistoryOrder &order);
    // None when the order came without a list of payments; an empty list shows
    // noPaymentsText().
    static std::optional<QList<OrderHistoryPaymentLine>>
    payments(const RestaurantHistoryOrder &order, const QString &currency);
    static QList<OrderHistoryField> timeline(const RestaurantHistoryOrder &order);
    // The linked customer's e-mail when there is a customer (none when it has none), else the
    // guest's.
    static std::optional<QString> proposedEmail(const RestaurantHistoryOrder &order);
    // The failure's sentence after "Receipt could not be printed: ".
    static QString failureSentence(std::exception_ptr failure);

private:
    QCoro::Task<> runLoad(LatestLoad::Ticket ticket);
    void notify();

    ProviderContainer &m_container;
    QString m_orderId;
    QString m_orderNumber;
    Ui m_ui;
    std::optional<QString> m_restaurantId;
    std::optional<RestaurantHistoryOrder> m_order;
    std::optional<QString> m_error;
    LatestLoad m_loads;
    TaskScope m_scope;
};

// The order's receipt e-mailed to `address`, refused without a request once the selected
// restaurant is no longer `restaurantId`. Free of the page: the e-mail dialog may outlive it.
QCoro::Task<> emailHistoryReceipt(ProviderContainer &container, std::optional<QString> restaurantId,
                                  QString orderId, QString address);

} // namespace kelvra
