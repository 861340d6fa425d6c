#include "data/repositories/product_catalogue.h"

#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/parallel_chunks.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace kelvra {

namespace {

const QString kCatalogueAllStatuses = QStringLiteral("all");

} // namespace

ProductCatalogue::ProductCatalogue(const QList<ProductModel> &products)
{
    // A whole catalogue at once: the search entry of each product is worked out side by side;
    // ids and code indexes then follow in list order.
    std::vector<ProductSearchIndex::EntryPtr> search(std::size_t(products.size()));
    forEachChunk(products.size(), 2000, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            search[std::size_t(i)] = ProductSearchIndex::entryOf(products[i]);
    });
    m_products.reserve(products.size());
    m_positionById.reserve(products.size());
    m_search.reserve(std::size_t(products.size()));
    for (qsizetype i = 0; i < products.size(); ++i) {
        const auto found = m_positionById.constFind(products[i].id());
        if (found != m_positionById.constEnd()) {
            // A repeated id replaces the earlier one in its place.
            m_products[*found] = products[i];
            m_search[std::size_t(*found)] = std::move(search[std::size_t(i)]);
            continue;
        }
        m_positionById.insert(products[i].id(), m_products.size());
        m_products.append(products[i]);
        m_search.push_back(std::move(search[std::size_t(i)]));
    }
    m_searchIndex = ProductSearchIndex(m_search);
    rebuildIndexes();
    rebuildCollections();
}

bool ProductCatalogue::sameCodes(const ProductModel &a, const ProductModel &b)
{
    const QList<VariantModel> &left = a.variants();
    const QList<VariantModel> &right = b.variants();
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (left[i].barcode() != right[i].barcode() || left[i].sku() != right[i].sku() ||
            left[i].pluCode() != right[i].pluCode())
            return false;
    }
    return true;
}

QString ProductCatalogue::statusFilterOf(const QString &status)
{
    return status == kCatalogueAllStatuses ? QString() : status.toLower();
}

bool ProductCatalogue::statusKeeps(const QString &statusLower, const QString &filter)
{
    return filter.isEmpty() || statusLower == filter;
}

void ProductCatalogue::merge(const QList<ProductModel> &incoming)
{
    // One product at a time: its search entry, its codes and its collections, never the whole
    // catalogue's.
    for (const ProductModel &product : incoming) {
        const auto found = m_positionById.constFind(product.id());
        if (found == m_positionById.constEnd()) {
            const qsizetype at = m_products.size();
            m_positionById.insert(product.id(), at);
            m_products.append(product);
            m_search.push_back(ProductSearchIndex::entryOf(product));
            m_searchIndex.put(m_search.back());
            addCodes(m_barcodeOrSku, false, at);
            addCodes(m_pluBarcodeOrSku, true, at);
            for (const QString &collectionId : product.collectionIds())
                m_collections[collectionId].append(product.id());
            continue;
        }
        const qsizetype at = *found;
        const ProductModel before = std::exchange(m_products[at], product);
        m_search[std::size_t(at)] = ProductSearchIndex::entryOf(product);
        m_searchIndex.put(m_search[std::size_t(at)]);
        if (!sameCodes(before, product))
            replaceCodes(at, before);
        if (before.collectionIds() != product.collectionIds())
            moveCollections(at, before.collectionIds());
    }
    ++m_revision;
}

bool ProductCatalogue::remove(const QString &productId)
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return false;
    const qsizetype at = *found;
    const ProductModel removed = m_products.takeAt(at);
    const QString &id = removed.id();
    m_search.erase(m_search.begin() + at);
    m_searchIndex.remove(id);
    ++m_revision;
    // The products after it move up one place.
    m_positionById.erase(found);
    for (qsizetype i = at; i < m_products.size(); ++i)
        m_positionById[m_products[i].id()] = i;
    const std::pair<QHash<QString, CodeHit> *, bool> indexes[] = {{&m_barcodeOrSku, false},
                                                                  {&m_pluBarcodeOrSku, true}};
    for (const auto &[index, withPlu] : indexes) {
        const QStringList orphaned = dropCodes(*index, withPlu, removed, at);
        for (CodeHit &hit : *index) {
            if (hit.product > at)
                --hit.product;
        }
        findHolders(*index, withPlu, orphaned, at);
    }
    for (const QString &collectionId : removed.collectionIds()) {
        const auto listed = m_collections.find(collectionId);
        if (listed == m_collections.end())
            continue;
        listed->removeAll(id);
        if (listed->isEmpty())
            m_collections.erase(listed);
    }
    return true;
}

