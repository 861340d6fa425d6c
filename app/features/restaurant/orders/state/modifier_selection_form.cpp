#include "features/restaurant/orders/state/modifier_selection_form.h"

#include "foundation/utils/format/formatting.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

ModifierSelectionForm::ModifierSelectionForm(QList<ModifierGroupModel> groups, QString currency)
    : m_groups(std::move(groups))
    , m_currency(std::move(currency))
{
    for (const ModifierGroupModel &group : std::as_const(m_groups)) {
        QList<ModifierModel> defaults;
        for (const ModifierModel &option : group.availableModifiers()) {
            if (option.isActive() && option.isDefault())
                defaults.append(option);
        }
        const std::int64_t maximum = effectiveMaximum(group);
        if (maximum > 0 && defaults.size() > maximum)
            defaults.resize(maximum);
        m_selections.insert(group.id(), defaults);
    }
}

std::int64_t ModifierSelectionForm::effectiveMinimum(const ModifierGroupModel &group)
{
    const std::int64_t minimum = std::max<std::int64_t>(0, group.minSelections());
    return group.isRequired() ? std::max<std::int64_t>(1, minimum) : minimum;
}

std::int64_t ModifierSelectionForm::effectiveMaximum(const ModifierGroupModel &group)
{
    return std::max<std::int64_t>(0, group.maxSelections());
}

QString ModifierSelectionForm::choiceHint(const ModifierGroupModel &group)
{
    const std::int64_t maximum = effectiveMaximum(group);
    const QString minimum = QString::number(effectiveMinimum(group));
    if (maximum != 0)
        return u"Choose "_s + minimum + u" to "_s + QString::number(maximum);
    return u"Choose "_s + minimum + u" or more"_s;
}

std::optional<QString> ModifierSelectionForm::includedHint(const ModifierGroupModel &group)
{
    if (group.freeSelections() <= 0)
        return std::nullopt;
    return u"First "_s + QString::number(group.freeSelections()) + u" choices included."_s;
}

std::optional<QString> ModifierSelectionForm::unavailableNotice(const ModifierGroupModel &group)
{
    if (!group.availableModifiers().isEmpty())
        return std::nullopt;
    return u"No options available. Ask a manager to update this group."_s;
}

QList<ModifierModel> ModifierSelectionForm::offeredOptions(const ModifierGroupModel &group)
{
    QList<ModifierModel> offered;
    for (const ModifierModel &option : group.availableModifiers()) {
        if (option.isActive())
            offered.append(option);
    }
    return offered;
}

QString ModifierSelectionForm::chipLabel(const ModifierModel &option, const QString &currency)
{
    // Compared in cents, like every other amount: what shows as 0.00 is not a surcharge.
    if (option.priceCents() <= 0)
        return option.name();
    return option.name() + u" (+"_s + currency + u' ' + option.price().amountText() + u')';
}

bool ModifierSelectionForm::isSelected(const QString &groupId, const ModifierModel &option) const
{
    return m_selections.value(groupId).contains(option);
}

const ModifierGroupModel *ModifierSelectionForm::groupById(const QString &groupId) const
{
    for (const ModifierGroupModel &group : m_groups) {
        if (group.id() == groupId)
            return &group;
    }
    return nullptr;
}

bool ModifierSelectionForm::toggle(const QString &groupId, const ModifierModel &option)
{
    const ModifierGroupModel *group = groupById(groupId);
    if (!group)
        return false;
    QList<ModifierModel> chosen = m_selections.value(groupId);
    if (chosen.contains(option)) {
        chosen.removeAll(option);
    } else {
        const std::int64_t maximum = effectiveMaximum(*group);
        if (maximum == 1) {
            chosen.clear();
        } else if (maximum > 1 && chosen.size() >= maximum) {
            m_error = u"Choose at most "_s + QString::number(maximum) + u" options for "_s +
                      group->name() + u'.';
            return false;
        }
        chosen.append(option);
    }
    m_selections.insert(groupId, chosen);
    m_error.reset();
    return true;
}

bool ModifierSelectionForm::canConfirm() const
{
    return std::none_of(m_groups.cbegin(), m_groups.cend(), [](const ModifierGroupModel &group) {
        return effectiveMinimum(group) > 0 && group.availableModifiers().isEmpty();
    });
}

std::optional<QList<OrderItemModifier>> ModifierSelectionForm::confirm()
{
    for (const ModifierGroupModel &group : std::as_const(m_groups)) {
        const qsizetype count = m_selections.value(group.id()).size();
        const std::int64_t minimum = effectiveMinimum(group);
        const std::int64_t maximum = effectiveMaximum(group);
        if (count >= minimum && (maximum == 0 || count <= maximum))
            continue;
        QString message = u"Review selections for "_s + group.name() + u": choose at least "_s +
                          QString::number(minimum);
        if (maximum != 0)
            message += u" and at most "_s + QString::number(maximum);
        m_error = message + u'.';
        return std::nullopt;
    }
    return pricedResult();
}

QList<OrderItemModifier> ModifierSelectionForm::pricedResult() const
{
    QList<OrderItemModifier> result;
    for (const ModifierGroupModel &group : m_groups) {
        const QList<ModifierModel> chosen = m_selections.value(group.id());
        // Menu order, not tap order, decides which choices are the included ones.
        std::int64_t taken = 0;
        for (const ModifierModel &option : group.modifiers()) {
            if (!chosen.contains(option))
                continue;
            const bool included = taken < group.freeSelections();
            ++taken;
            result.append(OrderItemModifier({
                .id = option.id(),
                .name = option.name(),
                .groupName = group.name(),
                .priceCents = included ? 0 : option.priceCents(),
                .quantity = 1,
            }));
        }
    }
    return result;
}

} // namespace kelvra
