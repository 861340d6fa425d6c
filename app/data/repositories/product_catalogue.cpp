#include "data/repositories/product_catalogue.h"

#include "data/models/stored_product_members.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/dictionary_packer.h"
#include "foundation/utils/json.h"
#include "foundation/utils/parallel_chunks.h"

#include <algorithm>
#include <atomic>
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
// product's text is its members' names, repeated for every variant. zstd's fastest level
// but one: every launch packs the whole stored catalogue again, and every record and save
// reads a product back (at level 1 packing was the load's largest single cost).
constexpr int kCatalogueTextPackLevel = -1;

const DictionaryPacker &catalogueTextPacker()
{
    // Never destroyed: the pool's threads may still pack while the program's statics go.
    static const DictionaryPacker *const packer = new DictionaryPacker(
        [] {
            const ProductModel sample(ProductModel::Fields{.images = {ProductImage()},
                                                           .variants = {VariantModel()},
                                                           .options = {ProductOption()}});
            return json::dump(catalogueDictionaryForm(sample.toJson()));
        }(),
        kCatalogueTextPackLevel);
    return *packer;
}

// The `size` units at `begin` of that buffer as a text of their own: one more holder of the
// buffer's memory, no copy.
QString catalogueSharedText(QString::DataPointer &buffer, char16_t *begin, qsizetype size)
{
    buffer.d_ptr()->ref();
    return QString(QString::DataPointer(buffer.d_ptr(), begin, size));
}

const DictionaryPacker &cataloguePackerOf(const ProductCatalogue::Packing &packing)
{
    return packing ? *packing : catalogueTextPacker();
}

// Enough of a shop's products to learn what they share; more only slows the learning.
constexpr std::size_t kCataloguePackingSample = 1000;
constexpr qsizetype kCataloguePackingDictionary = 64 * 1024;
// Against a learnt dictionary most of a product is found in it, so coding the few literals
// left costs little: zstd's level 3 packs as fast as level 1 and about a tenth smaller, and
// reads back as fast (about 0.5 us a product).
constexpr int kCatalogueLearntPackLevel = 3;

// A held product's block of keys: the size of its codes' part, then each code (its variant
// and kinds, its size, its UTF-8 bytes or its number), then each collection id (its size, its
// bytes).
void catalogueAppendNumber(QByteArray &out, std::uint64_t value)
{
    do {
        const auto part = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
        out.append(char(value ? part | 0x80 : part));
    } while (value);
}

std::uint64_t catalogueReadNumber(QByteArrayView bytes, qsizetype &at)
{
    std::uint64_t value = 0;
    int shift = 0;
    while (at < bytes.size() && shift < 64) {
        const auto part = static_cast<unsigned char>(bytes[at++]);
        value |= std::uint64_t(part & 0x7F) << shift;
        shift += 7;
        if ((part & 0x80) == 0)
            break;
    }
    return value;
}

// Where the codes' part of a block of keys begins and ends; the collections follow it.
std::pair<qsizetype, qsizetype> catalogueCodesSpan(QByteArrayView keys)
{
    qsizetype at = 0;
    const std::uint64_t size = catalogueReadNumber(keys, at);
    return {at, size > std::uint64_t(keys.size() - at) ? keys.size() : at + qsizetype(size)};
}

QByteArrayView catalogueCodesPart(QByteArrayView keys)
{
    const auto [begin, end] = catalogueCodesSpan(keys);
    return keys.sliced(begin, end - begin);
}

QByteArrayView catalogueCollectionsPart(QByteArrayView keys)
{
    return keys.sliced(catalogueCodesSpan(keys).second);
}

// A code of digits alone (most barcodes and PLU codes) is held as its number and its count of
// digits: half its bytes. Nineteen digits always fit 64 bits.
constexpr qsizetype kCatalogueLongestNumberCode = 19;

std::optional<std::uint64_t> catalogueNumberOf(QByteArrayView code)
{
    if (code.isEmpty() || code.size() > kCatalogueLongestNumberCode)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : code) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(digit - '0');
    }
    return value;
}

// Visits each code as (bytes, variant, PLU code only); a code held as a number is spelt out
// for the visit alone.
template<class Visit> void catalogueForEachCode(QByteArrayView keys, Visit visit)
{
    const QByteArrayView codes = catalogueCodesPart(keys);
    char spelt[kCatalogueLongestNumberCode];
    qsizetype at = 0;
    while (at < codes.size()) {
        const std::uint64_t kind = catalogueReadNumber(codes, at);
        const auto size = qsizetype(catalogueReadNumber(codes, at));
        QByteArrayView code;
        if ((kind & 2) != 0) {
            std::uint64_t value = catalogueReadNumber(codes, at);
            const qsizetype digits = std::clamp<qsizetype>(size, 0, kCatalogueLongestNumberCode);
            for (qsizetype i = digits; i-- > 0; value /= 10)
                spelt[i] = char('0' + value % 10);
            code = QByteArrayView(spelt, digits);
        } else {
            code = codes.sliced(at, std::min(size, codes.size() - at));
            at += code.size();
        }
        visit(code, int(kind >> 2), (kind & 1) != 0);
    }
}

