#include "data/repositories/product_catalogue.h"

#include "foundation/utils/parallel_chunks.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QSet>

#include <algorithm>
#include <numeric>

namespace kelvra {

namespace {

const QString kCatalogueAllStatuses = QStringLiteral("all");

// False when an earlier holder keeps the code.
template<class Hit>
bool keepFirstCatalogueHit(QHash<QString, Hit> &index, const QString &code, const Hit &hit)
{
    if (index.contains(code))
        return false;
    index.insert(code, hit);
    return true;
}

void appendCatalogueSearchText(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    // Plain ASCII, the usual case, is lower-cased in place; the rest goes the full way.
    const bool ascii =
        std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        text += normalizeProductSearchText(part);
        return;
    }
    const qsizetype from = text.size();
    text += part;
    QChar *out = text.data() + from;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c >= u'A' && c <= u'Z')
            out[i] = QChar(char16_t(c + 32));
    }
}

} // namespace

ProductCatalogue::ProductCatalogue(const QList<ProductModel> &products)
{
    // A whole catalogue at once: the search data of each product is worked out side by side;
    // ids and code indexes then follow in list order.
    m_search.resize(std::size_t(products.size()));
    forEachChunk(products.size(), 2000, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            m_search[std::size_t(i)] = searchDataOf(products[i]);
    });
    m_products.reserve(products.size());
    m_positionById.reserve(products.size());
    std::vector<SearchData> search = std::move(m_search);
    m_search.clear();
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
    rebuildIndexes();
    rebuildCollections();
}

ProductCatalogue::SearchData ProductCatalogue::searchDataOf(const ProductModel &product)
{
    // The texts a search looks in: title, vendor, type, tags, then per variant its SKU,
    // barcode and title. A line break separates them, and no query word holds one, so a
    // word found in the joined text was found in one of them.
    SearchData data;
    data.text.reserve(128);
    appendCatalogueSearchText(data.text, product.title());
    if (product.vendor())
        appendCatalogueSearchText(data.text, *product.vendor());
    if (product.productType())
        appendCatalogueSearchText(data.text, *product.productType());
    for (const QString &tag : product.tags())
        appendCatalogueSearchText(data.text, tag);
    for (const VariantModel &variant : product.variants()) {
        if (variant.sku()) {
            appendCatalogueSearchText(data.text, *variant.sku());
            data.codesLower << variant.sku()->toLower();
        }
        if (variant.barcode()) {
            appendCatalogueSearchText(data.text, *variant.barcode());
            data.codesLower << variant.barcode()->toLower();
        }
        appendCatalogueSearchText(data.text, variant.title());
    }
    data.titleNorm = normalizeProductSearchText(product.title());
    data.titleLower = product.title().toLower();
    data.statusLower = product.status().toLower();
    return data;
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
    // Replaced products whose codes changed, with their codes as they were.
    std::vector<std::pair<qsizetype, ProductModel>> recoded;
    bool recollect = false;
    const qsizetype firstNew = m_products.size();
    for (const ProductModel &product : incoming) {
        const auto found = m_positionById.constFind(product.id());
        if (found == m_positionById.constEnd()) {
            m_positionById.insert(product.id(), m_products.size());
            m_products.append(product);
            m_search.push_back(searchDataOf(product));
            continue;
        }
        const qsizetype at = *found;
        // Where a code changed, that product's hits are re-done (and a code it gave up goes to
        // its next holder); otherwise the hits still point at the right place.
        if (!sameCodes(m_products[at], product))
            recoded.emplace_back(at, m_products[at]);
        if (m_products[at].collectionIds() != product.collectionIds())
            recollect = true;
        m_products[at] = product;
        m_search[std::size_t(at)] = searchDataOf(product);
    }
    if (!recoded.empty())
        reindexCodes(recoded);
    for (qsizetype i = firstNew; i < m_products.size(); ++i)
        indexCodes(i);
    if (recollect) {
        rebuildCollections();
    } else {
        for (qsizetype i = firstNew; i < m_products.size(); ++i) {
            for (const QString &collectionId : m_products[i].collectionIds())
                m_collections[collectionId].append(m_products[i].id());
        }
    }
}

