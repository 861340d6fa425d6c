#pragma once
// The receipt of a recorded sale: built from what the submission read at its start, and
// printed afterwards without the sale ever waiting on the printer.

#include "services/printing/receipt_data.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class Clock;
class ProviderContainer;
class SaleSubmissionUi;
struct SaleSnapshot;

// The store's name ("Kelvra POS" when it has none), address and contacts, the lines, the
// checkout total's tax and total, the tenders by amount (largest first), the credits, the tip
// and change. Offline receipts thank "(Offline)".
ReceiptData saleReceipt(const SaleSnapshot &sale, const QString &orderNumber, bool offline,
                        const Clock &clock);

// After a recorded sale, detached from it: waits for the printer settings and the store's
// receipt settings, then prints on the receipt printer when the device switch, the store's
// "auto_print" and a configured printer all hold. Failures become "Sale saved, but" notices
// through `ui` while it is shown; nothing here undoes or repeats the sale.
QCoro::Task<> autoPrintSaleReceipt(ProviderContainer &container, ReceiptData receipt,
                                   std::weak_ptr<SaleSubmissionUi> ui);

} // namespace kelvra
