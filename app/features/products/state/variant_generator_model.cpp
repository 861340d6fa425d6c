#include "features/products/state/variant_generator_model.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QChar kCombinationSeparator(0x0001);

std::optional<QString> generatorValueAt(const QStringList &combination, int index)
{
    return index < combination.size() ? std::optional<QString>(combination[index]) : std::nullopt;
}

std::optional<QString> generatorNonBlank(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

QString generatorPriceText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            kept += c;
        else if (c == u'.')
            kept += c;
    }
    return kept;
}

} // namespace

QString combinationKey(const std::optional<QString> &option1, const std::optional<QString> &option2,
                       const std::optional<QString> &option3)
{
    return option1.value_or(QString()) + kCombinationSeparator + option2.value_or(QString()) +
           kCombinationSeparator + option3.value_or(QString());
}

QSet<QString> existingCombinationKeys(const ProductModel &product)
{
    QSet<QString> keys;
    keys.reserve(product.variants().size());
    for (const VariantModel &variant : product.variants())
        keys.insert(combinationKey(variant.option1(), variant.option2(), variant.option3()));
    return keys;
}

QList<QStringList> cartesianValues(const QList<QStringList> &valueLists)
{
    if (valueLists.isEmpty())
        return {};
    qsizetype total = 1;
    for (const QStringList &values : valueLists) {
        if (values.isEmpty())
            return {};
        total *= values.size();
    }
    QList<QStringList> combinations{QStringList()};
    for (const QStringList &values : valueLists) {
        QList<QStringList> next;
        next.reserve(combinations.size() * values.size());
        for (const QStringList &combination : std::as_const(combinations)) {
            for (const QString &value : values) {
                QStringList extended = combination;
                extended.append(value);
                next.append(std::move(extended));
            }
        }
        combinations = std::move(next);
    }
    Q_ASSERT(combinations.size() == total);
    return combinations;
}

AddVariantRequest generatedVariantRequest(const GeneratedVariant &row)
{
    const QString sku = row.sku.trimmed();
    return AddVariantRequest({
        .title = row.title,
        .priceCents = row.priceCents,
        .sku = sku.isEmpty() ? std::nullopt : std::optional<QString>(sku),
        .taxable = true,
        .inventoryPolicy = u"deny"_s,
        .option1 = generatorNonBlank(row.option1),
        .option2 = generatorNonBlank(row.option2),
        .option3 = generatorNonBlank(row.option3),
    });
}

QString generationMessage(int generated, int skipped)
{
    if (skipped > 0)
        return u"Generated %1, skipped %2 (already exists?)"_s.arg(generated).arg(skipped);
    return u"Generated %1 variant%2"_s.arg(generated).arg(generated == 1 ? QString() : u"s"_s);
}

QString VariantGeneratorModel::Row::label() const
{
    QStringList parts;
    for (const std::optional<QString> &value : {option1, option2, option3}) {
        if (value && !value->isEmpty())
            parts << *value;
    }
    return parts.join(u" / "_s);
}

VariantGeneratorModel::VariantGeneratorModel(const QList<QStringList> &valueLists,
                                             const QSet<QString> &existingKeys,
                                             qint64 defaultPriceCents, QObject *parent)
    : QAbstractTableModel(parent)
{
    const QList<QStringList> combinations = cartesianValues(valueLists);
    const QString price = formatAmountCents(defaultPriceCents);
    m_rows.reserve(static_cast<std::size_t>(combinations.size()));
    for (const QStringList &combination : combinations) {
        Row row;
        row.option1 = generatorValueAt(combination, 0);
        row.option2 = generatorValueAt(combination, 1);
        row.option3 = generatorValueAt(combination, 2);
        row.exists = existingKeys.contains(combinationKey(row.option1, row.option2, row.option3));
        row.selected = !row.exists;
        row.price = price;
        if (!row.exists)
            ++m_newRows;
        m_rows.push_back(std::move(row));
    }
}

int VariantGeneratorModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int VariantGeneratorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant VariantGeneratorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &r = row(index.row());
    switch (index.column()) {
    case labelColumn:
        if (role == Qt::DisplayRole)
            return r.label();
        if (role == Qt::CheckStateRole)
            return (r.exists || r.selected) ? Qt::Checked : Qt::Unchecked;
        break;
    case priceColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return r.price;
        break;
    case skuColumn:
        // An existing row's field names why it cannot be generated.
        if (role == Qt::DisplayRole)
            return r.exists ? u"Already exists"_s : r.sku;
        if (role == Qt::EditRole)
            return r.sku;
        break;
    default:
        break;
    }
    return {};
}

bool VariantGeneratorModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int at = index.row();
    if (index.column() == labelColumn && role == Qt::CheckStateRole) {
        if (row(at).exists)
            return false;
        setSelected(at, value.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.column() == priceColumn)
        setPrice(at, value.toString());
    else if (index.column() == skuColumn)
        setSku(at, value.toString());
    else
        return false;
    return true;
}

Qt::ItemFlags VariantGeneratorModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Row &r = row(index.row());
    if (index.column() == labelColumn)
        return r.exists ? Qt::ItemIsUserCheckable : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    // Price and SKU are typed only on a new, selected row.
    if (r.exists || !r.selected)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant VariantGeneratorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case labelColumn:
        return u"Variant"_s;
    case priceColumn:
        return u"Price"_s;
    case skuColumn:
        return u"SKU"_s;
    default:
        return {};
    }
}

int VariantGeneratorModel::selectedNewRowCount() const
{
    int count = 0;
    for (const Row &r : m_rows)
        count += (!r.exists && r.selected) ? 1 : 0;
    return count;
}

QString VariantGeneratorModel::summary() const
{
    const int total = rowCount();
    return u"%1 combination%2 (%3 new). Untick rows you don't want; edit price and SKU inline "
           u"before generating."_s.arg(total)
               .arg(total == 1 ? QString() : u"s"_s)
               .arg(m_newRows);
}

bool VariantGeneratorModel::allNewSelected() const
{
    return m_newRows > 0 && selectedNewRowCount() == m_newRows;
}

void VariantGeneratorModel::selectAllNew(bool on)
{
    for (Row &r : m_rows) {
        if (!r.exists)
            r.selected = on;
    }
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount_ - 1));
    Q_EMIT selectionChanged();
}

void VariantGeneratorModel::setSelected(int at, bool on)
{
    Row &r = m_rows[static_cast<std::size_t>(at)];
    if (r.exists || r.selected == on)
        return;
    r.selected = on;
    Q_EMIT dataChanged(index(at, 0), index(at, columnCount_ - 1));
    Q_EMIT selectionChanged();
}

void VariantGeneratorModel::setPrice(int at, const QString &text)
{
    m_rows[static_cast<std::size_t>(at)].price = generatorPriceText(text);
    Q_EMIT dataChanged(index(at, priceColumn), index(at, priceColumn));
}

void VariantGeneratorModel::setSku(int at, const QString &text)
{
    m_rows[static_cast<std::size_t>(at)].sku = text;
    Q_EMIT dataChanged(index(at, skuColumn), index(at, skuColumn));
}

VariantGeneration VariantGeneratorModel::generated() const
{
    VariantGeneration out;
    // An unreadable price holds every row back: none is made at 0 in its place.
    out.problem = priceProblem();
    if (out.problem)
        return out;
    for (const Row &r : m_rows) {
        if (r.exists || !r.selected)
            continue;
        out.rows.append(GeneratedVariant{r.label(), typedVariantCents(r.price).value_or(0),
                                         r.sku.trimmed(), r.option1, r.option2, r.option3});
    }
    return out;
}

std::optional<QString> VariantGeneratorModel::priceProblem() const
{
    for (const Row &r : m_rows) {
        if (r.exists || !r.selected || r.price.trimmed().isEmpty())
            continue;
        const TypedDecimal price = readTypedDecimal(r.price, typedUnitCostRule());
        if (!price.scaled)
            return r.label() + u": "_s + price.problem;
    }
    return std::nullopt;
}

