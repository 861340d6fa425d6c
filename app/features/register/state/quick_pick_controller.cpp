#include "features/register/state/quick_pick_controller.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"

#include <exception>
#include <utility>

namespace kelvra {

QString quickPickCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

QuickPickTileView quickPickTileFor(const FrequentProduct &product, const QString &currency)
{
    const ProductModel &model = product.model;
    QuickPickTileView view;
    view.productId = model.id();
    view.title = model.title();
    for (const ProductImage &image : model.images())
        view.imageUrls << image.src();
    if (!view.imageUrls.isEmpty())
        view.imageUrl = view.imageUrls.front();
    if (model.variants().isEmpty()) {
        view.priceText = formatMoneyCents(model.priceMinCents().value_or(0), currency);
    } else {
        const VariantModel &first = model.variants().front();
        if (first.isMeasured()) {
            view.priceText = formatMoneyCents(first.unitSellingPriceCents(), currency) + u'/' +
                             first.effectivePriceUnit();
            view.pricedPerUnit = true;
        } else {
            view.priceText = formatMoneyCents(first.priceCents(), currency);
        }
    }
    if (product.soldQuantity > 0)
        view.badge = QString::number(product.soldQuantity);
    return view;
}

QuickPickContent quickPickContent(const FrequentProductsState &state)
{
    if (state.hasData())
        return QuickPickContent::tiles;
    if (state.isLoading)
        return QuickPickContent::loading;
    if (state.error)
        return QuickPickContent::failed;
    return QuickPickContent::empty;
}

QuickPickController::QuickPickController(QString currency, Actions actions)
    : m_currency(std::move(currency))
    , m_actions(std::move(actions))
{}

QuickPickController::~QuickPickController()
{
    *m_open = false;
}

QList<QuickPickTileView> QuickPickController::tiles(const FrequentProductsState &state) const
{
    QList<QuickPickTileView> views;
    views.reserve(state.products.size());
    for (const FrequentProduct &product : state.products) {
        QuickPickTileView view = quickPickTileFor(product, m_currency);
        view.processing = m_processing && *m_processing == view.productId;
        views.append(std::move(view));
    }
    return views;
}

void QuickPickController::close()
{
    m_closed = true;
    *m_open = false;
}

void QuickPickController::changed()
{
    if (m_onChanged)
        m_onChanged();
}

void QuickPickController::tell(std::shared_ptr<bool> open, const QString &text,
                               QuickPickMessage kind)
{
    if (*open && m_actions.message)
        m_actions.message(text, kind);
}

QCoro::Task<> QuickPickController::tap(FrequentProduct product)
{
    if (m_processing || m_closed)
        co_return;
    std::shared_ptr<bool> open = m_open;
    m_processing = product.model.id();
    changed();
    try {
        co_await sell(product.model, open);
    } catch (...) {
        if (*open)
            tell(open, QStringLiteral("Error: ") + userMessage(std::current_exception()),
                 QuickPickMessage::warning);
    }
    if (!*open)
        co_return;
    m_processing.reset();
    changed();
}

QCoro::Task<> QuickPickController::sell(const ProductModel &product, std::shared_ptr<bool> open)
{
    const QList<VariantModel> &variants = product.variants();
    if (variants.isEmpty()) {
        tell(open, product.title() + QStringLiteral(" has no variants"), QuickPickMessage::warning);
        co_return;
    }
    std::optional<QString> image;
    if (!product.images().isEmpty())
        image = product.images().front().src();

    VariantModel variant = variants.front();
    std::int64_t quantity = 1;
    if (variants.size() > 1) {
        auto choosing = m_actions.chooseVariant(product);
        const std::optional<VariantSelectionResult> chosen = co_await std::move(choosing);
        if (!*open || !chosen)
            co_return;
        variant = chosen->variant;
        // A weighed variant is weighed; the sheet's quantity does not apply to it.
        quantity = chosen->quantity;
    }
    if (variant.isMeasured()) {
        auto weighing =
            m_actions.enterWeight(WeightEntryProductInfo::fromProduct(product), variant);
        co_await std::move(weighing);
        co_return;
    }
    if (m_actions.addVariant(image, product.title(), variant, quantity))
        tell(open, product.title() + QStringLiteral(" added to cart"), QuickPickMessage::added);
}

} // namespace kelvra
