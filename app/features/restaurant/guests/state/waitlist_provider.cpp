#include "features/restaurant/guests/state/waitlist_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/restaurant/guests/state/seat_prompt_tables.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

WaitlistNotifier::WaitlistNotifier(std::shared_ptr<WaitlistRepository> repository,
                                   TablesChanged tablesChanged)
    : RestaurantSavingNotifier<WaitlistState>(WaitlistState{})
    , m_repository(std::move(repository))
    , m_tablesChanged(std::move(tablesChanged))
{}

QCoro::Task<> WaitlistNotifier::load()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    WaitlistState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));
    const auto repository = m_repository;
    std::optional<QList<WaitlistPageEntry>> entries;
    std::exception_ptr failure;
    try {
        entries = co_await repository->list();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    WaitlistState done = state();
    done.isLoading = false;
    if (entries)
        done.entries = std::move(*entries);
    else
        done.error = failureSentence(failure);
    setState(std::move(done));
}

QCoro::Task<bool> WaitlistNotifier::wrap(Call call)
{
    auto saving = saveStep<void>(m_loads, std::move(call));
    if (!co_await std::move(saving))
        co_return false;
    co_await load();
    co_return true;
}

QCoro::Task<bool> WaitlistNotifier::add(WaitlistAddition party)
{
    if (party.guestName.trimmed().isEmpty())
        co_return false;
    const auto repository = m_repository;
    // One key per add: a resent add is the same party, a second add a second party.
    const QString key = newIdempotencyKey();
    NewWaitlistParty sent{.guestName = party.guestName,
                          .partySize = party.partySize,
                          .phone = party.phone,
                          .note = party.note,
                          .quotedWaitMinutes = party.quotedWaitMinutes};
    auto wrapping = wrap([repository, sent, key] { return repository->add(sent, key); });
    co_return co_await std::move(wrapping);
}

QCoro::Task<bool> WaitlistNotifier::addFromDialog(QString guestName, QString partySize,
                                                  QString phone, QString note)
{
    const QString name = guestName.trimmed();
    if (name.isEmpty())
        co_return false;
    bool readable = false;
    const qlonglong typed = partySize.trimmed().toLongLong(&readable);
    const std::int64_t size = readable ? typed : 2;
    const LifeToken life = lifeToken();
    const std::optional<std::int64_t> quoted = co_await estimateWait(size);
    if (!life)
        co_return false;
    const auto orNone = [](const QString &text) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::optional<QString>() : std::optional<QString>(trimmed);
    };
    co_return co_await add(WaitlistAddition{.guestName = name,
                                            .note = orNone(note),
                                            .partySize = size,
                                            .phone = orNone(phone),
                                            .quotedWaitMinutes = quoted});
}

QCoro::Task<std::optional<std::int64_t>> WaitlistNotifier::estimateWait(std::int64_t partySize)
{
    const auto repository = m_repository;
    auto estimating = repository->estimateWait(partySize);
    co_return co_await std::move(estimating);
}

QCoro::Task<bool> WaitlistNotifier::notify(QString entryId)
{
    if (entryId.isEmpty())
        co_return false;
    const auto repository = m_repository;
    auto wrapping = wrap([repository, entryId] { return repository->notify(entryId); });
    co_return co_await std::move(wrapping);
}

QCoro::Task<bool> WaitlistNotifier::seat(QString entryId, QString tableId)
{
    if (entryId.isEmpty() || tableId.isEmpty())
        co_return false;
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    auto wrapping =
        wrap([repository, entryId, tableId] { return repository->seat(entryId, tableId); });
    const bool seated = co_await std::move(wrapping);
    if (seated && life && m_tablesChanged)
        m_tablesChanged();
    co_return seated;
}

QCoro::Task<bool> WaitlistNotifier::removeEntry(QString entryId)
{
    if (entryId.isEmpty())
        co_return false;
    const auto repository = m_repository;
    auto wrapping = wrap([repository, entryId] { return repository->remove(entryId); });
    co_return co_await std::move(wrapping);
}

void WaitlistNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &WaitlistState::error))
        setState(std::move(*cleared));
}

void WaitlistNotifier::forget()
{
    m_loads.forget();
    setState(WaitlistState{});
}

QString WaitlistNotifier::cardLine(const WaitlistPageEntry &entry)
{
    QStringList parts{u"Party of "_s + entry.partySize};
    if (entry.phone)
        parts << *entry.phone;
    if (entry.quotedWaitMinutes)
        parts << *entry.quotedWaitMinutes + u"m quoted"_s;
    return parts.join(u" · "_s);
}

const NotifierProvider<WaitlistNotifier> waitlistProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<WaitlistNotifier>(
            ref.watch(waitlistRepositoryProvider),
            [container] { reloadFloorAfterSeating(*container); });
    },
    ProviderOptions{u"waitlistProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The old restaurant's queue neither shows nor lands once the store is forgotten.
const StoreScopedForget
    kWaitlistHolderForget(ForgetStage::repositories, 8,
                          [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                              if (container->exists(waitlistProvider))
                                  container->notifier(waitlistProvider)->forget();
                              co_return;
                          });

} // namespace

} // namespace kelvra
