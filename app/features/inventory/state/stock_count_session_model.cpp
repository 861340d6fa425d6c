#include "features/inventory/state/stock_count_session_model.h"

#include "data/repositories/location_repository.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/location_repository_provider.h"

#include <QtCore/QHash>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Beyond this many lines the confirmation only says how many more there are.
constexpr int kCountConfirmationShown = 50;

QString countQuoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

QString CountLine::subtitle() const
{
    QStringList parts;
    if (variantTitle && !variantTitle->isEmpty())
        parts << *variantTitle;
    if (sku && !sku->isEmpty())
        parts << u"SKU "_s + *sku;
    if (batchNumber && !batchNumber->isEmpty())
        parts << u"Batch "_s + *batchNumber;
    parts << u"Expected on hand "_s + (expectedOnHand ? countFigureText(*expectedOnHand) : u"-"_s);
    return parts.join(u" · "_s);
}

CountLine CountLine::of(const PickedVariant &variant, std::optional<double> expectedOnHand,
                        const std::optional<InventoryBatchSelection> &batch,
                        std::optional<double> counted)
{
    CountLine line;
    line.variantId = variant.variantId;
    line.productTitle = variant.productTitle;
    if (!variant.variantTitle.isEmpty())
        line.variantTitle = variant.variantTitle;
    line.sku = variant.sku;
    line.counted = counted;
    line.expectedOnHand = expectedOnHand;
    if (batch) {
        line.batchId = batch->batchId;
        if (!batch->batchNumber.isEmpty())
            line.batchNumber = batch->batchNumber;
    }
    line.imageUrl = variant.imageUrl;
    line.imageUrls = variant.imageUrls;
    return line;
}

std::optional<double> parseCountQuantity(const QString &typed)
{
    // To the millionth the count's figures show, so a count is never shown other than typed.
    constexpr int decimals = 6;
    const std::optional<qint64> scaled = readTypedDecimal(typed, {.decimals = decimals}).scaled;
    if (!scaled)
        return std::nullopt;
    return typedDecimalToReal(*scaled, decimals);
}

QString countFigureText(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

QString signedCountFigureText(double value)
{
    return (value >= 0 ? u"+"_s : QString()) + countFigureText(value);
}

QList<CountRequestLine> combinedCountRequestLines(const QList<CountLine> &lines)
{
    struct Combined {
        double counted = 0;
        std::optional<double> expected;
        const CountLine *first = nullptr;
    };
    QHash<QString, qsizetype> slotOf;
    slotOf.reserve(lines.size());
    std::vector<Combined> combined;
    combined.reserve(std::size_t(lines.size()));
    for (const CountLine &line : lines) {
        const QString key = line.key();
        auto found = slotOf.constFind(key);
        if (found == slotOf.constEnd()) {
            found = slotOf.insert(key, qsizetype(combined.size()));
            combined.push_back(Combined{0, std::nullopt, &line});
        }
        Combined &slot = combined[std::size_t(*found)];
        slot.counted += line.counted.value_or(0);
        if (!slot.expected)
            slot.expected = line.expectedOnHand;
    }
    QList<CountRequestLine> out;
    out.reserve(qsizetype(combined.size()));
    for (const Combined &slot : combined) {
        out << CountRequestLine{StockCountLineRequest({.variantId = slot.first->variantId,
                                                       .countedQuantity = slot.counted,
                                                       .expectedOnHand = slot.expected,
                                                       .batchId = slot.first->batchId}),
                                slot.first->productTitle, slot.first->batchNumber};
    }
    return out;
}

QString countConfirmationText(const QString &locationName, const QList<CountRequestLine> &lines)
{
    QStringList shown;
    for (qsizetype at = 0; at < lines.size() && at < kCountConfirmationShown; ++at) {
        const CountRequestLine &line = lines[at];
        QString text = line.productTitle;
        if (line.request.batchId())
            text += u" · "_s + line.batchNumber.value_or(QString());
        text += u": "_s +
                (line.request.expectedOnHand() ? countFigureText(*line.request.expectedOnHand())
                                               : u"-"_s) +
                u" → "_s + countFigureText(line.request.countedQuantity());
        shown << text;
    }
    QString body = u"This immediately updates stock at "_s + locationName +
                   u". Committed orders remain reserved.\n\n"_s + shown.join(u'\n');
    if (lines.size() > kCountConfirmationShown)
        body += u"\n…and "_s + QString::number(lines.size() - kCountConfirmationShown) +
                u" more lines"_s;
    return body;
}

QString countResultTitle(const QList<CountLine> &lines, const QString &variantId)
{
    for (const CountLine &line : lines) {
        if (line.variantId != variantId)
            continue;
        QStringList parts{line.productTitle};
        if (line.sku && !line.sku->isEmpty())
            parts << *line.sku;
        if (line.batchNumber && !line.batchNumber->isEmpty())
            parts << u"Batch "_s + *line.batchNumber;
        return parts.join(u" · "_s);
    }
    return variantId;
}

StockCountLinesModel::StockCountLinesModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int StockCountLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant StockCountLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const CountLine &line = m_lines[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case titleRole:
        return line.productTitle;
    case subtitleRole:
        return line.subtitle();
    case countRole:
        return line.counted ? countFigureText(*line.counted) : u"Not counted"_s;
    case imageUrlRole:
        return line.imageUrl.value_or(QString());
    default:
        return {};
    }
}

