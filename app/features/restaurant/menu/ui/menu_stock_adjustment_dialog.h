#pragma once
// Adds stock to, or removes stock from, one menu item with a reason. The adjustment itself
// (its one request id, the retry of an open outcome, the refusal that drops it, the restaurant
// switch that stops it) is MenuStockAdjustmentController's; the dialog shows it and is locked
// while it says so. It cannot be left while a send runs.

#include "data/models/restaurant/menu_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class MenuStockAdjustmentController;
class ProviderContainer;

class MenuStockAdjustmentDialog : public QDialog {
    Q_OBJECT
public:
    MenuStockAdjustmentDialog(QWidget *parent, ProviderContainer &container, MenuItemModel item);
    ~MenuStockAdjustmentDialog() override;

    const MenuStockAdjustmentController &controller() const { return *m_controller; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *currentStockLabel() const { return m_current; }
    QCheckBox *removeSwitch() const { return m_remove; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *reasonField() const { return m_reason; }
    QLabel *reasonCounter() const { return m_counter; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *submitButton() const { return m_submit; }

    void submit();
    // Close and Escape; refused while a send runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitHeight();
    QCoro::Task<> runSubmit(QString quantity, QString reason, bool remove);
    void refresh();

    MenuItemModel m_item;
    std::unique_ptr<MenuStockAdjustmentController> m_controller;
    TaskScope m_tasks;

    QLabel *m_title = nullptr;
    QLabel *m_current = nullptr;
    QCheckBox *m_remove = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_submit = nullptr;
};

// True once the server confirmed the adjustment; false when left with Close.
QCoro::Task<bool> showMenuStockAdjustmentDialog(QWidget *parent, ProviderContainer &container,
                                                MenuItemModel item);

} // namespace kelvra
