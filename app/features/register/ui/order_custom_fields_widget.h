#pragma once
// The "Order Details" form of the payment screen: one control per till order field, every
// change written into the order fields holder, its errors shown under each control. No submit
// control: the payment screen validates before taking payment.

#include "data/models/order_custom_field_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class OrderCustomFieldsWidget : public QWidget {
    Q_OBJECT
public:
    // Opens the date picker on `initial`, limited to [first, last]; none when cancelled.
    using DatePicker = std::function<std::optional<QDate>(QWidget *parent, QDate initial,
                                                          QDate first, QDate last)>;

    explicit OrderCustomFieldsWidget(ProviderContainer &container, QWidget *parent = nullptr);
    ~OrderCustomFieldsWidget() override;

    // Tests replace the calendar dialog.
    void setDatePicker(DatePicker picker) { m_datePicker = std::move(picker); }

    // For tests: the loads started on first display.
    const TaskScope &tasks() const { return m_tasks; }
    bool isShowingSpinner() const;
    bool isShowingForm() const;
    // The control of a field key: QLineEdit, QPlainTextEdit or QComboBox; null when not drawn.
    QWidget *controlFor(const QString &key) const;
    QLabel *labelFor(const QString &key) const;
    QLabel *errorFor(const QString &key) const;
    // The calendar button of a date field.
    QWidget *dateButtonFor(const QString &key) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        OrderCustomFieldModel definition;
        QWidget *container = nullptr;
        QLabel *label = nullptr;
        QWidget *control = nullptr;
        QWidget *dateButton = nullptr;
        QLabel *counter = nullptr;
        QLabel *error = nullptr;
    };

    void render(const OrderCustomFieldsState &state);
    void rebuildRows(const QList<OrderCustomFieldModel> &fields);
    Row makeRow(const OrderCustomFieldModel &definition);
    QWidget *makeControl(Row &row);
    void syncRow(Row &row, const OrderCustomFieldsState &state);
    void selectDate(const QString &key);
    void setValue(const QString &key, const QString &value);
    void validateField(const QString &key);

    ProviderContainer &m_container;
    Subscription m_subscription;
    TaskScope m_tasks;
    DatePicker m_datePicker;
    bool m_loadStarted = false;
    bool m_syncing = false; // a control changed by the form, not by the cashier

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    // Made when the till fields change, so a control keeps its focus while the state changes
    // on every keystroke.
    QList<Row> m_rows;
};

} // namespace kelvra