template<class Visit>
void ProductCatalogue::forEachCode(const ProductModel &product, bool withPlu, Visit visit)
{
    const QList<VariantModel> &variants = product.variants();
    for (qsizetype v = 0; v < variants.size(); ++v) {
        if (variants[v].barcode())
            visit(*variants[v].barcode(), int(v));
        if (variants[v].sku())
            visit(*variants[v].sku(), int(v));
        if (withPlu && variants[v].pluCode())
            visit(*variants[v].pluCode(), int(v));
    }
}

void ProductCatalogue::addCodes(QHash<QString, CodeHit> &index, bool withPlu, qsizetype position)
{
    forEachCode(m_products[position], withPlu, [&](const QString &code, int variant) {
        const auto found = index.find(code);
        if (found == index.end()) {
            index.insert(code, CodeHit{position, variant, 1});
            return;
        }
        ++found->holders;
        // The first holder in walking order keeps the code.
        if (found->product < 0 || position < found->product) {
            found->product = position;
            found->variant = variant;
        }
    });
}

QStringList ProductCatalogue::dropCodes(QHash<QString, CodeHit> &index, bool withPlu,
                                        const ProductModel &product, qsizetype position)
{
    QStringList orphaned;
    forEachCode(product, withPlu, [&](const QString &code, int) {
        const auto found = index.find(code);
        if (found == index.end())
            return;
        if (--found->holders == 0) {
            index.erase(found);
        } else if (found->product == position) {
            // Held elsewhere too: the next holder is found once the product's new codes are in.
            found->product = -1;
            orphaned << code;
        }
    });
    return orphaned;
}

void ProductCatalogue::findHolders(QHash<QString, CodeHit> &index, bool withPlu,
                                   const QStringList &orphaned, qsizetype from)
{
    for (const QString &code : orphaned) {
        const auto found = index.find(code);
        if (found == index.end() || found->product >= 0)
            continue;
        // Only a code two products share comes here: every holder lies after `from`.
        for (qsizetype p = from; p < m_products.size() && found->product < 0; ++p) {
            forEachCode(m_products[p], withPlu, [&](const QString &held, int variant) {
                if (found->product < 0 && held == code) {
                    found->product = p;
                    found->variant = variant;
                }
            });
        }
    }
}

void ProductCatalogue::replaceCodes(qsizetype position, const ProductModel &before)
{
    const std::pair<QHash<QString, CodeHit> *, bool> indexes[] = {{&m_barcodeOrSku, false},
                                                                  {&m_pluBarcodeOrSku, true}};
    for (const auto &[index, withPlu] : indexes) {
        const QStringList orphaned = dropCodes(*index, withPlu, before, position);
        addCodes(*index, withPlu, position);
        findHolders(*index, withPlu, orphaned, position + 1);
    }
}

void ProductCatalogue::moveCollections(qsizetype position, const QStringList &before)
{
    const QString &id = m_products[position].id();
    for (const QString &collectionId : before) {
        const auto listed = m_collections.find(collectionId);
        if (listed == m_collections.end())
            continue;
        listed->removeAll(id);
        if (listed->isEmpty())
            m_collections.erase(listed);
    }
    for (const QString &collectionId : m_products[position].collectionIds()) {
        // In catalogue order: before the first listed product that comes later.
        QStringList &ids = m_collections[collectionId];
        const auto place = std::lower_bound(ids.cbegin(), ids.cend(), position,
                                            [this](const QString &listed, qsizetype at) {
                                                return m_positionById.value(listed) < at;
                                            });
        ids.insert(place - ids.cbegin(), id);
    }
}

