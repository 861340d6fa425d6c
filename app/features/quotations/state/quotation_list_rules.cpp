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

// "count", else "total", else "value": the first present and not null.
const Json &quotationStatMember(const Json &object)
{
    for (const char *key : {"count", "total", "value"}) {
        const Json &member = json::member(object, key);
        if (!member.is_null())
            return member;
    }
    return json::member(object, "count");
}

double quotationStatScalar(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return json::parseRealText(QString::fromStdString(value.get<std::string>())).value_or(0);
    return 0;
}

} // namespace

double statNum(const Json &value)
{
    if (value.is_object())
        return quotationStatScalar(quotationStatMember(value));
    return quotationStatScalar(value);
}

Json byStatusMap(const Json &value)
{
    if (value.is_object())
        return value;
    Json map = Json::object();
    if (!value.is_array())
        return map;
    for (const Json &element : value) {
        if (!element.is_object())
            continue;
        const Json &status = json::member(element, "status");
        const QString key = json::textOf(status.is_null() ? json::member(element, "name") : status);
        if (key.isEmpty() || key == u"null"_s)
            continue;
        Json figure = element;
        for (const char *member : {"count", "total"}) {
            const Json &candidate = json::member(element, member);
            if (!candidate.is_null()) {
                figure = candidate;
                break;
            }
        }
        // A later element of the same status replaces the earlier one.
        map[key.toStdString()] = figure;
    }
    return map;
}

int statFigure(const Json &value)
{
    const double figure = std::trunc(statNum(value));
    if (!std::isfinite(figure))
        return 0;
    if (figure >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (figure <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(figure);
}

QList<QuotationStatTile> quotationStatTiles(const Json &stats)
{
    const Json byStatus = byStatusMap(json::member(stats, "by_status"));
    const auto statusFigure = [&](const char *wire) {
        return statFigure(json::member(byStatus, wire));
    };
    const int expiring = statFigure(json::member(stats, "expiring_soon"));
    const int pending = statFigure(json::member(stats, "pending_approval"));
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

QString quotationChipLabel(std::optional<QuotationStatus> status, const std::optional<Json> &stats)
{
    const QString label = status ? quotationStatusLabel(*status) : u"All"_s;
    if (!stats)
        return label;
    const Json byStatus = byStatusMap(json::member(*stats, "by_status"));
    if (status) {
        const std::string wire = quotationStatusWireText(*status).toStdString();
        if (!byStatus.contains(wire))
            return label;
        return label + u' ' + QString::number(statFigure(byStatus.at(wire)));
    }
    if (byStatus.empty())
        return label;
    qint64 sum = 0;
    for (QuotationStatus each : allQuotationStatuses())
        sum += statFigure(json::member(byStatus, quotationStatusWireText(each).toStdString()));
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
