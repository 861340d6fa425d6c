#include "features/transfers/state/transfer_await_controller.h"

#include "data/repositories/transfer_monitor_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/transfer_monitor_repository_provider.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kTransferAwaitOffText =
    u"The transfer monitor is off. Verify the payment directly with the bank."_s;
const QString kTransferAwaitSettingsText =
    u"Could not load transfer settings. Check your connection and try again."_s;
const QString kTransferAwaitRetryText = u"Could not check bank alerts. Retrying…"_s;

std::int64_t transferAwaitDistance(const IncomingTransferModel &transfer, const Money &due)
{
    if (!transfer.amountCents)
        return std::numeric_limits<std::int64_t>::max();
    const std::int64_t difference = subtractCents(*transfer.amountCents, due.cents());
    return difference < 0 ? subtractCents(0, difference) : difference;
}

bool transferAwaitSameCurrency(const IncomingTransferModel &transfer, const Money &due)
{
    return transfer.currency &&
           QStringView(*transfer.currency).trimmed().compare(due.currency(), Qt::CaseInsensitive) ==
               0;
}

void sortByDistance(QList<IncomingTransferModel> &candidates, const Money &due)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&due](const IncomingTransferModel &a, const IncomingTransferModel &b) {
                         return transferAwaitDistance(a, due) < transferAwaitDistance(b, due);
                     });
}

} // namespace

QList<IncomingTransferModel> retailTransferCandidates(const QList<IncomingTransferModel> &pending,
                                                      const Money &due, std::int64_t toleranceCents,
                                                      const QDateTime &windowStart)
{
    // Amounts are whole cents, so any tolerance under half a cent is the exact amount.
    const std::int64_t tolerance = std::max<std::int64_t>(toleranceCents, 0);
    QList<IncomingTransferModel> candidates;
    for (const IncomingTransferModel &transfer : pending) {
        if (!transfer.amountCents || !transferAwaitSameCurrency(transfer, due))
            continue;
        if (transferAwaitDistance(transfer, due) > tolerance)
            continue;
        if (transfer.receivedAt && !(*transfer.receivedAt > windowStart))
            continue;
        candidates.append(transfer);
    }
    sortByDistance(candidates, due);
    return candidates;
}

TransferAwaitController::TransferAwaitController(
    std::shared_ptr<TransferMonitorRepository> repository, Clock &clock, Money due, bool restaurant)
    : m_repository(std::move(repository))
    , m_clock(clock)
    , m_due(std::move(due))
    , m_restaurant(restaurant)
{}

TransferAwaitController::~TransferAwaitController()
{
    m_tasks.end();
    stopTimers();
}

void TransferAwaitController::start()
{
    if (m_started)
        return;
    m_started = true;
    m_tasks.start(begin(), u"[TransferAwait] start"_s);
}

void TransferAwaitController::close()
{
    m_closed = true;
    stopTimers();
}

void TransferAwaitController::stopTimers()
{
    if (m_pollTimer)
        m_pollTimer->stop();
    if (m_slowTimer)
        m_slowTimer->stop();
}

void TransferAwaitController::update(TransferAwaitState next)
{
    if (next == m_state)
        return;
    m_state = std::move(next);
    if (m_onChange)
        m_onChange();
}

QCoro::Task<> TransferAwaitController::begin()
{
    const TaskScope::Token life = m_tasks.token();
    std::optional<TransferMonitorSettings> settings;
    try {
        auto reading = m_repository->getSettings();
        settings = (co_await std::move(reading)).settings;
    } catch (...) {
    }
    if (!life || m_closed)
        co_return;

    TransferAwaitState next = m_state;
    if (!settings) {
        // A retail sale is never confirmed by a monitor it could not read: the cashier
        // confirms by hand or gives up.
        next.phase = TransferAwaitPhase::error;
        next.errorText = kTransferAwaitSettingsText;
        next.manualOffered = !m_restaurant;
        update(std::move(next));
        co_return;
    }
    if (!settings->enabled()) {
        if (!m_restaurant) {
            if (m_onManual)
                m_onManual();
            co_return;
        }
        next.phase = TransferAwaitPhase::error;
        next.errorText = kTransferAwaitOffText;
        update(std::move(next));
        co_return;
    }
    if (!m_restaurant && !settings->posDialog()) {
        if (m_onManual)
            m_onManual();
        co_return;
    }

    next.toleranceCents = settings->amountToleranceCents();
    next.phase = TransferAwaitPhase::waiting;
    m_openedAt = m_clock.now();
    update(std::move(next));

    m_slowTimer = m_clock.createTimer();
    m_slowTimer->start(std::chrono::duration_cast<std::chrono::milliseconds>(kSlowAfter), false,
                       [this] {
                           if (m_closed || m_state.phase != TransferAwaitPhase::waiting)
                               return;
                           TransferAwaitState slow = m_state;
                           slow.phase = TransferAwaitPhase::slow;
                           update(std::move(slow));
                       });
    m_pollTimer = m_clock.createTimer();
    m_pollTimer->start(kPollInterval, true, [this] { tick(); });
    tick();
}