QSet<QString> draftCombinationKeys(const QList<VariantDraft> &drafts)
{
    QSet<QString> keys;
    for (const VariantDraft &draft : drafts) {
        if (draft.option1 || draft.option2 || draft.option3)
            keys.insert(combinationKey(draft.option1, draft.option2, draft.option3));
    }
    return keys;
}

qint64 draftDefaultPriceCents(const QList<VariantDraft> &drafts)
{
    // Read as the draft's own body reads its price.
    for (const VariantDraft &draft : drafts) {
        const std::optional<qint64> cents = typedVariantCents(draft.price);
        if (cents && *cents > 0)
            return *cents;
    }
    return 0;
}

QList<VariantDraft> draftsWithGenerated(const QList<VariantDraft> &drafts,
                                        const QList<GeneratedVariant> &rows)
{
    QList<VariantDraft> out = drafts;
    if (out.size() == 1 && out.first().price.trimmed().isEmpty())
        out.clear();
    for (const GeneratedVariant &row : rows) {
        VariantDraft draft;
        draft.option1 = row.option1;
        draft.option2 = row.option2;
        draft.option3 = row.option3;
        draft.price = formatAmountCents(row.priceCents);
        draft.sku = row.sku;
        out.append(std::move(draft));
    }
    return out;
}

bool canGenerateFromOptions(const QList<ProductOptionInput> &options)
{
    return !options.isEmpty() &&
           std::all_of(options.begin(), options.end(),
                       [](const ProductOptionInput &option) { return !option.values().isEmpty(); });
}

std::optional<QStringList> commitOptionValues(const QStringList &values, const QString &input)
{
    QStringList pieces;
    for (const QString &piece : input.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces << trimmed;
    }
    if (pieces.isEmpty())
        return std::nullopt;
    QStringList out = values;
    for (const QString &piece : std::as_const(pieces)) {
        if (!out.contains(piece))
            out << piece;
    }
    return out;
}

std::optional<QString> optionNameError(const QString &name, const QSet<QString> &refusedLowerNames)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return u"Required"_s;
    if (trimmed.size() > 50)
        return u"Max 50 characters"_s;
    if (refusedLowerNames.contains(trimmed.toLower()))
        return u"Name already used"_s;
    return std::nullopt;
}

QSet<QString> otherOptionNames(const QList<ProductOption> &options, std::optional<int> except)
{
    QSet<QString> names;
    for (int index = 0; index < options.size(); ++index) {
        if (!except || *except != index)
            names.insert(options[index].name().toLower());
    }
    return names;
}

QList<ProductOptionInput> optionsWithEdit(const QList<ProductOption> &options,
                                          std::optional<int> index, const QString &name,
                                          const QStringList &values)
{
    QList<ProductOptionInput> out;
    for (int at = 0; at < options.size(); ++at) {
        const bool edited = index && *index == at;
        out.append(ProductOptionInput({.name = edited ? name : options[at].name(),
                                       .values = edited ? values : options[at].values(),
                                       .position = at + 1}));
    }
    if (!index)
        out.append(ProductOptionInput(
            {.name = name, .values = values, .position = static_cast<int>(options.size()) + 1}));
    return out;
}

QList<ProductOptionInput> optionsWithout(const QList<ProductOption> &options, const QString &id)
{
    QList<ProductOptionInput> out;
    for (const ProductOption &option : options) {
        if (option.id() == id)
            continue;
        out.append(ProductOptionInput({.name = option.name(),
                                       .values = option.values(),
                                       .position = static_cast<int>(out.size()) + 1}));
    }
    return out;
}

QList<ProductOptionInput> renumberedOptions(const QList<ProductOptionInput> &options)
{
    QList<ProductOptionInput> out;
    for (const ProductOptionInput &option : options)
        out.append(option.copyWith({.position = static_cast<int>(out.size()) + 1}));
    return out;
}

} // namespace kelvra

#include "moc_variant_generator_model.cpp"
