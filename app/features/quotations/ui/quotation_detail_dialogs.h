#pragma once
// The quotation screens' small dialogs and the page's cover: the decline reason prompt (the
// list's bulk decline and the page's own), the delete confirmation, and the dark layer with a
// spinner that covers the body and the bar while an action runs.

#include "ui_common/busy_overlay.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace kelvra {

// "Decline reason": one field of up to three lines with the given hint, "Cancel" and the given
// submit button.
class QuotationDeclineReasonDialog : public QDialog {
    Q_OBJECT
public:
    QuotationDeclineReasonDialog(const QString &hint, const QString &submitLabel,
                                 QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *submitButton() const { return m_submit; }
    // The field's text, trimmed (may be empty).
    QString reason() const;

private:
    QPlainTextEdit *m_field = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_submit = nullptr;
};

// The reason as submitted, trimmed (may be empty); none on "Cancel", Escape or when `parent`
// goes. The page asks with "Optional message" and "Submit".
QCoro::Task<std::optional<QString>>
askQuotationDeclineReason(QWidget *parent, QString hint = QStringLiteral("Optional message"),
                          QString submitLabel = QStringLiteral("Submit"));

// "Delete this quotation?" with "Cancel" and a filled, red "Delete"; true only on "Delete".
QCoro::Task<bool> confirmQuotationDelete(QWidget *parent);

// Black at 20 % with a spinner in the middle; takes every press while shown.
class QuotationBusyLayer : public BusyOverlay {
    Q_OBJECT
public:
    explicit QuotationBusyLayer(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
