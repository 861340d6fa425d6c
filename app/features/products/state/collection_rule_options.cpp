#include "features/products/state/collection_rule_options.h"

namespace kelvra {

namespace {

const QList<CollectionRuleRelation> &collectionNumericRelations()
{
    static const QList<CollectionRuleRelation> relations{
        {QStringLiteral("equals"), QStringLiteral("is equal to")},
        {QStringLiteral("not_equals"), QStringLiteral("is not equal to")},
        {QStringLiteral("greater_than"), QStringLiteral("is greater than")},
        {QStringLiteral("less_than"), QStringLiteral("is less than")},
    };
    return relations;
}

const QList<CollectionRuleRelation> &collectionTextRelations()
{
    static const QList<CollectionRuleRelation> relations{
        {QStringLiteral("equals"), QStringLiteral("is equal to")},
        {QStringLiteral("not_equals"), QStringLiteral("is not equal to")},
        {QStringLiteral("contains"), QStringLiteral("contains")},
        {QStringLiteral("not_contains"), QStringLiteral("does not contain")},
        {QStringLiteral("starts_with"), QStringLiteral("starts with")},
        {QStringLiteral("ends_with"), QStringLiteral("ends with")},
    };
    return relations;
}

// A relation's label from either list, or its wire text when it is in neither.
QString collectionRelationLabel(const QString &wire)
{
    for (const auto *list : {&collectionTextRelations(), &collectionNumericRelations()}) {
        for (const CollectionRuleRelation &relation : *list) {
            if (relation.wire == wire)
                return relation.label;
        }
    }
    return wire;
}

} // namespace

const QList<CollectionRuleColumn> &CollectionRuleColumn::all()
{
    static const QList<CollectionRuleColumn> columns{
        {QStringLiteral("title"), QStringLiteral("Product title")},
        {QStringLiteral("vendor"), QStringLiteral("Vendor")},
        {QStringLiteral("product_type"), QStringLiteral("Product type")},
        {QStringLiteral("tag"), QStringLiteral("Tag")},
        {QStringLiteral("price"), QStringLiteral("Price")},
        {QStringLiteral("compare_at_price"), QStringLiteral("Compare-at price")},
        {QStringLiteral("inventory_quantity"), QStringLiteral("Inventory quantity")},
        {QStringLiteral("weight"), QStringLiteral("Weight")},
    };
    return columns;
}

bool CollectionRuleColumn::isNumeric(const QString &column)
{
    return column == QLatin1String("price") || column == QLatin1String("compare_at_price") ||
           column == QLatin1String("inventory_quantity") || column == QLatin1String("weight");
}

const QList<CollectionRuleRelation> &CollectionRuleRelation::forColumn(const QString &column)
{
    return CollectionRuleColumn::isNumeric(column) ? collectionNumericRelations()
                                                   : collectionTextRelations();
}

CollectionRuleRelationChoices collectionRuleRelationChoices(const CollectionRule &rule)
{
    CollectionRuleRelationChoices choices;
    choices.offered = CollectionRuleRelation::forColumn(rule.column());
    for (int i = 0; i < choices.offered.size(); ++i) {
        if (choices.offered[i].wire == rule.relation()) {
            choices.selected = i;
            return choices;
        }
    }
    choices.offered.append({rule.relation(), collectionRelationLabel(rule.relation()) +
                                                 QStringLiteral(" (not offered)")});
    choices.selected = static_cast<int>(choices.offered.size()) - 1;
    choices.savedNotOffered = true;
    return choices;
}

std::optional<int> collectionRuleColumnPosition(const CollectionRule &rule)
{
    const QList<CollectionRuleColumn> &columns = CollectionRuleColumn::all();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].wire == rule.column())
            return i;
    }
    return std::nullopt;
}

CollectionRule collectionRuleWithColumn(const CollectionRule &rule, const QString &column)
{
    return rule.withColumn(column).withRelation(
        CollectionRuleRelation::forColumn(column).first().wire);
}

} // namespace kelvra
