#include "features/orders/ui/fulfill_dialog.h"

#include "features/orders/state/order_action_rules.h"
#include "features/orders/state/order_fulfillment_rules.h"
#include "features/orders/ui/order_dialog_fields.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *fulfillDialogLineText(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setProperty("muted", true);
    label->setContentsMargins(28, 0, 0, 0);
    label->setWordWrap(true);
    return label;
}

} // namespace

FulfillDialog::FulfillDialog(const OrderModel &order, std::optional<QList<LineItemModel>> items,
                             std::optional<QString> locationName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"fulfillDialog"_s);
    const bool localDelivery = order.fulfillmentType() == u"local_delivery"_s;
    const QString title = localDelivery ? u"Hand off for local delivery"_s : u"Fulfill order"_s;
    setWindowTitle(title);
    for (const LineItemModel &line : items ? *items : order.lineItems()) {
        if (isOutstandingOrderLine(line)) {
            m_items.append(line);
            m_selected.insert(line.id());
        }
    }

    const OrderDialogFrame frame = orderDialogFrame(this, title, 480);
    QWidget *body = frame.body->parentWidget();
    if (locationName) {
        m_locationLabel = plainLabel(u"Fulfill from: "_s + *locationName, body);
        m_locationLabel->setObjectName(u"fulfillFromLabel"_s);
        m_locationLabel->setProperty("textStyle", u"titleSmall"_s);
        frame.body->addWidget(m_locationLabel);
    }
    m_allBox = new QCheckBox(u"All items"_s, body);
    m_allBox->setObjectName(u"allItemsBox"_s);
    connect(m_allBox, &QCheckBox::clicked, this, [this](bool ticked) { toggleAll(ticked); });
    frame.body->addWidget(m_allBox);
    frame.body->addWidget(orderSheetText(
        localDelivery ? u"Recording handoff starts delivery tracking. Mark Delivered only after "
                        u"the customer receives the order."_s
                      : u"Recording fulfillment marks the selected items as handed off. Update "
                        u"tracking as the shipment progresses."_s,
        u"bodySmall"_s, true, body));
    frame.body->addWidget(divider(body));
    for (const LineItemModel &line : m_items) {
        auto *box = new QCheckBox(withoutMnemonic(line.title()), body);
        box->setObjectName(u"fulfillLineBox"_s);
        connect(box, &QCheckBox::clicked, this,
                [this, id = line.id()](bool ticked) { toggle(id, ticked); });
        frame.body->addWidget(box);
        frame.body->addWidget(fulfillDialogLineText(fulfillLineSubtitle(line), body));
        frame.body->addWidget(fulfillDialogLineText(orderLineLocationName(line), body));
        m_lineBoxes.append(box);
    }
    m_carrier =
        orderDialogLineField(u"Carrier or delivery provider (optional)"_s, u"carrierField"_s,
                             u"Courier, ferry, store driver"_s, body, frame.body);
    m_number = orderDialogLineField(u"Tracking reference (optional)"_s, u"trackingNumberField"_s,
                                    QString(), body, frame.body);
    m_url = orderDialogLineField(u"Tracking URL (optional)"_s, u"trackingUrlField"_s, QString(),
                                 body, frame.body);
    markOrderDialogUrlField(m_url);
    m_notify =
        orderDialogSwitch(u"Notify customer"_s, QString(), u"notifySwitch"_s, body, frame.body);
    frame.body->addStretch(1);
    fitOrderDialogBody(this);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, frame.outer, u"Fulfill"_s, u"fulfillButton"_s);
    m_cancel = buttons.cancel;
    m_fulfill = buttons.confirm;
    connect(m_fulfill, &QPushButton::clicked, this, [this] {
        if (m_selected.isEmpty())
            return;
        m_fulfill->setEnabled(false);
        accept();
    });
    refresh();
}

void FulfillDialog::toggle(const QString &lineId, bool ticked)
{
    if (ticked)
        m_selected.insert(lineId);
    else
        m_selected.remove(lineId);
    m_allSelected = m_selected.size() == m_items.size();
    refresh();
}

void FulfillDialog::toggleAll(bool ticked)
{
    m_allSelected = ticked;
    m_selected.clear();
    if (ticked) {
        for (const LineItemModel &line : m_items)
            m_selected.insert(line.id());
    }
    refresh();
}

void FulfillDialog::refresh()
{
    m_allBox->setChecked(m_allSelected);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_lineBoxes.at(i)->setChecked(m_selected.contains(m_items.at(i).id()));
    m_fulfill->setEnabled(!m_selected.isEmpty());
}

FulfillmentInput FulfillDialog::result() const
{
    FulfillmentInput input;
    // In the dialog's line order, not the set's.
    for (const LineItemModel &line : m_items) {
        if (m_selected.contains(line.id()))
            input.lineItemIds.append(line.id());
    }
    input.notifyCustomer = m_notify->isChecked();
    input.trackingCompany = orderDialogText(m_carrier->text());
    input.trackingNumber = orderDialogText(m_number->text());
    input.trackingUrl = orderDialogText(m_url->text());
    return input;
}

QCoro::Task<std::optional<FulfillmentInput>> askFulfill(QWidget *parent, OrderModel order,
                                                        std::optional<QList<LineItemModel>> items,
                                                        std::optional<QString> locationName)
{
    QPointer<FulfillDialog> dialog =
        new FulfillDialog(order, std::move(items), std::move(locationName), parent);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<FulfillmentInput> input;
    if (dialog) {
        if (code == QDialog::Accepted)
            input = dialog->result();
        dialog->deleteLater();
    }
    co_return input;
}

} // namespace kelvra

#include "moc_fulfill_dialog.cpp"
