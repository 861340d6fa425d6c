#pragma once
// The guest check of the open order: printed through the current order holder, previewed from
// its PDF (title "Check #" + number, a file name the server cannot steer out of the chosen
// folder) and e-mailed through the restaurant e-mail dialog.

#include <QtCore/QString>

namespace kelvra {

class TableOrderScreen;

void printOrderCheck(TableOrderScreen &screen);
// One split check of the order, printed as its own guest check.
void printOrderSplitCheck(TableOrderScreen &screen, const QString &checkId);
void previewOrderCheck(TableOrderScreen &screen);
void emailOrderCheck(TableOrderScreen &screen);

// "check_" + the order number + ".pdf", the number reduced to letters, digits, "_" and "-"
// and cut to 64 characters.
QString orderCheckFileName(const QString &orderNumber);

} // namespace kelvra
