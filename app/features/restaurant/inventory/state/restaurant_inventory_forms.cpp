#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using Kind = InventoryEntityFieldRule::Kind;

std::optional<double> inventoryReadNumber(const QString &text)
{
    const std::optional<double> read = json::parseRealText(text.trimmed());
    if (!read || !std::isfinite(*read))
        return std::nullopt;
    return read;
}

const QList<InventoryEntityFieldRule> &inventoryIngredientSpecs()
{
    static const QList<InventoryEntityFieldRule> fields{
        {u"name"_s, u"Name"_s, Kind::text, 0, true, QString()},
        {u"category"_s, u"Category"_s, Kind::text, 0, false, QString()},
        {u"storage_unit"_s, u"Storage unit"_s, Kind::text, 0, true, QString()},
        {u"purchase_unit"_s, u"Purchase unit"_s, Kind::text, 0, true, QString()},
        {u"conversion_factor"_s, u"Purchase-to-storage factor"_s, Kind::number, 0.0001, false,
         u"1"_s},
        {u"cost_per_unit"_s, u"Cost per storage unit"_s, Kind::number, 0, false, u"0"_s},
        {u"par_level"_s, u"Par level"_s, Kind::number, 0, false, u"0"_s},
        {u"reorder_point"_s, u"Reorder point"_s, Kind::number, 0, false, u"0"_s},
    };
    return fields;
}

const QList<InventoryEntityFieldRule> &inventorySupplierSpecs()
{
    static const QList<InventoryEntityFieldRule> fields{
        {u"name"_s, u"Name"_s, Kind::text, 0, true, QString()},
        {u"contact_name"_s, u"Contact name"_s, Kind::text, 0, false, QString()},
        {u"email"_s, u"Email"_s, Kind::email, 0, false, QString()},
        {u"phone"_s, u"Phone"_s, Kind::text, 0, false, QString()},
        {u"address"_s, u"Address"_s, Kind::text, 0, false, QString()},
        {u"payment_terms"_s, u"Payment terms"_s, Kind::text, 0, false, QString()},
        {u"notes"_s, u"Notes"_s, Kind::text, 0, false, QString()},
    };
    return fields;
}

QString inventoryTwoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

std::optional<QString> inventoryDetails(const QList<std::optional<QString>> &parts, bool active)
{
    QStringList shown;
    for (const std::optional<QString> &part : parts)
        if (part && !part->isEmpty())
            shown.append(*part);
    if (shown.isEmpty())
        return std::nullopt;
    return (active ? QString() : u"Inactive - "_s) + shown.join(u" · "_s);
}

} // namespace

std::optional<QString> inventoryQuantityError(const QString &text, std::optional<double> minimum,
                                              bool nonzero)
{
    const std::optional<double> value = inventoryReadNumber(text);
    if (!value || (minimum && *value < *minimum) || (nonzero && *value == 0))
        return QString::fromLatin1(kInventoryInvalidQuantity);
    return std::nullopt;
}

double inventoryQuantityValue(const QString &text)
{
    return inventoryReadNumber(text).value_or(0);
}

std::optional<QString> inventoryRequiredError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Required"_s;
    return std::nullopt;
}

InventoryEntityForm InventoryEntityForm::forIngredient(const InventoryIngredient *existing)
{
    InventoryEntityForm form;
    form.m_ingredient = true;
    for (const InventoryEntityFieldRule &field : inventoryIngredientSpecs())
        form.m_startTexts.append(existing ? existing->field(field.key).value_or(field.defaultText)
                                          : field.defaultText);
    if (existing) {
        form.m_active = existing->active;
        form.m_id = existing->id;
    }
    return form;
}

InventoryEntityForm InventoryEntityForm::forSupplier(const InventorySupplier *existing)
{
    InventoryEntityForm form;
    form.m_ingredient = false;
    for (const InventoryEntityFieldRule &field : inventorySupplierSpecs())
        form.m_startTexts.append(existing ? existing->field(field.key).value_or(field.defaultText)
                                          : field.defaultText);
    if (existing) {
        form.m_active = existing->active;
        form.m_id = existing->id;
    }
    return form;
}

QString InventoryEntityForm::title() const
{
    return (m_id ? u"Edit "_s : u"New "_s) + (m_ingredient ? u"Ingredient"_s : u"Supplier"_s);
}

const QList<InventoryEntityFieldRule> &InventoryEntityForm::fields() const
{
    return m_ingredient ? inventoryIngredientSpecs() : inventorySupplierSpecs();
}

QList<std::optional<QString>> InventoryEntityForm::errors(const QStringList &texts) const
{
    QList<std::optional<QString>> out;
    const QList<InventoryEntityFieldRule> &rules = fields();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const InventoryEntityFieldRule &field = rules.at(i);
        const QString text = texts.value(i);
        if (field.kind == Kind::number)
            out.append(inventoryQuantityError(text, field.minimum));
        else if (field.required)
            out.append(inventoryRequiredError(text));
        else if (field.kind == Kind::email && !text.trimmed().isEmpty() && !text.contains(u'@'))
            out.append(u"Enter a valid email"_s);
        else
            out.append(std::nullopt);
    }
    return out;
}