template<class Visit> void catalogueForEachCollection(QByteArrayView keys, Visit visit)
{
    const QByteArrayView collections = catalogueCollectionsPart(keys);
    qsizetype at = 0;
    while (at < collections.size()) {
        const auto size = qsizetype(catalogueReadNumber(collections, at));
        const QByteArrayView id = collections.sliced(at, std::min(size, collections.size() - at));
        at += id.size();
        visit(id);
    }
}

} // namespace

QByteArray ProductCatalogue::blockOf(const std::vector<CatalogueDao::StoredCode> &codes,
                                     const QStringList &collectionIds, const QByteArray &packed)
{
    QByteArray keys;
    QByteArray codeBytes;
    for (const CatalogueDao::StoredCode &code : codes) {
        const QByteArray bytes = code.code.toUtf8();
        const std::optional<std::uint64_t> number = catalogueNumberOf(bytes);
        catalogueAppendNumber(codeBytes, (std::uint64_t(code.variant) << 2) | (number ? 2 : 0) |
                                             (code.pluOnly ? 1 : 0));
        catalogueAppendNumber(codeBytes, std::uint64_t(bytes.size()));
        if (number)
            catalogueAppendNumber(codeBytes, *number);
        else
            codeBytes.append(bytes);
    }
    catalogueAppendNumber(keys, std::uint64_t(codeBytes.size()));
    keys.append(codeBytes);
    for (const QString &collectionId : collectionIds) {
        const QByteArray bytes = collectionId.toUtf8();
        catalogueAppendNumber(keys, std::uint64_t(bytes.size()));
        keys.append(bytes);
    }
    QByteArray block;
    block.reserve(keys.size() + packed.size() + 10);
    catalogueAppendNumber(block, std::uint64_t(keys.size()));
    block.append(keys);
    block.append(packed);
    block.squeeze();
    return block;
}

ProductCatalogue::Packing
ProductCatalogue::packingLearntFrom(const std::vector<QByteArray> &storedForms)
{
    // Spread over what was given: the first products of a list are often one kind.
    std::vector<QByteArray> sample;
    const std::size_t step = std::max<std::size_t>(1, storedForms.size() / kCataloguePackingSample);
    for (std::size_t i = 0; i < storedForms.size() && sample.size() < kCataloguePackingSample;
         i += step)
        sample.push_back(storedForms[i]);
    const std::optional<QByteArray> dictionary =
        DictionaryPacker::trainedOn(sample, kCataloguePackingDictionary);
    if (!dictionary)
        return {};
    auto learnt = std::make_shared<const DictionaryPacker>(*dictionary, kCatalogueLearntPackLevel);
    // Kept only when it packs the sample smaller, by enough to be worth a packing of its own.
    qsizetype learntSize = 0;
    qsizetype namesSize = 0;
    for (const QByteArray &form : sample) {
        learntSize += learnt->pack(form).size();
        namesSize += catalogueTextPacker().pack(form).size();
    }
    return learntSize * 10 < namesSize * 9 ? learnt : Packing{};
}

ProductCatalogue::Packing ProductCatalogue::packingLearntFrom(const QList<ProductModel> &products)
{
    std::vector<QByteArray> forms;
    const qsizetype step =
        std::max<qsizetype>(1, products.size() / qsizetype(kCataloguePackingSample));
    for (qsizetype i = 0; i < products.size() && forms.size() < kCataloguePackingSample; i += step)
        forms.push_back(CatalogueDao::storedFormOf(products[i]).data);
    return packingLearntFrom(forms);
}

ProductCatalogue::Loaded ProductCatalogue::readyOf(const ProductModel &product,
                                                   std::uint64_t answerDigest,
                                                   const DictionaryPacker &packer)
{
    CatalogueDao::StoredProduct stored = CatalogueDao::storedFormOf(product);
    stored.answerDigest = answerDigest;
    const QByteArray packed = packer.pack(std::exchange(stored.data, {}));
    Loaded ready{std::move(stored),
                 product.collectionIds(),
                 ProductSearchIndex::makeEntry(product),
                 {},
                 {},
                 0};
    ready.block = blockOf(ready.stored.codes, ready.collectionIds, packed);
    return ready;
}

ProductCatalogue::Held ProductCatalogue::takeHeld(Loaded &ready)
{
    Held held{{}, ready.stored.answerDigest, statusPlaceOf(ready.stored.statusLower), 0};
    if (!ready.held.isNull()) {
        held.parts = std::move(ready.held);
        held.idSize = ready.heldIdSize;
        return held;
    }
    held.parts = QString(heldUnits(ready.stored.id, ready.block), Qt::Uninitialized);
    held.idSize = writeHeld(held.parts.data_ptr().data(), ready.stored.id, ready.block);
    ready.block = {};
    return held;
}