int StockCountLinesModel::find(const QString &variantId,
                               const std::optional<QString> &batchId) const
{
    for (qsizetype at = 0; at < m_lines.size(); ++at) {
        if (m_lines[at].isItem(variantId, batchId))
            return int(at);
    }
    return -1;
}

void StockCountLinesModel::append(CountLine line)
{
    beginInsertRows({}, int(m_lines.size()), int(m_lines.size()));
    m_lines << std::move(line);
    endInsertRows();
    Q_EMIT sizeChanged();
}

void StockCountLinesModel::appendAll(QList<CountLine> lines)
{
    if (lines.isEmpty())
        return;
    beginInsertRows({}, int(m_lines.size()), int(m_lines.size() + lines.size() - 1));
    m_lines << std::move(lines);
    endInsertRows();
    Q_EMIT sizeChanged();
}

void StockCountLinesModel::replaceAll(QList<CountLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    Q_EMIT sizeChanged();
}

void StockCountLinesModel::remove(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    Q_EMIT sizeChanged();
}

void StockCountLinesModel::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
    Q_EMIT sizeChanged();
}

void StockCountLinesModel::setCounted(int row, double counted)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row].counted = counted;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {countRole});
}

QString StockCountLinesModel::applyDuplicate(int row, const DuplicateCountResult &result)
{
    const CountLine &line = m_lines[row];
    const QString title = countQuoted(line.productTitle);
    if (result.mode == DuplicateCountMode::add) {
        const double total = line.counted.value_or(0) + result.quantity;
        setCounted(row, total);
        return u"Added "_s + countFigureText(result.quantity) + u" to "_s + title + u". Total: "_s +
               countFigureText(total);
    }
    setCounted(row, result.quantity);
    return u"Updated "_s + title + u" count to "_s + countFigureText(result.quantity);
}

std::optional<QString> StockCountLinesModel::assignBatch(int row,
                                                         const InventoryBatchSelection &batch)
{
    const CountLine line = m_lines[row];
    for (qsizetype other = 0; other < m_lines.size(); ++other) {
        if (other == row || !m_lines[other].isItem(line.variantId, batch.batchId))
            continue;
        const double sum = m_lines[other].counted.value_or(0) + line.counted.value_or(0);
        setCounted(int(other), sum);
        remove(row);
        return u"Combined counts for "_s + countQuoted(line.productTitle) + u" ("_s +
               batch.batchNumber + u") to "_s + countFigureText(sum) + u'.';
    }
    CountLine &changed = m_lines[row];
    changed.batchId = batch.batchId;
    changed.batchNumber =
        batch.batchNumber.isEmpty() ? std::nullopt : std::optional<QString>(batch.batchNumber);
    changed.expectedOnHand = batch.onHand();
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at);
    return std::nullopt;
}

bool StockCountLinesModel::hasUncounted() const
{
    for (const CountLine &line : m_lines) {
        if (!line.counted)
            return true;
    }
    return false;
}

bool StockCountLinesModel::hasUnbatched() const
{
    for (const CountLine &line : m_lines) {
        if (!line.batchId)
            return true;
    }
    return false;
}

QCoro::Task<bool> countTracksBatches(ProviderContainer &container)
{
    auto reading = currentInventorySettings(container);
    const InventorySettings settings = co_await std::move(reading);
    co_return settings.batchTrackingEnabled();
}

QCoro::Task<double> countExpectedOnHand(ProviderContainer &container, QString locationId,
                                        QString variantId)
{
    const auto repository = container.read(locationRepositoryProvider);
    auto reading = repository->getInventoryLevels(std::move(locationId), true, false);
    const QList<InventoryLevel> levels = co_await std::move(reading);
    for (const InventoryLevel &level : levels) {
        if (level.variantId() == variantId)
            co_return level.onHand().toDouble();
    }
    co_return 0.0;
}

} // namespace kelvra

#include "moc_stock_count_session_model.cpp"
