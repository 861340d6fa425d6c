#pragma once
// Asks for a delivery progress update: its stage, the carrier's tracking details for the
// stages that travel, a note and who sees it. Only collects them: the caller posts it.
//
//   askOrderTracking(parent)
//     opens it window-modal; on "Post progress update" the update (tracking texts absent
//     for a stage that hides them, whatever they still hold); none on "Cancel" / Escape.

#include "data/repositories/order_repository.h"
#include "features/orders/state/order_action_rules.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class UpdateTrackingDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateTrackingDialog(QWidget *parent = nullptr);

    OrderEventInput result() const;
    bool showsTracking() const { return orderTrackingShowsFields(m_type); }

    QComboBox *typeBox() const { return m_typeBox; }
    QWidget *trackingFields() const { return m_tracking; }
    QLineEdit *carrierField() const { return m_carrier; }
    QLineEdit *trackingNumberField() const { return m_number; }
    QLineEdit *trackingUrlField() const { return m_url; }
    QLineEdit *locationField() const { return m_location; }
    QPlainTextEdit *noteField() const { return m_note; }
    QCheckBox *visibleSwitch() const { return m_visible; }
    QCheckBox *notifySwitch() const { return m_notify; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *postButton() const { return m_post; }

private:
    QString m_type = QStringLiteral("in_transit");
    QComboBox *m_typeBox = nullptr;
    QWidget *m_tracking = nullptr;
    QLineEdit *m_carrier = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_location = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QCheckBox *m_visible = nullptr;
    QCheckBox *m_notify = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_post = nullptr;
};

QCoro::Task<std::optional<OrderEventInput>> askOrderTracking(QWidget *parent);

} // namespace kelvra
