#include "features/restaurant/menu/state/modifier_editor_form.h"

#include "data/models/money.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>
#include <cstdint>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A typed price in cents; decimals past the cent round once, on the digits typed. None when it
// is no number or beyond the shop's range.
std::optional<Money> modifierEditorPrice(const QString &text)
{
    const TypedDecimal cents = readTypedDecimal(text, {.decimals = 2,
                                                       .roundPastDecimals = true,
                                                       .allowNegative = true,
                                                       .maxWhole = qint64(kMaxMoneyAmount)});
    if (!cents.scaled)
        return std::nullopt;
    return Money::fromCents(*cents.scaled);
}

// A whole number typed (a sign allowed), nothing else.
std::optional<std::int64_t> modifierEditorWhole(const QString &text)
{
    return readTypedDecimal(text, {.decimals = 0, .allowNegative = true}).scaled;
}

} // namespace

ModifierEditorForm::ModifierEditorForm(std::optional<ModifierGroupModel> group,
                                       std::optional<ModifierModel> option, bool optionMode)
    : m_group(std::move(group))
    , m_option(optionMode ? std::move(option) : std::nullopt)
    , m_optionMode(optionMode)
{
    if (m_optionMode)
        m_name = m_option ? m_option->name() : QString();
    else
        m_name = m_group ? m_group->name() : QString();
    m_minimum = m_group ? QString::number(m_group->minSelections()) : u"0"_s;
    if (!m_group)
        m_maximum = u"1"_s;
    else if (m_group->maxSelections() != 0)
        m_maximum = QString::number(m_group->maxSelections());
    m_price = m_option ? m_option->price().amountText() : u"0.00"_s;
    // A new option goes last.
    if (m_option)
        m_position = QString::number(m_option->sortOrder());
    else if (m_group)
        m_position = QString::number(m_group->modifiers().size());
    else
        m_position = u"0"_s;
    m_required = m_group && m_group->isRequired();
    m_single = !m_group || m_group->maxSelections() == 1;
    m_default = m_option && m_option->isDefault();
    m_available = !m_option || !m_option->is86d();
}

std::optional<QString> ModifierEditorForm::groupId() const
{
    if (!m_group)
        return std::nullopt;
    return m_group->id();
}

std::optional<QString> ModifierEditorForm::optionId() const
{
    if (!m_option)
        return std::nullopt;
    return m_option->id();
}

QString ModifierEditorForm::title() const
{
    if (m_optionMode)
        return m_option ? u"Edit modifier option"_s : u"Add modifier option"_s;
    return m_group ? u"Edit modifier group"_s : u"New modifier group"_s;
}

QString ModifierEditorForm::nameLabel() const
{
    return m_optionMode ? u"Option name"_s : u"Group name"_s;
}

QString ModifierEditorForm::nameHint() const
{
    return m_optionMode ? u"e.g. Extra cheese"_s : u"e.g. Choose a size"_s;
}

void ModifierEditorForm::setSingle(bool single)
{
    m_single = single;
    if (!single)
        return;
    m_maximum = u"1"_s;
    m_minimum = m_required ? u"1"_s : u"0"_s;
}

void ModifierEditorForm::setRequired(bool on)
{
    m_required = on;
    if (on && modifierEditorWhole(m_minimum).value_or(0) < 1)
        m_minimum = u"1"_s;
}

ModifierEditorForm::Checks ModifierEditorForm::check() const
{
    Checks checks;
    if (m_name.trimmed().isEmpty())
        checks.name = u"Enter a name"_s;
    if (m_optionMode) {
        const std::optional<Money> price = modifierEditorPrice(m_price);
        if (!price || price->isNegative())
            checks.price = u"Enter a price of 0 or more"_s;
        const std::optional<std::int64_t> position = modifierEditorWhole(m_position);
        if (!position || *position < 0)
            checks.position = u"Enter 0 or more"_s;
        return checks;
    }
    const std::int64_t lower = m_required ? 1 : 0;
    const std::optional<std::int64_t> minimum = modifierEditorWhole(m_minimum);
    if (!minimum || *minimum < lower || (m_single && *minimum > 1))
        checks.minimum =
            u"Enter "_s + QString::number(lower) + (m_single ? u" to 1"_s : u" or more"_s);
    if (m_single || !m_maximum.trimmed().isEmpty()) {
        const std::optional<std::int64_t> maximum = modifierEditorWhole(m_maximum);
        if (!maximum || *maximum < 1 || *maximum < minimum.value_or(0))
            checks.maximum = u"Must be at least the minimum and 1"_s;
    }
    return checks;
}

Json ModifierEditorForm::body() const
{
    Json body = Json::object();
    body["name"] = m_name.trimmed().toStdString();
    if (m_optionMode) {
        body["price_adjustment"] = modifierEditorPrice(m_price).value_or(Money()).toReal();
        body["position"] = modifierEditorWhole(m_position).value_or(0);
        body["is_default"] = m_default;
        body["is_available"] = m_available;
        return body;
    }
    body["selection_type"] = m_single ? "single" : "multiple";
    body["min_selections"] = modifierEditorWhole(m_minimum).value_or(0);
    if (m_single) {
        body["max_selections"] = 1;
    } else if (m_maximum.trimmed().isEmpty()) {
        body["max_selections"] = nullptr;
    } else {
        body["max_selections"] = modifierEditorWhole(m_maximum).value_or(0);
    }
    body["is_required"] = m_required;
    return body;
}

} // namespace kelvra
