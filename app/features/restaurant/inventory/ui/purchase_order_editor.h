#pragma once
// The new purchase order's editor: the supplier, an optional expected delivery, lines found by
// an ingredient search (each a quantity and a price in the ingredient's purchase unit), tax,
// shipping and notes, with live line totals, subtotal and grand total. "Save Draft" checks
// every field and hands one payload to the opener's save step, which answers an error text or
// none; the editor sends nothing itself and refuses to close while the step runs.

#include "features/restaurant/inventory/state/purchase_order_forms.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ColumnGridLayout;

class PurchaseOrderEditor final : public QDialog {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<std::optional<QString>>(PurchaseOrderDraft)>;

    // `suppliers` is never empty; `today` opens the date picker.
    PurchaseOrderEditor(QList<InventorySupplier> suppliers, QList<InventoryIngredient> ingredients,
                        std::optional<QString> currency, OnSave onSave, QDate today,
                        QWidget *parent);
    ~PurchaseOrderEditor() override;

    QComboBox *supplierChoice() const { return m_supplier; }
    QPushButton *dateButton() const { return m_dateButton; }
    QPushButton *clearDateButton() const { return m_clearDate; }
    QLineEdit *searchField() const { return m_search; }
    QCompleter *completer() const { return m_completer; }
    QLabel *noLinesText() const { return m_noLines; }
    QLabel *errorText() const { return m_error; }
    QLineEdit *taxField() const { return m_tax; }
    QLineEdit *shippingField() const { return m_shipping; }
    QLabel *taxFieldLabel() const { return m_taxLabel; }
    QLabel *fieldError(QLineEdit *field) const;
    QPlainTextEdit *notesField() const { return m_notes; }
    QLabel *subtotalText() const { return m_subtotal; }
    QLabel *taxText() const { return m_taxTotal; }
    QLabel *shippingText() const { return m_shippingTotal; }
    QLabel *grandTotalText() const { return m_grandTotal; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *closeButton() const { return m_close; }
    QProgressBar *progress() const { return m_progress; }
    bool isSaving() const { return m_saving; }
    const std::optional<QDate> &expectedDate() const { return m_date; }

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    QLineEdit *lineQuantity(int line) const { return m_lines.at(line).quantity; }
    QLineEdit *linePrice(int line) const { return m_lines.at(line).price; }
    QLabel *lineQuantityLabel(int line) const { return m_lines.at(line).quantityLabel; }
    QLabel *linePriceLabel(int line) const { return m_lines.at(line).priceLabel; }
    QLabel *lineTotal(int line) const { return m_lines.at(line).total; }
    QToolButton *lineRemove(int line) const { return m_lines.at(line).remove; }

    // As choosing the option of that ingredient (by its position in the given list) would.
    void chooseIngredient(int ingredient);

    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Line {
        InventoryIngredient ingredient;
        QWidget *card = nullptr;
        QLabel *quantityLabel = nullptr;
        QLineEdit *quantity = nullptr;
        QLabel *quantityError = nullptr;
        QLabel *priceLabel = nullptr;
        QLineEdit *price = nullptr;
        QLabel *priceError = nullptr;
        QLabel *total = nullptr;
        QToolButton *remove = nullptr;
        ColumnGridLayout *pair = nullptr;
    };
    // The text's size against the theme's 14 px.
    double textScale() const;
    // Two fields that stand side by side or one above the other as the room and text allow.
    ColumnGridLayout *pair(QWidget *first, QWidget *second) const;
    void addLine(const InventoryIngredient &ingredient);
    void removeLine(QWidget *card);
    void presentTotals();
    void presentDate();
    void setSaving(bool saving);
    void showError(const std::optional<QString> &error);
    bool checkFields();
    void save();
    QString money(std::int64_t cents) const;

    QList<InventorySupplier> m_suppliers;
    QList<InventoryIngredient> m_ingredients;
    std::optional<QString> m_currency;
    OnSave m_onSave;
    QDate m_today;
    std::optional<QDate> m_date;
    bool m_saving = false;
    QList<Line> m_lines;
    QToolButton *m_close;
    QProgressBar *m_progress;
    QScrollArea *m_scroll;
    QLabel *m_error;
    QComboBox *m_supplier;
    QPushButton *m_dateButton;
    QPushButton *m_clearDate;
    QLineEdit *m_search;
    QCompleter *m_completer;
    QStandardItemModel *m_options;
    QLabel *m_noLines;
    QVBoxLayout *m_lineColumn;
    ColumnGridLayout *m_chargesPair = nullptr;
    QLabel *m_taxLabel;
    QLineEdit *m_tax;
    QLabel *m_taxError;
    QLineEdit *m_shipping;
    QLabel *m_shippingError;
    QPlainTextEdit *m_notes;
    QLabel *m_subtotal;
    QLabel *m_taxTotal;
    QLabel *m_shippingTotal;
    QLabel *m_grandTotal;
    QPushButton *m_cancel;
    QPushButton *m_save;
    TaskScope m_tasks;
};

} // namespace kelvra
