#include "features/orders/ui/order_details_dialog.h"

#include "features/orders/state/order_correction_actions.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/ui/order_sheet_parts.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kOrderDetailsContentWidth = 480;
constexpr int kOrderDetailsNoteLimit = 5000;

QLabel *orderDetailsFieldError(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->hide();
    return label;
}

// City, province, zip and country, those with text, joined by ", ".
QString orderDetailsPlaceLine(const CustomerAddress &address)
{
    QStringList parts;
    for (const std::optional<QString> &part :
         {address.city(), address.province(), address.zip(), address.country()}) {
        if (part && !part->trimmed().isEmpty())
            parts << part->trimmed();
    }
    return parts.join(u", "_s);
}

} // namespace

OrderDetailsDialog::OrderDetailsDialog(OrderModel order, SaveCall onSave,
                                       AddDeliveryAddressCall onAddDeliveryAddress, QWidget *parent)
    : QDialog(parent)
    , m_order(std::move(order))
    , m_onSave(std::move(onSave))
    , m_onAddDeliveryAddress(std::move(onAddDeliveryAddress))
    , m_fields(orderDetailsFields(m_order))
{
    setObjectName(u"orderDetailsDialog"_s);
    const QString title = u"Edit "_s + m_order.displayOrderNumber();
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(12);
    QLabel *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setFixedWidth(kOrderDetailsContentWidth);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_error = plainLabel(QString(), content);
    m_error->setObjectName(u"orderDetailsError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);

    QLineEdit *email = addLineField(u"email"_s, u"Email"_s, 255, content, layout);
    email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailError = orderDetailsFieldError(content);
    m_emailError->setObjectName(u"orderDetailsEmailError"_s);
    layout->addWidget(m_emailError);
    addLineField(u"phone"_s, u"Phone"_s, 50, content, layout)
        ->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    layout->addWidget(orderSheetText(u"Note"_s, u"labelMedium"_s, true, content));
    m_note = new QPlainTextEdit(m_order.note().value_or(QString()), content);
    m_note->setObjectName(u"orderDetailsNote"_s);
    m_note->setAccessibleName(u"Note"_s);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 3 + 16);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_note->toPlainText();
        if (text.size() > kOrderDetailsNoteLimit) {
            m_note->setPlainText(text.left(kOrderDetailsNoteLimit));
            m_note->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(m_note);

    addLineField(u"reason"_s, u"Reason"_s, 255, content, layout);
    m_reasonError = orderDetailsFieldError(content);
    m_reasonError->setObjectName(u"orderDetailsReasonError"_s);
    layout->addWidget(m_reasonError);

    if (m_onAddDeliveryAddress && offersAddDeliveryAddress(m_order)) {
        const ColorScheme &colors = appliedTheme().colors();
        m_addAddress = makeButton(ButtonKind::outlined,
                                  lineIcon(LineIcon::addLocation, colors.primary, colors.outline),
                                  u"Add delivery address"_s, content);
        m_addAddress->setObjectName(u"addDeliveryAddress"_s);
        m_addAddress->setAutoDefault(false);
        connect(m_addAddress, &QPushButton::clicked, this, [this] {
            if (!m_saving && !m_adding)
                m_tasks.start(addDeliveryAddress(), u"[Orders] add delivery address"_s);
        });
        layout->addWidget(m_addAddress, 0, Qt::AlignLeft);
    }

    const auto addAddress = [&](const QString &key, const QString &heading,
                                const std::optional<CustomerAddress> &address,
                                QList<QLineEdit *> &fields) {
        if (!address)
            return;
        layout->addSpacing(6);
        layout->addWidget(divider(content));
        QLabel *title = plainLabel(heading, content);
        title->setProperty("textStyle", u"titleSmall"_s);
        layout->addWidget(title);
        static const QStringList labels = {u"First name"_s,     u"Last name"_s,
                                           u"Company"_s,        u"Address line 1"_s,
                                           u"Address line 2"_s, u"Recipient phone"_s};
        const QStringList &parts = orderDetailsAddressParts();
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool phone = parts.at(i) == u"phone"_s;
            fields << addLineField(key + u'.' + parts.at(i), labels.at(i), phone ? 50 : 255,
                                   content, layout);
        }
        const QString place = orderDetailsPlaceLine(*address);
        if (!place.isEmpty())
            layout->addWidget(orderSheetText(place, u"bodySmall"_s, true, content));
    };
    addAddress(u"shipping_address"_s, u"Shipping address"_s, m_order.shippingAddress(),
               m_shippingFields);
    addAddress(u"billing_address"_s, u"Billing address"_s, m_order.billingAddress(),
               m_billingFields);
    layout->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(kOrderDetailsContentWidth + 16);
    outer->addWidget(scroll, 1);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, outer, u"Save changes"_s, u"saveOrderDetails"_s);
    m_cancel = buttons.cancel;
    m_save = buttons.confirm;
    // "Cancel" answers false; Escape answers nothing.
    disconnect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_saving)
            return;
        m_outcome = false;
        QDialog::reject();
    });
    auto *ringLayout = new QHBoxLayout(m_save);
    ringLayout->setContentsMargins(12, 0, 0, 0);
    m_ring = new ProgressRing(16, 2.0, appliedTheme().colors().onPrimary, m_save);
    ringLayout->addWidget(m_ring, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_ring->hide();
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            m_tasks.start(save(), u"[Orders] order details"_s);
    });
    refresh();
}

