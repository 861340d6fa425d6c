#include "data/repositories/product_catalogue.h"

#include "data/models/stored_product_members.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/dictionary_packer.h"
#include "foundation/utils/json.h"
#include "foundation/utils/parallel_chunks.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace kelvra {

namespace {

const QString kCatalogueAllStatuses = QStringLiteral("all");

// Nulls as empty texts, so the dictionary holds each key as a stored text spells it.
Json catalogueDictionaryForm(Json value)
{
    if (value.is_null())
        return "";
    if (value.is_object() || value.is_array()) {
        for (Json &member : value)
            member = catalogueDictionaryForm(std::move(member));
    }
    return value;
}

// Products are held packed against a dictionary of a product's keys: most of a stored
// product's text is its members' names, repeated for every variant.
const DictionaryPacker &catalogueTextPacker()
{
    // Never destroyed: the pool's threads may still pack while the program's statics go.
    static const DictionaryPacker *const packer = new DictionaryPacker([] {
        const ProductModel sample(ProductModel::Fields{.images = {ProductImage()},
                                                       .variants = {VariantModel()},
                                                       .options = {ProductOption()}});
        return json::dump(catalogueDictionaryForm(sample.toJson()));
    }());
    return *packer;
}

} // namespace

ProductCatalogue::Held ProductCatalogue::heldOf(const ProductModel &product)
{
    Held held{CatalogueDao::storedFormOf(product), product.collectionIds()};
    held.stored.data = catalogueTextPacker().pack(held.stored.data);
    return held;
}

std::optional<ProductCatalogue::Loaded> ProductCatalogue::loadedOf(QByteArray data)
{
    // The members a search, a scan and the collections read, through the readers the record
    // uses, into a record that holds only those: the stored form was written from a whole
    // record, so the rest reads when the record is asked for.
    try {
        const Json parsed = storedProductMembers(data);
        const QString where = QStringLiteral("ProductModel.");
        const auto read = [&parsed, &where]<class Kind>(Kind, const char *key) {
            return Kind::read(json::member(parsed, key), where + QLatin1String(key));
        };
        QList<VariantModel> variants;
        const Json &variantList = json::member(parsed, "variants");
        if (!variantList.is_null() && !variantList.is_array())
            return std::nullopt;
        if (variantList.is_array()) {
            variants.reserve(qsizetype(variantList.size()));
            const QString variantWhere = QStringLiteral("VariantModel.");
            for (const Json &variant : variantList) {
                if (!variant.is_object())
                    return std::nullopt;
                const auto text = [&variant, &variantWhere](const char *key) {
                    return field::OptionalText::read(json::member(variant, key),
                                                     variantWhere + QLatin1String(key));
                };
                variants.append(VariantModel(VariantModel::Fields{
                    .title = field::Text::read(json::member(variant, "title"),
                                               variantWhere + QLatin1String("title")),
                    .sku = text("sku"),
                    .barcode = text("barcode"),
                    .pluCode = text("plu_code")}));
            }
        }
        const ProductModel slim(
            ProductModel::Fields{.id = read(field::Id{}, "id"),
                                 .title = read(field::Text{}, "title"),
                                 .vendor = read(field::OptionalText{}, "vendor"),
                                 .productType = read(field::OptionalText{}, "product_type"),
                                 .status = read(field::TextOrActive{}, "status"),
                                 .tags = read(field::TextList{}, "tags"),
                                 .variants = std::move(variants),
                                 .collectionIds = read(field::StrictTextList{}, "collection_ids")});
        Loaded loaded;
        loaded.stored = CatalogueDao::codesOf(slim);
        loaded.stored.data = catalogueTextPacker().pack(data);
        loaded.collectionIds = slim.collectionIds();
        loaded.entry = ProductSearchIndex::entryOf(slim);
        return loaded;
    } catch (...) {
        return std::nullopt;
    }
}

ProductCatalogue::ProductCatalogue(const QList<ProductModel> &products)
    : ProductCatalogue([&products] {
        // A whole catalogue at once: the stored form and search entry of each product are
        // worked out side by side.
        std::vector<std::vector<Loaded>> slices(1);
        std::vector<Loaded> &loaded = slices.front();
        loaded.resize(std::size_t(products.size()));
        forEachChunk(products.size(), 2000, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                Held held = heldOf(products[i]);
                loaded[std::size_t(i)] =
                    Loaded{std::move(held.stored), std::move(held.collectionIds),
                           ProductSearchIndex::entryOf(products[i])};
            }
        });
        return slices;
    }())
{}