void TransferAwaitController::tick()
{
    if (m_closed || m_state.phase == TransferAwaitPhase::matched)
        return;
    if (m_inFlight) {
        m_tickWaiting = true;
        return;
    }
    m_inFlight = true;
    ++m_checksSent;
    m_tasks.start(check(), u"[TransferAwait] check"_s);
}

QCoro::Task<> TransferAwaitController::check()
{
    const TaskScope::Token life = m_tasks.token();
    std::optional<QList<IncomingTransferModel>> found;
    try {
        if (m_restaurant) {
            auto asking = m_repository->checkoutCandidates(m_due);
            found = co_await std::move(asking);
        } else {
            auto listing = m_repository->listTransfers(u"pending"_s);
            found = co_await std::move(listing);
        }
    } catch (...) {
    }
    if (!life)
        co_return;
    m_inFlight = false;
    if (m_closed || m_state.phase == TransferAwaitPhase::matched)
        co_return;

    TransferAwaitState next = m_state;
    if (!found) {
        if (m_restaurant) {
            next.errorText = kTransferAwaitRetryText;
            update(std::move(next));
        }
    } else {
        next.errorText.reset();
        QList<IncomingTransferModel> candidates;
        if (m_restaurant) {
            candidates = *found;
            sortByDistance(candidates, m_due);
        } else {
            candidates = retailTransferCandidates(
                *found, m_due, m_state.toleranceCents,
                m_openedAt.addSecs(-static_cast<qint64>(kWindowBefore.count())));
        }
        if (!candidates.isEmpty()) {
            next.candidates = std::move(candidates);
            next.phase = TransferAwaitPhase::matched;
            stopTimers();
        }
        update(std::move(next));
    }
    if (m_tickWaiting && !m_closed && m_state.phase != TransferAwaitPhase::matched) {
        m_tickWaiting = false;
        tick();
    }
}

std::int64_t TransferAwaitController::distance(const IncomingTransferModel &transfer) const
{
    return transferAwaitDistance(transfer, m_due);
}

bool TransferAwaitController::isExact(const IncomingTransferModel &transfer) const
{
    return transfer.amountCents && distance(transfer) == 0;
}

QString TransferAwaitController::title() const
{
    switch (m_state.phase) {
    case TransferAwaitPhase::checking:
    case TransferAwaitPhase::waiting:
    case TransferAwaitPhase::slow:
        return u"Waiting for bank transfer…"_s;
    case TransferAwaitPhase::matched:
        if (m_state.candidates.size() == 1 && isExact(m_state.candidates.front()))
            return u"Transfer received"_s;
        return u"Transfer found"_s;
    case TransferAwaitPhase::error:
        return u"Unable to check transfers"_s;
    }
    return QString();
}

QString TransferAwaitController::amountLabel() const
{
    return m_due.currency() + QLatin1Char(' ') + m_due.amountText();
}

QString TransferAwaitController::note() const
{
    if (m_state.errorText)
        return *m_state.errorText;
    if (m_restaurant)
        return u"Checking recent bank alerts for this amount. You will need to confirm the "
               u"matching alert."_s;
    if (m_state.phase == TransferAwaitPhase::slow)
        return u"Haven't seen the transfer yet. Ask the customer to show the transfer screen, or "
               u"confirm manually below."_s;
    return u"Ask the customer to transfer now. The sale completes automatically when the bank "
           u"alert arrives."_s;
}