qsizetype ProductCatalogue::heldUnits(QStringView id, QByteArrayView block)
{
    return id.size() + 1 + (block.size() + 1) / 2;
}

std::uint32_t ProductCatalogue::writeHeld(char16_t *into, QStringView id, QByteArrayView block)
{
    std::copy(id.utf16(), id.utf16() + id.size(), into);
    // The id ends in a null as every text of Qt's own does: it is handed out as one.
    into[id.size()] = 0;
    auto *const bytes = reinterpret_cast<char *>(into + id.size() + 1);
    std::copy(block.begin(), block.end(), bytes);
    const bool odd = block.size() % 2 != 0;
    if (odd)
        bytes[block.size()] = 0;
    return std::uint32_t(id.size()) | (odd ? kHeldOddBlock : 0);
}

QString ProductCatalogue::idTextOf(const Held &held)
{
    const QStringView id = idOf(held);
    // Only the count of holders changes: the held text stays as it is.
    QString::DataPointer &parts = const_cast<QString &>(held.parts).data_ptr();
    if (!parts.d_ptr())
        return id.toString();
    return catalogueSharedText(parts, const_cast<char16_t *>(id.utf16()), id.size());
}

QByteArrayView ProductCatalogue::bytesOf(const Held &held)
{
    const auto idSize = qsizetype(held.idSize & ~kHeldOddBlock);
    const qsizetype units = held.parts.size() - idSize - 1;
    if (units <= 0)
        return {};
    return QByteArrayView(reinterpret_cast<const char *>(held.parts.constData() + idSize + 1),
                          units * 2 - ((held.idSize & kHeldOddBlock) != 0 ? 1 : 0));
}

std::uint32_t ProductCatalogue::statusPlaceOf(const QString &statusLower)
{
    const auto found = m_statusPlaces.constFind(statusLower);
    if (found != m_statusPlaces.constEnd())
        return *found;
    const auto place = std::uint32_t(m_statuses.size());
    m_statuses.append(statusLower);
    m_statusPlaces.insert(statusLower, place);
    return place;
}

void ProductCatalogue::shareBuffers(std::vector<Loaded> &slice)
{
    qsizetype units = 0;
    for (const Loaded &product : slice)
        units += heldUnits(product.stored.id, product.block);
    QString buffer(units, Qt::Uninitialized);
    // Written through the pointer taken before any part shares the buffer: a write through
    // the text itself would copy it once shared.
    QString::DataPointer &shared = buffer.data_ptr();
    char16_t *const base = shared.data();
    qsizetype at = 0;
    for (Loaded &product : slice) {
        const qsizetype size = heldUnits(product.stored.id, product.block);
        const qsizetype idSize = product.stored.id.size();
        product.heldIdSize = writeHeld(base + at, product.stored.id, product.block);
        product.held = catalogueSharedText(shared, base + at, size);
        const bool sameId = product.entry.id == product.stored.id;
        product.stored.id = catalogueSharedText(shared, base + at, idSize);
        if (sameId)
            product.entry.id = product.stored.id;
        product.block = {};
        at += size;
    }
}

namespace {

// Where a held block's codes and collections begin and end; its packed form follows.
std::pair<qsizetype, qsizetype> catalogueKeysSpan(QByteArrayView block)
{
    qsizetype at = 0;
    const std::uint64_t size = catalogueReadNumber(block, at);
    return {at, size > std::uint64_t(block.size() - at) ? block.size() : at + qsizetype(size)};
}

} // namespace

QByteArrayView ProductCatalogue::keysOf(const Held &held)
{
    const QByteArrayView block = bytesOf(held);
    const auto [begin, end] = catalogueKeysSpan(block);
    return block.sliced(begin, end - begin);
}

QByteArray ProductCatalogue::packedOf(const Held &held)
{
    const QByteArrayView block = bytesOf(held);
    const qsizetype end = catalogueKeysSpan(block).second;
    return QByteArray::fromRawData(block.constData() + end, block.size() - end);
}

CatalogueDao::StoredProduct ProductCatalogue::storedOf(const Held &held) const
{
    CatalogueDao::StoredProduct stored{
        idTextOf(held), m_statuses.value(held.status), {}, {}, held.answerDigest};
    // A copy: the form outlives the block it was read from.
    const QByteArray packed = packedOf(held);
    stored.data = QByteArray(packed.constData(), packed.size());
    catalogueForEachCode(keysOf(held), [&stored](QByteArrayView code, int variant, bool pluOnly) {
        stored.codes.push_back({QString::fromUtf8(code), variant, pluOnly});
    });
    return stored;
}

QStringList ProductCatalogue::collectionsOf(const Held &held)
{
    QStringList ids;
    catalogueForEachCollection(keysOf(held),
                               [&ids](QByteArrayView id) { ids.append(QString::fromUtf8(id)); });
    return ids;
}