bool ProductCatalogue::remove(const QString &productId)
{
    const auto found = m_positionById.constFind(productId);
    if (found == m_positionById.constEnd())
        return false;
    const qsizetype at = *found;
    m_products.removeAt(at);
    m_search.erase(m_search.begin() + at);
    m_positionById.clear();
    for (qsizetype i = 0; i < m_products.size(); ++i)
        m_positionById.insert(m_products[i].id(), i);
    rebuildIndexes();
    rebuildCollections();
    return true;
}

void ProductCatalogue::indexCodes(qsizetype position)
{
    const QList<VariantModel> &variants = m_products[position].variants();
    for (qsizetype v = 0; v < variants.size(); ++v) {
        const CodeHit hit{position, v};
        // The first holder of a code in walking order keeps it; a code met again is shared.
        for (const std::optional<QString> *code : {&variants[v].barcode(), &variants[v].sku()}) {
            if (!*code)
                continue;
            const bool first = keepFirstCatalogueHit(m_barcodeOrSku, **code, hit);
            if (!keepFirstCatalogueHit(m_pluBarcodeOrSku, **code, hit) || !first)
                m_sharedCodes.insert(**code);
        }
        if (variants[v].pluCode() &&
            !keepFirstCatalogueHit(m_pluBarcodeOrSku, *variants[v].pluCode(), hit))
            m_sharedCodes.insert(*variants[v].pluCode());
    }
}

void ProductCatalogue::reindexCodes(const std::vector<std::pair<qsizetype, ProductModel>> &recoded)
{
    // The hits these products held are given up first.
    QSet<QString> lostBarcodeOrSku;
    QSet<QString> lostPlu;
    const auto giveUp = [](QHash<QString, CodeHit> &index, const QString &code, qsizetype at,
                           QSet<QString> &lost) {
        const auto found = index.find(code);
        if (found != index.end() && found->product == at) {
            index.erase(found);
            lost.insert(code);
        }
    };
    for (const auto &[at, before] : recoded) {
        for (const VariantModel &variant : before.variants()) {
            for (const std::optional<QString> *code : {&variant.barcode(), &variant.sku()}) {
                if (*code) {
                    giveUp(m_barcodeOrSku, **code, at, lostBarcodeOrSku);
                    giveUp(m_pluBarcodeOrSku, **code, at, lostPlu);
                }
            }
            if (variant.pluCode())
                giveUp(m_pluBarcodeOrSku, *variant.pluCode(), at, lostPlu);
        }
    }
    // Then each takes its new codes where no earlier product in walking order holds them.
    const auto take = [this](QHash<QString, CodeHit> &index, const QString &code,
                             const CodeHit &hit) {
        const auto found = index.find(code);
        if (found == index.end()) {
            index.insert(code, hit);
            return;
        }
        m_sharedCodes.insert(code);
        if (hit.product < found->product ||
            (hit.product == found->product && hit.variant < found->variant))
            *found = hit;
    };
    for (const auto &entry : recoded) {
        const qsizetype at = entry.first;
        const QList<VariantModel> &variants = m_products[at].variants();
        for (qsizetype v = 0; v < variants.size(); ++v) {
            const CodeHit hit{at, v};
            for (const std::optional<QString> *code :
                 {&variants[v].barcode(), &variants[v].sku()}) {
                if (*code) {
                    take(m_barcodeOrSku, **code, hit);
                    take(m_pluBarcodeOrSku, **code, hit);
                }
            }
            if (variants[v].pluCode())
                take(m_pluBarcodeOrSku, *variants[v].pluCode(), hit);
        }
    }
    lostBarcodeOrSku.removeIf(
        [this](const QString &code) { return m_barcodeOrSku.contains(code); });
    lostPlu.removeIf([this](const QString &code) { return m_pluBarcodeOrSku.contains(code); });
    // A code nobody else ever held has no next holder.
    lostBarcodeOrSku.removeIf(
        [this](const QString &code) { return !m_sharedCodes.contains(code); });
    lostPlu.removeIf([this](const QString &code) { return !m_sharedCodes.contains(code); });
    if (lostBarcodeOrSku.isEmpty() && lostPlu.isEmpty())
        return;
    // A code given up and not taken back goes to its next holder: one walk for all of them.
    // They are few, so each code met is compared with them (length first), not hashed.
    const QStringList lostCodes = (lostBarcodeOrSku + lostPlu).values();
    const auto wasLost = [&lostCodes](const std::optional<QString> &code) {
        if (!code)
            return false;
        for (const QString &lost : lostCodes) {
            if (lost.size() == code->size() && lost == *code)
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const QList<VariantModel> &variants = m_products[i].variants();
        for (qsizetype v = 0; v < variants.size(); ++v) {
            const CodeHit hit{i, v};
            for (const std::optional<QString> *code :
                 {&variants[v].barcode(), &variants[v].sku()}) {
                if (!wasLost(*code))
                    continue;
                if (lostBarcodeOrSku.contains(**code))
                    keepFirstCatalogueHit(m_barcodeOrSku, **code, hit);
                if (lostPlu.contains(**code))
                    keepFirstCatalogueHit(m_pluBarcodeOrSku, **code, hit);
            }
            if (wasLost(variants[v].pluCode()) && lostPlu.contains(*variants[v].pluCode()))
                keepFirstCatalogueHit(m_pluBarcodeOrSku, *variants[v].pluCode(), hit);
        }
    }
}

void ProductCatalogue::rebuildIndexes()
{
    m_barcodeOrSku.clear();
    m_pluBarcodeOrSku.clear();
    m_sharedCodes.clear();
    for (qsizetype i = 0; i < m_products.size(); ++i)
        indexCodes(i);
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
        if (!statusKeeps(m_search[std::size_t(i)].statusLower, filter))
            continue;
        if (seen++ >= from)
            out.append(m_products[i]);
    }
    return out;
}

