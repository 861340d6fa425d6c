#include "features/reports/state/report_profit_provider.h"

#include "data/models/reports/report_values.h"
#include "data/repositories/reports_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/next_turn.h"

#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList profitStoreTags()
{
    return {QString::fromLatin1(kStoreScopedTag)};
}

ProviderOptions profitChoice(const char *name, bool storeScoped)
{
    ProviderOptions options{QString::fromLatin1(name)};
    if (storeScoped)
        options.tags = profitStoreTags();
    return options;
}

class SupersededProfitLoad : public std::runtime_error {
public:
    SupersededProfitLoad()
        : std::runtime_error("superseded")
    {}
};

std::optional<QString> profitTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

ReportDateRange watchProfitPeriod(Ref &ref)
{
    return ref.watchSelect(reportDateRangeProvider,
                           [](const ReportDateRange &range) { return range; });
}

QCoro::Task<ProfitMarginReport> loadProfitMargin(LifeToken life,
                                                 std::shared_ptr<ReportsRepository> repository,
                                                 ReportDateRange range)
{
    co_await nextTurn();
    if (!life)
        throw SupersededProfitLoad();
    co_return ProfitMarginReport::fromAnswer(
        co_await repository->getProfitMargin(range.from, range.to));
}

QCoro::Task<BatchProfitabilityReport>
loadBatchProfitability(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                       ReportDateRange range, std::optional<QString> variantId)
{
    co_await nextTurn();
    if (!life)
        throw SupersededProfitLoad();
    co_return BatchProfitabilityReport::fromAnswer(
        co_await repository->getBatchProfitability(range.from, range.to, std::move(variantId)));
}

QCoro::Task<SaleProfitabilityReport>
loadSaleProfitability(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                      SaleProfitabilityRequest request)
{
    co_await nextTurn();
    if (!life)
        throw SupersededProfitLoad();
    const SaleProfitabilityQuery &query = request.query;
    co_return SaleProfitabilityReport::fromAnswer(co_await repository->getSaleProfitability(
        request.range.from, request.range.to, query.eventType, query.page,
        profitTrimmedOrNone(query.search), query.source, query.variantId));
}

} // namespace

bool SaleProfitabilityRequest::operator<(const SaleProfitabilityRequest &other) const
{
    const auto key = [](const SaleProfitabilityRequest &request) {
        return std::tie(request.query.variantId, request.query.page, request.query.search,
                        request.query.eventType, request.query.source, request.range.from,
                        request.range.to);
    };
    return key(*this) < key(other);
}

const FutureProvider<ProfitMarginReport> reportProfitMarginProvider(
    [](Ref &ref) {
        const ReportDateRange range = watchProfitPeriod(ref);
        // The request carries no source, yet a new source reloads it as every period report.
        ref.watch(reportSourceProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadProfitMargin(ref.lifeToken(), std::move(repository), range);
    },
    ProviderOptions{u"reportProfitMarginProvider"_s, true, profitStoreTags()});

const NotifierProvider<ReportOptionalTextChoice> reportBatchProfitabilityVariantProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    profitChoice("reportBatchProfitabilityVariantProvider", true));

const FutureProvider<BatchProfitabilityReport> reportBatchProfitabilityProvider(
    [](Ref &ref) {
        const std::optional<QString> variant = ref.watch(reportBatchProfitabilityVariantProvider);
        const ReportDateRange range = watchProfitPeriod(ref);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadBatchProfitability(ref.lifeToken(), std::move(repository), range, variant);
    },
    ProviderOptions{u"reportBatchProfitabilityProvider"_s, true, profitStoreTags()});

const NotifierProvider<ReportTextChoice> reportSaleProfitabilityEventProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(u"all"_s); },
    profitChoice("reportSaleProfitabilityEventProvider", false));
const NotifierProvider<ReportTextChoice> reportSaleProfitabilitySearchProvider(
    [](Ref &) { return std::make_shared<ReportTextChoice>(QString()); },
    profitChoice("reportSaleProfitabilitySearchProvider", false));
const NotifierProvider<ReportNumberChoice> reportSaleProfitabilityPageProvider(
    [](Ref &) { return std::make_shared<ReportNumberChoice>(1); },
    profitChoice("reportSaleProfitabilityPageProvider", true));
const NotifierProvider<ReportOptionalTextChoice> reportSaleProfitabilityVariantProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    profitChoice("reportSaleProfitabilityVariantProvider", true));

