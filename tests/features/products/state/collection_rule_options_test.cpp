// A smart collection's rule choices: the relations each column offers, a new column taking
// "equals" and keeping the value, and a saved relation that its column does not offer shown
// as itself, marked, never as the first offered one.

#include "features/products/state/collection_rule_options.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QStringList wiresOf(const QList<CollectionRuleRelation> &relations)
{
    QStringList wires;
    for (const CollectionRuleRelation &relation : relations)
        wires << relation.wire;
    return wires;
}

} // namespace

TEST(CollectionRuleOptionsTest, ColumnsOfferTheirRelations)
{
    EXPECT_EQ(CollectionRuleColumn::all().size(), 8);
    EXPECT_EQ(CollectionRuleColumn::all()[5].label, QStringLiteral("Compare-at price"));
    const QStringList numeric{"equals", "not_equals", "greater_than", "less_than"};
    const QStringList text{"equals",       "not_equals",  "contains",
                           "not_contains", "starts_with", "ends_with"};
    for (const char *column : {"price", "compare_at_price", "inventory_quantity", "weight"})
        EXPECT_EQ(wiresOf(CollectionRuleRelation::forColumn(QString::fromUtf8(column))), numeric)
            << column;
    for (const char *column : {"title", "vendor", "product_type", "tag", "colour", ""})
        EXPECT_EQ(wiresOf(CollectionRuleRelation::forColumn(QString::fromUtf8(column))), text)
            << column;

    const CollectionRule changed = collectionRuleWithColumn(
        CollectionRule(QStringLiteral("tag"), QStringLiteral("contains"), QStringLiteral("sun")),
        QStringLiteral("price"));
    EXPECT_EQ(changed.column(), QStringLiteral("price"));
    EXPECT_EQ(changed.relation(), QStringLiteral("equals"));
    EXPECT_EQ(changed.value(), QStringLiteral("sun"));

    EXPECT_FALSE(collectionRuleColumnPosition(CollectionRule(QStringLiteral("colour"))));
    EXPECT_EQ(collectionRuleColumnPosition(CollectionRule(QStringLiteral("tag"))), 3);
}

TEST(CollectionRuleOptionsTest, ASavedRelationIsShownAsItIs)
{
    struct Case {
        const char *column;
        const char *relation;
        const char *shown;
        bool notOffered;
    };
    const Case cases[] = {
        {"price", "greater_than", "is greater than", false},
        {"tag", "ends_with", "ends with", false},
        {"price", "contains", "contains (not offered)", true},
        {"title", "less_than", "is less than (not offered)", true},
        {"vendor", "matches", "matches (not offered)", true},
    };
    for (const Case &c : cases) {
        const CollectionRuleRelationChoices choices = collectionRuleRelationChoices(
            CollectionRule(QString::fromUtf8(c.column), QString::fromUtf8(c.relation)));
        ASSERT_LT(choices.selected, choices.offered.size()) << c.relation;
        EXPECT_EQ(choices.offered[choices.selected].label, QString::fromUtf8(c.shown))
            << c.column << " " << c.relation;
        EXPECT_EQ(choices.offered[choices.selected].wire, QString::fromUtf8(c.relation));
        EXPECT_EQ(choices.savedNotOffered, c.notOffered) << c.relation;
    }
}
