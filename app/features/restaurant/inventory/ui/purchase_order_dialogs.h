#pragma once
// The hub's purchase-order dialogs: one order's details with the steps its status offers, and
// the receipt, header and line dialogs those steps open. The details run every change through
// the inventory holder, then read the order again; the others answer what was typed once every
// field passed its check, and stay open until then.

#include "data/models/restaurant/purchase_order_records.h"
#include "data/models/restaurant/restaurant_inventory_records.h"
#include "features/restaurant/inventory/state/purchase_order_forms.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class RestaurantInventoryNotifier;

// "Receive Purchase Order": one total received a line, from what it received to what it
// ordered; "Record Receipt" answers every line.
class PurchaseOrderReceiptDialog final : public QDialog {
    Q_OBJECT
public:
    PurchaseOrderReceiptDialog(QList<PurchaseOrderLine> lines, QWidget *parent);
    QLineEdit *field(int line) const { return m_fields.at(line); }
    QLabel *fieldLabel(int line) const { return m_labels.at(line); }
    QLabel *fieldError(int line) const { return m_errors.at(line); }
    QPushButton *recordButton() const { return m_record; }
    // Set once "Record Receipt" passed.
    const Json &receipt() const { return m_receipt; }

private:
    void check();
    QList<PurchaseOrderLine> m_lines;
    QList<QLineEdit *> m_fields;
    QList<QLabel *> m_labels;
    QList<QLabel *> m_errors;
    QPushButton *m_record;
    Json m_receipt;
};

// "Purchase Order Details": supplier (inactive ones too), expected date, tax, shipping, notes.
class PurchaseOrderHeaderDialog final : public QDialog {
    Q_OBJECT
public:
    PurchaseOrderHeaderDialog(const PurchaseOrderDetails &order,
                              const QList<InventorySupplier> &suppliers, QDate today,
                              QWidget *parent);
    QComboBox *supplierChoice() const { return m_supplier; }
    QLabel *supplierError() const { return m_supplierError; }
    QLineEdit *dateField() const { return m_date; }
    QToolButton *dateButton() const { return m_pickDate; }
    QLineEdit *taxField() const { return m_tax; }
    QLineEdit *shippingField() const { return m_shipping; }
    QLabel *taxError() const { return m_taxError; }
    QLabel *shippingError() const { return m_shippingError; }
    QLineEdit *notesField() const { return m_notes; }
    QPushButton *saveButton() const { return m_save; }
    const Json &fields() const { return m_fields; }

private:
    void check();
    QComboBox *m_supplier;
    QLabel *m_supplierError;
    QLineEdit *m_date;
    QToolButton *m_pickDate;
    QLineEdit *m_tax;
    QLineEdit *m_shipping;
    QLabel *m_taxError;
    QLabel *m_shippingError;
    QLineEdit *m_notes;
    QPushButton *m_save;
    Json m_fields;
    TaskScope m_tasks;
};

// "Purchase Order Item": the ingredient (fixed for an existing line), its quantity in the
// line's unit and its unit price, prefilled with the price per purchase unit for a new line.
class PurchaseOrderLineDialog final : public QDialog {
    Q_OBJECT
public:
    // `offered` is never empty.
    PurchaseOrderLineDialog(QList<InventoryIngredient> offered,
                            std::optional<PurchaseOrderLine> existing, QWidget *parent);
    // The ingredients a line dialog offers: the active ones, and the line's own even when
    // inactive.
    static QList<InventoryIngredient>
    offeredIngredients(const QList<InventoryIngredient> &all,
                       const std::optional<PurchaseOrderLine> &line);
    QComboBox *ingredientChoice() const { return m_ingredient; }
    QLabel *quantityLabel() const { return m_quantityLabel; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *priceField() const { return m_price; }
    QLabel *quantityError() const { return m_quantityError; }
    QLabel *priceError() const { return m_priceError; }
    QPushButton *saveButton() const { return m_save; }
    // Set once the fields passed.
    QString ingredientId() const;
    double quantity() const;
    // Millionths, as typed.
    std::int64_t unitPriceMicros() const;
    QString unit() const;

private:
    void check();
    void chosen(int index);
    QList<InventoryIngredient> m_offered;
    std::optional<PurchaseOrderLine> m_existing;
    QComboBox *m_ingredient;
    QLabel *m_quantityLabel;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLabel *m_quantityError;
    QLabel *m_priceError;
    QPushButton *m_save;
};

// One order, its lines, total and notes, and the steps of its status. A change sets busy,
// runs through the holder, then reads the order again; a failed one shows the holder's error
// (or "Update failed") in the dialog's own error line.
class PurchaseOrderDetailsDialog final : public QDialog {
    Q_OBJECT
public:
    PurchaseOrderDetailsDialog(PurchaseOrderDetails order,
                               std::shared_ptr<RestaurantInventoryNotifier> holder,
                               std::function<QDate()> today, QWidget *parent);
    ~PurchaseOrderDetailsDialog() override;

    const PurchaseOrderDetails &order() const { return m_order; }
    bool isBusy() const { return m_busy; }
    QLabel *titleText() const { return m_title; }
    QLabel *headerText() const { return m_header; }
    QLabel *errorText() const { return m_error; }
    QLabel *totalText() const { return m_total; }
    QProgressBar *progress() const { return m_progress; }
    // The step's button; null when the status does not offer it.
    QAbstractButton *stepButton(PurchaseOrderStep step) const;
    int lineCount() const { return static_cast<int>(m_lineRows.size()); }
    QLabel *lineTitle(int line) const;
    QLabel *lineSubtitle(int line) const;
    QToolButton *lineEdit(int line) const;
    QToolButton *lineRemove(int line) const;
    QPushButton *closeButton() const { return m_close; }
    const TaskScope &tasks() const { return m_tasks; }

private:
    struct LineRow {
        QLabel *title = nullptr;
        QLabel *subtitle = nullptr;
        QToolButton *edit = nullptr;
        QToolButton *remove = nullptr;
    };
    void present();
    void setBusy(bool busy);
    void runStep(PurchaseOrderStep step);
    void editLine(int line);
    void removeLine(int line);
    using Change =
        std::function<QCoro::Task<RestaurantInventoryWrite>(RestaurantInventoryNotifier &)>;
    void mutate(Change change);

    PurchaseOrderDetails m_order;
    std::shared_ptr<RestaurantInventoryNotifier> m_holder;
    std::function<QDate()> m_today;
    bool m_busy = false;
    QLabel *m_title;
    QLabel *m_header;
    QLabel *m_error;
    QProgressBar *m_progress;
    QWidget *m_lines;
    QVBoxLayout *m_lineColumn;
    QList<LineRow> m_lineRows;
    QLabel *m_total;
    QLabel *m_notes;
    QWidget *m_steps;
    std::map<PurchaseOrderStep, QAbstractButton *> m_stepButtons;
    QPushButton *m_close;
    TaskScope m_tasks;
};

} // namespace kelvra