const FutureProvider<SaleProfitabilityReport> reportSaleProfitabilityProvider(
    [](Ref &ref) {
        SaleProfitabilityRequest request;
        request.range = watchProfitPeriod(ref);
        request.query.source = ref.watch(reportSourceProvider);
        request.query.search = ref.watch(reportSaleProfitabilitySearchProvider);
        request.query.eventType = ref.watch(reportSaleProfitabilityEventProvider);
        request.query.page = ref.watch(reportSaleProfitabilityPageProvider);
        request.query.variantId = ref.watch(reportSaleProfitabilityVariantProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadSaleProfitability(ref.lifeToken(), std::move(repository), std::move(request));
    },
    ProviderOptions{u"reportSaleProfitabilityProvider"_s, true, profitStoreTags()});

const Family<SaleProfitabilityRequest, FutureProvider<SaleProfitabilityReport>>
    reportSaleProfitabilityForProvider(
        [](Ref &ref, const SaleProfitabilityRequest &request) {
            auto repository = ref.watch(reportsRepositoryProvider);
            return loadSaleProfitability(ref.lifeToken(), std::move(repository), request);
        },
        ProviderOptions{u"reportSaleProfitabilityForProvider"_s, true, profitStoreTags()});

ReportQuery reportBatchProfitabilityExportParams(ProviderContainer &container)
{
    const ReportDateRange range = container.read(reportDateRangeProvider);
    ReportQuery params;
    params.add(u"from"_s, reports::dateOnly(range.from))
        .add(u"to"_s, reports::dateOnly(range.to))
        .whenGiven(u"variant_id"_s, container.read(reportBatchProfitabilityVariantProvider));
    return params;
}

SaleProfitabilityScope::SaleProfitabilityScope(ProviderContainer &container)
    : m_container(container)
{
    watchLines();
    // A new period or source starts again on page 1, in the same turn as the change, so the
    // reload asks for page 1 only.
    m_watching.push_back(m_container.listen(
        reportDateRangeProvider,
        [this](const ReportDateRange *, const ReportDateRange &) { resetPage(); }));
    m_watching.push_back(m_container.listen(
        reportSourceProvider, [this](const QString *, const QString &) { resetPage(); }));
}

SaleProfitabilityScope::SaleProfitabilityScope(ProviderContainer &container,
                                               SaleProfitabilityQuery start)
    : m_container(container)
    , m_local(std::move(start))
{
    watchLines();
    m_watching.push_back(m_container.listen(
        reportDateRangeProvider, [this](const ReportDateRange *, const ReportDateRange &) {
            SaleProfitabilityQuery next = *m_local;
            next.page = 1;
            setLocal(std::move(next));
        }));
}

SaleProfitabilityQuery SaleProfitabilityScope::query() const
{
    if (m_local)
        return *m_local;
    SaleProfitabilityQuery query;
    query.variantId = m_container.read(reportSaleProfitabilityVariantProvider);
    query.page = m_container.read(reportSaleProfitabilityPageProvider);
    query.search = m_container.read(reportSaleProfitabilitySearchProvider);
    query.eventType = m_container.read(reportSaleProfitabilityEventProvider);
    query.source = m_container.read(reportSourceProvider);
    return query;
}

AsyncValue<SaleProfitabilityReport> SaleProfitabilityScope::report() const
{
    if (m_watched)
        return m_container.read(reportSaleProfitabilityForProvider(*m_watched));
    return m_container.read(reportSaleProfitabilityProvider);
}

void SaleProfitabilityScope::watchLines()
{
    using Lines = AsyncValue<SaleProfitabilityReport>;
    if (!m_local) {
        m_lines = m_container.listen(reportSaleProfitabilityProvider,
                                     [this](const Lines *, const Lines &) { notify(); });
        return;
    }
    const SaleProfitabilityRequest request{*m_local, m_container.read(reportDateRangeProvider)};
    if (m_watched && !(*m_watched < request) && !(request < *m_watched))
        return;
    m_watched = request;
    m_lines = m_container.listen(reportSaleProfitabilityForProvider(request),
                                 [this](const Lines *, const Lines &) { notify(); });
}

void SaleProfitabilityScope::setLocal(SaleProfitabilityQuery next)
{
    m_local = std::move(next);
    watchLines();
    notify();
}

void SaleProfitabilityScope::resetPage()
{
    if (m_local) {
        if (m_local->page != 1) {
            SaleProfitabilityQuery next = *m_local;
            next.page = 1;
            setLocal(std::move(next));
        }
        return;
    }
    m_container.notifier(reportSaleProfitabilityPageProvider)->set(1);
}

void SaleProfitabilityScope::submitSearch(const QString &typed)
{
    if (m_local) {
        SaleProfitabilityQuery next = *m_local;
        next.page = 1;
        next.search = typed;
        setLocal(std::move(next));
        return;
    }
    resetPage();
    m_container.notifier(reportSaleProfitabilitySearchProvider)->set(typed);
    notify();
}

void SaleProfitabilityScope::chooseEvent(const QString &eventType)
{
    if (m_local) {
        SaleProfitabilityQuery next = *m_local;
        next.page = 1;
        next.eventType = eventType;
        setLocal(std::move(next));
        return;
    }
    resetPage();
    m_container.notifier(reportSaleProfitabilityEventProvider)->set(eventType);
    notify();
}

void SaleProfitabilityScope::chooseSource(const QString &source)
{
    if (m_local) {
        if (source == m_local->source)
            return;
        SaleProfitabilityQuery next = *m_local;
        next.page = 1;
        next.source = source;
        setLocal(std::move(next));
        return;
    }
    // The listener on the source puts the page back to 1.
    m_container.notifier(reportSourceProvider)->set(source);
    notify();
}

void SaleProfitabilityScope::goToPage(std::int64_t page)
{
    const int wanted = int(std::clamp<std::int64_t>(page, 1, 1000000));
    if (m_local) {
        SaleProfitabilityQuery next = *m_local;
        next.page = wanted;
        setLocal(std::move(next));
        return;
    }
    m_container.notifier(reportSaleProfitabilityPageProvider)->set(wanted);
    notify();
}

void SaleProfitabilityScope::retry()
{
    if (m_watched)
        m_container.invalidate(reportSaleProfitabilityForProvider(*m_watched));
    else
        m_container.invalidate(reportSaleProfitabilityProvider);
}

ReportQuery SaleProfitabilityScope::toolbarParams() const
{
    const SaleProfitabilityQuery shown = query();
    ReportQuery params;
    params.add(u"source"_s, shown.source)
        .whenGiven(u"search"_s, profitTrimmedOrNone(shown.search))
        .add(u"event_type"_s, shown.eventType)
        .whenGiven(u"variant_id"_s, shown.variantId);
    return params;
}

void SaleProfitabilityScope::notify()
{
    if (m_changed)
        m_changed();
}

} // namespace kelvra
