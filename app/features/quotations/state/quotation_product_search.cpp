#include "features/quotations/state/quotation_product_search.h"

#include "data/repositories/product_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "session/entries/product_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QuotationProductSearch::QuotationProductSearch(ProviderContainer &container)
    : m_container(container)
{}

QuotationProductSearch::~QuotationProductSearch()
{
    m_tasks.end();
}

void QuotationProductSearch::changed()
{
    if (onChanged)
        onChanged();
}

void QuotationProductSearch::setText(const QString &text)
{
    m_tasks.start(search(text), u"quotation product search"_s);
}

QCoro::Task<> QuotationProductSearch::search(QString text)
{
    const TaskScope::Token open = m_tasks.token();
    const LatestLoad::Ticket ticket = m_loads.begin();
    m_searching = true;
    changed();
    std::optional<QList<ProductModel>> found;
    try {
        const auto repository = m_container.read(productRepositoryProvider);
        auto searching = repository->searchProducts(text);
        found = co_await std::move(searching);
    } catch (...) {
        found.reset();
    }
    if (!open || !m_loads.isLatest(ticket))
        co_return;
    m_results = found.value_or(QList<ProductModel>());
    m_searching = false;
    changed();
}

ProductPickResult quotationPickResult(const ProductModel &product, const VariantModel &variant)
{
    ProductPickResult result;
    result.title = product.title();
    if (!variant.title().isEmpty() && variant.title() != u"Default Title"_s)
        result.title += u" - "_s + variant.title();
    result.unitPriceCents = variant.priceCents();
    result.sku = variant.sku();
    result.productId = product.id();
    result.variantId = variant.id();
    result.soldByWeight = variant.soldByWeight();
    result.weightUnit = variant.weightUnit();
    return result;
}

QString quotationPickerSubtitle(const VariantModel &variant)
{
    QStringList parts;
    if (hasText(variant.sku()))
        parts << u"SKU "_s + *variant.sku();
    parts << formatAmountCents(variant.priceCents());
    return parts.join(u" • "_s);
}

QString quotationPickerVariantLabel(const ProductModel &product, const VariantModel &variant)
{
    return product.title() + u" — "_s + variant.title();
}

} // namespace kelvra