ProductCatalogue::ProductCatalogue(std::vector<std::vector<Loaded>> slices)
{
    // Ids and code indexes follow in list order.
    std::size_t total = 0;
    for (const std::vector<Loaded> &slice : slices)
        total += slice.size();
    m_held.reserve(qsizetype(total));
    m_positionById.reserve(qsizetype(total));
    m_search.reserve(total);
    for (std::vector<Loaded> &slice : slices) {
        takeSlice(slice);
        slice = {};
    }
    m_searchIndex = ProductSearchIndex(m_search);
    rebuildIndexes();
    rebuildCollections();
}

void ProductCatalogue::takeSlice(std::vector<Loaded> &products)
{
    for (Loaded &product : products) {
        Held held{std::move(product.stored), std::move(product.collectionIds)};
        const auto found = m_positionById.constFind(held.stored.id);
        if (found != m_positionById.constEnd()) {
            // A repeated id replaces the earlier one in its place.
            m_held[*found] = std::move(held);
            m_search[std::size_t(*found)] = std::move(product.entry);
            continue;
        }
        m_positionById.insert(held.stored.id, m_held.size());
        m_held.append(std::move(held));
        m_search.push_back(std::move(product.entry));
    }
}

std::optional<ProductModel> ProductCatalogue::recordAt(qsizetype position) const
{
    const Held &held = m_held[position];
    {
        std::lock_guard lock(m_recordsLock);
        const auto kept = m_records.constFind(held.stored.id);
        if (kept != m_records.constEnd())
            return *kept;
    }
    std::optional<ProductModel> record;
    try {
        record = CatalogueDao::productOf(catalogueTextPacker().unpack(held.stored.data));
    } catch (...) {
        // A form that cannot be read is a product that cannot be shown.
        return std::nullopt;
    }
    keepRecord(held.stored.id, *record);
    return record;
}

void ProductCatalogue::keepRecord(const QString &id, const ProductModel &product) const
{
    std::lock_guard lock(m_recordsLock);
    const auto kept = m_records.find(id);
    if (kept != m_records.end()) {
        *kept = product;
        return;
    }
    m_records.insert(id, product);
    m_recordOrder.append(id);
    while (m_records.size() > kKeptRecords && !m_recordOrder.isEmpty())
        m_records.remove(m_recordOrder.takeFirst());
    // Ids forgotten meanwhile leave their places behind; they go with the oldest.
    while (m_recordOrder.size() > 2 * kKeptRecords)
        m_recordOrder.removeFirst();
}

void ProductCatalogue::forgetRecord(const QString &id) const
{
    std::lock_guard lock(m_recordsLock);
    m_records.remove(id);
}

QList<ProductModel> ProductCatalogue::products() const
{
    QList<ProductModel> out;
    out.reserve(m_held.size());
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (std::optional<ProductModel> record = recordAt(i))
            out.append(std::move(*record));
    }
    return out;
}

QCoro::Task<QList<ProductModel>>
ProductCatalogue::productsOffThread(std::shared_ptr<const ProductCatalogue> catalogue)
{
    // A shared copy of the list: a change on this thread copies it for itself, never under
    // the pool's feet.
    QList<Held> held = catalogue->m_held;
    catalogue.reset();
    auto make = runInThreadPool([held = std::move(held)] {
        QList<ProductModel> out;
        out.reserve(held.size());
        for (const Held &product : held) {
            try {
                out.append(
                    CatalogueDao::productOf(catalogueTextPacker().unpack(product.stored.data)));
            } catch (...) {
                // A form that cannot be read is a product that cannot be shown.
            }
        }
        return out;
    });
    co_return co_await std::move(make);
}

std::optional<CatalogueDao::StoredProduct>
ProductCatalogue::storedFormOf(const QString &productId) const
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return std::nullopt;
    CatalogueDao::StoredProduct stored = m_held[*found].stored;
    stored.data = catalogueTextPacker().unpack(stored.data);
    return stored;
}

bool ProductCatalogue::holdsAsIs(const Loaded &ready) const
{
    const auto found = m_positionById.constFind(ready.stored.id);
    if (found == m_positionById.constEnd())
        return false;
    const Held &held = m_held[*found];
    // The packed forms compare as the texts do: the packing is the same for both.
    return held.stored.data == ready.stored.data && held.collectionIds == ready.collectionIds;
}

std::optional<QStringList> ProductCatalogue::collectionIdsOf(const QString &productId) const
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return std::nullopt;
    return m_held[*found].collectionIds;
}

