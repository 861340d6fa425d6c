#include "features/restaurant/payments/state/cash_drawer_settings_form.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QStringList>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// "5.0" for a whole threshold, its shortest form otherwise ("2.5", "0.25").
QString cashSettingsThresholdText(qint64 cents)
{
    const QString shortest = cashDrawerDenominationKey(cents);
    return shortest.contains(u'.') ? shortest : shortest + u".0"_s;
}

// Typed decimals past the cent are rounded once, on the digits typed; beyond the shop's range
// is none.
std::optional<Money> cashSettingsThreshold(const QString &text)
{
    TypedDecimalRule rule = typedMoneyRule();
    rule.roundPastDecimals = true;
    const std::optional<qint64> cents = readTypedDecimal(text, rule).scaled;
    if (!cents)
        return std::nullopt;
    return Money::fromCents(*cents);
}

} // namespace

CashDrawerSettingsForm::CashDrawerSettingsForm(const CashDrawerState &drawer)
    : m_mode(drawer.perTerminal() ? u"terminal"_s : u"shared"_s)
    , m_blindClose(drawer.configuration.blindClose())
    , m_threshold(cashSettingsThresholdText(drawer.configuration.varianceThresholdCents()))
    , m_currency(drawer.currency())
    , m_registered(drawer.configuration.terminals())
{
    QStringList names;
    for (const CashDrawerRegisteredTerminal &terminal : std::as_const(m_registered)) {
        if (terminal.name)
            names << *terminal.name;
    }
    m_names = names.join(u'\n');
}

CashDrawerSettingsForm::Problems CashDrawerSettingsForm::validate() const
{
    Problems problems;
    if (m_mode == u"terminal"_s && m_names.trimmed().isEmpty())
        problems.terminals = u"Register at least one terminal"_s;
    if (!cashSettingsThreshold(m_threshold))
        problems.threshold = u"Enter a non-negative threshold"_s;
    return problems;
}

Json CashDrawerSettingsForm::terminalList() const
{
    Json list = Json::array();
    for (const QString &line : m_names.split(u'\n')) {
        const QString name = line.trimmed();
        if (name.isEmpty())
            continue;
        Json terminal{{"name", name.toStdString()}};
        for (const CashDrawerRegisteredTerminal &registered : std::as_const(m_registered)) {
            if (registered.name == name && registered.idIsText) {
                terminal["id"] = registered.id.toStdString();
                break;
            }
        }
        list.push_back(std::move(terminal));
    }
    return list;
}

Json CashDrawerSettingsForm::body() const
{
    return Json{
        {"mode", m_mode.toStdString()},
        {"blind_close", m_blindClose},
        {"variance_threshold", cashSettingsThreshold(m_threshold).value_or(Money()).toReal()},
        {"terminals", terminalList()}};
}

QCoro::Task<bool> CashDrawerSettingsForm::submit(std::shared_ptr<CashDrawerNotifier> notifier,
                                                 std::function<bool()> stillCurrent)
{
    if (m_saving || validate().any())
        co_return false;
    if (!notifier || !notifier->mounted() || (stillCurrent && !stillCurrent())) {
        m_error = u"Restaurant changed. Reopen settings."_s;
        co_return false;
    }
    // An earlier error stays up until this attempt's outcome replaces it.
    m_saving = true;
    auto writing = notifier->configure(body());
    const bool written = co_await std::move(writing);
    m_saving = false;
    if (written)
        co_return true;
    m_error = notifier->errorMessage();
    co_return false;
}

} // namespace kelvra