std::uint64_t ProductCatalogue::codeKey(QByteArrayView code)
{
    // FNV-1a, 64 bits: the same in every process and on every platform.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : code) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// ---- the code table

void ProductCatalogue::CodeTable::clear()
{
    m_cells = {};
    m_size = 0;
    m_side = {};
    m_freeSide = {};
}

void ProductCatalogue::CodeTable::reserve(qsizetype count)
{
    // At most four cells in five full: a probe for an absent code stays short.
    const std::size_t wanted = std::size_t(count) + std::size_t(count) / 4 + 16;
    if (wanted > m_cells.size())
        rehash(wanted);
}

std::size_t ProductCatalogue::CodeTable::homeOf(std::uint64_t key) const
{
    // The key is already a hash; its kept bits mixed once more so that its high half spreads,
    // then mapped onto the cells without a power of two.
    std::uint64_t mixed = key & ~std::uint64_t(0xFF);
    mixed ^= mixed >> 33;
    mixed *= 0xff51afd7ed558ccdULL;
    mixed ^= mixed >> 33;
    return std::size_t((std::uint64_t(std::uint32_t(mixed >> 32)) * m_cells.size()) >> 32);
}

std::ptrdiff_t ProductCatalogue::CodeTable::cellOf(std::uint64_t key) const
{
    if (m_cells.empty())
        return -1;
    const std::uint64_t kept = key & ~std::uint64_t(0xFF);
    for (std::size_t at = homeOf(key);; at = at + 1 == m_cells.size() ? 0 : at + 1) {
        const Cell &cell = m_cells[at];
        if (cell.kind() == kEmpty)
            return -1;
        if (cell.key() == kept)
            return std::ptrdiff_t(at);
    }
}

void ProductCatalogue::CodeTable::encode(Cell &cell, const CodeHits &hits)
{
    const bool own = cell.kind() == kSide;
    const bool inCell = hits.plain.holders == 1 && hits.withPlu.holders == 1 &&
                        hits.plain.product >= 0 && hits.plain.product == hits.withPlu.product &&
                        hits.plain.variant >= 0 && hits.plain.variant == hits.withPlu.variant &&
                        std::uint32_t(hits.plain.variant) < kSide;
    const auto setKind = [&cell](std::uint32_t kind) { cell.low = (cell.low & ~0xFFU) | kind; };
    if (inCell) {
        if (own)
            m_freeSide.push_back(cell.product);
        cell.product = std::uint32_t(hits.plain.product);
        setKind(std::uint32_t(hits.plain.variant));
        return;
    }
    if (own) {
        m_side[cell.product] = hits;
        return;
    }
    if (m_freeSide.empty()) {
        cell.product = std::uint32_t(m_side.size());
        m_side.push_back(hits);
    } else {
        cell.product = m_freeSide.back();
        m_freeSide.pop_back();
        m_side[cell.product] = hits;
    }
    setKind(kSide);
}

ProductCatalogue::CodeHits ProductCatalogue::CodeTable::decode(const Cell &cell) const
{
    if (cell.kind() == kSide)
        return m_side[cell.product];
    const CodeHit hit{std::int32_t(cell.product), std::int32_t(cell.kind()), 1};
    return CodeHits{hit, hit};
}

ProductCatalogue::CodeHits ProductCatalogue::CodeTable::get(std::uint64_t key) const
{
    const std::ptrdiff_t at = cellOf(key);
    return at < 0 ? CodeHits{} : decode(m_cells[std::size_t(at)]);
}

void ProductCatalogue::CodeTable::put(std::uint64_t key, const CodeHits &hits)
{
    const bool none = hits.plain.holders == 0 && hits.withPlu.holders == 0;
    std::ptrdiff_t at = cellOf(key);
    if (at >= 0) {
        if (none)
            erase(std::size_t(at));
        else
            encode(m_cells[std::size_t(at)], hits);
        return;
    }
    if (none)
        return;
    if ((m_size + 1) * 5 > m_cells.size() * 4)
        rehash(std::max<std::size_t>(64, m_cells.size() * 2));
    std::size_t free = homeOf(key);
    while (m_cells[free].kind() != kEmpty)
        free = free + 1 == m_cells.size() ? 0 : free + 1;
    Cell &cell = m_cells[free];
    cell.high = std::uint32_t(key >> 32);
    // Empty until encoded: encode finds no side entry of its own to reuse.
    cell.low = (std::uint32_t(key) & ~0xFFU) | kEmpty;
    encode(cell, hits);
    ++m_size;
}

void ProductCatalogue::CodeTable::erase(std::size_t at)
{
    if (m_cells[at].kind() == kSide)
        m_freeSide.push_back(m_cells[at].product);
    // The cells after it that probed past it move back, so no probe stops short.
    const std::size_t cells = m_cells.size();
    std::size_t hole = at;
    for (std::size_t next = at + 1 == cells ? 0 : at + 1; m_cells[next].kind() != kEmpty;
         next = next + 1 == cells ? 0 : next + 1) {
        const std::size_t home = homeOf(m_cells[next].key());
        // Movable when its home is not within (hole, next], cyclically.
        const bool between =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!between) {
            m_cells[hole] = m_cells[next];
            hole = next;
        }
    }
    m_cells[hole] = Cell{};
    --m_size;
}

