#pragma once
// The quotation page's small dialogs and its cover: the decline reason prompt, the delete
// confirmation, and the dark layer with a spinner that covers the body and the bar while an
// action runs.

#include "ui_common/busy_overlay.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace kelvra {

// "Decline reason": one field of up to three lines (hint "Optional message"), "Cancel" and
// "Submit".
class QuotationDeclineReasonDialog : public QDialog {
    Q_OBJECT
public:
    explicit QuotationDeclineReasonDialog(QWidget *parent = nullptr);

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

// The reason as submitted, trimmed; none on "Cancel", Escape or when `parent` goes.
QCoro::Task<std::optional<QString>> askQuotationDeclineReason(QWidget *parent);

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
