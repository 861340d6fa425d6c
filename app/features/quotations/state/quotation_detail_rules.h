#pragma once
// The quotation page's texts, worked out without widgets: money in the quotation's own
// currency, dates, the header's facts, the line subtitles, the totals' rows, the activity
// rows and the PDF's file name.

#include "data/models/quotation_activity_model.h"
#include "data/models/quotation_model.h"
#include "features/quotations/state/quotation_texts.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// A small label over a value in the header.
struct QuotationFact {
    QString label;
    QString value;
    bool operator==(const QuotationFact &) const = default;
};
// "Issued", "Valid until", "Total"; "Requires approval" "Yes" when it does; "Partially
// converted" or "Converted to order" with the order's id once an order points at it.
QList<QuotationFact> quotationHeaderFacts(const QuotationModel &quotation);

// The customer card's lines: the name (or "Walk-in"), then the e-mail and the phone when
// they are not empty.
QStringList quotationCustomerLines(const QuotationModel &quotation);

// A quantity as it is, up to three decimals, no trailing zeros: "2.5", "2" for 2.0.
QString quotationQuantityText(double quantity);
// The line's parts joined by " • ": the variant title (not "Default Title"), "SKU " and the
// code, and the quantity: weighed "1.250 kg × EUR 4.00" (kg when no unit), else
// "2.5 × EUR 4.00".
QString quotationLineSubtitle(const QuotationItemModel &item, const QString &currency);

// A row of the totals card.
struct QuotationTotalsRow {
    QString label;
    QString amount;
    // The total: bold, larger, after a divider.
    bool isTotal = false;
    bool operator==(const QuotationTotalsRow &) const = default;
};
// "Subtotal"; "Discount" "- x" and "Coupon CODE" "- x" only above zero; "Tax"; "Total";
// "Paid" and "Balance due" only when something was paid.
QList<QuotationTotalsRow> quotationTotalsRows(const QuotationModel &quotation);

// An activity entry's title and subtitle (its moment), as the server wrote them.
QString quotationActivityTitle(const QuotationActivityEntry &entry);
QString quotationActivitySubtitle(const QuotationActivityEntry &entry);

// The number as one clean file-name component with ".pdf": "Q/2024:7" gives
// "Q_2024_7.pdf", an empty or unusable number "quotation.pdf".
QString quotationPdfFileName(const QString &quotationNumber);

} // namespace kelvra
