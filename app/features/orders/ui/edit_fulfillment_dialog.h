#pragma once
// Edits the carrier, tracking number and tracking URL of one fulfilment. Only collects the
// texts: the caller sends what changed.
//
//   EditFulfillmentDialog(fulfillment, parent)
//   askFulfillmentTracking(parent, fulfillment)
//     opens it window-modal; the three fields trimmed (absent where empty) on "Save", none
//     on "Cancel" / Escape.

#include "data/models/order_timeline_model.h"
#include "features/orders/state/order_fulfillment_rules.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace kelvra {

class EditFulfillmentDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditFulfillmentDialog(const FulfillmentModel &fulfillment, QWidget *parent = nullptr);

    // What the fields hold now, as "Save" returns it.
    FulfillmentEditResult editResult() const;

    QLineEdit *carrierField() const { return m_carrier; }
    QLineEdit *numberField() const { return m_number; }
    QLineEdit *urlField() const { return m_url; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

private:
    QLineEdit *m_carrier = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_url = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

QCoro::Task<std::optional<FulfillmentEditResult>>
askFulfillmentTracking(QWidget *parent, FulfillmentModel fulfillment);

} // namespace kelvra
