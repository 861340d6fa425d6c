#pragma once
// The one dialog through which the inventory screens choose a product variant: by name, SKU or
// barcode, by an exact code (Enter or a scan), or by creating a product on the way and coming
// back with it picked. Its rules and searches are the VariantPickerController's.

#include "features/inventory/state/variant_picker_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

class VariantPickerDialog : public QDialog {
    Q_OBJECT
public:
    // `canCreate`: whether "/products/new" leads to a built screen and the user may write
    // products; otherwise neither create button shows.
    VariantPickerDialog(ProviderContainer &container, std::optional<QString> locationId,
                        bool canCreate, QWidget *parent = nullptr);
    ~VariantPickerDialog() override;

    const std::optional<QString> &locationId() const { return m_locationId; }
    // After the dialog closed: the pick, or none.
    const std::optional<PickedVariant> &picked() const { return m_picked; }
    // After the dialog closed: whether it asked for a new product.
    bool asksForNewProduct() const { return m_result == Result::createProduct; }

    QLineEdit *searchField() const { return m_search; }
    QToolButton *scanButton() const { return m_scan; }
    QToolButton *clearButton() const { return m_clear; }
    QPushButton *newProductButton() const { return m_newProduct; }
    // The rows on show, in order; each a QAbstractButton-like frame named "variantRow".
    const QList<QWidget *> &rows() const { return m_rows; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *retryButton() const { return m_retry; }
    VariantPickerController &controller() { return *m_controller; }

protected:
    void done(int result) override;

private:
    // The dialog's answer when it asks for a product to be made first.
    struct CreateNewProductRequest : PickedVariant {};
    enum class Result { closed, picked, createProduct };

    void onQueryChanged(const QString &text);
    void runServerSearch();
    bool tryPickByCode(const QString &code);
    void onSearchSubmitted();
    QCoro::Task<> scan();
    void createProduct();
    void pick(PickedVariant variant);
    void draw();

    std::optional<QString> m_locationId;
    bool m_canCreate = false;
    std::unique_ptr<VariantPickerController> m_controller;
    Result m_result = Result::closed;
    std::optional<PickedVariant> m_picked;
    QLineEdit *m_search = nullptr;
    QToolButton *m_scan = nullptr;
    QToolButton *m_clear = nullptr;
    QPushButton *m_newProduct = nullptr;
    QWidget *m_scroll = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QList<QWidget *> m_rows;
    QWidget *m_state = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_spinner = nullptr;
    Subscription m_catalogueWatch;
    TaskScope m_tasks;
};

// Opens the picker over `context` and answers the variant chosen, or none when the picker was
// closed or `context` went away. A request for a new product opens "/products/new" (without
// opening stock) through `router` and waits for it to close: in catalogue mode a single new
// variant is the pick, otherwise the picker opens again.
QCoro::Task<std::optional<PickedVariant>> showVariantPicker(QWidget *context,
                                                            ProviderContainer &container,
                                                            Router *router,
                                                            std::optional<QString> locationId = {});

} // namespace kelvra
