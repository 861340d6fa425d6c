#include "features/orders/ui/edit_fulfillment_dialog.h"

#include "features/orders/ui/order_sheet_parts.h"

#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLineEdit *editFulfillmentField(QWidget *dialog, QVBoxLayout *layout, const QString &label,
                                const QString &objectName, const std::optional<QString> &value,
                                const QString &hint)
{
    QLabel *caption = plainLabel(label, dialog);
    caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(caption);
    auto *field = new QLineEdit(value.value_or(QString()), dialog);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setMaxLength(500);
    layout->addWidget(field);
    return field;
}

} // namespace

EditFulfillmentDialog::EditFulfillmentDialog(const FulfillmentModel &fulfillment, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"editFulfillmentDialog"_s);
    setWindowTitle(u"Edit tracking"_s);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    QLabel *title = plainLabel(u"Edit tracking"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);

    m_carrier = editFulfillmentField(this, layout, u"Carrier"_s, u"carrierField"_s,
                                     fulfillment.trackingCompany(), u"UPS, FedEx, etc."_s);
    m_number = editFulfillmentField(this, layout, u"Tracking number"_s, u"trackingNumberField"_s,
                                    fulfillment.trackingNumber(), QString());
    m_url = editFulfillmentField(this, layout, u"Tracking URL"_s, u"trackingUrlField"_s,
                                 fulfillment.trackingUrl(), u"https://..."_s);
    m_url->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, layout, u"Save"_s, u"saveButton"_s);
    m_cancel = buttons.cancel;
    m_save = buttons.confirm;
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Closing once: a second press finds the dialog already finished.
        m_save->setEnabled(false);
        accept();
    });
}

FulfillmentEditResult EditFulfillmentDialog::editResult() const
{
    return FulfillmentEditResult{fulfillmentEditField(m_carrier->text()),
                                 fulfillmentEditField(m_number->text()),
                                 fulfillmentEditField(m_url->text())};
}

QCoro::Task<std::optional<FulfillmentEditResult>>
askFulfillmentTracking(QWidget *parent, FulfillmentModel fulfillment)
{
    QPointer<EditFulfillmentDialog> dialog = new EditFulfillmentDialog(fulfillment, parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<FulfillmentEditResult> edit;
    if (dialog) {
        if (result == QDialog::Accepted)
            edit = dialog->editResult();
        dialog->deleteLater();
    }
    co_return edit;
}

} // namespace kelvra

#include "moc_edit_fulfillment_dialog.cpp"
