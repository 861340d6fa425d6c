#pragma once
// Asks which of an order's outstanding lines to hand over and the carrier's tracking details.
// Only collects them: the caller records the fulfilment.
//
//   askFulfill(parent, order, items, locationName)
//     `items`: the lines to offer (the order's lines when absent), of which only the
//       outstanding ones are listed, every one ticked at first; `locationName`: shown as
//       "Fulfill from: " and the name when given.
//     opens it window-modal; on "Fulfill" (enabled while a line is ticked) the ticked line
//     ids, the notify switch and the trimmed tracking texts (absent when empty); none on
//     "Cancel" / Escape.

#include "data/models/order_model.h"
#include "data/repositories/order_repository.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class FulfillDialog : public QDialog {
    Q_OBJECT
public:
    FulfillDialog(const OrderModel &order, std::optional<QList<LineItemModel>> items,
                  std::optional<QString> locationName, QWidget *parent = nullptr);

    FulfillmentInput result() const;

    const QList<LineItemModel> &items() const { return m_items; }
    QLabel *locationLabel() const { return m_locationLabel; }
    QCheckBox *allItemsBox() const { return m_allBox; }
    QList<QCheckBox *> lineBoxes() const { return m_lineBoxes; }
    QLineEdit *carrierField() const { return m_carrier; }
    QLineEdit *trackingNumberField() const { return m_number; }
    QLineEdit *trackingUrlField() const { return m_url; }
    QCheckBox *notifySwitch() const { return m_notify; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *fulfillButton() const { return m_fulfill; }

private:
    void toggle(const QString &lineId, bool ticked);
    void toggleAll(bool ticked);
    void refresh();

    QList<LineItemModel> m_items;
    QSet<QString> m_selected;
    bool m_allSelected = true;
    QLabel *m_locationLabel = nullptr;
    QCheckBox *m_allBox = nullptr;
    QList<QCheckBox *> m_lineBoxes;
    QLineEdit *m_carrier = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_url = nullptr;
    QCheckBox *m_notify = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_fulfill = nullptr;
};

QCoro::Task<std::optional<FulfillmentInput>>
askFulfill(QWidget *parent, OrderModel order, std::optional<QList<LineItemModel>> items = {},
           std::optional<QString> locationName = {});

} // namespace kelvra
