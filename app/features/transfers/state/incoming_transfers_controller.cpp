#include "features/transfers/state/incoming_transfers_controller.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/transfer_monitor_repository_provider.h"
#include "session/session_context.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString incomingAmountOf(const std::optional<QString> &currency, std::int64_t cents)
{
    return (currency.value_or(QString()) + QLatin1Char(' ') + formatAmountCents(cents)).trimmed();
}

bool incomingHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

QString relativeTime(const QDateTime &at, const QDateTime &now)
{
    const qint64 seconds = at.secsTo(now);
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return u"just now"_s;
    if (minutes < 60)
        return QString::number(minutes) + u"m ago"_s;
    const qint64 hours = minutes / 60;
    if (hours > 23)
        return QString::number(hours / 24) + u"d ago"_s;
    return QString::number(hours) + u"h ago"_s;
}

IncomingTransfersController::IncomingTransfersController(ProviderContainer &container)
    : m_container(container)
{}

bool IncomingTransfersController::isRestaurant() const
{
    return m_container.read(sessionContextProvider).selectedStoreBackend() ==
           StoreBackend::restaurant;
}

QDateTime IncomingTransfersController::now() const
{
    return m_container.read(clockProvider)->now();
}

QList<std::pair<QString, QString>> IncomingTransfersController::filters()
{
    return {{u"pending"_s, u"Pending"_s},
            {u"matched"_s, u"Matched"_s},
            {u"ignored"_s, u"Ignored"_s},
            {u"all"_s, u"All"_s}};
}

QString IncomingTransfersController::entryKeyOf(const QString &filter)
{
    return filter == u"all"_s ? QString() : filter;
}

QString IncomingTransfersController::emptyText(const QString &filter)
{
    if (filter == u"pending"_s)
        return u"No pending transfers — new bank alerts will appear here."_s;
    return u"Nothing here yet."_s;
}

QString IncomingTransfersController::badgeText(const IncomingTransferModel &transfer)
{
    if (transfer.status == u"matched"_s)
        return transfer.autoMatched ? u"Auto-matched"_s : u"Matched"_s;
    if (transfer.status == u"ignored"_s)
        return u"Ignored"_s;
    return u"Pending"_s;
}

TransferBadgeTone IncomingTransfersController::badgeTone(const IncomingTransferModel &transfer)
{
    if (transfer.status == u"matched"_s)
        return TransferBadgeTone::primary;
    if (transfer.status == u"ignored"_s)
        return TransferBadgeTone::neutral;
    return TransferBadgeTone::tertiary;
}

QString IncomingTransfersController::amountText(const IncomingTransferModel &transfer)
{
    if (!transfer.amountCents)
        return u"Unreadable alert"_s;
    return incomingAmountOf(transfer.currency, *transfer.amountCents);
}

QString IncomingTransfersController::fromLine(const IncomingTransferModel &transfer)
{
    return incomingHasText(transfer.senderName) ? u"From "_s + *transfer.senderName : QString();
}

QString IncomingTransfersController::metaLine(const IncomingTransferModel &transfer) const
{
    return metaLineAt(transfer, now());
}

QString IncomingTransfersController::metaLineAt(const IncomingTransferModel &transfer,
                                                const QDateTime &now)
{
    QStringList parts;
    if (incomingHasText(transfer.bank))
        parts << *transfer.bank;
    if (transfer.receivedAt)
        parts << relativeTime(*transfer.receivedAt, now);
    if (incomingHasText(transfer.orderNumber))
        parts << u"Order #"_s + *transfer.orderNumber;
    return parts.join(u" · "_s);
}

QString IncomingTransfersController::rawTextShown(const IncomingTransferModel &transfer)
{
    return !transfer.amountCents && incomingHasText(transfer.rawText) ? *transfer.rawText
                                                                      : QString();
}

QString IncomingTransfersController::primaryActionLabel() const
{
    return primaryActionLabelFor(isRestaurant());
}

QString IncomingTransfersController::primaryActionLabelFor(bool restaurant)
{
    return restaurant ? u"Mark verified"_s : u"Match to order"_s;
}

QString IncomingTransfersController::candidatesHeading(const IncomingTransferModel &transfer)
{
    if (!transfer.amountCents)
        return u"Unpaid bank-transfer orders:"_s;
    return u"Unpaid transfer orders for "_s +
           incomingAmountOf(transfer.currency, *transfer.amountCents) + u":"_s;
}

QString IncomingTransfersController::candidateTitle(const TransferCandidateOrder &order)
{
    return u"Order #"_s + (incomingHasText(order.orderNumber) ? *order.orderNumber : order.id);
}

QString IncomingTransfersController::candidateSubtitle(const TransferCandidateOrder &order) const
{
    QStringList parts;
    if (order.totalPriceCents) {
        QString total = incomingAmountOf(order.currency, *order.totalPriceCents);
        if (!order.exactAmount && order.amountDiffCents) {
            const std::int64_t diff = *order.amountDiffCents;
            total += u" (differs by "_s +
                     formatAmountCents(diff < 0 ? subtractCents(0, diff) : diff) + u")"_s;
        }
        parts << total;
    }
    if (order.createdAt)
        parts << relativeTime(*order.createdAt, now());
    return parts.join(u" · "_s);
}

QString IncomingTransfersController::matchedMessage(const IncomingTransferModel &matched,
                                                    const TransferCandidateOrder &order)
{
    const QString number = order.orderNumber.value_or(matched.orderNumber.value_or(QString()));
    return u"Matched to order "_s + (number.isEmpty() ? QString() : u"#"_s + number) +
           u" — payment recorded."_s;
}

void IncomingTransfersController::refresh()
{
    refreshIncomingTransfers(m_container);
}

QCoro::Task<> IncomingTransfersController::ignore(QString transferId)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    ProviderContainer *container = &m_container;
    auto ignoring = repository->ignore(std::move(transferId));
    co_await std::move(ignoring);
    refreshIncomingTransfers(*container);
}

QCoro::Task<> IncomingTransfersController::acknowledge(QString transferId)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    ProviderContainer *container = &m_container;
    auto acknowledging = repository->acknowledge(std::move(transferId));
    co_await std::move(acknowledging);
    refreshIncomingTransfers(*container);
}

QCoro::Task<QList<TransferCandidateOrder>>
IncomingTransfersController::candidates(QString transferId)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    co_return co_await repository->candidates(std::move(transferId));
}

QString IncomingTransfersController::matchKey(const QString &transferId, const QString &orderId)
{
    const QString pair = transferId + QLatin1Char('\n') + orderId;
    auto found = m_matchKeys.find(pair);
    if (found == m_matchKeys.end())
        found = m_matchKeys.insert(pair, newIdempotencyKey());
    return *found;
}

QCoro::Task<IncomingTransferModel> IncomingTransfersController::match(QString transferId,
                                                                      QString orderId)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    ProviderContainer *container = &m_container;
    const QString pair = transferId + QLatin1Char('\n') + orderId;
    const QString key = matchKey(transferId, orderId);
    try {
        auto matching = repository->match(std::move(transferId), std::move(orderId), true, key);
        IncomingTransferModel matched = co_await std::move(matching);
        m_matchKeys.remove(pair);
        refreshIncomingTransfers(*container);
        co_return matched;
    } catch (...) {
        if (!keepsWriteKey(std::current_exception()))
            m_matchKeys.remove(pair);
        throw;
    }
}

} // namespace kelvra
