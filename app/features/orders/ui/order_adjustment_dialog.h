#pragma once
// Changes the items of an order after the server has priced the change: in exchange mode
// units of delivered lines are taken back and other products may be given instead; in amend
// mode ("Edit items") the quantities of a not yet fulfilled order change and products are
// added. "Review changes" asks for the preview, "Confirm" commits exactly what was previewed
// with the preview's token and one idempotency key made per opening; any edit goes back to
// "Review changes". A commit without a definite answer locks the dialog on "Retry confirm"
// (Cancel disabled, Escape ignored), which resends the same body.
//
//   OrderAdjustmentDialog(inputs, parent)
//   showOrderAdjustmentDialog(parent, inputs)
//     opens it window-modal; the commit answer's data once committed, none when cancelled.
//     The caller refreshes the order and reports the outcome.
//
// The calls for one order come from orderAdjustmentCalls() (features/orders/state).

#include "data/models/order_model.h"
#include "features/orders/state/order_adjustment_form.h"
#include "features/orders/state/preview_commit_controller.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

struct OrderAdjustmentInputs {
    OrderModel order;
    bool isExchange = false;
    std::optional<QString> locationId;
    QString locationName;
    QString currency;
    PreviewCommitController::PreviewCall onPreview;
    PreviewCommitController::CommitCall onCommit;
    AdjustmentProductSearch onSearchProducts;
};

class OrderAdjustmentDialog : public QDialog {
    Q_OBJECT
public:
    OrderAdjustmentDialog(OrderAdjustmentInputs inputs, QWidget *parent = nullptr);
    ~OrderAdjustmentDialog() override;

    // The commit answer, once committed.
    const std::optional<Json> &result() const { return m_result; }
    PreviewCommitController *controller() const { return m_controller; }

    // As pressing the primary button: review without a preview, else confirm (or retry).
    void pressPrimary();
    // As if the picker returned `choice`.
    void addChoice(const AdjustmentProductChoice &choice);
    void removeAddition(const QString &variantId);
    // The payload the fields give now.
    Json payload() const;

    QLabel *titleLabel() const { return m_title; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLineEdit *quantityField(const QString &lineId) const;
    QLabel *quantityError(const QString &lineId) const;
    QLineEdit *additionQuantityField(const QString &variantId) const;
    QToolButton *removeButton(const QString &variantId) const;
    QStringList additionIds() const;
    QPushButton *addProductButton() const { return m_addProduct; }
    QLineEdit *reasonField() const { return m_reason; }
    QLabel *reasonError() const { return m_reasonError; }
    QCheckBox *restockBox() const { return m_restock; } // null in amend mode
    QWidget *previewSection() const { return m_previewBox; }
    // "Label: amount" of each preview row shown, then the loyalty line.
    QStringList previewTexts() const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *primaryButton() const { return m_primary; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct LineField {
        QString lineId;
        QLineEdit *field = nullptr;
        QLabel *error = nullptr;
        bool fixed = false;
    };
    struct Addition {
        QString variantId;
        AdjustmentProductChoice choice;
        QWidget *row = nullptr;
        QLineEdit *field = nullptr;
        QLabel *error = nullptr;
        QToolButton *remove = nullptr;
    };

    bool validate();
    QCoro::Task<> reviewTask();
    QCoro::Task<> confirmTask();
    QCoro::Task<> addProductTask();
    void edited();
    void refresh();
    void rebuildPreview();
    // The scroll area grows with its content up to the window's height, then scrolls.
    void fitContent();

    OrderAdjustmentInputs m_inputs;
    PreviewCommitController *m_controller = nullptr;
    std::optional<Json> m_result;
    QList<LineField> m_lines;
    QList<Addition> m_additions;
    bool m_picking = false;
    QLabel *m_title = nullptr;
    QLabel *m_errorLabel = nullptr;
    QVBoxLayout *m_additionRows = nullptr;
    QWidget *m_additionsBox = nullptr;
    QPushButton *m_addProduct = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_reasonCounter = nullptr;
    QLabel *m_reasonError = nullptr;
    QCheckBox *m_restock = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_previewBox = nullptr;
    QVBoxLayout *m_previewRows = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_primary = nullptr;
    TaskScope m_tasks;
};

QCoro::Task<std::optional<Json>> showOrderAdjustmentDialog(QWidget *parent,
                                                           OrderAdjustmentInputs inputs);

} // namespace kelvra