bool TransferAwaitController::offersManual() const
{
    return m_state.phase == TransferAwaitPhase::waiting ||
           m_state.phase == TransferAwaitPhase::slow ||
           (m_state.phase == TransferAwaitPhase::error && m_state.manualOffered);
}

bool TransferAwaitController::emphasisesManual() const
{
    return m_state.phase == TransferAwaitPhase::slow ||
           (m_state.phase == TransferAwaitPhase::error && m_state.manualOffered);
}

QString TransferAwaitController::dismissLabel() const
{
    if (m_state.phase == TransferAwaitPhase::error && !m_state.manualOffered)
        return u"Close"_s;
    return u"Cancel"_s;
}

QString TransferAwaitController::acceptLabel() const
{
    if (m_state.candidates.size() != 1)
        return QString();
    if (!isExact(m_state.candidates.front()))
        return u"Accept and complete"_s;
    return m_restaurant ? u"Use this alert"_s : u"Complete sale"_s;
}

QString TransferAwaitController::candidatesLine() const
{
    return QString::number(m_state.candidates.size()) + QLatin1Char(' ') +
           (m_restaurant ? u"matching"_s : u"close-amount"_s) + u" transfers for "_s +
           amountLabel() + u" arrived. Pick the one from this customer:"_s;
}

QString TransferAwaitController::candidateAmountText(const IncomingTransferModel &transfer) const
{
    const QString amount = transfer.amountCents ? formatAmountCents(*transfer.amountCents) : u"—"_s;
    return m_due.currency() + QLatin1Char(' ') + amount;
}

QString TransferAwaitController::candidateFromLine(const IncomingTransferModel &transfer) const
{
    QStringList parts;
    if (transfer.senderName && !transfer.senderName->isEmpty())
        parts << u"from "_s + *transfer.senderName;
    if (transfer.bank && !transfer.bank->isEmpty())
        parts << *transfer.bank;
    return parts.join(u" · "_s);
}

QString
TransferAwaitController::candidateDifferenceLine(const IncomingTransferModel &transfer) const
{
    if (!transfer.amountCents || isExact(transfer))
        return QString();
    const std::int64_t difference = subtractCents(*transfer.amountCents, m_due.cents());
    const QString size =
        m_due.currency() + QLatin1Char(' ') + formatAmountCents(distance(transfer));
    if (difference >= 0)
        return size + u" MORE than the amount due."_s;
    return size + u" LESS than the amount due. Collect the difference or accept it."_s;
}

QString TransferAwaitController::candidateReceivedLine(const IncomingTransferModel &transfer) const
{
    if (!m_restaurant || !transfer.receivedAt)
        return QString();
    return u"Received "_s + timeAgo(*transfer.receivedAt, m_clock.now());
}

QString TransferAwaitController::candidateTitle(const IncomingTransferModel &transfer) const
{
    if (transfer.senderName && !transfer.senderName->isEmpty())
        return *transfer.senderName;
    return u"Unknown sender"_s;
}

QString TransferAwaitController::candidateSubtitle(const IncomingTransferModel &transfer) const
{
    QStringList parts;
    QString amount = candidateAmountText(transfer);
    if (transfer.amountCents && !isExact(transfer))
        amount += u" (differs by "_s + formatAmountCents(distance(transfer)) + QLatin1Char(')');
    parts << amount;
    if (transfer.bank && !transfer.bank->isEmpty())
        parts << *transfer.bank;
    if (transfer.receivedAt)
        parts << timeAgo(*transfer.receivedAt, m_clock.now());
    return parts.join(u" · "_s);
}

QString TransferAwaitController::timeAgo(const QDateTime &at, const QDateTime &now)
{
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return u"just now"_s;
    const qint64 minutes = seconds / 60;
    if (minutes >= 60)
        return QString::number(minutes / 60) + u"h ago"_s;
    return QString::number(minutes) + u"m ago"_s;
}

std::unique_ptr<TransferAwaitController> makeTransferAwaitController(ProviderContainer &container,
                                                                     Money due, bool restaurant)
{
    return std::make_unique<TransferAwaitController>(
        container.read(transferMonitorRepositoryProvider), *container.read(clockProvider),
        std::move(due), restaurant);
}

} // namespace kelvra
