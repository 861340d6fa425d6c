#pragma once
// The order's documents, for the sheet's action bar: print or send the receipt, print or
// download the server's invoice. Each runs under the sheet's one busy flag (a second start
// while any action runs does nothing), reports in a snack bar on the sheet, and after a
// success reloads the order, its fulfilments and events.

#include "data/models/order_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace kelvra {

class ActionRunner;
class ProviderContainer;

// "Send sales receipt": e-mail ("mail") or text ("sms"); a tap outside chooses nothing.
class OrderReceiptChannelDialog : public QDialog {
    Q_OBJECT
public:
    explicit OrderReceiptChannelDialog(QWidget *parent = nullptr);

    const QString &channel() const { return m_channel; }
    QPushButton *emailButton() const { return m_email; }
    QPushButton *textButton() const { return m_text; }

private:
    QString m_channel;
    QPushButton *m_email = nullptr;
    QPushButton *m_text = nullptr;
};

class OrderDocumentActions : public QObject {
    Q_OBJECT
public:
    // Hands the invoice to the user: on the desktop it is saved under the given name.
    using Share = std::function<QCoro::Task<>(QByteArray bytes, QString fileName)>;

    // `order` gives the order the sheet shows now; `host` carries the messages and dialogs;
    // `runner` is the busy flag shared with the sheet's other actions (its own when null).
    OrderDocumentActions(ProviderContainer &container, QWidget *host,
                         std::function<OrderModel()> order, Share share = {},
                         ActionRunner *runner = nullptr);

    void onPrintReceipt();
    void onSendReceipt();
    void onPrintInvoice();
    void onDownloadInvoice();

    bool isBusy() const;
    // The e-receipt request key of the order and channel, made on first use and kept while
    // the sheet stays open.
    QString receiptRequestKey(const QString &orderId, const QString &channel);

    // For the bar's tests: the channel choice while it is open.
    OrderReceiptChannelDialog *channelDialog() const { return m_channelDialog; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void runAction(QString label, std::function<QCoro::Task<>()> action);
    QCoro::Task<> sendPosReceipt(OrderModel order);

    ProviderContainer &m_container;
    QPointer<QWidget> m_host;
    std::function<OrderModel()> m_order;
    Share m_share;
    ActionRunner *m_runner = nullptr;
    QHash<QString, QString> m_receiptRequestKeys;
    QPointer<OrderReceiptChannelDialog> m_channelDialog;
    TaskScope m_tasks;
};

} // namespace kelvra
