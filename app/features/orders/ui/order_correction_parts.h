#pragma once
// Pieces the two order correction dialogs (item adjustment, delivery address) share: a
// preview row of a label and an amount, the dialog's error line and a field's message line.

#include "features/orders/state/order_adjustment_form.h"

#include <QtCore/QString>

class QLabel;
class QWidget;

namespace kelvra {

// A label at the start and its amount at the end; the title style when emphasised.
QWidget *correctionPreviewRow(const CorrectionPreviewRow &row, QWidget *parent);
// A wrapped plain-text line in the error colour, hidden while empty.
QLabel *correctionErrorLine(const QString &objectName, QWidget *parent);
// Shows `message` under its field (hidden without one) and marks the field.
void showCorrectionFieldError(QWidget *field, QLabel *line, const std::optional<QString> &message);

} // namespace kelvra