void ProductCatalogue::CodeTable::rehash(std::size_t cells)
{
    std::vector<Cell> old = std::exchange(m_cells, std::vector<Cell>(cells));
    for (const Cell &cell : old) {
        if (cell.kind() == kEmpty)
            continue;
        std::size_t free = homeOf(cell.key());
        while (m_cells[free].kind() != kEmpty)
            free = free + 1 == m_cells.size() ? 0 : free + 1;
        m_cells[free] = cell;
    }
}

template<class Change> void ProductCatalogue::CodeTable::changeEach(Change change)
{
    for (Cell &cell : m_cells) {
        if (cell.kind() == kEmpty)
            continue;
        CodeHits hits = decode(cell);
        change(hits);
        encode(cell, hits);
    }
}

std::optional<ProductCatalogue::Loaded>
ProductCatalogue::loadedOf(QByteArray data, std::uint64_t answerDigest, const Packing &packing)
{
    // The members a search, a scan and the collections read, through the readers the record
    // uses, into a record that holds only those: the stored form was written from a whole
    // record, so the rest reads when the record is asked for.
    try {
        const ProductModel slim = storedProductSlim(data);
        Loaded loaded;
        loaded.stored = CatalogueDao::codesOf(slim);
        loaded.stored.answerDigest = answerDigest;
        loaded.collectionIds = slim.collectionIds();
        loaded.block = blockOf(loaded.stored.codes, loaded.collectionIds,
                               cataloguePackerOf(packing).pack(data));
        loaded.entry = ProductSearchIndex::makeEntry(slim);
        return loaded;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<ProductCatalogue::Loaded>
ProductCatalogue::heldOf(QByteArray data, std::uint64_t answerDigest, const Packing &packing)
{
    std::optional<Loaded> loaded = loadedOf(std::move(data), answerDigest, packing);
    if (!loaded)
        return loaded;
    loaded->stored.codes = {};
    loaded->collectionIds = {};
    return loaded;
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
                loaded[std::size_t(i)] = readyOf(products[i], 0, catalogueTextPacker());
            }
        });
        return slices;
    }())
{}

ProductCatalogue::ProductCatalogue(std::vector<std::vector<Loaded>> slices, Packing packing)
    : m_packing(std::move(packing))
{
    // Ids and code indexes follow in list order.
    std::size_t total = 0;
    for (const std::vector<Loaded> &slice : slices)
        total += slice.size();
    m_held.reserve(qsizetype(total));
    m_positionById.reserve(std::size_t(total));
    // The index keeps what it needs of each entry: its id, shared, and its text, copied.
    std::vector<ProductSearchIndex::Entry> entries;
    entries.reserve(total);
    for (std::vector<Loaded> &slice : slices) {
        takeSlice(slice, entries);
        slice = {};
    }
    m_searchIndex = ProductSearchIndex(entries);
    rebuildIndexes();
    rebuildCollections();
}

void ProductCatalogue::takeSlice(std::vector<Loaded> &products,
                                 std::vector<ProductSearchIndex::Entry> &entries)
{
    for (Loaded &product : products) {
        Held held = takeHeld(product);
        const qsizetype found = positionOf(idOf(held));
        if (found >= 0) {
            // A repeated id replaces the earlier one in its place.
            m_held[found] = std::move(held);
            entries[std::size_t(found)] = std::move(product.entry);
            continue;
        }
        m_positionById.insert(HashedPlaceTable::hashOf(idOf(held)), std::uint32_t(m_held.size()));
        m_held.append(std::move(held));
        entries.push_back(std::move(product.entry));
    }
}

