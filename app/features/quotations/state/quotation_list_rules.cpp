#include "features/quotations/state/quotation_list_rules.h"

#include "data/repositories/quotations_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kQuotationExpiringDays = 4;

} // namespace

QList<QuotationStatTile> quotationStatTiles(const QuotationStats &stats)
{
    const auto statusFigure = [&](const char *wire) {
        return stats.statusFigure(QString::fromLatin1(wire)).value_or(0);
    };
    const int expiring = stats.expiringSoon();
    const int pending = stats.pendingApproval();
    QList<QuotationStatTile> tiles{
        {u"Draft"_s, statusFigure("draft"), false},
        {u"Sent"_s, statusFigure("sent"), false},
        {u"Accepted"_s, statusFigure("accepted"), false},
        {u"Expiring"_s, expiring, expiring > 0},
    };
    if (pending > 0)
        tiles.append({u"Pending approval"_s, pending, true});
    return tiles;
}

QString quotationChipLabel(std::optional<QuotationStatus> status,
                           const std::optional<QuotationStats> &stats)
{
    const QString label = status ? quotationStatusLabel(*status) : u"All"_s;
    if (!stats)
        return label;
    if (status) {
        const std::optional<int> figure = stats->statusFigure(quotationStatusWireText(*status));
        if (!figure)
            return label;
        return label + u' ' + QString::number(*figure);
    }
    if (!stats->hasStatusFigures())
        return label;
    qint64 sum = 0;
    for (QuotationStatus each : allQuotationStatuses())
        sum = addCents(sum, stats->statusFigure(quotationStatusWireText(each)).value_or(0));
    return label + u' ' + QString::number(sum);
}

std::optional<QString> quotationSearchTerm(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool quotationExpiresSoon(const QuotationModel &quotation, const QDateTime &now)
{
    const std::optional<QDateTime> until = parseQuotationDate(quotation.validUntil());
    if (!until || *until <= now)
        return false;
    // Whole days, cut down.
    const qint64 days = now.msecsTo(*until) / (24LL * 60 * 60 * 1000);
    return days < kQuotationExpiringDays;
}

QString quotationTotalText(const QuotationModel &quotation)
{
    return formatQuotationMoneyCents(quotation.totalCents(), quotationCurrency(quotation));
}

QString quotationCustomerText(const QuotationModel &quotation)
{
    for (const auto &part :
         {quotation.customerName(), quotation.customerEmail(), quotation.customerPhone()}) {
        if (part && !part->trimmed().isEmpty())
            return *part;
    }
    return u"Walk-in"_s;
}

QString quotationIssuedText(const QuotationModel &quotation)
{
    std::optional<QDate> issued = parseQuotationDay(quotation.issueDate());
    if (!issued) {
        // The moment it was made, on this machine's calendar.
        if (const std::optional<QDateTime> created = parseQuotationDate(quotation.createdAt()))
            issued = created->date();
    }
    return u"Issued "_s + quotationDateText(issued);
}

std::optional<QString> quotationValidUntilText(const QuotationModel &quotation)
{
    const std::optional<QDate> until = parseQuotationDay(quotation.validUntil());
    if (!until)
        return std::nullopt;
    return u"Valid until "_s + quotationDateText(until);
}

bool quotationAwaitingApproval(const QuotationModel &quotation)
{
    return quotation.requiresApproval() && quotation.status() == QuotationStatus::pendingApproval;
}

QuotationEmptyTexts quotationEmptyTexts(const QuotationsFilter &filter)
{
    const bool searching = filter.search && !filter.search->isEmpty();
    if (filter.status || searching)
        return {u"No quotations match your filters"_s, u"Try clearing the filters or search."_s};
    return {u"No quotations yet"_s,
            u"Create a quotation to send a price proposal to a customer before turning it into "
            u"an order."_s};
}

QString quotationSelectionTitle(int count)
{
    return QString::number(count) + u" selected"_s;
}

QString quotationBulkActionName(QuotationBulkAction action)
{
    switch (action) {
    case QuotationBulkAction::send:
        return u"send"_s;
    case QuotationBulkAction::decline:
        return u"decline"_s;
    case QuotationBulkAction::remove:
        break;
    }
    return u"delete"_s;
}

QString quotationBulkDeleteQuestion(int count)
{
    return u"Delete %1 %2?"_s.arg(count).arg(count == 1 ? u"quotation"_s : u"quotations"_s);
}

QString quotationBulkQueuedText(QuotationBulkAction action, int count)
{
    return u"Bulk %1 queued (%2)"_s.arg(quotationBulkActionName(action)).arg(count);
}

QString quotationBulkFailedText(QuotationBulkAction action, const QString &failure)
{
    return u"Bulk "_s + quotationBulkActionName(action) + u" failed: "_s + failure;
}

QCoro::Task<QuotationBulkOutcome> runQuotationBulk(ProviderContainer &container,
                                                   QuotationBulkAction action, QStringList ids,
                                                   std::optional<QString> reason)
{
    if (ids.isEmpty())
        co_return QuotationBulkOutcome{};
    const std::shared_ptr<QuotationsRepository> repository =
        container.read(quotationsRepositoryProvider);
    const int count = int(ids.size());
    if (action != QuotationBulkAction::decline)
        reason.reset();
    try {
        auto request =
            repository->bulk(quotationBulkActionName(action), std::move(ids), std::move(reason));
        co_await std::move(request);
    } catch (...) {
        co_return QuotationBulkOutcome{
            false, quotationBulkFailedText(action, describe(std::current_exception()))};
    }
    // The container outlives every screen that runs an action.
    refreshAfterQuotationWrite(container);
    co_return QuotationBulkOutcome{true, quotationBulkQueuedText(action, count)};
}

} // namespace kelvra
