#pragma once
// The columns a smart collection's rule may test and the relations each offers, and the
// choices a rule row shows. A loaded relation that its column does not offer is listed as it
// is, marked as not offered, so the row never shows another relation than the one saved.

#include "data/models/collection_admin_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct CollectionRuleColumn {
    QString wire;
    QString label;

    // The eight, in the order the editor offers them.
    static const QList<CollectionRuleColumn> &all();
    // Price, compare-at price, inventory quantity and weight compare as numbers.
    static bool isNumeric(const QString &column);
};

struct CollectionRuleRelation {
    QString wire;
    QString label;

    // The numeric relations for a numeric column, the text ones for any other, unknown
    // columns included.
    static const QList<CollectionRuleRelation> &forColumn(const QString &column);
};

// What a rule row's relation box offers and shows.
struct CollectionRuleRelationChoices {
    QList<CollectionRuleRelation> offered; // the column's, then the saved one when not among them
    int selected = 0;                      // position in `offered`
    bool savedNotOffered = false;
};

CollectionRuleRelationChoices collectionRuleRelationChoices(const CollectionRule &rule);
// The position of the rule's column among all(); none for a column not among them.
std::optional<int> collectionRuleColumnPosition(const CollectionRule &rule);
// A new column takes its first relation ("equals") and keeps the value.
CollectionRule collectionRuleWithColumn(const CollectionRule &rule, const QString &column);

} // namespace kelvra
