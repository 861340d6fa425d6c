#include "features/cart/state/open_carts_provider.h"

#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"

#include <algorithm>

namespace kelvra {

namespace open_cart_field {

std::int64_t RequiredWhole::read(const Json &value, const QString &where)
{
    if (!value.is_number_integer())
        record::fail(where, QStringLiteral("expected a whole number"));
    return value.get<std::int64_t>();
}

std::int64_t WholeOrZero::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0;
    return RequiredWhole::read(value, where);
}

double NumberOrZero::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0.0;
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    return value.get<double>();
}

Json RequiredMap::read(const Json &value, const QString &where)
{
    if (!value.is_object())
        record::fail(where, QStringLiteral("expected an object"));
    return value;
}

QDateTime RequiredTime::read(const Json &value, const QString &where)
{
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a date-time text"));
    const std::optional<QDateTime> parsed = field::DateTime::read(value, where);
    return *parsed;
}

Json RequiredTime::write(const QDateTime &value)
{
    return field::DateTime::write(value);
}

} // namespace open_cart_field

KELVRA_DEFINE_RECORD_COPY(OpenCartSlot, KELVRA_OPEN_CART_SLOT_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OpenCartSlot, KELVRA_OPEN_CART_SLOT_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(OpenCartSlot, KELVRA_OPEN_CART_SLOT_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OpenCartSlot, KELVRA_OPEN_CART_SLOT_FIELDS)

KELVRA_DEFINE_RECORD_COPY(OpenCartsState, KELVRA_OPEN_CARTS_STATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OpenCartsState, KELVRA_OPEN_CARTS_STATE_FIELDS)

namespace {

const QString kOpenCartsFirstId = QStringLiteral("cart_1");

QString openCartsWhere(const char *key)
{
    return QStringLiteral("OpenCartsState.") + QLatin1String(key);
}

} // namespace

OpenCartsState OpenCartsState::empty(const QDateTime &now)
{
    return OpenCartsState({.activeId = kOpenCartsFirstId,
                           .activeSlotNumber = 1,
                           .activeCreatedAt = now,
                           .inactiveSlots = {},
                           .slotOrder = {kOpenCartsFirstId},
                           .nextSlotNumber = 2,
                           .initialized = false});
}

Json OpenCartsState::toStoredJson() const
{
    Json stored = Json::object();
    stored["activeId"] = json::fromQString(m_fields.activeId);
    stored["activeSlotNumber"] = m_fields.activeSlotNumber;
    stored["activeCreatedAt"] = field::DateTime::write(m_fields.activeCreatedAt);
    stored["inactiveSlots"] = field::RecordList<OpenCartSlot>::write(m_fields.inactiveSlots);
    stored["slotOrder"] = field::StrictTextList::write(m_fields.slotOrder);
    stored["nextSlotNumber"] = m_fields.nextSlotNumber;
    return stored;
}

OpenCartsState openCartsFromStored(const Json &stored, const OpenCartsState &base)
{
    if (!stored.is_object())
        record::fail(QStringLiteral("OpenCartsState"), QStringLiteral("expected an object"));
    const QList<OpenCartSlot> slots = field::RecordList<OpenCartSlot>::read(
        json::member(stored, "inactiveSlots"), openCartsWhere("inactiveSlots"));
    const QString activeId =
        field::OptionalText::read(json::member(stored, "activeId"), openCartsWhere("activeId"))
            .value_or(base.activeId());

    QStringList known{activeId};
    for (const OpenCartSlot &slot : slots)
        known << slot.id();

    QStringList order;
    const Json &storedOrder = json::member(stored, "slotOrder");
    if (storedOrder.is_null()) {
        QList<OpenCartSlot> byAge = slots;
        std::stable_sort(byAge.begin(), byAge.end(),
                         [](const OpenCartSlot &a, const OpenCartSlot &b) {
                             return a.createdAt() < b.createdAt();
                         });
        for (const OpenCartSlot &slot : byAge)
            order << slot.id();
        order << activeId;
    } else {
        const QStringList listed =
            field::StrictTextList::read(storedOrder, openCartsWhere("slotOrder"));
        for (const QString &id : listed) {
            if (known.contains(id) && !order.contains(id))
                order << id;
        }
        for (const QString &id : known) {
            if (!order.contains(id))
                order << id;
        }
    }

    const Json &storedActiveSlot = json::member(stored, "activeSlotNumber");
    const std::int64_t activeSlotNumber =
        storedActiveSlot.is_null() ? base.activeSlotNumber()
                                   : open_cart_field::RequiredWhole::read(
                                         storedActiveSlot, openCartsWhere("activeSlotNumber"));
    const std::optional<QDateTime> activeCreatedAt = field::DateTime::read(
        json::member(stored, "activeCreatedAt"), openCartsWhere("activeCreatedAt"));

    std::int64_t nextSlotNumber = 2;
    const Json &storedNext = json::member(stored, "nextSlotNumber");
    if (!storedNext.is_null()) {
        nextSlotNumber =
            open_cart_field::RequiredWhole::read(storedNext, openCartsWhere("nextSlotNumber"));
    } else if (!slots.isEmpty()) {
        std::int64_t highest = 0;
        for (const OpenCartSlot &slot : slots)
            highest = std::max(highest, slot.slotNumber());
        nextSlotNumber = highest + 1;
    }

    return base.copyWith({.activeId = activeId,
                          .activeSlotNumber = activeSlotNumber,
                          .activeCreatedAt = activeCreatedAt.value_or(base.activeCreatedAt()),
                          .inactiveSlots = slots,
                          .slotOrder = order,
                          .nextSlotNumber = nextSlotNumber,
                          .initialized = true});
}

OpenCartsNotifier::OpenCartsNotifier(std::shared_ptr<AppDatabase> database,
                                     ProviderContainer &container, Clock &clock)
    : Notifier<OpenCartsState>(OpenCartsState::empty(clock.now()))
    , m_database(std::move(database))
    , m_container(container)
    , m_clock(clock)
{}

OpenCartsNotifier::~OpenCartsNotifier()
{
    m_tasks.end();
}

namespace {

// Holds the serializer in the frame: the holder may be discarded while a turn waits.
template<typename Action>
auto openCartsInTurn(std::shared_ptr<FifoSerializer> turns, Action action) -> decltype(action())
{
    // Kept in a local: a temporary inside a co_await expression is destroyed twice by GCC 12.
    auto turn = turns->run(std::move(action));
    co_return co_await std::move(turn);
}

} // namespace

QCoro::Task<> OpenCartsNotifier::initialize()
{
    return openCartsInTurn(m_turns, [this] { return readStored(); });
}

QCoro::Task<> OpenCartsNotifier::readStored()
{
    if (state().initialized())
        co_return;
    const LifeToken life = lifeToken();
    const std::shared_ptr<AppDatabase> database = m_database;
    std::optional<QString> text;
    try {
        auto reading = database->cacheDao().get(cache_keys::openCarts);
        text = co_await std::move(reading);
    } catch (...) {
        // Unreadable like a damaged entry: one empty tab set.
    }
    if (!life)
        co_return;
    std::optional<OpenCartsState> restored;
    if (text) {
        try {
            const Json stored = json::parse(*text);
            if (!stored.is_discarded())
                restored = openCartsFromStored(stored, state());
        } catch (...) {
            // The damaged entry stays until the next change replaces it.
        }
    }
    setState(restored ? *restored : state().copyWith({.initialized = true}));
}

OpenCartSlot OpenCartsNotifier::captureActive() const
{
    const auto cart = m_container.notifier(cartProvider);
    const CartState &current = cart->state();
    const std::optional<QString> customerName =
        current.customer() ? std::optional<QString>(current.customer()->displayName())
                           : std::nullopt;
    const TaxSummary checkout = m_container.read(taxSummaryProvider);
    return OpenCartSlot({.id = state().activeId(),
                         .slotNumber = state().activeSlotNumber(),
                         .snapshot = cart->captureSnapshot(),
                         .capturedCustomerName = customerName,
                         .capturedItemCount = current.totalItems(),
                         .capturedTotal = centsToDouble(checkout.totalCents),
                         .createdAt = state().activeCreatedAt(),
                         .updatedAt = m_clock.now()});
}

std::optional<OpenCartsNotifier::Change> OpenCartsNotifier::planNewCart() const
{
    const OpenCartsState &tabs = state();
    if (!tabs.canAddMore())
        return std::nullopt;
    const OpenCartSlot captured = captureActive();
    const QDateTime now = m_clock.now();
    const QString id =
        QStringLiteral("cart_%1_%2").arg(tabs.nextSlotNumber()).arg(m_clock.nowMicrosSinceEpoch());
    QList<OpenCartSlot> slots = tabs.inactiveSlots();
    slots.append(captured);
    QStringList order = tabs.slotOrder();
    order.append(id);
    return Change{tabs.copyWith({.activeId = id,
                                 .activeSlotNumber = tabs.nextSlotNumber(),
                                 .activeCreatedAt = now,
                                 .inactiveSlots = std::move(slots),
                                 .slotOrder = std::move(order),
                                 .nextSlotNumber = tabs.nextSlotNumber() + 1}),
                  cartStateToMap(CartState()), leavingCart()};
}

std::optional<OpenCartsNotifier::Change> OpenCartsNotifier::planSwitch(const QString &id) const
{
    const OpenCartsState &tabs = state();
    if (id == tabs.activeId())
        return std::nullopt;
    QList<OpenCartSlot> slots = tabs.inactiveSlots();
    const auto chosen = std::find_if(slots.begin(), slots.end(),
                                     [&id](const OpenCartSlot &slot) { return slot.id() == id; });
    if (chosen == slots.end())
        return std::nullopt;
    const OpenCartSlot target = *chosen;
    // Read before anything changes: an unreadable cart map fails here, with nothing touched.
    // A sale attempt parked with the cart comes back with it.
    const Json cartMap = cartSnapshotFromMap(target.snapshot());
    slots.erase(chosen);
    slots.append(captureActive());
    return Change{tabs.copyWith({.activeId = target.id(),
                                 .activeSlotNumber = target.slotNumber(),
                                 .activeCreatedAt = target.createdAt(),
                                 .inactiveSlots = std::move(slots)}),
                  cartMap, leavingCart()};
}

std::optional<OpenCartsNotifier::Change> OpenCartsNotifier::planClose(const QString &id) const
{
    const OpenCartsState &tabs = state();
    QList<OpenCartSlot> slots = tabs.inactiveSlots();
    QStringList order = tabs.slotOrder();

    if (id == tabs.activeId()) {
        // The only cart: emptied, and its tab stays.
        if (slots.isEmpty())
            return Change{tabs, cartStateToMap(CartState()), std::nullopt};
        const qsizetype at = order.indexOf(id);
        QString nextId;
        if (at > 0) {
            nextId = order.at(at - 1);
        } else {
            for (const QString &other : order) {
                if (other != id) {
                    nextId = other;
                    break;
                }
            }
        }
        auto next = std::find_if(slots.begin(), slots.end(),
                                 [&nextId](const OpenCartSlot &s) { return s.id() == nextId; });
        if (next == slots.end())
            next = std::prev(slots.end());
        const OpenCartSlot target = *next;
        const Json cartMap = cartSnapshotFromMap(target.snapshot());
        slots.erase(next);
        order.removeAll(id);
        return Change{tabs.copyWith({.activeId = target.id(),
                                     .activeSlotNumber = target.slotNumber(),
                                     .activeCreatedAt = target.createdAt(),
                                     .inactiveSlots = std::move(slots),
                                     .slotOrder = std::move(order)}),
                      cartMap, std::nullopt};
    }

    const qsizetype removed =
        slots.removeIf([&id](const OpenCartSlot &slot) { return slot.id() == id; });
    if (removed == 0)
        return std::nullopt;
    order.removeAll(id);
    // The active cart is untouched: its current map is written back as it is.
    return Change{tabs.copyWith({.inactiveSlots = std::move(slots), .slotOrder = std::move(order)}),
                  std::nullopt, std::nullopt};
}

CartState OpenCartsNotifier::leavingCart() const
{
    return m_container.notifier(cartProvider)->state();
}

QCoro::Task<> OpenCartsNotifier::commit(Change change)
{
    const LifeToken life = lifeToken();
    const std::shared_ptr<AppDatabase> database = m_database;
    const auto cart = m_container.notifier(cartProvider);
    const QString tabsText = QString::fromUtf8(json::dump(change.tabs.toStoredJson()));
    const QString cartText =
        QString::fromUtf8(json::dump(change.cartMap ? *change.cartMap : cart->captureSnapshot()));
    const QDateTime now = m_clock.now();
    auto writing = database->transaction([tabsText, cartText, now](SqliteConnection &connection) {
        CacheDao::set(connection, cache_keys::openCarts, tabsText, std::nullopt, now);
        CacheDao::set(connection, cache_keys::persistedCart, cartText, std::nullopt, now);
    });
    co_await std::move(writing);
    if (!life)
        co_return;

    OpenCartsState next = change.tabs;
    bool rewriteTabs = false;
    // The cart left behind was changed while the rows were written: its slot takes the
    // cart as it is now, so nothing typed meanwhile is lost.
    if (change.leaving && cart->state() != *change.leaving) {
        const OpenCartSlot fresh = captureActive();
        QList<OpenCartSlot> slots = next.inactiveSlots();
        for (OpenCartSlot &slot : slots) {
            if (slot.id() == fresh.id())
                slot = fresh;
        }
        next = next.copyWith({.inactiveSlots = std::move(slots)});
        rewriteTabs = true;
    }
    setState(next);
    if (change.cartMap)
        cart->loadFromSnapshot(*change.cartMap);
    if (!rewriteTabs)
        co_return;
    try {
        auto rewriting = database->cacheDao().set(
            cache_keys::openCarts, QString::fromUtf8(json::dump(next.toStoredJson())));
        co_await std::move(rewriting);
    } catch (...) {
        // The tabs stay right in memory; the next change writes them again.
    }
}

QCoro::Task<bool> OpenCartsNotifier::runPlanned(std::function<std::optional<Change>()> plan)
{
    return openCartsInTurn(m_turns, [this, plan = std::move(plan)]() -> QCoro::Task<bool> {
        const LifeToken life = lifeToken();
        auto reading = readStored();
        co_await std::move(reading);
        if (!life)
            co_return false;
        // A cart still being read from the device would come back over the new one.
        const auto cart = m_container.notifier(cartProvider);
        auto hydrating = cart->hydrated();
        co_await std::move(hydrating);
        if (!life)
            co_return false;
        std::optional<Change> change = plan();
        if (!change)
            co_return false;
        auto committing = commit(std::move(*change));
        co_await std::move(committing);
        co_return true;
    });
}

QCoro::Task<bool> OpenCartsNotifier::newCart()
{
    return runPlanned([this] { return planNewCart(); });
}

QCoro::Task<> OpenCartsNotifier::switchTo(QString id)
{
    auto running = runPlanned([this, id] { return planSwitch(id); });
    co_await std::move(running);
}

QCoro::Task<> OpenCartsNotifier::closeCart(QString id)
{
    auto running = runPlanned([this, id] { return planClose(id); });
    co_await std::move(running);
}

const NotifierProvider<OpenCartsNotifier> openCartsProvider(
    [](Ref &ref) {
        auto holder = std::make_shared<OpenCartsNotifier>(
            ref.read(databaseProvider), ref.container(), *ref.read(clockProvider));
        holder->tasks().start(holder->initialize(),
                              QStringLiteral("[OpenCartsNotifier] read stored tabs"));
        return holder;
    },
    ProviderOptions{QStringLiteral("openCartsProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

const StoreScopedForget kOpenCartsForget(ForgetStage::localCopies, 110,
                                         forgetCacheEntry(cache_keys::openCarts));

} // namespace

} // namespace kelvra
