#pragma once
// Pieces the two order correction dialogs (item adjustment, delivery address) share: a
// preview row of a label and an amount, the dialog's error line, a field's message line, the
// scroll area's fit, the preview's clearing and the modal run that yields the stored answer.

#include "features/orders/state/order_adjustment_form.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLayout;
class QScrollArea;
class QWidget;

namespace kelvra {

// A label at the start and its amount at the end; the title style when emphasised.
QWidget *correctionPreviewRow(const CorrectionPreviewRow &row, QWidget *parent);
// A wrapped plain-text line in the error colour, hidden while empty.
QLabel *correctionErrorLine(const QString &objectName, QWidget *parent);
// Shows `message` under its field (hidden without one) and marks the field.
void showCorrectionFieldError(QWidget *field, QLabel *line, const std::optional<QString> &message);
// The scroll area grows with `content` up to the host window's height, then scrolls.
void fitCorrectionContent(QDialog *dialog, QScrollArea *scroll, QWidget *content);
// Takes every item out of `rows`; their widgets go with the next event loop turn.
void clearCorrectionRows(QLayout *rows);

// Opens `dialog` window-modal and yields its result() once accepted, none otherwise.
template<typename Dialog> QCoro::Task<std::optional<Json>> runCorrectionDialog(Dialog *created)
{
    QPointer<Dialog> dialog = created;
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<Json> result;
    if (dialog) {
        if (code == QDialog::Accepted)
            result = dialog->result();
        dialog->deleteLater();
    }
    co_return result;
}

} // namespace kelvra
