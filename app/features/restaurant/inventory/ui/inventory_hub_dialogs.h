#pragma once
// The inventory hub's dialogs: the signed adjustment, the stock count (an editable table, one
// row per ingredient), the ingredient and supplier editor, logging waste and the read-only
// report of the stock history and the count variance. Each checks its fields when confirmed,
// shows the messages under them and stays open until they pass; what it sends is read from
// the very texts it checked.

#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"

#include <QtWidgets/QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace kelvra {

class InventoryAdjustDialog final : public QDialog {
    Q_OBJECT
public:
    InventoryAdjustDialog(const QString &name, const QString &unit, QWidget *parent);
    QLineEdit *deltaField() const { return m_delta; }
    QLineEdit *reasonField() const { return m_reason; }
    QLabel *deltaError() const { return m_deltaError; }
    QLabel *reasonError() const { return m_reasonError; }
    QPushButton *confirmButton() const { return m_confirm; }
    double delta() const;
    // The trimmed reason; none when empty.
    std::optional<QString> reason() const;

private:
    void check();
    QLineEdit *m_delta;
    QLineEdit *m_reason;
    QLabel *m_deltaError;
    QLabel *m_reasonError;
    QPushButton *m_confirm;
};

// The count in two steps: the counts typed, one row per ingredient; then, before anything is
// applied, each counted line beside what the stock read holds at the location and the
// difference, with "Back" to the counts as typed and "Apply Count".
class InventoryCountDialog final : public QDialog {
    Q_OBJECT
public:
    InventoryCountDialog(const QList<InventoryIngredient> &ingredients,
                         const QList<InventoryStockRow> &stock, const QString &location,
                         QWidget *parent);
    QTableWidget *table() const { return m_table; }
    QLabel *errorText() const { return m_error; }
    // "Review Count": checks the counts and shows the review.
    QPushButton *confirmButton() const { return m_confirm; }
    QTableWidget *reviewTable() const { return m_review; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *applyButton() const { return m_apply; }
    // The filled rows, in order; set once the dialog is accepted.
    const QList<InventoryCountLine> &lines() const { return m_lines; }

private:
    void check();
    QList<InventoryIngredient> m_ingredients;
    QList<InventoryStockRow> m_stock;
    QString m_location;
    QList<QString> m_ids;
    QLabel *m_title;
    QStackedWidget *m_steps;
    QTableWidget *m_table;
    QLabel *m_error;
    QPushButton *m_confirm;
    QTableWidget *m_review;
    QPushButton *m_back;
    QPushButton *m_apply;
    QList<InventoryCountLine> m_lines;
};

class InventoryEntityDialog final : public QDialog {
    Q_OBJECT
public:
    InventoryEntityDialog(InventoryEntityForm form, QWidget *parent);
    const InventoryEntityForm &form() const { return m_form; }
    QLineEdit *field(const QString &key) const;
    QLabel *fieldError(const QString &key) const;
    QCheckBox *activeSwitch() const { return m_active; }
    QPushButton *saveButton() const { return m_save; }
    // The body built when "Save" passed.
    const std::optional<Json> &body() const { return m_body; }

private:
    void check();
    InventoryEntityForm m_form;
    QList<QLineEdit *> m_fields;
    QList<QLabel *> m_errors;
    QCheckBox *m_active;
    QPushButton *m_save;
    std::optional<Json> m_body;
};

class InventoryWasteDialog final : public QDialog {
    Q_OBJECT
public:
    InventoryWasteDialog(const QList<InventoryIngredient> &ingredients, QWidget *parent);
    QComboBox *ingredientChoice() const { return m_ingredient; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLabel *quantityError() const { return m_quantityError; }
    QComboBox *reasonChoice() const { return m_reason; }
    QPushButton *confirmButton() const { return m_confirm; }
    QString ingredientId() const;
    double quantity() const;
    QString reason() const;

private:
    void check();
    QComboBox *m_ingredient;
    QLineEdit *m_quantity;
    QLabel *m_quantityError;
    QComboBox *m_reason;
    QPushButton *m_confirm;
};

// A scrollable list of records with "Close"; "No records" without any.
class InventoryReportDialog final : public QDialog {
    Q_OBJECT
public:
    InventoryReportDialog(const QString &title, const QList<InventoryReportLine> &lines,
                          QWidget *parent);
};

} // namespace kelvra
