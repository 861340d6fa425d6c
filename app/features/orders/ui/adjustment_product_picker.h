#pragma once
// Chooses one product variant to add to an order's items: searches the catalogue page by page
// at the adjustment's stock location, lists the variants that may be added with their stock
// and price, and closes with the chosen one. Only the latest search's answer is shown.
//
//   AdjustmentProductPicker(inputs, parent)   runs the first search (page 1, in stock) at once
//   pickAdjustmentProduct(parent, inputs)     opens it window-modal: the choice, or none on
//                                             Cancel or dismissal

#include "features/orders/state/order_adjustment_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

struct AdjustmentPickerInputs {
    AdjustmentProductSearch onSearchProducts;
    std::optional<QString> locationId;
    QString locationName;
    QString currency;
};

class AdjustmentProductPicker : public QDialog {
    Q_OBJECT
public:
    AdjustmentProductPicker(AdjustmentPickerInputs inputs, QWidget *parent = nullptr);
    ~AdjustmentProductPicker() override;

    // One search of `page` with the field's trimmed text and the filter.
    void search(int page);
    // As tapping row `index` of rows(); nothing when it is not enabled.
    void chooseRow(int index);

    const std::optional<AdjustmentProductChoice> &choice() const { return m_choice; }
    const QList<AdjustmentPickerRow> &rows() const { return m_rows; }
    int page() const { return m_page; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }

    QLineEdit *searchField() const { return m_search; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *searchButton() const { return m_searchButton; }
    QPushButton *inStockChip() const { return m_inStock; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLabel *emptyLabel() const { return m_empty; }
    QListWidget *list() const { return m_list; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QCoro::Task<> searchTask(int page, int sequence);
    void refresh();
    void rebuildRows();

    AdjustmentPickerInputs m_inputs;
    QList<ProductModel> m_products;
    QList<AdjustmentPickerRow> m_rows;
    std::optional<QString> m_error;
    std::optional<AdjustmentProductChoice> m_choice;
    bool m_loading = false;
    int m_page = 1;
    int m_requestSeq = 0;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_searchButton = nullptr;
    QPushButton *m_inStock = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_errorLabel = nullptr;
    QStackedWidget *m_area = nullptr;
    QLabel *m_empty = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_previous = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
    TaskScope m_tasks;
};

QCoro::Task<std::optional<AdjustmentProductChoice>>
pickAdjustmentProduct(QWidget *parent, AdjustmentPickerInputs inputs);

} // namespace kelvra
