#include "features/inventory/state/cost_corrections_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/models/micros_field.h"
#include "data/repositories/cost_corrections_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/cost_corrections_repository_provider.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCorrectionCostDecimals = 6;

bool correctionFailedWithStatus(std::exception_ptr failure, std::initializer_list<int> statuses)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const std::optional<int> status = request.status();
        return status && std::find(statuses.begin(), statuses.end(), *status) != statuses.end();
    } catch (...) {
        return false;
    }
}

} // namespace

CostCorrectionDraftSeed CostCorrectionDraftSeed::of(const PickedVariant &variant)
{
    CostCorrectionDraftSeed seed;
    seed.variantId = variant.variantId;
    QStringList parts{variant.productTitle};
    if (!variant.variantTitle.isEmpty())
        parts << variant.variantTitle;
    if (variant.sku && !variant.sku->isEmpty())
        parts << u"SKU "_s + *variant.sku;
    seed.title = parts.join(u" · "_s);
    seed.currentCostCents = variant.costPriceCents;
    seed.isPackVariant = variant.isPackVariant;
    seed.packQuantity = variant.packQuantity;
    seed.derived = variant.costMode == u"derived"_s;
    seed.manualCostText = costCorrectionFieldText(variant.costPriceCents);
    seed.packagingCostText = costCorrectionFieldText(variant.packagingCostCents);
    return seed;
}

std::optional<std::int64_t> parseCorrectionCost(const QString &typed)
{
    return readTypedDecimal(typed, typedUnitCostRule()).scaled;
}

bool isCorrectionCostTyping(const QString &text)
{
    static const QRegularExpression allowed(u"^\\d*\\.?\\d{0,6}$"_s);
    return allowed.match(text).hasMatch();
}

std::variant<QList<CostCorrectionItem>, QString>
buildCostCorrectionItems(const QList<CostCorrectionDraftInput> &drafts)
{
    QList<CostCorrectionItem> items;
    for (const CostCorrectionDraftInput &draft : drafts) {
        const QString &title = draft.seed->title;
        CostCorrectionItem item;
        item.variantId = draft.seed->variantId;
        item.derived = draft.derived;
        if (draft.derived) {
            if (!draft.seed->isPackVariant)
                return title + u": derived cost is only valid for a linked pack variant."_s;
            const QString packaging = draft.packagingCostText.trimmed();
            if (!packaging.isEmpty()) {
                const std::optional<std::int64_t> micros = parseCorrectionCost(packaging);
                if (!micros)
                    return title + u": enter a valid packaging cost."_s;
                item.packagingCostMicros = *micros;
            }
        } else {
            const std::optional<std::int64_t> micros = parseCorrectionCost(draft.manualCostText);
            if (!micros)
                return title + u": enter a valid manual cost."_s;
            item.costPriceMicros = *micros;
        }
        items << item;
    }
    return items;
}

QString costCorrectionCostText(std::optional<double> value)
{
    if (!value)
        return u"unknown"_s;
    QString text = QString::number(*value, 'f', kCorrectionCostDecimals);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

QString costCorrectionPackQuantityText(const std::optional<QString> &text)
{
    if (!text)
        return u"?"_s;
    const std::optional<qint64> scaled =
        readTypedDecimal(*text, {.decimals = kCorrectionCostDecimals}).scaled;
    return scaled ? costCorrectionMicrosText(*scaled) : *text;
}

QString costCorrectionMicrosText(std::optional<std::int64_t> micros)
{
    if (!micros)
        return u"unknown"_s;
    return formatScaledDecimal(*micros, kCorrectionCostDecimals);
}

QString costCorrectionMoneyText(const QString &currency, std::optional<std::int64_t> micros)
{
    return (currency.isEmpty() ? u"MVR"_s : currency) + u' ' + costCorrectionMicrosText(micros);
}

QString costCorrectionFieldText(std::optional<std::int64_t> cents)
{
    if (!cents)
        return {};
    QString text = costCorrectionCostText(centsToDouble(*cents));
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

CostCorrectionsController::CostCorrectionsController(ProviderContainer &container)
    : Notifier<CostCorrectionsState>({})
    , m_container(&container)
{}

void CostCorrectionsController::draftsChanged()
{
    // The answer of a preview under way is for drafts that are gone.
    m_loads.begin();
    CostCorrectionsState next = state();
    next.preview.reset();
    next.error.reset();
    if (next != state())
        setState(std::move(next));
}

QCoro::Task<> CostCorrectionsController::preview(QList<CostCorrectionItem> items)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    setState({std::nullopt, std::nullopt, true});
    const auto repository = m_container->read(costCorrectionsRepositoryProvider);
    std::optional<CostCorrectionPreview> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository->preview(std::move(items));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    CostCorrectionsState next = state();
    next.busy = false;
    if (m_loads.isLatest(ticket)) {
        if (failure)
            next.error = u"Preview failed: "_s + failureSentence(failure);
        else
            next.preview = std::move(answer);
    }
    setState(std::move(next));
}

QCoro::Task<std::optional<CostCorrectionApplyResult>>
CostCorrectionsController::apply(QString reason)
{
    const LifeToken life = lifeToken();
    if (!state().preview || state().busy)
        co_return std::nullopt;
    const QString token = state().preview->previewToken;
    const LatestLoad::Ticket ticket = m_loads.action();
    CostCorrectionsState busy = state();
    busy.busy = true;
    busy.error.reset();
    setState(std::move(busy));
    const auto repository = m_container->read(costCorrectionsRepositoryProvider);
    std::optional<CostCorrectionApplyResult> result;
    std::exception_ptr failure;
    try {
        result = co_await repository->apply(token, std::move(reason));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return result;
    CostCorrectionsState next = state();
    next.busy = false;
    if (failure) {
        next.preview.reset();
        next.error = correctionFailedWithStatus(failure, {409, 410})
                         ? QString::fromLatin1(cost_texts::expiredOrStale)
                         : u"Apply failed: "_s + failureSentence(failure);
    } else if (result && !result->itemCount && next.preview) {
        result->itemCount = int(next.preview->items.size());
    }
    setState(std::move(next));
    co_return result;
}

void CostCorrectionsController::clear()
{
    m_loads.begin();
    setState({});
}

const NotifierProvider<CostCorrectionsController> costCorrectionsControllerProvider(
    [](Ref &ref) { return std::make_shared<CostCorrectionsController>(ref.container()); },
    ProviderOptions{QStringLiteral("costCorrectionsControllerProvider"), true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
