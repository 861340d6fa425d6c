#include "features/restaurant/payments/state/cash_drawer_settings_form.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QStringList>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// "5.0" for a whole threshold, its shortest form otherwise.
QString cashSettingsThresholdText(double threshold)
{
    if (std::floor(threshold) == threshold && std::abs(threshold) < 1e15)
        return QString::number(threshold, 'f', 1);
    return QString::number(threshold, 'g', 15);
}

std::optional<double> cashSettingsThreshold(const QString &text)
{
    return parseDecimal(text, ParseOptions{.maxDecimals = -1});
}

} // namespace

CashDrawerSettingsForm::CashDrawerSettingsForm(const CashDrawerState &drawer)
    : m_mode(drawer.perTerminal() ? u"terminal"_s : u"shared"_s)
    , m_blindClose(json::member(drawer.configuration, "blind_close") == true)
    , m_threshold(cashSettingsThresholdText(drawer.varianceThreshold()))
    , m_currency(drawer.currency())
    , m_registered(drawer.terminals())
{
    QStringList names;
    for (const Json &terminal : std::as_const(m_registered)) {
        const Json &name = json::member(terminal, "name");
        if (name.is_string())
            names << json::toQString(name);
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
        for (const Json &registered : std::as_const(m_registered)) {
            const Json &id = json::member(registered, "id");
            if (json::member(registered, "name") == name.toStdString() && id.is_string()) {
                terminal["id"] = id;
                break;
            }
        }
        list.push_back(std::move(terminal));
    }
    return list;
}

Json CashDrawerSettingsForm::body() const
{
    return Json{{"mode", m_mode.toStdString()},
                {"blind_close", m_blindClose},
                {"variance_threshold", cashSettingsThreshold(m_threshold).value_or(0.0)},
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