QList<ProductModel> ProductCatalogue::inCatalogueOrder(const QSet<QString> &ids) const
{
    std::vector<qsizetype> positions;
    positions.reserve(std::size_t(ids.size()));
    for (const QString &id : ids) {
        const auto found = m_positionById.constFind(id);
        if (found != m_positionById.constEnd())
            positions.push_back(*found);
    }
    std::sort(positions.begin(), positions.end());
    QList<ProductModel> out;
    out.reserve(qsizetype(positions.size()));
    for (const qsizetype position : positions) {
        if (std::optional<ProductModel> record = recordAt(position))
            out.append(std::move(*record));
    }
    return out;
}

bool ProductCatalogue::sameCodes(const Held &a, const Held &b)
{
    const std::vector<CatalogueDao::StoredCode> &left = a.stored.codes;
    const std::vector<CatalogueDao::StoredCode> &right = b.stored.codes;
    return std::equal(left.cbegin(), left.cend(), right.cbegin(), right.cend(),
                      [](const CatalogueDao::StoredCode &x, const CatalogueDao::StoredCode &y) {
                          return x.code == y.code && x.variant == y.variant &&
                                 x.pluOnly == y.pluOnly;
                      });
}

QString ProductCatalogue::statusFilterOf(const QString &status)
{
    return status == kCatalogueAllStatuses ? QString() : status.toLower();
}

bool ProductCatalogue::statusKeeps(const QString &statusLower, const QString &filter)
{
    return filter.isEmpty() || statusLower == filter;
}

std::vector<ProductCatalogue::Loaded> ProductCatalogue::prepare(const QList<ProductModel> &products)
{
    std::vector<Loaded> prepared;
    prepared.reserve(std::size_t(products.size()));
    for (const ProductModel &product : products) {
        Held held = heldOf(product);
        prepared.push_back(Loaded{std::move(held.stored), std::move(held.collectionIds),
                                  ProductSearchIndex::entryOf(product)});
    }
    return prepared;
}

void ProductCatalogue::merge(const QList<ProductModel> &incoming)
{
    merge(incoming, prepare(incoming));
}

void ProductCatalogue::merge(const QList<ProductModel> &incoming, std::vector<Loaded> prepared)
{
    // One product at a time: its search entry, its codes and its collections, never the whole
    // catalogue's.
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        const ProductModel &product = incoming[i];
        Loaded &ready = prepared[std::size_t(i)];
        // Sent again as it is held: its entry, codes and collections stand.
        if (holdsAsIs(ready)) {
            keepRecord(ready.stored.id, product);
            continue;
        }
        Held held{std::move(ready.stored), std::move(ready.collectionIds)};
        // What arrived is what the next page or scan shows: kept as it came.
        keepRecord(held.stored.id, product);
        const auto found = m_positionById.constFind(held.stored.id);
        if (found == m_positionById.constEnd()) {
            const qsizetype at = m_held.size();
            m_positionById.insert(held.stored.id, at);
            m_held.append(std::move(held));
            m_search.push_back(std::move(ready.entry));
            m_searchIndex.put(m_search.back());
            addCodes(false, at);
            addCodes(true, at);
            for (const QString &collectionId : product.collectionIds())
                m_collections[collectionId].append(product.id());
            continue;
        }
        const qsizetype at = *found;
        const Held before = std::exchange(m_held[at], std::move(held));
        m_search[std::size_t(at)] = std::move(ready.entry);
        m_searchIndex.put(m_search[std::size_t(at)]);
        if (!sameCodes(before, m_held[at]))
            replaceCodes(at, before);
        if (before.collectionIds != m_held[at].collectionIds)
            moveCollections(at, before.collectionIds);
    }
    ++m_revision;
}

bool ProductCatalogue::remove(const QString &productId)
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return false;
    const qsizetype at = *found;
    const Held removed = m_held.takeAt(at);
    const QString &id = removed.stored.id;
    forgetRecord(id);
    m_search.erase(m_search.begin() + at);
    m_searchIndex.remove(id);
    ++m_revision;
    // The products after it move up one place.
    m_positionById.erase(found);
    for (qsizetype i = at; i < m_held.size(); ++i)
        m_positionById[m_held[i].stored.id] = i;
    for (const bool withPlu : {false, true}) {
        const QStringList orphaned = dropCodes(withPlu, removed, at);
        for (CodeHits &hits : m_codes) {
            CodeHit &hit = withPlu ? hits.withPlu : hits.plain;
            if (hit.product > at)
                --hit.product;
        }
        findHolders(withPlu, orphaned, at);
    }
    leaveCollections(removed.collectionIds, id);
    return true;
}