std::optional<ProductModel> ProductCatalogue::recordAt(qsizetype position) const
{
    const Held &held = m_held[position];
    const QString id = idTextOf(held);
    {
        std::lock_guard lock(m_recordsLock);
        const auto kept = m_records.constFind(id);
        if (kept != m_records.constEnd())
            return *kept;
    }
    std::optional<ProductModel> record;
    try {
        record = CatalogueDao::productOf(cataloguePackerOf(m_packing).unpack(packedOf(held)));
    } catch (...) {
        // A form that cannot be read is a product that cannot be shown.
        return std::nullopt;
    }
    keepRecord(id, *record);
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
    Packing packing = catalogue->m_packing;
    catalogue.reset();
    auto make = runInThreadPool([held = std::move(held), packing = std::move(packing)] {
        const DictionaryPacker &packer = cataloguePackerOf(packing);
        QList<ProductModel> out;
        out.reserve(held.size());
        for (const Held &product : held) {
            try {
                out.append(CatalogueDao::productOf(packer.unpack(packedOf(product))));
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
    const qsizetype found = positionOf(productId);
    if (found < 0)
        return std::nullopt;
    CatalogueDao::StoredProduct stored = storedOf(m_held[found]);
    stored.data = cataloguePackerOf(m_packing).unpack(stored.data);
    return stored;
}

bool ProductCatalogue::holdsAsIs(const Loaded &ready) const
{
    const qsizetype found = positionOf(ready.stored.id);
    if (found < 0)
        return false;
    // The packed forms compare as the texts do: the packing is the same for both; the codes
    // follow from the text, the collections are in the block too.
    return bytesOf(m_held[found]) == QByteArrayView(ready.block);
}

bool ProductCatalogue::holdsAnswer(const QString &productId, std::uint64_t answerDigest) const
{
    return positionOfAnswer(productId, answerDigest) >= 0;
}

std::uint64_t ProductCatalogue::nextSerial()
{
    static std::atomic<std::uint64_t> serials{0};
    return ++serials;
}

qsizetype ProductCatalogue::positionOfAnswer(const QString &productId,
                                             std::uint64_t answerDigest) const
{
    if (answerDigest == 0)
        return -1;
    const qsizetype found = positionOf(productId);
    if (found < 0 || m_held[found].answerDigest != answerDigest)
        return -1;
    return found;
}

std::optional<QStringList> ProductCatalogue::collectionIdsOf(const QString &productId) const
{
    const qsizetype found = positionOf(productId);
    if (found < 0)
        return std::nullopt;
    return collectionsOf(m_held[found]);
}

QList<ProductModel> ProductCatalogue::inCatalogueOrder(const QSet<QString> &ids) const
{
    std::vector<qsizetype> positions;
    positions.reserve(std::size_t(ids.size()));
    for (const QString &id : ids) {
        const qsizetype found = positionOf(id);
        if (found >= 0)
            positions.push_back(found);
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
    return catalogueCodesPart(keysOf(a)) == catalogueCodesPart(keysOf(b));
}

ProductCatalogue::StatusFilter ProductCatalogue::statusFilterOf(const QStringList &statuses,
                                                                const QString &status)
{
    if (status.isEmpty() || status == kCatalogueAllStatuses)
        return {};
    const qsizetype place = statuses.indexOf(status.toLower());
    return StatusFilter{false, place < 0 ? std::nullopt
                                         : std::optional<std::uint32_t>(std::uint32_t(place))};
}

std::vector<ProductCatalogue::Loaded>
ProductCatalogue::prepare(const QList<ProductModel> &products,
                          const std::vector<std::uint64_t> &answerDigests, const Packing &packing)
{
    const DictionaryPacker &packer = cataloguePackerOf(packing);
    std::vector<Loaded> prepared;
    prepared.reserve(std::size_t(products.size()));
    for (qsizetype i = 0; i < products.size(); ++i)
        prepared.push_back(readyOf(
            products[i], std::size_t(i) < answerDigests.size() ? answerDigests[std::size_t(i)] : 0,
            packer));
    return prepared;
}

void ProductCatalogue::takePacking(std::vector<Loaded> &prepared, const Packing &packedWith)
{
    if (packedWith == m_packing)
        return;
    if (m_held.isEmpty()) {
        m_packing = packedWith;
        return;
    }
    const DictionaryPacker &from = cataloguePackerOf(packedWith);
    const DictionaryPacker &to = cataloguePackerOf(m_packing);
    for (Loaded &ready : prepared) {
        const qsizetype end = catalogueKeysSpan(ready.block).second;
        // Made by `from` a moment ago: it reads back.
        const QByteArray text = from.unpack(ready.block.mid(end));
        QByteArray block = ready.block.left(end);
        block.append(to.pack(text));
        block.squeeze();
        ready.block = std::move(block);
    }
}

void ProductCatalogue::reserve(qsizetype count)
{
    if (count <= m_held.size())
        return;
    m_positionById.reserve(std::size_t(count));
    m_held.reserve(count);
    m_searchIndex.reserve(count);
}

void ProductCatalogue::merge(const QList<ProductModel> &incoming)
{
    merge(incoming, prepare(incoming, {}, m_packing));
}

void ProductCatalogue::merge(const QList<ProductModel> &incoming, std::vector<Loaded> prepared)
{
    // One product at a time: its search entry, its codes and its collections, never the whole
    // catalogue's.
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        const ProductModel &product = incoming[i];
        Loaded &ready = prepared[std::size_t(i)];
        // Sent again as it is held: its entry, codes and collections stand, and so does a
        // record made of it.
        if (holdsAsIs(ready)) {
            // The answer it came from is now known (a product held from a write's answer,
            // or from a copy written before answers were told apart).
            if (ready.stored.answerDigest != 0)
                m_held[positionOf(ready.stored.id)].answerDigest = ready.stored.answerDigest;
            continue;
        }
        Held held = takeHeld(ready);
        // The index holds the id as held, not the answer's text of it.
        ready.entry.id = idTextOf(held);
        // A record made of the form before is stale; the new one is made when asked for. The
        // record that arrived is not kept: a download's pages would leave thousands of whole
        // records from their answers alive beside the packed forms.
        forgetRecord(ready.entry.id);
        const qsizetype found = positionOf(idOf(held));
        if (found < 0) {
            const qsizetype at = m_held.size();
            m_positionById.insert(HashedPlaceTable::hashOf(idOf(held)), std::uint32_t(at));
            m_held.append(std::move(held));
            m_searchIndex.put(ready.entry);
            addCodes(false, at);
            addCodes(true, at);
            for (const QString &collectionId : product.collectionIds())
                m_collections[collectionId].append(product.id());
            continue;
        }
        const qsizetype at = found;
        const Held before = std::exchange(m_held[at], std::move(held));
        m_searchIndex.put(ready.entry);
        if (!sameCodes(before, m_held[at]))
            replaceCodes(at, before);
        if (catalogueCollectionsPart(keysOf(before)) !=
            catalogueCollectionsPart(keysOf(m_held[at])))
            moveCollections(at, collectionsOf(before));
    }
    ++m_revision;
}

bool ProductCatalogue::remove(const QString &productId)
{
    const qsizetype found = positionOf(productId);
    if (found < 0)
        return false;
    const qsizetype at = found;
    m_positionById.erase(HashedPlaceTable::hashOf(productId),
                         [at](std::uint32_t place) { return qsizetype(place) == at; });
    const Held removed = m_held.takeAt(at);
    const QString id = idTextOf(removed);
    forgetRecord(id);
    m_searchIndex.remove(id);
    ++m_revision;
    ++m_removals;
    // The products after it move up one place.
    m_positionById.closeGapAt(std::uint32_t(at));
    for (const bool withPlu : {false, true}) {
        const std::vector<std::uint64_t> orphaned = dropCodes(withPlu, removed, at);
        m_codes.changeEach([withPlu, at](CodeHits &hits) {
            CodeHit &hit = withPlu ? hits.withPlu : hits.plain;
            if (hit.product > at)
                --hit.product;
        });
        findHolders(withPlu, orphaned, at);
    }
    leaveCollections(collectionsOf(removed), id);
    return true;
}

std::shared_ptr<ProductCatalogue> ProductCatalogue::without(const QSet<QString> &productIds) const
{
    std::vector<std::vector<Loaded>> slices(1);
    std::vector<Loaded> &kept = slices.front();
    kept.reserve(std::size_t(m_held.size()));
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        const Held &held = m_held[i];
        const QString id = idTextOf(held);
        if (!productIds.contains(id))
            kept.push_back(Loaded{CatalogueDao::StoredProduct{
                                      id, m_statuses.value(held.status), {}, {}, held.answerDigest},
                                  {},
                                  m_searchIndex.entryFor(id).value_or(ProductSearchIndex::Entry{}),
                                  {},
                                  held.parts,
                                  held.idSize});
    }
    return std::make_shared<ProductCatalogue>(std::move(slices), m_packing);
}

QCoro::Task<ProductCatalogue::Placed>
ProductCatalogue::placedWithStatusOffThread(std::shared_ptr<const ProductCatalogue> catalogue,
                                            QString status)
{
    // A shared copy of the list, as productsOffThread takes.
    QList<Held> held = catalogue->m_held;
    const StatusFilter filter = statusFilterOf(catalogue->m_statuses, status);
    catalogue.reset();
    auto gather = runInThreadPool([held = std::move(held), filter] {
        Placed placed;
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (filter.keeps(held[i].status)) {
                placed.ids.append(idTextOf(held[i]));
                placed.positions.push_back(i);
            }
        }
        return placed;
    });
    co_return co_await std::move(gather);
}

template<class Visit>
void ProductCatalogue::forEachCode(const Held &product, bool withPlu, Visit visit)
{
    // Held per variant as barcode, SKU, then PLU code: the walking order of a scan.
    catalogueForEachCode(keysOf(product), [&](QByteArrayView code, int variant, bool pluOnly) {
        if (withPlu || !pluOnly)
            visit(code, variant);
    });
}

void ProductCatalogue::addCodes(bool withPlu, qsizetype position)
{
    forEachCode(m_held[position], withPlu, [&](QByteArrayView code, int variant) {
        const std::uint64_t key = codeKey(code);
        CodeHits hits = m_codes.get(key);
        CodeHit &hit = withPlu ? hits.withPlu : hits.plain;
        if (hit.holders == 0) {
            hit = CodeHit{std::int32_t(position), variant, 1};
        } else {
            ++hit.holders;
            // The first holder in walking order keeps the code.
            if (hit.product < 0 || position < hit.product) {
                hit.product = std::int32_t(position);
                hit.variant = variant;
            }
        }
        m_codes.put(key, hits);
    });
}

std::vector<std::uint64_t> ProductCatalogue::dropCodes(bool withPlu, const Held &product,
                                                       qsizetype position)
{
    std::vector<std::uint64_t> orphaned;
    forEachCode(product, withPlu, [&](QByteArrayView code, int) {
        const std::uint64_t key = codeKey(code);
        CodeHits hits = m_codes.get(key);
        CodeHit &hit = withPlu ? hits.withPlu : hits.plain;
        if (hit.holders == 0)
            return;
        if (--hit.holders == 0) {
            hit = CodeHit{0, 0, 0};
        } else if (hit.product == position) {
            // Held elsewhere too: the next holder is found once the product's new codes are in.
            hit.product = -1;
            orphaned.push_back(key);
        }
        m_codes.put(key, hits);
    });
    return orphaned;
}

void ProductCatalogue::findHolders(bool withPlu, const std::vector<std::uint64_t> &orphaned,
                                   qsizetype from)
{
    for (const std::uint64_t key : orphaned) {
        CodeHits hits = m_codes.get(key);
        CodeHit &hit = withPlu ? hits.withPlu : hits.plain;
        if (hit.holders == 0 || hit.product >= 0)
            continue;
        // Only a code two products share comes here: every holder lies after `from`.
        for (qsizetype p = from; p < m_held.size() && hit.product < 0; ++p) {
            forEachCode(m_held[p], withPlu, [&](QByteArrayView held, int variant) {
                if (hit.product < 0 && CodeTable::sameEntry(codeKey(held), key)) {
                    hit.product = std::int32_t(p);
                    hit.variant = variant;
                }
            });
        }
        m_codes.put(key, hits);
    }
}

void ProductCatalogue::replaceCodes(qsizetype position, const Held &before)
{
    for (const bool withPlu : {false, true}) {
        const std::vector<std::uint64_t> orphaned = dropCodes(withPlu, before, position);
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
    const QString id = idTextOf(m_held[position]);
    leaveCollections(before, id);
    for (const QString &collectionId : collectionsOf(m_held[position])) {
        // In catalogue order: before the first listed product that comes later.
        QStringList &ids = m_collections[collectionId];
        const auto place = std::lower_bound(
            ids.cbegin(), ids.cend(), position,
            [this](const QString &listed, qsizetype at) { return positionOf(listed) < at; });
        ids.insert(place - ids.cbegin(), id);
    }
}

void ProductCatalogue::rebuildIndexes()
{
    m_codes.clear();
    qsizetype codes = 0;
    for (const Held &product : m_held)
        catalogueForEachCode(keysOf(product), [&codes](QByteArrayView, int, bool) { ++codes; });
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
        for (const QString &collectionId : collectionsOf(product))
            m_collections[collectionId].append(idTextOf(product));
    }
}

std::optional<ProductModel> ProductCatalogue::find(const QString &productId) const
{
    const qsizetype found = positionOf(productId);
    if (found < 0)
        return std::nullopt;
    return recordAt(found);
}

std::optional<ProductCatalogue::CodeHit> ProductCatalogue::hitIn(bool withPlu,
                                                                 const QString &code) const
{
    const QByteArray bytes = code.toUtf8();
    const CodeHits hits = m_codes.get(codeKey(bytes));
    const CodeHit &hit = withPlu ? hits.withPlu : hits.plain;
    if (hit.holders == 0)
        return std::nullopt;
    // The entry is the hash's: its holder is checked to hold this very code, else (another
    // code of the same hash) the products are walked.
    bool holds = false;
    if (hit.product >= 0 && hit.product < m_held.size()) {
        forEachCode(m_held[hit.product], withPlu, [&](QByteArrayView held, int variant) {
            holds = holds || (variant == hit.variant && held == QByteArrayView(bytes));
        });
    }
    return holds ? std::optional<CodeHit>(hit) : walkForCode(withPlu, bytes);
}

std::optional<ProductCatalogue::CodeHit> ProductCatalogue::walkForCode(bool withPlu,
                                                                       QByteArrayView code) const
{
    std::optional<CodeHit> first;
    for (qsizetype p = 0; p < m_held.size() && !first; ++p) {
        forEachCode(m_held[p], withPlu, [&](QByteArrayView held, int variant) {
            if (!first && held == code)
                first = CodeHit{std::int32_t(p), variant, 1};
        });
    }
    return first;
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
    const StatusFilter filter = statusFilterOf(m_statuses, status);
    QList<ProductModel> out;
    qsizetype seen = 0;
    for (qsizetype i = 0; i < m_held.size() && out.size() < count; ++i) {
        if (!filter.keeps(m_held[i].status))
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
        const qsizetype found = positionOf(id);
        if (found < 0)
            continue;
        if (std::optional<ProductModel> record = recordAt(found))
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