Json InventoryEntityForm::body(const QStringList &texts, bool active) const
{
    Json body = Json::object();
    const QList<InventoryEntityFieldRule> &rules = fields();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QString text = texts.value(i).trimmed();
        const std::string key = rules.at(i).key.toStdString();
        if (rules.at(i).kind != Kind::number) {
            body[key] = text.toStdString();
            continue;
        }
        // A whole number stays whole: 12 goes as 12, 12.5 as 12.5.
        if (const std::optional<std::int64_t> whole = json::parseIntegerText(text))
            body[key] = *whole;
        else
            body[key] = RestaurantInventoryApi::quantityJson(inventoryQuantityValue(text));
    }
    body["is_active"] = active;
    return body;
}

const QList<std::pair<QString, QString>> &inventoryWasteReasons()
{
    static const QList<std::pair<QString, QString>> reasons{
        {u"spoilage"_s, u"Spoilage"_s},
        {u"overproduction"_s, u"Overproduction"_s},
        {u"cooking_error"_s, u"Cooking error"_s},
        {u"customer_return"_s, u"Customer return"_s},
        {u"dropped"_s, u"Dropped"_s},
        {u"expired"_s, u"Expired"_s},
        {u"contamination"_s, u"Contamination"_s},
        {u"other"_s, u"Other"_s},
    };
    return reasons;
}

std::optional<QString> inventoryCountError(const QString &text)
{
    // Only a field left empty passes unread; spaces alone are checked.
    if (text.isEmpty())
        return std::nullopt;
    return inventoryQuantityError(text, 0.0);
}

QList<InventoryCountLine> inventoryCountLines(const QList<std::pair<QString, QString>> &fields)
{
    QList<InventoryCountLine> lines;
    for (const auto &[id, text] : fields)
        if (!text.trimmed().isEmpty())
            lines.append({id, inventoryQuantityValue(text)});
    return lines;
}

QString inventoryCountLabel(const InventoryIngredient &ingredient)
{
    return inventoryDisplayName(ingredient.name) + u" ("_s +
           ingredient.storageUnit.value_or(QString()) + u")"_s;
}

QString InventoryCountReviewLine::expectedText() const
{
    return expected ? QString::number(*expected, 'f', 2) : u"—"_s;
}

QString InventoryCountReviewLine::countedText() const
{
    return QString::number(counted, 'f', 2);
}

QString InventoryCountReviewLine::varianceText() const
{
    if (!expected)
        return u"—"_s;
    // In hundredths, so a difference that shows as none never reads "-0.00".
    const long long hundredths = std::llround(counted * 100.0) - std::llround(*expected * 100.0);
    const long long size = hundredths < 0 ? -hundredths : hundredths;
    const QString sign = hundredths > 0 ? u"+"_s : hundredths < 0 ? u"-"_s : QString();
    return sign + QString::number(size / 100) + u"."_s +
           QString::number(size % 100).rightJustified(2, u'0');
}

QList<InventoryCountReviewLine> inventoryCountReview(const QList<InventoryCountLine> &lines,
                                                     const QList<InventoryIngredient> &ingredients,
                                                     const QList<InventoryStockRow> &stock,
                                                     const QString &location)
{
    QList<InventoryCountReviewLine> review;
    for (const InventoryCountLine &line : lines) {
        InventoryCountReviewLine shown;
        shown.label = line.ingredientId;
        for (const InventoryIngredient &ingredient : ingredients) {
            if (ingredient.id == line.ingredientId) {
                shown.label = inventoryCountLabel(ingredient);
                break;
            }
        }
        for (const InventoryStockRow &row : stock) {
            if (row.ingredientId == line.ingredientId && row.locationOrMain() == location) {
                shown.expected = row.quantity;
                break;
            }
        }
        shown.counted = line.countedQuantity;
        review.append(std::move(shown));
    }
    return review;
}

QStringList inventoryLocationChoices(const QList<InventoryStockRow> &stock, const QString &selected)
{
    QStringList choices{u"main"_s};
    const auto add = [&choices](const QString &location) {
        if (!choices.contains(location))
            choices.append(location);
    };
    add(selected);
    for (const InventoryStockRow &row : stock)
        add(row.locationOrMain());
    return choices;
}

QString inventoryStockSubtitle(const InventoryStockRow &row)
{
    QString subtitle = inventoryTwoDecimals(row.quantity) + u" "_s + row.unit + u" - available "_s +
                       inventoryTwoDecimals(row.available);
    if (row.par > 0)
        subtitle += u" · par "_s + QString::number(row.par, 'f', 0);
    return subtitle;
}

bool inventoryStockShown(const InventoryStockRow &row, const QString &location,
                         const QString &search, bool lowOnly)
{
    return row.locationOrMain() == location &&
           restaurantinventory::matchesSearch(row.searchTexts, search) && (!lowOnly || row.isLow());
}

std::optional<QString> inventoryIngredientDetails(const InventoryIngredient &ingredient)
{
    return inventoryDetails({ingredient.storageUnit, ingredient.costPerUnit}, ingredient.active);
}

std::optional<QString> inventorySupplierDetails(const InventorySupplier &supplier)
{
    return inventoryDetails({supplier.contactName, supplier.email, supplier.phone},
                            supplier.active);
}

QString inventoryDisplayName(const std::optional<QString> &name)
{
    return name.value_or(u"—"_s);
}

QString inventoryWasteSubtitle(const InventoryWasteEntry &entry)
{
    return inventoryTwoDecimals(entry.quantity) + u" "_s + entry.unit + u" — "_s + entry.reason;
}

QString inventorySearchText(const QString &typed)
{
    return typed.trimmed().toLower();
}

} // namespace kelvra