std::shared_ptr<ProductCatalogue> ProductCatalogue::without(const QSet<QString> &productIds) const
{
    std::vector<std::vector<Loaded>> slices(1);
    std::vector<Loaded> &kept = slices.front();
    kept.reserve(std::size_t(m_held.size()));
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        const Held &held = m_held[i];
        if (!productIds.contains(held.stored.id))
            kept.push_back(Loaded{held.stored, held.collectionIds, m_search[std::size_t(i)]});
    }
    return std::make_shared<ProductCatalogue>(std::move(slices));
}

QCoro::Task<QStringList>
ProductCatalogue::idsWithStatusOffThread(std::shared_ptr<const ProductCatalogue> catalogue,
                                         QString status)
{
    // A shared copy of the list, as productsOffThread takes.
    QList<Held> held = catalogue->m_held;
    catalogue.reset();
    auto gather = runInThreadPool([held = std::move(held), filter = statusFilterOf(status)] {
        QStringList ids;
        for (const Held &product : held) {
            if (statusKeeps(product.stored.statusLower, filter))
                ids.append(product.stored.id);
        }
        return ids;
    });
    co_return co_await std::move(gather);
}

template<class Visit>
void ProductCatalogue::forEachCode(const Held &product, bool withPlu, Visit visit)
{
    // Held per variant as barcode, SKU, then PLU code: the walking order of a scan.
    for (const CatalogueDao::StoredCode &code : product.stored.codes) {
        if (withPlu || !code.pluOnly)
            visit(code.code, code.variant);
    }
}

void ProductCatalogue::addCodes(bool withPlu, qsizetype position)
{
    forEachCode(m_held[position], withPlu, [&](const QString &code, int variant) {
        CodeHit &hit = withPlu ? m_codes[code].withPlu : m_codes[code].plain;
        if (hit.holders == 0) {
            hit = CodeHit{position, variant, 1};
            return;
        }
        ++hit.holders;
        // The first holder in walking order keeps the code.
        if (hit.product < 0 || position < hit.product) {
            hit.product = position;
            hit.variant = variant;
        }
    });
}

QStringList ProductCatalogue::dropCodes(bool withPlu, const Held &product, qsizetype position)
{
    QStringList orphaned;
    forEachCode(product, withPlu, [&](const QString &code, int) {
        const auto found = m_codes.find(code);
        if (found == m_codes.end())
            return;
        CodeHit &hit = withPlu ? found->withPlu : found->plain;
        if (hit.holders == 0)
            return;
        if (--hit.holders == 0) {
            hit = CodeHit{0, 0, 0};
            if (found->plain.holders == 0 && found->withPlu.holders == 0)
                m_codes.erase(found);
        } else if (hit.product == position) {
            // Held elsewhere too: the next holder is found once the product's new codes are in.
            hit.product = -1;
            orphaned << code;
        }
    });
    return orphaned;
}

void ProductCatalogue::findHolders(bool withPlu, const QStringList &orphaned, qsizetype from)
{
    for (const QString &code : orphaned) {
        const auto found = m_codes.find(code);
        if (found == m_codes.end())
            continue;
        CodeHit &hit = withPlu ? found->withPlu : found->plain;
        if (hit.holders == 0 || hit.product >= 0)
            continue;
        // Only a code two products share comes here: every holder lies after `from`.
        for (qsizetype p = from; p < m_held.size() && hit.product < 0; ++p) {
            forEachCode(m_held[p], withPlu, [&](const QString &held, int variant) {
                if (hit.product < 0 && held == code) {
                    hit.product = p;
                    hit.variant = variant;
                }
            });
        }
    }
}

void ProductCatalogue::replaceCodes(qsizetype position, const Held &before)
{
    for (const bool withPlu : {false, true}) {
        const QStringList orphaned = dropCodes(withPlu, before, position);
        addCodes(withPlu, position);
        findHolders(withPlu, orphaned, position + 1);
    }
}

void ProductCatalogue::leaveCollections(const QStringList &collectionIds, const QString &id)
{
    for (const QString &collectionId : collectionIds) {
        const auto listed = m_collections.find(collectionId);
        if (listed == m_collections.end())
            continue;
        listed->removeAll(id);
        if (listed->isEmpty())
            m_collections.erase(listed);
    }
}

