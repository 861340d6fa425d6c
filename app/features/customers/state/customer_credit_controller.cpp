#include "features/customers/state/customer_credit_controller.h"

#include "data/repositories/customer_credit.h"
#include "features/customers/state/customer_changes_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/document_share.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/file_save.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"
#include "session/entries/customer_repository_provider.h"
#include "session/session_context.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kelvra {

const QString kCustomerCreditInvalidAmount = u"Enter a valid repayment amount"_s;
const QString kCustomerCreditRecorded = u"Credit repayment recorded successfully"_s;

namespace {

constexpr std::array<const char *, 12> kCustomerCreditMonths{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<QString> customerCreditOptional(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

CustomerCreditController::CustomerCreditController(ProviderContainer &container, QString customerId,
                                                   Share share)
    : m_container(container)
    , m_customerId(std::move(customerId))
    , m_share(share ? std::move(share) : Share(&shareOrDownloadBytes))
{
    m_repaymentsWatch = m_container.listen(
        customerCreditRepaymentsProvider, [this](const CustomerCreditRepaymentsState *before,
                                                 const CustomerCreditRepaymentsState &now) {
            const auto mine = [this](const CustomerCreditRepaymentsState &state) {
                std::optional<CustomerCreditPendingRepayment> pending;
                if (const auto held = state.pending.constFind(m_customerId);
                    held != state.pending.constEnd())
                    pending = *held;
                return std::pair(std::move(pending), state.running.contains(m_customerId));
            };
            if (!before || mine(*before) != mine(now))
                changed();
        });
    m_changesWatch = m_container.listen(
        customerChangesProvider, [this](const CustomerChange *, const CustomerChange &change) {
            if (change.customerId != m_customerId)
                return;
            if (change.customer)
                m_customer = change.customer;
            if (change.creditMoved)
                load();
            else
                changed();
        });
}

CustomerCreditController::~CustomerCreditController()
{
    m_repaymentsWatch.close();
    m_changesWatch.close();
    m_tasks.end();
}

void CustomerCreditController::setShare(Share share)
{
    m_share = share ? std::move(share) : Share(&shareOrDownloadBytes);
}

AuthState CustomerCreditController::auth() const
{
    return m_container.read(sessionContextProvider);
}

void CustomerCreditController::changed()
{
    if (onChanged)
        onChanged();
}

QString CustomerCreditController::title() const
{
    return m_customer ? m_customer->displayName() : u"Customer Credit"_s;
}

QString CustomerCreditController::currencyCode() const
{
    const AuthState state = auth();
    if (state.selectedStore() && state.selectedStore()->currency() &&
        !state.selectedStore()->currency()->trimmed().isEmpty())
        return *state.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

bool CustomerCreditController::hasCreditAccount() const
{
    return m_summary && toCents(m_summary->creditLimit()) > 0;
}

bool CustomerCreditController::mayRecordRepayments() const
{
    return mayRecordCreditRepayment(auth());
}

// ---- loading ------------------------------------------------------------------------------

void CustomerCreditController::load()
{
    m_tasks.start(loadTask(), u"[CustomerCredit] load"_s);
}

QCoro::Task<> CustomerCreditController::loadTask()
{
    const TaskScope::Token life = m_tasks.token();
    const LatestLoad::Ticket ticket = m_loads.begin();
    m_loading = true;
    m_error.reset();
    changed();

    std::shared_ptr<CustomerRepository> repository = m_container.read(customerRepositoryProvider);
    // Both requests leave before either is awaited.
    std::optional<QCoro::Task<CustomerModel>> customerTask;
    if (!m_customer)
        customerTask.emplace(repository->getCustomer(m_customerId));
    auto summaryTask = repository->getCreditSummary(m_customerId);

    std::exception_ptr failure;
    std::optional<CustomerModel> customer;
    std::optional<CustomerCreditSummary> summary;
    if (customerTask) {
        try {
            customer = co_await std::move(*customerTask);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    try {
        summary = co_await std::move(summaryTask);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    if (customer)
        m_customer = std::move(customer);
    if (failure)
        m_error = failureText(failure);
    else
        m_summary = std::move(summary);
    m_loading = false;
    changed();
}

// ---- repayment ----------------------------------------------------------------------------

double CustomerCreditController::suggestedAmount(std::optional<double> suggested) const
{
    if (suggested)
        return *suggested;
    return m_summary ? m_summary->creditUsed() : 0.0;
}

QString CustomerCreditController::amountFieldText(double amount)
{
    return toCents(amount) > 0 ? formatAmount(amount) : QString();
}

std::optional<CustomerCreditRepaymentForm>
CustomerCreditController::readRepaymentForm(const QString &amountText, const QString &paymentMethod,
                                            const QString &reference, const QString &note)
{
    const std::optional<CreditRepaymentFormData> checked =
        checkCreditRepaymentForm(amountText, paymentMethod, reference, note);
    if (!checked || !isMoneyInRange(checked->amount))
        return std::nullopt;
    return CustomerCreditRepaymentForm(checked->amount, checked->paymentMethod,
                                       customerCreditOptional(checked->reference),
                                       customerCreditOptional(checked->note));
}

std::shared_ptr<CustomerCreditRepaymentsNotifier> CustomerCreditController::repayments() const
{
    return m_container.notifier(customerCreditRepaymentsProvider);
}

std::optional<CustomerCreditPendingRepayment> CustomerCreditController::pendingRepayment() const
{
    return repayments()->pendingFor(m_customerId);
}

bool CustomerCreditController::isRepaying() const
{
    return repayments()->isRunning(m_customerId);
}

QCoro::Task<CustomerCreditRepaymentOutcome>
CustomerCreditController::recordRepayment(CustomerCreditRepaymentForm form,
                                          std::optional<QString> orderId)
{
    // The holder outlives this controller: the write ends there whatever happens here.
    auto recording = repayments()->record(m_customerId, std::move(form), std::move(orderId));
    co_return co_await std::move(recording);
}

QCoro::Task<CustomerCreditRepaymentOutcome> CustomerCreditController::retryRepayment()
{
    auto retrying = repayments()->retry(m_customerId);
    co_return co_await std::move(retrying);
}

// ---- statement ----------------------------------------------------------------------------

QDate CustomerCreditController::statementLastDay() const
{
    return m_container.read(clockProvider)->now().toLocalTime().date();
}

QDate CustomerCreditController::statementFirstDay() const
{
    return QDate(statementLastDay().year() - 5, 1, 1);
}

QDate CustomerCreditController::statementDefaultStart() const
{
    const QDate today = statementLastDay();
    return QDate(today.year(), today.month(), 1);
}

QCoro::Task<CustomerCreditStatement> CustomerCreditController::fetchStatement(QDate from, QDate to)
{
    std::shared_ptr<CustomerRepository> repository = m_container.read(customerRepositoryProvider);
    auto fetching = repository->getCreditStatement(m_customerId, from, to);
    co_return co_await std::move(fetching);
}

QCoro::Task<std::optional<QString>> CustomerCreditController::downloadStatementPdf(QDate from,
                                                                                   QDate to)
{
    std::shared_ptr<CustomerRepository> repository = m_container.read(customerRepositoryProvider);
    const Share share = m_share;
    const QString name = statementFileName(m_customerId, from, to);
    try {
        auto fetching = repository->downloadCreditStatementPdf(m_customerId, from, to);
        QByteArray pdf = co_await std::move(fetching);
        auto handing = share(std::move(pdf), name);
        co_await std::move(handing);
    } catch (...) {
        co_return std::optional<QString>(failureText(std::current_exception()));
    }
    co_return std::nullopt;
}

QString CustomerCreditController::statementFileName(const QString &customerId, const QDate &from,
                                                    const QDate &to)
{
    return cleanFileName(u"credit-statement-"_s + customerId + u'-' + isoDate(from) + u'-' +
                             isoDate(to) + u".pdf"_s,
                         u"pdf"_s, u"credit-statement"_s);
}

// ---- figures and texts --------------------------------------------------------------------

double CustomerCreditController::shareUsed(const CustomerCreditSummary &summary)
{
    const qint64 limit = toCents(summary.creditLimit());
    if (limit <= 0)
        return 0.0;
    const qint64 used = std::clamp<qint64>(toCents(summary.creditUsed()), 0, limit);
    return double(used) / double(limit);
}

CustomerCreditBarTone CustomerCreditController::barTone(const CustomerCreditSummary &summary)
{
    const qint64 limit = toCents(summary.creditLimit());
    const qint64 used = toCents(summary.creditUsed());
    if (limit <= 0 || used <= 0)
        return CustomerCreditBarTone::good;
    // used / limit against 0.85 and 0.5 without a division.
    const qint64 capped = std::min(used, limit);
    if (capped * 100 > limit * 85)
        return CustomerCreditBarTone::error;
    if (capped * 2 > limit)
        return CustomerCreditBarTone::warning;
    return CustomerCreditBarTone::good;
}

QString CustomerCreditController::shareUsedText(double share)
{
    return QString::number(share * 100.0, 'f', 1) + u"% of limit used"_s;
}

QString CustomerCreditController::formatMoney(double amount, const QString &currency)
{
    return kelvra::formatMoney(amount, currency);
}

QString CustomerCreditController::formatDate(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return u"%1 %2, %3 \u2022 %4:%5 %6"_s.arg(QLatin1String(kCustomerCreditMonths[day.month() - 1]))
        .arg(day.day())
        .arg(day.year())
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? u"AM"_s : u"PM"_s);
}

QString CustomerCreditController::statementMoney(double amount, const QString &currency)
{
    const QString code = currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
    return code + u' ' + formatAmountSeparated(amount, u","_s, u"."_s);
}

QString CustomerCreditController::shortDate(const std::optional<QDateTime> &moment)
{
    if (!moment || !moment->isValid())
        return u"\u2014"_s;
    const QDate day = moment->toLocalTime().date();
    return u"%1-%2-%3"_s.arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString CustomerCreditController::isoDate(const QDate &date)
{
    return u"%1%2%3"_s.arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString CustomerCreditController::methodLabel(const QString &method)
{
    for (const CreditRepaymentMethodOption &option : kCreditRepaymentMethods) {
        if (method == QLatin1String(option.value))
            return QString::fromLatin1(option.label);
    }
    return method;
}

QString CustomerCreditController::orderTitle(const CustomerCreditOrder &order)
{
    return order.orderNumber().isEmpty() ? u"Order "_s + order.id() : order.orderNumber();
}

QString CustomerCreditController::repaymentDetail(const CustomerCreditRepaymentRecord &repayment)
{
    QStringList parts{methodLabel(repayment.paymentMethod())};
    if (repayment.reference() && !repayment.reference()->isEmpty())
        parts << u"Ref: "_s + *repayment.reference();
    if (repayment.createdAt())
        parts << formatDate(*repayment.createdAt());
    return parts.join(u" \u2022 "_s);
}

QString CustomerCreditController::failureText(std::exception_ptr failure)
{
    return customerCreditFailureText(std::move(failure));
}

} // namespace kelvra
