#pragma once
// The faces of the order screen's check actions: the "Order actions" sheet and the split,
// transfer, tip and discount dialogs. Each holds its input only while open and answers it
// through its show function; what is then sent, and what is said about it, is order_actions'.

#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/orders/state/order_action_forms.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class OrderActionsSheet : public BottomSheet {
    Q_OBJECT
public:
    OrderActionsSheet(QWidget *parent, QList<OrderActionSheetEntry> entries);

    // One per entry, in order.
    const QList<QPushButton *> &entryButtons() const { return m_buttons; }
    QPushButton *entryButton(OrderActionEntry entry) const;
    std::optional<OrderActionEntry> chosen() const { return m_chosen; }

private:
    QList<OrderActionSheetEntry> m_entries;
    QList<QPushButton *> m_buttons;
    std::optional<OrderActionEntry> m_chosen;
};

// The entry tapped; none when dismissed. The sheet is closed by then.
QCoro::Task<std::optional<OrderActionEntry>>
showOrderActionsSheet(QWidget *parent, QList<OrderActionSheetEntry> entries);

class OrderSplitDialog : public QDialog {
    Q_OBJECT
public:
    explicit OrderSplitDialog(QWidget *parent);

    const OrderSplitForm &form() const { return m_form; }
    QPushButton *typeButton(OrderSplitType type) const;
    QWidget *stepper() const { return m_stepper; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *splitButton() const { return m_split; }

private:
    void refresh();

    OrderSplitForm m_form;
    QList<QPushButton *> m_types;
    QWidget *m_stepper = nullptr;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_split = nullptr;
};

// The request of "Split"; none for "Cancel" or a dismissal.
QCoro::Task<std::optional<OrderSplitRequest>> showOrderSplitDialog(QWidget *parent);

class OrderTransferDialog : public QDialog {
    Q_OBJECT
public:
    // `candidates` is not empty.
    OrderTransferDialog(QWidget *parent, QList<TableModel> candidates);

    // One row per table, in order.
    const QList<QPushButton *> &tableButtons() const { return m_rows; }
    QPushButton *cancelButton() const { return m_cancel; }
    std::optional<TableModel> chosen() const { return m_chosen; }

private:
    QList<TableModel> m_candidates;
    QList<QPushButton *> m_rows;
    QPushButton *m_cancel = nullptr;
    std::optional<TableModel> m_chosen;
};

// The tapped table; none for "Cancel" or a dismissal.
QCoro::Task<std::optional<TableModel>> showOrderTransferDialog(QWidget *parent,
                                                               QList<TableModel> candidates);

class OrderTipDialog : public QDialog {
    Q_OBJECT
public:
    OrderTipDialog(QWidget *parent, QList<int> presets, Money orderTotal);

    // One chip per preset, in order.
    const QList<QPushButton *> &chipButtons() const { return m_chips; }
    QLineEdit *amountField() const { return m_amount; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *addButton() const { return m_add; }

private:
    QList<QPushButton *> m_chips;
    QLineEdit *m_amount = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add = nullptr;
};

// The amount as typed for "Add"; none for "Cancel" or a dismissal.
QCoro::Task<std::optional<QString>> showOrderTipDialog(QWidget *parent, QList<int> presets,
                                                       Money orderTotal);

struct OrderDiscountInput {
    OrderDiscountType type = OrderDiscountType::percentage;
    QString value;
    QString reason;
};

class OrderDiscountDialog : public QDialog {
    Q_OBJECT
public:
    explicit OrderDiscountDialog(QWidget *parent);

    OrderDiscountType type() const { return m_type; }
    QPushButton *typeButton(OrderDiscountType type) const;
    QLabel *valueLabel() const { return m_valueLabel; }
    QLineEdit *valueField() const { return m_value; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *applyButton() const { return m_apply; }
    OrderDiscountInput input() const;

private:
    void setType(OrderDiscountType type);

    OrderDiscountType m_type = OrderDiscountType::percentage;
    QPushButton *m_percentage = nullptr;
    QPushButton *m_fixed = nullptr;
    QLabel *m_valueLabel = nullptr;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
};

// The input of "Apply"; none for "Cancel" or a dismissal.
QCoro::Task<std::optional<OrderDiscountInput>> showOrderDiscountDialog(QWidget *parent);

} // namespace kelvra
