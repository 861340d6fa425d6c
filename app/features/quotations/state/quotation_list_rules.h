#pragma once
// The quotation list's rules without widgets: the statistics document's figures, the texts
// and marks of a row, the empty view's words, the chips' counts and the bulk actions with
// their messages.

#include "data/models/quotation_model.h"
#include "data/models/quotation_stats_model.h"
#include "features/quotations/state/quotation_texts.h"
#include "features/quotations/state/quotations_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

struct QuotationStatTile {
    QString label;
    int figure = 0;
    bool highlighted = false;
    bool operator==(const QuotationStatTile &) const = default;
};
// "Draft", "Sent", "Accepted", "Expiring" (highlighted above 0) and, only above 0, the
// highlighted "Pending approval".
QList<QuotationStatTile> quotationStatTiles(const QuotationStats &stats);

// A status chip's label with its count when the document has one: "Draft 7". "All" carries
// the sum of the counts, "Expiring soon" none; no document gives the bare labels.
QString quotationChipLabel(std::optional<QuotationStatus> status,
                           const std::optional<QuotationStats> &stats);
inline const QString kQuotationExpiringChip = QStringLiteral("Expiring soon");

// The search field's text as the filter takes it: trimmed, none when empty.
std::optional<QString> quotationSearchTerm(const QString &text);

// Valid until a moment after `now` less than four whole days away.
bool quotationExpiresSoon(const QuotationModel &quotation, const QDateTime &now);

// "EUR 1,234.50"; "USD" when the quotation has no currency.
QString quotationTotalText(const QuotationModel &quotation);
// The name, else the e-mail, else the phone, else "Walk-in".
QString quotationCustomerText(const QuotationModel &quotation);
// "Issued " and the issue date, else the creation date, else "—".
QString quotationIssuedText(const QuotationModel &quotation);
// "Valid until " and the date; none without a readable date.
std::optional<QString> quotationValidUntilText(const QuotationModel &quotation);
// Waiting for a manager: it asks for approval and is pending it.
bool quotationAwaitingApproval(const QuotationModel &quotation);

struct QuotationEmptyTexts {
    QString title;
    QString line;
};
// A status or a search narrows the list; expiring soon alone does not.
QuotationEmptyTexts quotationEmptyTexts(const QuotationsFilter &filter);

// "3 selected".
QString quotationSelectionTitle(int count);

enum class QuotationBulkAction { send, decline, remove };
// "send", "decline", "delete": the action on the wire and in the messages.
QString quotationBulkActionName(QuotationBulkAction action);
// "Delete 2 quotations?", "Delete 1 quotation?".
QString quotationBulkDeleteQuestion(int count);
// "Bulk decline queued (2)".
QString quotationBulkQueuedText(QuotationBulkAction action, int count);
// "Bulk send failed: " and the failure's text form.
QString quotationBulkFailedText(QuotationBulkAction action, const QString &failure);

struct QuotationBulkOutcome {
    bool succeeded = false;
    QString message;
};
// The action on the ids in the order chosen (a decline with its reason, also an empty one).
// On success the list starts over (no filter, page 1) and the statistics reload.
QCoro::Task<QuotationBulkOutcome> runQuotationBulk(ProviderContainer &container,
                                                   QuotationBulkAction action, QStringList ids,
                                                   std::optional<QString> reason);

} // namespace kelvra
