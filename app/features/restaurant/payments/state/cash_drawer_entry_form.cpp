#include "features/restaurant/payments/state/cash_drawer_entry_form.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/payments/state/cash_report.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QUuid>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool cashEntryIsMovement(const QString &kind)
{
    return kind == u"paid_in"_s || kind == u"paid_out"_s || kind == u"safe_drop"_s ||
           kind == u"bank_drop"_s || kind == u"tip_out"_s;
}

std::optional<QString> cashEntryPinOrNone(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

CashDrawerEntryForm::CashDrawerEntryForm(QString kind, const CashDrawerState &drawer,
                                         NewRequestId newRequestId)
    : m_kind(std::move(kind))
    , m_newRequestId(std::move(newRequestId))
    , m_sessionId(drawer.sessionId())
    , m_currency(drawer.currency())
    , m_blindClose(drawer.blindClose())
    , m_canManage(drawer.canManage())
    , m_expectedCents(drawer.summary.cents(u"expected_amount"_s).value_or(0))
{
    if (!m_newRequestId)
        m_newRequestId = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
    m_requestId = m_newRequestId();
}

bool CashDrawerEntryForm::isMovement() const
{
    return cashEntryIsMovement(m_kind);
}

QString CashDrawerEntryForm::title() const
{
    if (m_kind == u"open"_s)
        return u"Open drawer session"_s;
    if (m_kind == u"close"_s)
        return u"Count & close session"_s;
    if (m_kind == u"no_sale"_s)
        return u"Record no-sale"_s;
    if (m_kind == u"paid_in"_s)
        return u"Paid in"_s;
    if (m_kind == u"paid_out"_s)
        return u"Paid out"_s;
    if (m_kind == u"safe_drop"_s)
        return u"Safe drop"_s;
    if (m_kind == u"bank_drop"_s)
        return u"Bank drop"_s;
    return u"Tip out"_s;
}

std::optional<QString> CashDrawerEntryForm::expectedLine() const
{
    if (m_kind != u"close"_s || m_blindClose)
        return std::nullopt;
    return u"Expected: "_s + cashMoneyCents(m_currency, m_expectedCents);
}

bool CashDrawerEntryForm::managerPinShown() const
{
    return m_kind == u"close"_s && (!m_canManage || m_managerPinNeeded);
}

QString CashDrawerEntryForm::filteredAmount(const QString &text)
{
    QString kept;
    bool point = false;
    int decimals = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (point && decimals == 2)
                break;
            if (point)
                ++decimals;
            kept += c;
        } else if (c == u'.' && !point) {
            point = true;
            kept += c;
        } else {
            break;
        }
    }
    return kept;
}

void CashDrawerEntryForm::setAmountText(const QString &text)
{
    m_amount = filteredAmount(text);
    m_counts.reset();
}

void CashDrawerEntryForm::takeCount(Json counts, qint64 totalCents)
{
    m_counts = std::move(counts);
    m_amount = formatAmountCents(totalCents);
}

CashDrawerEntryForm::Problems CashDrawerEntryForm::validate() const
{
    Problems problems;
    const bool noSale = m_kind == u"no_sale"_s;
    const std::optional<qint64> amount = readTypedDecimal(m_amount, typedMoneyRule()).scaled;
    if (!noSale) {
        if (!amount || (isMovement() && *amount == 0))
            problems.amount = u"Enter a valid amount"_s;
    }
    const bool blankNotes = m_notes.trimmed().isEmpty();
    if ((noSale || isMovement()) && blankNotes)
        problems.notes = u"A reason is required"_s;
    // A blind count is judged by the server alone: it knows the expected total, the terminal
    // shows none, so asking for an explanation here would give the total away.
    if (m_kind == u"close"_s && !m_blindClose && blankNotes &&
        amount.value_or(0) != m_expectedCents)
        problems.notes = u"Explain the over/short variance"_s;
    return problems;
}

Json CashDrawerEntryForm::body(qint64 amountCents) const
{
    // The manager PIN is left out: a close refused for want of approval and sent again with
    // the PIN is the same close, under the same key.
    return Json{{"kind", m_kind.toStdString()},
                {"amount", amountCents},
                {"notes", m_notes.trimmed().toStdString()},
                {"counts", m_counts.value_or(Json())}};
}

QCoro::Task<bool> CashDrawerEntryForm::submit(std::shared_ptr<CashDrawerNotifier> notifier,
                                              std::function<bool()> stillCurrent)
{
    if (m_saving || validate().any())
        co_return false;
    if (!notifier || !notifier->mounted() || (stillCurrent && !stillCurrent())) {
        m_error = u"Restaurant configuration changed. Close this dialog and refresh."_s;
        co_return false;
    }
    // A no-sale takes no amount: it sends 0.
    const Money amount = Money::fromCents(
        readTypedDecimal(m_amount, typedMoneyRule()).scaled.value_or(0), m_currency);
    const Json sending = body(amount.cents());
    // After a certain refusal the server holds nothing under the old id; an edited body must
    // not be answered with that refusal again.
    if (m_refusedBody && *m_refusedBody != sending)
        m_requestId = m_newRequestId();
    m_refusedBody.reset();
    m_saving = true;
    m_error.reset();

    const QString notes = m_notes.trimmed();
    const QString sessionId = m_sessionId.value_or(QString());
    bool written = false;
    if (m_kind == u"open"_s) {
        auto writing = notifier->openSession(notes, amount, m_counts, m_requestId);
        written = co_await std::move(writing);
    } else if (m_kind == u"close"_s) {
        auto writing = notifier->closeSession(amount, m_counts, cashEntryPinOrNone(m_pin), notes,
                                              sessionId, m_requestId);
        written = co_await std::move(writing);
    } else if (m_kind == u"no_sale"_s) {
        auto writing = notifier->noSale(notes, m_requestId, sessionId);
        written = co_await std::move(writing);
    } else {
        std::optional<QString> category;
        if (m_kind == u"tip_out"_s || m_kind == u"safe_drop"_s || m_kind == u"bank_drop"_s)
            category = m_kind;
        auto writing =
            notifier->recordTransaction(amount, category, notes, m_requestId, sessionId, m_kind);
        written = co_await std::move(writing);
    }
    m_saving = false;
    if (written)
        co_return true;
    m_error = notifier->errorMessage().value_or(u"Cash operation was not saved."_s);
    if (m_error->contains(u"manager"_s, Qt::CaseInsensitive))
        m_managerPinNeeded = true;
    if (notifier->mounted() && notifier->lastWriteRefused())
        m_refusedBody = sending;
    co_return false;
}

} // namespace kelvra
