#pragma once
// The controls that fill a hand-entered order's lines: the line card with its quantity and
// price fields, the custom item dialog, the product picker sheet (search at the order's
// location, sellability, variants) and the variant picker sheet. They report edits by signal
// and answer what was chosen; the lines themselves live in the screen's controller.

#include "data/models/product_model.h"
#include "features/orders/state/new_order_draft.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvra {

class BottomSheet;
class Clock;
class NewOrderProductSearch;
class ProviderContainer;

using NewOrderMoney = std::function<QString(qint64 cents)>;

// One line: thumbnail, title and SKU, remove; "Qty", "Price" and the line total. The fields
// are filled once; the screen builds a card anew when its line moves.
class NewOrderLineTile : public QFrame {
    Q_OBJECT
public:
    NewOrderLineTile(const NewOrderLine &line, NewOrderMoney money, bool priceEditable,
                     QWidget *parent = nullptr);
    // The line as the screen now holds it: only the total follows.
    void setLine(const NewOrderLine &line);
    QLineEdit *qtyField() const { return m_qty; }
    QLineEdit *priceField() const { return m_price; }
    QLabel *totalLabel() const { return m_total; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void qtyChanged(double qty);
    void priceChanged(qint64 priceCents);
    void removeRequested();

private:
    NewOrderMoney m_money;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_total = nullptr;
    QToolButton *m_remove = nullptr;
};

class NewOrderCustomLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewOrderCustomLineDialog(QWidget *parent = nullptr);
    // Closes with a line when the description is there and price and quantity are above 0;
    // otherwise stays open, with why beside a price or quantity that does not read.
    void submit();
    const std::optional<NewOrderLine> &result() const { return m_result; }
    QLineEdit *descriptionField() const { return m_description; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *qtyField() const { return m_qty; }
    QLabel *priceProblem() const { return m_priceProblem; }
    QLabel *qtyProblem() const { return m_qtyProblem; }
    QPushButton *addButton() const { return m_add; }

    static QCoro::Task<std::optional<NewOrderLine>> ask(QWidget *parent);

private:
    QLineEdit *m_description = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_qty = nullptr;
    QLabel *m_priceProblem = nullptr;
    QLabel *m_qtyProblem = nullptr;
    QPushButton *m_add = nullptr;
    std::optional<NewOrderLine> m_result;
};

// "Out of stock": the item cannot be added; the picker stays open behind it.
QCoro::Task<> confirmNewOrderOversell(QWidget *parent);

// The variants of one product; those the test refuses are shown but cannot be chosen.
class NewOrderVariantPicker : public QWidget {
    Q_OBJECT
public:
    NewOrderVariantPicker(const ProductModel &product, NewOrderMoney money,
                          std::function<bool(const VariantModel &)> sellable,
                          QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void chosen(int index);

private:
    QListWidget *m_list = nullptr;
};

QCoro::Task<std::optional<VariantModel>>
askNewOrderVariant(QWidget *parent, const ProductModel &product, NewOrderMoney money,
                   std::function<bool(const VariantModel &)> sellable);

// Search, results and the choice of a variant sellable at the location.
class NewOrderProductPicker : public QWidget {
    Q_OBJECT
public:
    NewOrderProductPicker(ProviderContainer &container, Clock &clock,
                          std::optional<QString> locationId, NewOrderMoney money,
                          QWidget *parent = nullptr);
    ~NewOrderProductPicker() override;
    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    QProgressBar *busyBar() const { return m_busy; }
    NewOrderProductSearch &search() const { return *m_searcher; }
    // As tapping result `row`.
    QCoro::Task<> choose(int row);

Q_SIGNALS:
    void picked(const kelvra::NewOrderLine &line);

private:
    void sync();

    std::unique_ptr<NewOrderProductSearch> m_searcher;
    NewOrderMoney m_money;
    QLineEdit *m_search = nullptr;
    QProgressBar *m_busy = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
    TaskScope m_tasks;
};

QCoro::Task<std::optional<NewOrderLine>>
askNewOrderProduct(QWidget *parent, ProviderContainer &container, Clock &clock,
                   std::optional<QString> locationId, NewOrderMoney money);

} // namespace kelvra
