#include "features/orders/ui/update_tracking_dialog.h"

#include "features/orders/ui/order_dialog_fields.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

UpdateTrackingDialog::UpdateTrackingDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"updateTrackingDialog"_s);
    setWindowTitle(u"Update delivery progress"_s);
    const OrderDialogFrame frame = orderDialogFrame(this, u"Update delivery progress"_s, 460);
    QWidget *body = frame.body->parentWidget();
    m_typeBox = orderDialogChoices(u"Status update"_s, u"trackingTypeBox"_s, orderTrackingTypes(),
                                   m_type, body, frame.body);

    m_tracking = new QWidget(body);
    m_tracking->setObjectName(u"trackingFields"_s);
    auto *tracking = new QVBoxLayout(m_tracking);
    tracking->setContentsMargins(0, 0, 0, 0);
    tracking->setSpacing(8);
    m_carrier = orderDialogLineField(u"Carrier or delivery provider"_s, u"carrierField"_s,
                                     u"Courier, ferry, store driver"_s, m_tracking, tracking);
    m_number = orderDialogLineField(u"Tracking number"_s, u"trackingNumberField"_s, QString(),
                                    m_tracking, tracking);
    m_url = orderDialogLineField(u"Tracking URL"_s, u"trackingUrlField"_s, u"https://..."_s,
                                 m_tracking, tracking);
    markOrderDialogUrlField(m_url);
    m_location = orderDialogLineField(u"Location"_s, u"locationField"_s, u"City, State"_s,
                                      m_tracking, tracking);
    frame.body->addWidget(m_tracking);

    m_note =
        orderDialogNoteField(u"Note / description (optional)"_s, u"noteField"_s, body, frame.body);
    m_visible = orderDialogSwitch(u"Visible to customer"_s, u"Show on customer order timeline"_s,
                                  u"visibleSwitch"_s, body, frame.body);
    m_notify = orderDialogSwitch(u"Notify customer"_s,
                                 u"Request a customer notification for this stage update"_s,
                                 u"notifySwitch"_s, body, frame.body);
    frame.body->addStretch(1);
    fitOrderDialogBody(this);

    connect(m_typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_type = m_typeBox->itemData(index).toString();
        m_tracking->setVisible(showsTracking());
    });

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, frame.outer, u"Post progress update"_s, u"postButton"_s);
    m_cancel = buttons.cancel;
    m_post = buttons.confirm;
    m_post->setIcon(lineIcon(LineIcon::place, appliedTheme().colors().onPrimary));
    connect(m_post, &QPushButton::clicked, this, [this] {
        m_post->setEnabled(false);
        accept();
    });
}

OrderEventInput UpdateTrackingDialog::result() const
{
    return orderTrackingEvent(OrderTrackingFields{
        m_type, m_carrier->text(), m_number->text(), m_url->text(), m_location->text(),
        m_note->toPlainText(), m_visible->isChecked(), m_notify->isChecked()});
}

QCoro::Task<std::optional<OrderEventInput>> askOrderTracking(QWidget *parent)
{
    QPointer<UpdateTrackingDialog> dialog = new UpdateTrackingDialog(parent);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<OrderEventInput> update;
    if (dialog) {
        if (code == QDialog::Accepted)
            update = dialog->result();
        dialog->deleteLater();
    }
    co_return update;
}

} // namespace kelvra

#include "moc_update_tracking_dialog.cpp"