void ProductCatalogue::rebuildIndexes()
{
    m_barcodeOrSku.clear();
    m_pluBarcodeOrSku.clear();
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        addCodes(m_barcodeOrSku, false, i);
        addCodes(m_pluBarcodeOrSku, true, i);
    }
}

void ProductCatalogue::rebuildCollections()
{
    m_collections.clear();
    for (const ProductModel &product : m_products) {
        for (const QString &collectionId : product.collectionIds())
            m_collections[collectionId].append(product.id());
    }
}

std::optional<ProductModel> ProductCatalogue::find(const QString &productId) const
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return std::nullopt;
    return m_products[*found];
}

std::optional<ProductCatalogue::CodeHit>
ProductCatalogue::hitIn(const QHash<QString, CodeHit> &index, const QString &code)
{
    const auto found = index.constFind(code);
    if (found == index.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<BarcodeLookupResult>
ProductCatalogue::resultAt(const std::optional<CodeHit> &hit) const
{
    if (!hit)
        return std::nullopt;
    const ProductModel &product = m_products[hit->product];
    return BarcodeLookupResult::fromCatalogue(product, product.variants()[hit->variant]);
}

std::optional<BarcodeLookupResult> ProductCatalogue::lookupBarcodeOrSku(const QString &code) const
{
    return resultAt(hitIn(m_barcodeOrSku, code));
}

std::optional<BarcodeLookupResult>
ProductCatalogue::lookupPluBarcodeOrSku(const QString &code) const
{
    return resultAt(hitIn(m_pluBarcodeOrSku, code));
}

QList<ProductModel> ProductCatalogue::withStatus(const QString &status) const
{
    if (status.isEmpty() || status == kCatalogueAllStatuses)
        return m_products;
    return pageWithStatus(status, 0, m_products.size());
}

QList<ProductModel> ProductCatalogue::pageWithStatus(const QString &status, qsizetype from,
                                                     qsizetype count) const
{
    const QString filter = statusFilterOf(status);
    QList<ProductModel> out;
    qsizetype seen = 0;
    for (qsizetype i = 0; i < m_products.size() && out.size() < count; ++i) {
        if (!statusKeeps(m_search[std::size_t(i)]->statusLower, filter))
            continue;
        if (seen++ >= from)
            out.append(m_products[i]);
    }
    return out;
}

QList<ProductModel> ProductCatalogue::productsOf(const QStringList &ids) const
{
    QList<ProductModel> out;
    out.reserve(ids.size());
    for (const QString &id : ids) {
        const auto found = m_positionById.constFind(id);
        if (found != m_positionById.constEnd())
            out.append(m_products[*found]);
    }
    return out;
}

QList<ProductModel> ProductCatalogue::search(const QString &query, const QString &status,
                                             qsizetype limit) const
{
    return productsOf(m_searchIndex.snapshot().search(query, status, limit));
}

QCoro::Task<QList<ProductModel>>
ProductCatalogue::searchOffThread(std::function<std::shared_ptr<ProductCatalogue>()> current,
                                  QString query, QString status, qsizetype limit)
{
    // A change while the search runs is rare (a merge during typing): a few tries, then the
    // last answer with the products as they are now.
    constexpr int kCatalogueSearchTries = 3;
    for (int attempt = 1;; ++attempt) {
        const std::shared_ptr<ProductCatalogue> catalogue = current();
        if (!catalogue || catalogue->isEmpty())
            co_return {};
        const std::uint64_t revision = catalogue->revision();
        auto run = runInThreadPool([snapshot = catalogue->m_searchIndex.snapshot(), query, status,
                                    limit] { return snapshot.search(query, status, limit); });
        const QStringList ids = co_await std::move(run);
        const std::shared_ptr<ProductCatalogue> now = current();
        if (!now)
            co_return {};
        if ((now == catalogue && now->revision() == revision) || attempt == kCatalogueSearchTries)
            co_return now->productsOf(ids);
    }
}

} // namespace kelvra
