#pragma once
// What the quotation page's action bar offers, decided without widgets: the controls and the
// "More" menu items a quotation offers in its status to a user who may or may not write, in
// the bar's order. The server decides every status change; this only chooses what to offer.

#include "data/models/quotation_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

// The bar's controls, in the order it shows them.
enum class QuotationControl { pdf, copyLink, edit, more, decline, accept, convert, resend, send };

// The "More" menu's items, in the order it lists them.
enum class QuotationMenuItem { duplicate, regenerate, submit, approve, reject, remove };

// "PDF", "Copy link", "Edit", "More", "Decline", "Accept", "Convert to order", "Resend",
// "Send".
QString quotationControlLabel(QuotationControl control);
// Accept, Convert to order and Send are filled; the rest outlined.
bool quotationControlIsFilled(QuotationControl control);

// "Duplicate", "Regenerate link", "Submit for approval", "Approve", "Reject approval",
// "Delete".
QString quotationMenuItemLabel(QuotationMenuItem item);
// "duplicate", "regenerate", "submit", "approve", "reject", "delete".
QString quotationMenuItemValue(QuotationMenuItem item);

// The controls `quotation` offers now. PDF always, Copy link while there is a public link; a
// user who may not write gets nothing else.
QList<QuotationControl> quotationControls(const QuotationModel &quotation, bool mayWrite);
// The menu's items; empty for a user who may not write (no "More" then).
QList<QuotationMenuItem> quotationMenuItems(const QuotationModel &quotation, bool mayWrite);

} // namespace kelvra
