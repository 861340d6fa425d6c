#include "features/orders/ui/order_document_actions.h"

#include "data/repositories/order_repository.h"
#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/settings/state/print_service_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/document_share.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/text_utils.h"
#include "session/session_context.h"
#include "ui_common/action_runner.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/printing/pos_receipt_opener.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QUuid>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

OrderReceiptChannelDialog::OrderReceiptChannelDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"orderReceiptChannelDialog"_s);
    setWindowTitle(u"Send sales receipt"_s);
    auto *layout = new QVBoxLayout(this);
    QLabel *title = plainLabel(u"Send sales receipt"_s, this);
    title->setProperty("textStyle", u"titleMedium"_s);
    layout->addWidget(title);
    m_email = makeButton(ButtonKind::text, u"Email receipt"_s, this);
    m_text = makeButton(ButtonKind::text, u"Text receipt"_s, this);
    layout->addWidget(m_email);
    layout->addWidget(m_text);
    connect(m_email, &QPushButton::clicked, this, [this] {
        m_channel = u"mail"_s;
        accept();
    });
    connect(m_text, &QPushButton::clicked, this, [this] {
        m_channel = u"sms"_s;
        accept();
    });
}

OrderDocumentActions::OrderDocumentActions(ProviderContainer &container, QWidget *host,
                                           std::function<OrderModel()> order, Share share,
                                           ActionRunner *runner)
    : QObject(host)
    , m_container(container)
    , m_host(host)
    , m_order(std::move(order))
    , m_share(share ? std::move(share) : Share(&shareOrDownloadBytes))
    , m_runner(runner ? runner : new ActionRunner(host))
{
    connect(m_runner, &ActionRunner::busyChanged, this, &OrderDocumentActions::busyChanged);
}

bool OrderDocumentActions::isBusy() const
{
    return m_runner->isBusy();
}

QString OrderDocumentActions::receiptRequestKey(const QString &orderId, const QString &channel)
{
    const QString key = orderId + u':' + channel;
    auto it = m_receiptRequestKeys.find(key);
    if (it == m_receiptRequestKeys.end())
        it = m_receiptRequestKeys.insert(key, QUuid::createUuid().toString(QUuid::WithoutBraces));
    return it.value();
}

void OrderDocumentActions::runAction(QString label, std::function<QCoro::Task<>()> action)
{
    ActionRunner::Options options;
    QPointer<OrderDocumentActions> self(this);
    options.onSuccess = [self] {
        if (self)
            refreshAfterOrderChange(self->m_container, self->m_order().id());
    };
    options.messageAnchor = m_host;
    m_runner->start(std::move(label), std::move(action), std::move(options));
}

void OrderDocumentActions::onPrintReceipt()
{
    // Built at the press, before any wait.
    const OrderModel order = m_order();
    const ReceiptData receipt = ReceiptData::fromOrder(
        order, orderReceiptExtras(order, m_container.read(sessionContextProvider)),
        *m_container.read(clockProvider));
    std::shared_ptr<PrintService> printer = m_container.read(printServiceProvider);
    runAction(u"Print receipt"_s, [printer, receipt]() -> QCoro::Task<> {
        if (!co_await printer->printReceiptAuto(receipt))
            throw std::runtime_error("Printer unavailable");
    });
}

void OrderDocumentActions::onSendReceipt()
{
    const OrderModel order = m_order();
    const QString source = order.sourceName().value_or(QString());
    const bool posLike = order.isPosOrder() || source == u"pos"_s || source == u"pos_offline"_s;
    if (posLike) {
        m_tasks.start(sendPosReceipt(order), u"[Orders] Send receipt"_s);
        return;
    }
    std::optional<QString> email = order.email();
    if (!email && order.customer())
        email = order.customer()->email();
    if (!email || email->isEmpty()) {
        if (m_host)
            SnackBar::show(m_host, u"No email on file for this order."_s);
        return;
    }
    std::shared_ptr<OrderRepository> repository = m_container.read(orderRepositoryProvider);
    runAction(u"Send receipt"_s, [repository, id = order.id(), email]() -> QCoro::Task<> {
        co_await repository->sendReceipt(id, email);
    });
}

QCoro::Task<> OrderDocumentActions::sendPosReceipt(OrderModel order)
{
    QPointer<OrderDocumentActions> self(this);
    if (!m_host)
        co_return;
    auto *choice = new OrderReceiptChannelDialog(m_host);
    m_channelDialog = choice;
    const int chosen = co_await showModal(choice);
    if (!self || !choice) {
        co_return;
    }
    const QString channel = choice->channel();
    choice->deleteLater();
    if (chosen != QDialog::Accepted || channel.isEmpty() || !m_host || !m_host->isVisible())
        co_return;
    std::optional<QString> recipient;
    const auto customerValue = [&order](bool mail) -> std::optional<QString> {
        if (!order.customer())
            return std::nullopt;
        return mail ? order.customer()->email() : order.customer()->phone();
    };
    if (channel == u"mail"_s)
        recipient = hasText(order.email()) ? order.email() : customerValue(true);
    else
        recipient = hasText(order.phone()) ? order.phone() : customerValue(false);
    if (recipient && recipient->isEmpty())
        recipient.reset();
    PosReceiptDialogArgs args{order.id(), false, channel, recipient,
                              receiptRequestKey(order.id(), channel)};
    co_await showPosReceiptDialog(m_host, m_container, std::move(args));
}

void OrderDocumentActions::onPrintInvoice()
{
    const OrderModel order = m_order();
    std::shared_ptr<OrderRepository> repository = m_container.read(orderRepositoryProvider);
    std::shared_ptr<PrintService> printer = m_container.read(printServiceProvider);
    runAction(
        u"Print invoice"_s,
        [repository, printer, id = order.id(), name = orderInvoiceName(order)]() -> QCoro::Task<> {
            const QByteArray pdf = co_await repository->downloadInvoice(id);
            if (!co_await printer->printInvoicePdf(pdf, name))
                throw std::runtime_error("Invoice printer unavailable");
        });
}

void OrderDocumentActions::onDownloadInvoice()
{
    const OrderModel order = m_order();
    std::shared_ptr<OrderRepository> repository = m_container.read(orderRepositoryProvider);
    runAction(u"Invoice"_s,
              [repository, share = m_share, id = order.id(),
               name = orderInvoiceFileName(order)]() -> QCoro::Task<> {
                  QByteArray pdf = co_await repository->downloadInvoice(id);
                  co_await share(std::move(pdf), name);
              });
}

} // namespace kelvra

#include "moc_order_document_actions.cpp"