QLineEdit *OrderDetailsDialog::addLineField(const QString &key, const QString &label, int maxLength,
                                            QWidget *parent, QVBoxLayout *layout)
{
    layout->addWidget(orderSheetText(label, u"labelMedium"_s, true, parent));
    std::optional<QString> start;
    for (const OrderDetailsField &field : m_fields) {
        if (field.key == key)
            start = field.start;
    }
    auto *edit = new QLineEdit(start.value_or(QString()), parent);
    edit->setObjectName(u"orderDetails."_s + key);
    edit->setAccessibleName(label);
    edit->setMaxLength(maxLength);
    layout->addWidget(edit);
    m_lines.insert(key, edit);
    return edit;
}

QLineEdit *OrderDetailsDialog::lineField(const QString &key) const
{
    return m_lines.value(key);
}

QString OrderDetailsDialog::fieldText(const QString &key) const
{
    if (key == u"note"_s)
        return m_note->toPlainText();
    const QLineEdit *edit = m_lines.value(key);
    return edit ? edit->text() : QString();
}

void OrderDetailsDialog::reject()
{
    if (!m_saving)
        QDialog::reject();
}

void OrderDetailsDialog::closeEvent(QCloseEvent *event)
{
    if (m_saving) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<> OrderDetailsDialog::save()
{
    if (m_saving || !canEditOrderDetails(m_order))
        co_return;
    const QString email = fieldText(u"email"_s).trimmed();
    const QString reason = fieldText(u"reason"_s).trimmed();
    const bool emailValid = isValidOrderEmail(email);
    m_emailError->setText(emailValid ? QString() : u"Enter a valid email address."_s);
    m_emailError->setVisible(!emailValid);
    m_reasonError->setText(reason.isEmpty() ? u"Enter a reason."_s : QString());
    m_reasonError->setVisible(reason.isEmpty());
    if (!emailValid || reason.isEmpty())
        co_return;

    QHash<QString, QString> current;
    for (const OrderDetailsField &field : m_fields)
        current.insert(field.key, fieldText(field.key));
    Json changes = orderDetailsChanges(m_fields, current);
    if (changes.empty()) {
        m_error->setText(u"No changes to save."_s);
        m_error->show();
        co_return;
    }
    m_saving = true;
    m_error->clear();
    m_error->hide();
    refresh();
    QPointer<OrderDetailsDialog> self(this);
    std::exception_ptr failure;
    try {
        auto saving = m_onSave(std::move(changes), reason);
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_saving = false;
    if (!failure) {
        m_outcome = true;
        accept();
        co_return;
    }
    m_error->setText(describe(failure));
    m_error->show();
    refresh();
}

QCoro::Task<> OrderDetailsDialog::addDeliveryAddress()
{
    m_adding = true;
    refresh();
    QPointer<OrderDetailsDialog> self(this);
    bool added = false;
    std::exception_ptr failure;
    try {
        auto adding = m_onAddDeliveryAddress();
        added = co_await std::move(adding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_adding = false;
    if (added) {
        m_outcome = true;
        accept();
        co_return;
    }
    if (failure) {
        m_error->setText(describe(failure));
        m_error->show();
    }
    refresh();
}

void OrderDetailsDialog::refresh()
{
    const bool busy = m_saving || m_adding;
    for (QLineEdit *edit : std::as_const(m_lines))
        edit->setEnabled(!busy);
    m_note->setEnabled(!busy);
    const bool shippingEditable = canEditOrderShippingAddress(m_order);
    const bool billingEditable = canEditOrderAddresses(m_order);
    for (QLineEdit *edit : std::as_const(m_shippingFields))
        edit->setEnabled(!busy && shippingEditable);
    for (QLineEdit *edit : std::as_const(m_billingFields))
        edit->setEnabled(!busy && billingEditable);
    if (m_addAddress)
        m_addAddress->setEnabled(!busy);
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!busy && canEditOrderDetails(m_order));
    m_ring->setVisible(m_saving);
    const ColorScheme &colors = appliedTheme().colors();
    m_save->setIcon(m_saving ? QIcon()
                             : lineIcon(LineIcon::save, colors.onPrimary, colors.onSurfaceVariant));
}

QCoro::Task<std::optional<bool>>
showOrderDetailsDialog(QWidget *parent, OrderModel order, OrderDetailsDialog::SaveCall onSave,
                       OrderDetailsDialog::AddDeliveryAddressCall onAddDeliveryAddress)
{
    QPointer<OrderDetailsDialog> dialog = new OrderDetailsDialog(
        std::move(order), std::move(onSave), std::move(onAddDeliveryAddress), parent);
    auto showing = showModal(dialog);
    co_await std::move(showing);
    std::optional<bool> outcome;
    if (dialog) {
        outcome = dialog->outcome();
        dialog->deleteLater();
    }
    co_return outcome;
}

QCoro::Task<bool> editOrderDetails(QWidget *caller, ProviderContainer &container, OrderModel order,
                                   OrderDetailsDialog::AddDeliveryAddressCall onAddDeliveryAddress)
{
    QPointer<QWidget> anchor(caller);
    const std::shared_ptr<OrderCorrectionActions> actions =
        container.read(orderCorrectionActionsProvider);
    const QString orderId = order.id();
    auto asking = showOrderDetailsDialog(
        caller, order,
        [actions, order](Json changes, QString reason) -> QCoro::Task<> {
            auto saving = actions->updateDetails(order, std::move(changes), reason);
            co_await std::move(saving);
        },
        std::move(onAddDeliveryAddress));
    const std::optional<bool> outcome = co_await std::move(asking);
    if (!outcome.value_or(false) || !anchor)
        co_return false;
    refreshAfterOrderChange(container, orderId);
    SnackBar::show(anchor, u"Order details updated"_s);
    co_return true;
}

} // namespace kelvra

#include "moc_order_details_dialog.cpp"
