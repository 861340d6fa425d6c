#pragma once
// Asks for one code on the retail side: typed, or typed by a keyboard-wedge scanner into the
// focused field. The caller looks it up.

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace kelvra {

class ManualBarcodeEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit ManualBarcodeEntryDialog(QWidget *parent = nullptr);

    // The trimmed code once accepted.
    QString code() const;

    QLineEdit *field() const { return m_field; }
    QPushButton *searchButton() const { return m_search; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void search();

    QLineEdit *m_field = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The trimmed code, or nothing when cancelled or dismissed.
QCoro::Task<std::optional<QString>> showManualBarcodeEntryDialog(QWidget *parent);
// No camera scanning on this platform: the manual entry, its answer passed on.
QCoro::Task<std::optional<QString>> showBarcodeScannerDialog(QWidget *parent);

} // namespace kelvra
