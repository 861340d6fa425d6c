#include "features/inventory/state/variant_picker_controller.h"

#include "data/models/product_image_url.h"
#include "data/repositories/product_repository.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/text_utils.h"
#include "session/entries/product_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString pickerNormalizedTexts(const ProductModel &product, const VariantModel &variant)
{
    QStringList texts{product.title()};
    if (product.vendor())
        texts << *product.vendor();
    if (product.productType())
        texts << *product.productType();
    texts << product.tags();
    texts << variant.title();
    if (variant.sku())
        texts << *variant.sku();
    if (variant.barcode())
        texts << *variant.barcode();
    for (QString &text : texts)
        text = normalizeProductSearchText(text);
    return texts.join(u'\n');
}

QString pickerCodeOf(const std::optional<QString> &text)
{
    return text ? text->trimmed().toLower() : QString();
}

} // namespace

PickedVariant PickedVariant::of(const ProductModel &product, const VariantModel &variant)
{
    PickedVariant picked;
    picked.variantId = variant.id();
    picked.variantTitle = variant.title();
    picked.productTitle = product.title();
    picked.sku = variant.sku();
    picked.costPriceCents = variant.costPriceCents();
    picked.costMode = variant.costMode();
    picked.packagingCostCents = variant.packagingCostCents();
    picked.isPackVariant = variant.isPackVariant();
    picked.packQuantity = variant.packQuantity();
    picked.parentVariantId = variant.parentVariantId();
    picked.stockUnitCode = variant.baseUnitCode();
    picked.sellingUnitCode = variant.sellingUnitCode();
    picked.imageUrl = resolveVariantImageUrl(product, variant);
    for (const ProductImage &image : product.images())
        picked.imageUrls << image.src();
    return picked;
}

void VariantSearchIndex::add(const ProductModel &product)
{
    for (const VariantModel &variant : product.variants())
        m_entries.push_back(Entry{&product, &variant, pickerNormalizedTexts(product, variant)});
}

void VariantSearchIndex::index(const PagedRows<ProductModel> &products)
{
    if (products.size() == m_products.size() && products.extends(m_products))
        return;
    qsizetype from = 0;
    if (products.extends(m_products)) {
        from = m_products.size();
    } else {
        m_entries.clear();
    }
    m_products = products;
    qsizetype at = 0;
    for (const ProductModel &product : m_products) {
        if (at++ >= from)
            add(product);
    }
}

void VariantSearchIndex::index(const QList<ProductModel> &products)
{
    PagedRows<ProductModel> rows;
    rows.append(products);
    m_entries.clear();
    m_products = PagedRows<ProductModel>();
    index(rows);
}

QList<VariantCandidate> filterVariantCandidates(const VariantSearchIndex &server,
                                                const VariantSearchIndex *catalogue,
                                                const QString &query, int cap)
{
    const QString trimmed = query.trimmed();
    const QStringList words = productSearchWords(trimmed);
    QList<VariantCandidate> out;
    QSet<QString> listed;
    const auto collect = [&](const VariantSearchIndex &index) {
        for (const VariantSearchIndex::Entry &entry : index.entries()) {
            if (out.size() >= cap)
                return;
            if (!trimmed.isEmpty() &&
                (words.isEmpty() || !matchesNormalizedProductSearchText(words, entry.normalized)))
                continue;
            if (listed.contains(entry.variant->id()))
                continue;
            listed.insert(entry.variant->id());
            out.append(VariantCandidate{entry.product, entry.variant});
        }
    };
    collect(server);
    if (catalogue)
        collect(*catalogue);
    return out;
}

QSet<QString> variantIdsOf(const PagedRows<ProductModel> &catalogue)
{
    QSet<QString> ids;
    for (const ProductModel &product : catalogue) {
        for (const VariantModel &variant : product.variants())
            ids.insert(variant.id());
    }
    return ids;
}

QList<PickedVariant> variantsNotIn(const PagedRows<ProductModel> &catalogue,
                                   const QSet<QString> &known)
{
    QList<PickedVariant> fresh;
    for (const ProductModel &product : catalogue) {
        for (const VariantModel &variant : product.variants()) {
            if (!known.contains(variant.id()))
                fresh << PickedVariant::of(product, variant);
        }
    }
    return fresh;
}

VariantPickerController::VariantPickerController(ProviderContainer &container,
                                                 std::optional<QString> locationId,
                                                 std::function<void()> changed)
    : m_container(container)
    , m_locationId(std::move(locationId))
    , m_changed(std::move(changed))
{
    if (m_locationId)
        runServerSearch(QString());
}

