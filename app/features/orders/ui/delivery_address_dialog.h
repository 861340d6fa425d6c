#pragma once
// Gives an order without a shipping address a delivery address. The destination changes the
// order's tax, so "Review totals" first asks the server for the new totals and balance, and
// only "Confirm address" stores the address, with the preview's token and one idempotency key
// made per opening; any edit or another country goes back to "Review totals". A commit without
// a definite answer locks the dialog on "Retry confirmation" (Cancel disabled, Escape
// ignored), which resends the same body.
//
//   DeliveryAddressDialog(inputs, parent)
//   showDeliveryAddressDialog(parent, inputs)
//     opens it window-modal; the commit answer's data once stored, none when cancelled.
//
// The calls for one order come from deliveryAddressCalls() (features/orders/state).

#include "data/models/order_model.h"
#include "features/orders/state/delivery_address_form.h"
#include "features/orders/state/preview_commit_controller.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CountryChooserSheet;
class ProgressRing;
class ProviderContainer;

struct DeliveryAddressInputs {
    OrderModel order;
    QString currency; // the order's, "MVR" when it has none
    PreviewCommitController::PreviewCall onPreview;
    PreviewCommitController::CommitCall onCommit;
};

class DeliveryAddressDialog : public QDialog {
    Q_OBJECT
public:
    DeliveryAddressDialog(DeliveryAddressInputs inputs, QWidget *parent = nullptr);
    ~DeliveryAddressDialog() override;

    const std::optional<Json> &result() const { return m_result; }
    PreviewCommitController *controller() const { return m_controller; }

    void pressPrimary();
    // Opens the country list; ignored while a request runs or the outcome is unknown.
    void pickCountry();
    // As choosing a country in the list.
    void chooseCountry(const QString &name, const QString &isoCode);
    Json payload() const;

    QLabel *titleLabel() const { return m_title; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLineEdit *field(const QString &key) const { return m_fields.value(key); }
    QLabel *fieldError(const QString &key) const { return m_fieldErrors.value(key); }
    QLineEdit *countryField() const { return m_country; }
    QLabel *countryError() const { return m_countryError; }
    const std::optional<QString> &countryCode() const { return m_countryCode; }
    CountryChooserSheet *countryChooser() const;
    QLineEdit *reasonField() const { return m_reason; }
    QLabel *reasonError() const { return m_reasonError; }
    QWidget *previewSection() const { return m_previewBox; }
    QStringList previewTexts() const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *primaryButton() const { return m_primary; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool validate();
    QCoro::Task<> reviewTask();
    QCoro::Task<> confirmTask();
    void edited();
    void refresh();
    void rebuildPreview();
    // The scroll area grows with its content up to the window's height, then scrolls.
    void fitContent();
    void showCountry();

    DeliveryAddressInputs m_inputs;
    PreviewCommitController *m_controller = nullptr;
    std::optional<Json> m_result;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, QLabel *> m_fieldErrors;
    QString m_countryName;
    std::optional<QString> m_countryCode;
    QPointer<CountryChooserSheet> m_chooser;
    QLabel *m_title = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLineEdit *m_country = nullptr;
    QLabel *m_countryError = nullptr;
    QLineEdit *m_reason = nullptr;
    QLabel *m_reasonError = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_previewBox = nullptr;
    QVBoxLayout *m_previewRows = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_primary = nullptr;
    ProgressRing *m_primaryRing = nullptr;
    TaskScope m_tasks;
};

QCoro::Task<std::optional<Json>> showDeliveryAddressDialog(QWidget *parent,
                                                           DeliveryAddressInputs inputs);

// The dialog for `order` over its repository calls, in the order's currency ("MVR" when it
// has none): true when an address was stored.
QCoro::Task<bool> addOrderDeliveryAddress(QPointer<QWidget> parent, ProviderContainer &container,
                                          OrderModel order);

} // namespace kelvra
