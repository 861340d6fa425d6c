#include "features/reports/state/insurance_report_provider.h"

#include "data/models/reports/report_values.h"
#include "data/repositories/insurance_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QString> insuranceTextOrNone(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return reports::textForm(value);
}

// One held payment per claim and amount.
QString insurerPaymentSubject(const QString &claimId, const Money &amount)
{
    return claimId + u'\n' + QString::number(amount.cents());
}

QString insuranceDateText(const QDate &date)
{
    return u"%1/%2/%3"_s.arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QCoro::Task<Json> sendInsurerPayment(std::shared_ptr<InsuranceRepository> repository,
                                     InsurerPaymentWrite write)
{
    auto request = repository->recordPayment(write.claimId, write.reference, write.amount,
                                             write.idempotencyKey);
    co_return co_await std::move(request);
}

// The first of the month up to `today`, loading, nothing read yet.
InsuranceReportState insuranceMonthTo(const QDate &today)
{
    InsuranceReportState state;
    state.from = QDate(today.year(), today.month(), 1);
    state.to = today;
    return state;
}

} // namespace

bool InsuranceClaimRow::takesPayment() const
{
    return outstandingCents > 0 && status != u"denied"_s;
}

InsuranceReport InsuranceReport::fromAnswer(const Json &data)
{
    InsuranceReport report;
    const Json &summary = reports::asMap(json::member(data, "summary"));
    const Json &count = json::member(summary, "claim_count");
    if (!count.is_null())
        report.claimCount = reports::textForm(count);
    report.expectedCents = reports::asCents(json::member(summary, "expected_amount"));
    report.receivedCents = reports::asCents(json::member(summary, "received_amount"));
    report.outstandingCents = reports::asCents(json::member(summary, "outstanding_amount"));
    const Json &claims = json::member(data, "claims");
    if (!claims.is_array())
        return report;
    for (const Json &claim : claims) {
        if (!claim.is_object())
            continue;
        InsuranceClaimRow row;
        row.id = reports::textForm(json::member(claim, "id"));
        row.orderNumber = reports::textForm(json::member(claim, "order_number"));
        row.payerName = insuranceTextOrNone(json::member(claim, "payer_name"));
        row.customerName = insuranceTextOrNone(json::member(claim, "customer_name"));
        row.status = reports::textForm(json::member(claim, "status"));
        row.expectedCents = reports::asCents(json::member(claim, "expected_amount"));
        row.receivedCents = reports::asCents(json::member(claim, "received_amount"));
        row.outstandingCents = reports::asCents(json::member(claim, "outstanding_amount"));
        report.claims << row;
    }
    return report;
}

QString insuranceAmountText(std::int64_t cents)
{
    return formatAmountCents(cents);
}

QString insurancePeriodText(const QDate &from, const QDate &to)
{
    return insuranceDateText(from) + u" – "_s + insuranceDateText(to);
}

InsuranceReportNotifier::InsuranceReportNotifier(std::shared_ptr<InsuranceRepository> repository,
                                                 std::shared_ptr<InsurerPaymentWrites> writes,
                                                 QDate today)
    : Notifier<InsuranceReportState>(insuranceMonthTo(today))
    , m_repository(std::move(repository))
    , m_writes(std::move(writes))
{}

QCoro::Task<> InsuranceReportNotifier::load()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    InsuranceReportState loading = state();
    loading.loading = true;
    loading.error.reset();
    setState(std::move(loading));
    const auto repository = m_repository;
    Json answer;
    std::exception_ptr failure;
    try {
        auto request = repository->getReport(state().from, state().to);
        answer = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    InsuranceReportState next = state();
    next.loading = false;
    if (failure) {
        next.error = describe(failure);
    } else {
        next.report = InsuranceReport::fromAnswer(answer);
        next.loaded = true;
    }
    setState(std::move(next));
}

QCoro::Task<Json> InsuranceReportNotifier::recordPayment(QString claimId, Money amount,
                                                         QString reference, QString key)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const auto repository = m_repository;
    const auto writes = m_writes;
    const QString subject = insurerPaymentSubject(claimId, amount);
    // A held send of this amount goes again exactly as it went.
    InsurerPaymentWrite write =
        writes->find(subject).value_or(InsurerPaymentWrite{claimId, amount, reference, key});
    auto sending =
        writes->attempt(subject, std::move(write), [repository](InsurerPaymentWrite sent) {
            return sendInsurerPayment(repository, std::move(sent));
        });
    Json recorded = co_await std::move(sending);
    if (life && m_loads.isRemembered(ticket))
        co_await load();
    co_return recorded;
}

std::optional<QString> InsuranceReportNotifier::heldKey(const QString &claimId,
                                                        const Money &amount) const
{
    if (const std::optional<InsurerPaymentWrite> held =
            m_writes->find(insurerPaymentSubject(claimId, amount)))
        return held->idempotencyKey;
    return std::nullopt;
}

void InsuranceReportNotifier::forget()
{
    m_loads.forget();
    // Nothing of the store's claims, and no load under way: whoever shows the report next asks
    // the holder made for the new store.
    InsuranceReportState forgotten = insuranceMonthTo(state().to);
    forgotten.loading = false;
    setState(std::move(forgotten));
}

const Provider<std::shared_ptr<InsurerPaymentWrites>> insurerPaymentWritesProvider(
    [](Ref &ref) { return std::make_shared<InsurerPaymentWrites>(*ref.watch(clockProvider)); },
    ProviderOptions{u"insurerPaymentWritesProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<InsuranceReportNotifier> insuranceReportProvider(
    [](Ref &ref) {
        return std::make_shared<InsuranceReportNotifier>(ref.read(insuranceRepositoryProvider),
                                                         ref.watch(insurerPaymentWritesProvider),
                                                         ref.read(clockProvider)->now().date());
    },
    ProviderOptions{u"insuranceReportProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// Nothing of the old store's claims shows or lands, and no payment held for it is sent again.
const StoreScopedForget
    kInsuranceReportForget(ForgetStage::repositories, 42,
                           [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                               if (container->exists(insuranceReportProvider))
                                   container->notifier(insuranceReportProvider)->forget();
                               if (container->exists(insurerPaymentWritesProvider))
                                   container->read(insurerPaymentWritesProvider)->clear();
                               co_return;
                           });

} // namespace

} // namespace kelvra