VariantPickerController::~VariantPickerController()
{
    close();
}

const VariantSearchIndex *VariantPickerController::catalogueIndex()
{
    if (m_locationId)
        return nullptr;
    m_catalogueIndex.index(m_container.read(inventoryCatalogueProvider));
    return &m_catalogueIndex;
}

QList<VariantCandidate> VariantPickerController::candidates()
{
    return filterVariantCandidates(m_serverIndex, catalogueIndex(), m_query, kRowCap);
}

void VariantPickerController::queryChanged(const QString &text)
{
    if (m_closed)
        return;
    m_query = text;
    if (m_debounce)
        m_debounce->stop();
    // Whatever is on its way belongs to the text before.
    ++m_generation;
    const QString trimmed = text.trimmed();
    if (!m_locationId) {
        if (trimmed.isEmpty()) {
            m_serverResults.clear();
            m_serverIndex.index(m_serverResults);
            m_searching = false;
            notify();
            return;
        }
    } else {
        m_serverResults.clear();
        m_serverIndex.index(m_serverResults);
        m_searching = true;
        m_error = nullptr;
    }
    if (!m_debounce)
        m_debounce = m_container.read(clockProvider)->createTimer();
    m_debounce->start(kSearchDelay, false, [this, trimmed] {
        if (!m_closed)
            runServerSearch(trimmed);
    });
    notify();
}

void VariantPickerController::runServerSearch(const QString &query)
{
    if (m_closed)
        return;
    const int generation = ++m_generation;
    m_searching = true;
    m_error = nullptr;
    notify();
    m_tasks.start(search(generation, query), u"[Inventory] variant picker search"_s);
}

QCoro::Task<> VariantPickerController::search(int generation, QString query)
{
    const TaskScope::Token open = m_tasks.token();
    auto repository = m_container.read(productRepositoryProvider);
    try {
        QList<ProductModel> answer;
        if (m_locationId) {
            auto asking = repository->getProductsForLocation(
                *m_locationId, query.isEmpty() ? std::nullopt : std::optional<QString>(query));
            answer = co_await std::move(asking);
        } else {
            auto asking = repository->searchProducts(
                query, m_container.read(inventoryLocationIdProvider), u"active"_s);
            answer = co_await std::move(asking);
        }
        if (!open || m_closed || generation != m_generation)
            co_return;
        m_serverResults = std::move(answer);
        m_serverIndex.index(m_serverResults);
        m_searching = false;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!open || m_closed || generation != m_generation)
            co_return;
        m_searching = false;
        m_error = failure;
    }
    notify();
}

std::optional<PickedVariant> VariantPickerController::pickByCode(const QString &code)
{
    const QString wanted = code.trimmed().toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    QSet<QString> seen;
    std::optional<PickedVariant> picked;
    const auto look = [&](const ProductModel &product) {
        if (picked || seen.contains(product.id()))
            return;
        seen.insert(product.id());
        for (const VariantModel &variant : product.variants()) {
            if (pickerCodeOf(variant.barcode()) == wanted ||
                pickerCodeOf(variant.sku()) == wanted) {
                picked = PickedVariant::of(product, variant);
                return;
            }
        }
    };
    for (const ProductModel &product : m_serverResults)
        look(product);
    if (!m_locationId && !picked) {
        for (const ProductModel &product : m_container.read(inventoryCatalogueProvider)) {
            look(product);
            if (picked)
                break;
        }
    }
    return picked;
}

void VariantPickerController::close()
{
    m_closed = true;
    ++m_generation;
    m_debounce.reset();
    m_tasks.end();
}

void VariantPickerController::notify()
{
    if (!m_closed && m_changed)
        m_changed();
}

QString VariantPickerController::subtitle(const ProductModel &product, const VariantModel &variant)
{
    QStringList parts;
    if (product.variants().size() >= 2 && !variant.title().isEmpty())
        parts << variant.title();
    if (variant.sku() && !variant.sku()->isEmpty())
        parts << u"SKU "_s + *variant.sku();
    if (variant.barcode() && !variant.barcode()->isEmpty())
        parts << *variant.barcode();
    return parts.join(u" · "_s);
}

QString VariantPickerController::stockText(const VariantModel &variant) const
{
    if (m_locationId) {
        if (!variant.locationInventoryQuantity())
            return u"Stock unavailable"_s;
        return QString::number(*variant.locationInventoryQuantity()) + u" available"_s;
    }
    const std::int64_t quantity =
        variant.locationInventoryQuantity().value_or(variant.inventoryQuantity());
    return QString::number(quantity) + u" on hand"_s;
}

} // namespace kelvra
