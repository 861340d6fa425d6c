#include "features/transfers/state/transfer_monitor_controller.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "features/transfers/state/transfer_capture_provider.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "services/transfer_capture_service.h"
#include "session/entries/transfer_monitor_repository_provider.h"
#include "session/session_context.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// An amount as typed, to the cent: digits with at most one point and two decimals, a minus.
std::optional<std::int64_t> monitorCentsOf(const QString &text)
{
    TypedDecimalRule rule = typedMoneyRule();
    rule.allowNegative = true;
    return readTypedDecimal(text, rule).scaled;
}

} // namespace

TransferMonitorController::TransferMonitorController(ProviderContainer &container)
    : m_container(container)
{}

bool TransferMonitorController::isRestaurant() const
{
    return m_container.read(sessionContextProvider).selectedStoreBackend() ==
           StoreBackend::restaurant;
}

QString TransferMonitorController::currency() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    if (session.selectedStore()) {
        const std::optional<QString> code = session.selectedStore()->currency();
        if (code && !code->trimmed().isEmpty())
            return code->trimmed();
    }
    return QString::fromLatin1(kDefaultCurrency);
}

QString TransferMonitorController::autoModeLine(const TransferMonitorSettings &settings) const
{
    if (!settings.isAutoMode())
        return QString();
    if (!settings.autoApproveLimitCents())
        return u"Only a single exact-amount match is ever auto-paid; ambiguous amounts wait for "
               u"review."_s;
    return u"Auto-match limit: "_s + currency() + QLatin1Char(' ') +
           formatAmountCents(*settings.autoApproveLimitCents()) +
           u". Only a single exact-amount match is ever auto-paid."_s;
}

QString TransferMonitorController::toleranceSubtitle(const TransferMonitorSettings &settings) const
{
    return u"Near-amount transfers within "_s + currency() + QLatin1Char(' ') +
           formatAmountCents(settings.amountToleranceCents()) +
           u" can be matched manually, with the difference shown."_s;
}

QString TransferMonitorController::windowSubtitle(const TransferMonitorSettings &settings)
{
    return QString::number(settings.matchWindowHours()) + u" hour(s) before checkout"_s;
}

QString TransferMonitorController::toleranceFieldText(const TransferMonitorSettings &settings)
{
    return formatAmountCents(settings.amountToleranceCents());
}

QString TransferMonitorController::limitFieldText(const TransferMonitorSettings &settings)
{
    return settings.autoApproveLimitCents() ? formatAmountCents(*settings.autoApproveLimitCents())
                                            : QString();
}

std::optional<int> TransferMonitorController::windowHoursOf(const QString &text)
{
    static const QRegularExpression whole(u"^\\d+$"_s);
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch() || trimmed.size() > 3)
        return std::nullopt;
    const int hours = trimmed.toInt();
    if (hours < 1 || hours > 168)
        return std::nullopt;
    return hours;
}

std::optional<std::int64_t> TransferMonitorController::toleranceCentsOf(const QString &text)
{
    const std::optional<std::int64_t> cents = monitorCentsOf(text);
    if (!cents || *cents < 0)
        return std::nullopt;
    return cents;
}

std::optional<std::int64_t> TransferMonitorController::limitCentsOf(const QString &text)
{
    return monitorCentsOf(text);
}

TransferMonitorSettings
TransferMonitorController::finishedSettings(const TransferMonitorSettings &given,
                                            const QString &mode, const QString &limitText)
{
    TransferMonitorSettings::Changes changes;
    changes.enabled = true;
    changes.mode = mode;
    changes.autoApproveLimitCents = limitCentsOf(limitText);
    changes.clearAutoApproveLimit = mode != u"auto"_s;
    return given.copyWith(changes);
}

void TransferMonitorController::refresh()
{
    refreshTransferMonitor(m_container);
}

QCoro::Task<> TransferMonitorController::saveSettings(TransferMonitorSettings settings)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    ProviderContainer *container = &m_container;
    auto saving = repository->updateSettings(std::move(settings));
    co_await std::move(saving);
    refreshTransferMonitor(*container);
}

QCoro::Task<> TransferMonitorController::turnOff(TransferMonitorSettings current)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    auto capture = m_container.read(transferCaptureServiceProvider);
    ProviderContainer *container = &m_container;
    auto saving = repository->updateSettings(current.copyWith({.enabled = false}));
    co_await std::move(saving);
    auto clearing = capture->disable();
    co_await std::move(clearing);
    refreshTransferMonitor(*container);
}

QCoro::Task<> TransferMonitorController::revokeDevice(QString deviceId)
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    ProviderContainer *container = &m_container;
    auto revoking = repository->revokeDevice(std::move(deviceId));
    co_await std::move(revoking);
    refreshTransferMonitor(*container);
}

QCoro::Task<TransferDevicePairing> TransferMonitorController::pair()
{
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    co_return co_await repository->pairDevice(pairedDeviceName(), std::nullopt,
                                              newIdempotencyKey());
}

QCoro::Task<> TransferMonitorController::finish(TransferMonitorSettings given, bool devicesOnly,
                                                QString mode, QString limitText)
{
    if (devicesOnly)
        co_return;
    auto repository = m_container.read(transferMonitorRepositoryProvider);
    auto saving = repository->updateSettings(finishedSettings(given, mode, limitText));
    co_await std::move(saving);
}

} // namespace kelvra
