#pragma once
// The modifier dialog's rules without its widgets: what each group starts with (its available,
// active default options, no more than its maximum), the lines a group section shows, a tap on
// an option under the group's maximum, and "Add to Order": the groups checked in order and the
// chosen options priced in menu order, the first included choices of a group free.

#include "data/models/restaurant/menu_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class ModifierSelectionForm {
public:
    // `groups` in the order they are shown; `currency` is the code of the price labels.
    ModifierSelectionForm(QList<ModifierGroupModel> groups, QString currency);

    const QList<ModifierGroupModel> &groups() const { return m_groups; }
    const QString &currency() const { return m_currency; }

    // ---- one group's section ----------------------------------------------------------------

    // minSelections, at least 1 for a required group; never below 0.
    static std::int64_t effectiveMinimum(const ModifierGroupModel &group);
    // maxSelections, where 0 (and a nonsensical negative) means no upper limit.
    static std::int64_t effectiveMaximum(const ModifierGroupModel &group);
    // "Choose 1 to 2", or "Choose 0 or more" without a maximum.
    static QString choiceHint(const ModifierGroupModel &group);
    // "First 2 choices included."; none when nothing is included.
    static std::optional<QString> includedHint(const ModifierGroupModel &group);
    // The notice of a group whose options are all 86'd (or that has none).
    static std::optional<QString> unavailableNotice(const ModifierGroupModel &group);
    // The options with a chip: not 86'd and active, in the group's order.
    static QList<ModifierModel> offeredOptions(const ModifierGroupModel &group);
    // "Extra cheese (+MVR 5.00)"; the bare name when the option costs nothing.
    static QString chipLabel(const ModifierModel &option, const QString &currency);
    QString chipLabel(const ModifierModel &option) const { return chipLabel(option, m_currency); }

    // ---- selections -------------------------------------------------------------------------

    // The options chosen in a group, in tap order; empty for a group it does not know.
    QList<ModifierModel> selection(const QString &groupId) const
    {
        return m_selections.value(groupId);
    }
    bool isSelected(const QString &groupId, const ModifierModel &option) const;
    // The message above the groups: a refused tap or a failed confirmation; none otherwise.
    const std::optional<QString> &error() const { return m_error; }

    // A tap on `option` of the group `groupId`: a chosen option is removed; otherwise it is
    // added, replacing the choice of a single-choice group, unless the group is full, which
    // leaves the selection as it is and says so. False when the selection did not change.
    bool toggle(const QString &groupId, const ModifierModel &option);

    // False while a group that needs a choice has no option left to choose (all 86'd): the
    // confirmation could never pass.
    bool canConfirm() const;

    // Checks the groups in order; the first one out of its bounds sets the error and gives
    // none. Otherwise the chosen options of every group, in the group's menu order, priced.
    std::optional<QList<OrderItemModifier>> confirm();

private:
    const ModifierGroupModel *groupById(const QString &groupId) const;
    QList<OrderItemModifier> pricedResult() const;

    QList<ModifierGroupModel> m_groups;
    QString m_currency;
    QHash<QString, QList<ModifierModel>> m_selections;
    std::optional<QString> m_error;
};

} // namespace kelvra