void ProductCatalogue::moveCollections(qsizetype position, const QStringList &before)
{
    const QString &id = m_held[position].stored.id;
    leaveCollections(before, id);
    for (const QString &collectionId : m_held[position].collectionIds) {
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
    m_codes.clear();
    qsizetype codes = 0;
    for (const Held &product : m_held)
        codes += qsizetype(product.stored.codes.size());
    m_codes.reserve(codes);
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        addCodes(false, i);
        addCodes(true, i);
    }
}

void ProductCatalogue::rebuildCollections()
{
    m_collections.clear();
    for (const Held &product : m_held) {
        for (const QString &collectionId : product.collectionIds)
            m_collections[collectionId].append(product.stored.id);
    }
}

std::optional<ProductModel> ProductCatalogue::find(const QString &productId) const
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return std::nullopt;
    return recordAt(*found);
}

std::optional<ProductCatalogue::CodeHit> ProductCatalogue::hitIn(bool withPlu,
                                                                 const QString &code) const
{
    const auto found = m_codes.constFind(code);
    if (found == m_codes.constEnd())
        return std::nullopt;
    const CodeHit &hit = withPlu ? found->withPlu : found->plain;
    if (hit.holders == 0)
        return std::nullopt;
    return hit;
}

std::optional<BarcodeLookupResult>
ProductCatalogue::resultAt(const std::optional<CodeHit> &hit) const
{
    if (!hit)
        return std::nullopt;
    const std::optional<ProductModel> product = recordAt(hit->product);
    if (!product || hit->variant >= product->variants().size())
        return std::nullopt;
    return BarcodeLookupResult::fromCatalogue(*product, product->variants()[hit->variant]);
}

std::optional<BarcodeLookupResult> ProductCatalogue::lookupBarcodeOrSku(const QString &code) const
{
    return resultAt(hitIn(false, code));
}

std::optional<BarcodeLookupResult>
ProductCatalogue::lookupPluBarcodeOrSku(const QString &code) const
{
    return resultAt(hitIn(true, code));
}

QList<ProductModel> ProductCatalogue::withStatus(const QString &status) const
{
    if (status.isEmpty() || status == kCatalogueAllStatuses)
        return products();
    return pageWithStatus(status, 0, m_held.size());
}

QList<ProductModel> ProductCatalogue::pageWithStatus(const QString &status, qsizetype from,
                                                     qsizetype count) const
{
    const QString filter = statusFilterOf(status);
    QList<ProductModel> out;
    qsizetype seen = 0;
    for (qsizetype i = 0; i < m_held.size() && out.size() < count; ++i) {
        if (!statusKeeps(m_held[i].stored.statusLower, filter))
            continue;
        if (seen++ >= from) {
            if (std::optional<ProductModel> record = recordAt(i))
                out.append(std::move(*record));
        }
    }
    return out;
}

QList<ProductModel> ProductCatalogue::productsOf(const QStringList &ids) const
{
    QList<ProductModel> out;
    out.reserve(ids.size());
    for (const QString &id : ids) {
        const auto found = m_positionById.constFind(id);
        if (found == m_positionById.constEnd())
            continue;
        if (std::optional<ProductModel> record = recordAt(*found))
            out.append(std::move(*record));
    }
    return out;
}

QList<ProductModel> ProductCatalogue::search(const QString &query, const QString &status,
                                             qsizetype limit) const
{
    ProductSearchIndex::TrailPtr trail = searchTrail();
    const QStringList ids = m_searchIndex.snapshot().search(query, status, limit, trail, &trail);
    keepSearchTrail(std::move(trail));
    return productsOf(ids);
}

ProductSearchIndex::TrailPtr ProductCatalogue::searchTrail() const
{
    const std::lock_guard<std::mutex> lock(m_searchTrailLock);
    return m_searchTrail;
}

void ProductCatalogue::keepSearchTrail(ProductSearchIndex::TrailPtr trail) const
{
    const std::lock_guard<std::mutex> lock(m_searchTrailLock);
    m_searchTrail = std::move(trail);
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
                                    limit, previous = catalogue->searchTrail()] {
            ProductSearchIndex::TrailPtr trail;
            QStringList ids = snapshot.search(query, status, limit, previous, &trail);
            return std::make_pair(std::move(ids), std::move(trail));
        });
        auto [ids, trail] = co_await std::move(run);
        const std::shared_ptr<ProductCatalogue> now = current();
        if (!now)
            co_return {};
        if (now == catalogue)
            now->keepSearchTrail(std::move(trail));
        if ((now == catalogue && now->revision() == revision) || attempt == kCatalogueSearchTries)
            co_return now->productsOf(ids);
    }
}

} // namespace kelvra