QList<ProductModel> ProductCatalogue::search(const QString &query, const QString &status,
                                             qsizetype limit) const
{
    const QStringList words = productSearchWords(query);
    if (words.isEmpty())
        return {};
    const QString titleQuery = productTitleSearchQuery(query);
    const QString exactCode = query.trimmed().toLower();
    const QString filter = statusFilterOf(status);

    // The rank keys of each match, worked out once.
    struct Ranked {
        int codeFlag;
        int titleRank;
        qsizetype position;
    };
    std::vector<Ranked> matches;
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const SearchData &data = m_search[std::size_t(i)];
        if (!statusKeeps(data.statusLower, filter) ||
            !matchesNormalizedProductSearchText(words, data.text))
            continue;
        const int codeFlag = data.codesLower.contains(exactCode) ? 0 : 1;
        matches.push_back(
            {codeFlag, productTitleSearchRankPrepared(titleQuery, words, data.titleNorm), i});
    }
    const auto before = [this](const Ranked &a, const Ranked &b) {
        if (a.codeFlag != b.codeFlag)
            return a.codeFlag < b.codeFlag;
        if (a.titleRank != b.titleRank)
            return a.titleRank < b.titleRank;
        const QString &titleA = m_search[std::size_t(a.position)].titleLower;
        const QString &titleB = m_search[std::size_t(b.position)].titleLower;
        if (titleA != titleB)
            return titleA < titleB;
        return m_products[a.position].id() < m_products[b.position].id();
    };
    // Ids are unique, so the order is total and a partial sort gives the same first places.
    const std::size_t kept =
        limit >= 0 ? std::min(matches.size(), std::size_t(limit)) : matches.size();
    std::partial_sort(matches.begin(), matches.begin() + std::ptrdiff_t(kept), matches.end(),
                      before);
    QList<ProductModel> out;
    out.reserve(qsizetype(kept));
    for (std::size_t i = 0; i < kept; ++i)
        out.append(m_products[matches[i].position]);
    return out;
}

} // namespace kelvra
