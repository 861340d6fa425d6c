#pragma once
// Reads one menu-item code for a restaurant order: a keyboard-wedge scan on Enter, or a typed
// code through "Find item". Nothing is looked up here; the caller does that.

#include "features/restaurant/orders/state/restaurant_barcode_scan_state.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class RestaurantBarcodeScanDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCodeLength = 128;

    RestaurantBarcodeScanDialog(ProviderContainer &container, QWidget *parent = nullptr);

    // The accepted code once the dialog has closed with it.
    const std::optional<QString> &code() const { return m_code; }

    QLineEdit *field() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *findButton() const { return m_find; }
    RestaurantBarcodeScanState &scanState() { return m_state; }

private:
    void startDetachedSubmit(bool explicitManualEntry);
    QCoro::Task<> submit(bool explicitManualEntry);
    void showState();

    RestaurantBarcodeScanState m_state;
    std::optional<QString> m_code;
    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_find = nullptr;
    TaskScope m_submissions;
};

// The accepted code, or nothing when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showRestaurantBarcodeScanDialog(QWidget *parent,
                                                                    ProviderContainer &container);

} // namespace kelvra
