#include "features/cart/state/cart_provider.h"

#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/log.h"
#include "services/multi_window/multi_window_service.h"
#include "session/session_context.h"

#include <atomic>

namespace kelvra {

CartNotifier::CartNotifier(std::shared_ptr<AppDatabase> database)
    : Notifier<CartState>(CartState())
    , m_database(std::move(database))
{}

CartNotifier::~CartNotifier()
{
    m_tasks.end();
    // Nobody waits forever on a holder that was discarded before its read ended.
    m_hydratedSignal->setDone();
}

void CartNotifier::assign(CartState next)
{
    setStateAlways(std::move(next));
    if (m_hydrated)
        startWrite();
}

bool CartNotifier::refuse(QString problem)
{
    qCWarning(lcApp).noquote() << QStringLiteral("[CartNotifier] change refused: ") + problem;
    m_refusal = std::move(problem);
    // Assigned again unchanged, so the field that asked is put back.
    CartState current = state();
    setStateAlways(std::move(current));
    return false;
}

bool CartNotifier::assignChecked(CartState next)
{
    if (std::optional<QString> problem = cartAmountProblem(next))
        return refuse(std::move(*problem));
    m_refusal.reset();
    assign(std::move(next));
    return true;
}

namespace {

// The cart as it is now, encoded and stored on the database worker: a 200-line cart's text is
// not made on the GUI thread. The worker runs writes in the order they were started, so the
// last change is the one kept; a write a newer one has overtaken skips its work, unless it
// must be on the device when it completes (a sale attempt).
QCoro::Task<> writePersistedCart(std::shared_ptr<AppDatabase> database, CartState cart,
                                 std::optional<CartSaleAttempt> attempt,
                                 std::shared_ptr<std::atomic<quint64>> latest, quint64 generation,
                                 bool always)
{
    const QDateTime now = database->clock().now();
    auto writing = database->run([cart = std::move(cart), attempt = std::move(attempt),
                                  latest = std::move(latest), generation, always,
                                  now](SqliteConnection &connection) {
        if (!always && latest->load() != generation)
            return;
        const QString text = QString::fromUtf8(json::dump(cartMapWithAttempt(cart, attempt)));
        CacheDao::set(connection, cache_keys::persistedCart, text, std::nullopt, now);
    });
    co_await std::move(writing);
}

} // namespace

void CartNotifier::startWrite()
{
    // This very cart is written: the state is an immutable value, shared with the worker.
    const quint64 generation = ++*m_writeGeneration;
    auto done = std::make_shared<SharedResult<void>>();
    m_pendingWrite = done;
    m_tasks.start(
        [](QCoro::Task<> writing, std::shared_ptr<SharedResult<void>> done) -> QCoro::Task<> {
            try {
                co_await std::move(writing);
            } catch (...) {
                // The entry keeps what it last stored; the next change writes again.
            }
            done->setDone();
        }(writePersistedCart(m_database, state(), m_saleAttempt, m_writeGeneration, generation,
                                                                            false),
                                                                            done),
        QStringLiteral("[CartNotifier] write"));
}

void CartNotifier::markHydrated()
{
    m_hydrated = true;
    m_hydratedSignal->setDone();
}

bool CartNotifier::updateLines(const QString &id,
                               const std::function<CartItem(const CartItem &)> &change)
{
    QList<CartItem> items = state().items();
    for (CartItem &item : items) {
        if (item.id() == id)
            item = change(item);
    }
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

bool CartNotifier::addVariant(const VariantModel &variant, const QString &productTitle,
                              const std::optional<QString> &imageUrl, std::int64_t quantity,
                              std::optional<double> availableQuantity)
{
    return addItem(variant, productTitle, imageUrl ? imageUrl : variant.imageUrl(), quantity,
                   availableQuantity);
}

bool CartNotifier::addItem(const VariantModel &variant, const QString &productTitle,
                           const std::optional<QString> &imageUrl, std::int64_t quantity,
                           std::optional<double> availableQuantity)
{
    // Checked before the merge below, which would overflow on a huge count.
    if (std::optional<QString> problem = cartQuantityProblem(quantity))
        return refuse(std::move(*problem));
    QList<CartItem> items = state().items();
    for (CartItem &item : items) {
        if (item.variantId() != variant.id())
            continue;
        const std::int64_t merged = item.quantity() + quantity;
        if (!item.canSetQuantity(merged))
            return false;
        item = item.copyWith({.quantity = merged});
        return assignChecked(state().copyWith({.items = std::move(items)}));
    }
    CartItem line = toCartItem(variant, productTitle, imageUrl, quantity, availableQuantity);
    if (!line.canSetQuantity(quantity))
        return false;
    items.append(std::move(line));
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

namespace {

CartItem::Fields cartEmbeddedLineBase(const std::optional<QString> &imageUrl,
                                      const QString &productTitle, const VariantModel &variant)
{
    CartItem::Fields f;
    f.id = QString::number(nextCartLineStamp());
    f.variantId = variant.id();
    f.productId = variant.productId().value_or(variant.id());
    f.title = productTitle;
    f.variantTitle = variant.title();
    f.sku = variant.sku();
    f.imageUrl = imageUrl ? imageUrl : variant.imageUrl();
    f.quantity = 1;
    f.taxable = variant.taxable();
    return f;
}

} // namespace

bool CartNotifier::addEmbeddedPriceItem(const QString &scannedCode,
                                        const std::optional<QString> &imageUrl,
                                        const QString &productTitle, const VariantModel &variant,
                                        Money price)
{
    CartItem::Fields f = cartEmbeddedLineBase(imageUrl, productTitle, variant);
    f.priceCents = price.cents();
    f.originalPriceCents = variant.priceCents();
    f.priceOverrideReason = QStringLiteral("Embedded barcode: ") + scannedCode;
    QList<CartItem> items = state().items();
    items.append(CartItem(std::move(f)));
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

bool CartNotifier::addEmbeddedWeightItem(const std::optional<QString> &imageUrl,
                                         const QString &productTitle, const VariantModel &variant,
                                         const QString &unitCode, double weight)
{
    CartItem::Fields f = cartEmbeddedLineBase(imageUrl, productTitle, variant);
    f.priceCents = cartWeighedCents(weight, variant.priceCents());
    f.soldByWeight = true;
    f.soldByUnit = true;
    f.weight = weight;
    f.enteredQuantity = weight;
    f.weightUnit = unitCode;
    f.enteredUnitCode = unitCode;
    f.priceUnitCode = unitCode;
    f.unitPriceCents = variant.priceCents();
    f.baseUnitCode = variant.baseUnitCode();
    QList<CartItem> items = state().items();
    items.append(CartItem(std::move(f)));
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

bool CartNotifier::addWeightBasedItem(const std::optional<QString> &imageUrl,
                                      const QString &productTitle, const VariantModel &variant,
                                      const QString &unitCode, Money unitPrice,
                                      double enteredQuantity)
{
    CartItem line =
        toWeightBasedCartItem(variant, productTitle, imageUrl ? imageUrl : variant.imageUrl(),
                              unitCode, unitPrice, enteredQuantity);
    if (!line.canSellEnteredQuantity(line.enteredAmount()))
        return false;
    QList<CartItem> items = state().items();
    items.append(std::move(line));
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

bool CartNotifier::addCustomItem(const std::optional<QString> &note, std::int64_t quantity,
                                 bool requiresShipping, const std::optional<QString> &sku,
                                 bool taxable, Money price, const QString &title)
{
    CartItem::Fields f;
    f.id = QStringLiteral("custom_") + QString::number(nextCartLineStamp());
    f.title = title;
    f.sku = sku;
    f.priceCents = price.cents();
    f.quantity = quantity;
    f.taxable = taxable;
    f.requiresShipping = requiresShipping;
    f.priceOverrideReason = note;
    f.isCustom = true;
    QList<CartItem> items = state().items();
    items.append(CartItem(std::move(f)));
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

bool CartNotifier::addItemDirectly(const CartItem &item)
{
    if (std::optional<QString> problem = cartQuantityProblem(item.quantity()))
        return refuse(std::move(*problem));
    QList<CartItem> items = state().items();
    if (!item.isUnitBased() && !item.variantId().isEmpty()) {
        for (CartItem &existing : items) {
            if (existing.variantId() != item.variantId())
                continue;
            existing = existing.copyWith({.quantity = existing.quantity() + item.quantity()});
            return assignChecked(state().copyWith({.items = std::move(items)}));
        }
    }
    items.append(item);
    return assignChecked(state().copyWith({.items = std::move(items)}));
}

bool CartNotifier::updateQuantity(const QString &id, std::int64_t quantity)
{
    if (quantity <= 0) {
        removeItem(id);
        return true;
    }
    if (std::optional<QString> problem = cartQuantityProblem(quantity))
        return refuse(std::move(*problem));
    // A line above its limit keeps its quantity, but the state is still assigned so the
    // field that asked is put back.
    bool inStock = true;
    const bool taken = updateLines(id, [quantity, &inStock](const CartItem &item) {
        inStock = item.canSetQuantity(quantity);
        return inStock ? item.copyWith({.quantity = quantity}) : item;
    });
    return taken && inStock;
}

namespace {

const CartItem &cartLineOrThrow(const CartState &state, const QString &id)
{
    for (const CartItem &item : state.items()) {
        if (item.id() == id)
            return item;
    }
    throw AppException(QStringLiteral("Item not found"));
}

double cartPriceAmount(const CartItem &item)
{
    return item.enteredAmount().value_or(1.0);
}

// A unit-based line's price: its amount times the unit price, taken to cents.
std::int64_t cartUnitLineCents(const CartItem &item, std::int64_t unitPriceCents)
{
    return cartWeighedCents(cartPriceAmount(item), unitPriceCents);
}

} // namespace

void CartNotifier::incrementQuantity(const QString &id)
{
    const std::int64_t quantity = cartLineOrThrow(state(), id).quantity();
    updateQuantity(id, quantity + 1);
}

void CartNotifier::decrementQuantity(const QString &id)
{
    const std::int64_t quantity = cartLineOrThrow(state(), id).quantity();
    updateQuantity(id, quantity - 1);
}

void CartNotifier::removeItem(const QString &id)
{
    QList<CartItem> items = state().items();
    items.removeIf([&id](const CartItem &item) { return item.id() == id; });
    assign(state().copyWith({.items = std::move(items)}));
}

void CartNotifier::setItemBatch(const QString &id, const std::optional<QString> &batchId,
                                const std::optional<QString> &batchLabel)
{
    updateLines(id, [&](const CartItem &item) {
        return item.copyWith({.batchId = batchId, .batchLabel = batchLabel});
    });
}

bool CartNotifier::overrideItemPrice(const QString &id, const std::optional<QString> &reason,
                                     Money newPrice)
{
    const std::int64_t cents = newPrice.cents();
    return updateLines(id, [&](const CartItem &item) {
        if (item.isUnitBased()) {
            const std::int64_t before = item.originalPriceCents().value_or(
                item.unitPriceCents().value_or(item.priceCents()));
            return item.copyWith({.priceCents = cartUnitLineCents(item, cents),
                                  .originalPriceCents = before,
                                  .priceOverrideReason = reason,
                                  .unitPriceCents = cents});
        }
        return item.copyWith(
            {.priceCents = cents,
             .originalPriceCents = item.originalPriceCents().value_or(item.priceCents()),
             .priceOverrideReason = reason});
    });
}

void CartNotifier::resetItemPrice(const QString &id)
{
    updateLines(id, [](const CartItem &item) {
        if (!item.originalPriceCents())
            return item;
        const std::int64_t original = *item.originalPriceCents();
        const std::optional<std::int64_t> none;
        const std::optional<QString> noReason;
        if (item.isUnitBased()) {
            return item.copyWith({.priceCents = cartUnitLineCents(item, original),
                                  .originalPriceCents = none,
                                  .priceOverrideReason = noReason,
                                  .unitPriceCents = original});
        }
        return item.copyWith(
            {.priceCents = original, .originalPriceCents = none, .priceOverrideReason = noReason});
    });
}

bool CartNotifier::applyManualDiscount(const QString &discountCode,
                                       const std::optional<QString> &reason, Money amount)
{
    return assignChecked(state().copyWith({.discountCode = std::optional<QString>(discountCode),
                                           .discountAmountCents = amount.cents(),
                                           .isManualDiscount = true,
                                           .manualDiscountReason = reason}));
}

bool CartNotifier::applyOrderDiscount(const QString &discountCode, Money amount)
{
    return assignChecked(state().copyWith({.discountCode = std::optional<QString>(discountCode),
                                           .discountAmountCents = amount.cents(),
                                           .isManualDiscount = false,
                                           .manualDiscountReason = std::optional<QString>()}));
}

void CartNotifier::removeOrderDiscount()
{
    assign(state().copyWith({.discountCode = std::optional<QString>(),
                             .discountAmountCents = std::int64_t{0},
                             .isManualDiscount = false,
                             .manualDiscountReason = std::optional<QString>()}));
}

void CartNotifier::setCustomer(const std::optional<CustomerModel> &customer)
{
    const std::optional<QString> currentId =
        state().customer() ? std::optional<QString>(state().customer()->id()) : std::nullopt;
    const std::optional<QString> nextId =
        customer ? std::optional<QString>(customer->id()) : std::nullopt;
    if (currentId == nextId) {
        assign(state().copyWith({.customer = customer}));
        return;
    }
    assign(state().copyWith({.customer = customer,
                             .shippingAddress = std::optional<CustomerAddress>(),
                             .billingAddress = std::optional<CustomerAddress>()}));
}

void CartNotifier::setFulfillmentType(const std::optional<QString> &fulfillmentType)
{
    assign(state().copyWith({.fulfillmentType = fulfillmentType}));
}

void CartNotifier::setShippingMethod(const std::optional<SelectedShippingMethod> &method)
{
    assignChecked(state().copyWith({.shippingMethod = method}));
}

void CartNotifier::clearShippingMethod()
{
    setShippingMethod(std::nullopt);
}

void CartNotifier::setShippingAddress(const std::optional<CustomerAddress> &address)
{
    assign(state().copyWith({.shippingAddress = address}));
}

void CartNotifier::setBillingAddress(const std::optional<CustomerAddress> &address)
{
    assign(state().copyWith({.billingAddress = address}));
}

void CartNotifier::clearCart()
{
    m_saleAttempt.reset();
    assign(CartState());
}

QCoro::Task<> CartNotifier::keepSaleAttempt(CartSaleAttempt attempt)
{
    const LifeToken life = lifeToken();
    const std::shared_ptr<AppDatabase> database = m_database;
    auto hydrating = hydrated();
    co_await std::move(hydrating);
    if (!life)
        throw AppException(QStringLiteral("The cart was closed before the sale could start."));
    m_saleAttempt = std::move(attempt);
    // Awaited, unlike the writes of cart changes, and never skipped: a failure here stops the
    // sale, and the sale's request leaves only once its id is on the device.
    const quint64 generation = ++*m_writeGeneration;
    auto done = std::make_shared<SharedResult<void>>();
    m_pendingWrite = done;
    std::exception_ptr failure;
    try {
        auto writing = writePersistedCart(database, state(), m_saleAttempt, m_writeGeneration,
                                          generation, true);
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    done->setDone();
    if (failure)
        std::rethrow_exception(failure);
}

void CartNotifier::dropSaleAttempt()
{
    if (!m_saleAttempt)
        return;
    m_saleAttempt.reset();
    if (m_hydrated)
        startWrite();
}

QCoro::Task<> CartNotifier::loadPersistedCart()
{
    if (m_hydrated)
        co_return;
    const LifeToken life = lifeToken();
    const std::shared_ptr<AppDatabase> database = m_database;
    std::optional<CartState> restored;
    std::optional<CartSaleAttempt> attempt;
    try {
        auto reading = database->cacheDao().get(cache_keys::persistedCart);
        const std::optional<QString> text = co_await std::move(reading);
        if (text) {
            const Json map = json::parse(*text);
            if (!map.is_discarded()) {
                restored = cartStateFromMap(map);
                attempt = cartSaleAttemptFromMap(map);
            }
        }
    } catch (...) {
        // An unreadable entry is ignored; the next change overwrites it.
    }
    if (!life)
        co_return;
    if (restored) {
        m_saleAttempt = attempt;
        setStateAlways(std::move(*restored));
    }
    markHydrated();
}

QCoro::Task<> CartNotifier::hydrated()
{
    const auto signal = m_hydratedSignal;
    co_await signal->wait();
}

Json CartNotifier::captureSnapshot() const
{
    return cartMapWithAttempt(state(), m_saleAttempt);
}

void CartNotifier::loadFromSnapshot(const Json &map)
{
    markHydrated();
    CartState next = cartStateFromMap(map);
    m_saleAttempt = cartSaleAttemptFromMap(map);
    assign(std::move(next));
}

QCoro::Task<> CartNotifier::flushPersist()
{
    const auto pending = m_pendingWrite;
    if (!pending)
        co_return;
    co_await pending->wait();
}

const NotifierProvider<CartNotifier> cartProvider(
    [](Ref &ref) {
        auto holder = std::make_shared<CartNotifier>(ref.watch(databaseProvider));
        holder->tasks().start(holder->loadPersistedCart(),
                              QStringLiteral("[CartNotifier] read saved cart"));
        return holder;
    },
    ProviderOptions{QStringLiteral("cartProvider")});

namespace {

// The holder writes the empty cart under "persisted_cart" again. A holder still reading the
// saved cart is waited for, so that read cannot bring the old sale back afterwards.
QCoro::Task<> forgetCart(ProviderContainer *container, LifeToken life)
{
    if (!container->exists(cartProvider))
        co_return;
    const auto cart = container->notifier(cartProvider);
    auto reading = cart->hydrated();
    co_await std::move(reading);
    if (!life)
        co_return;
    cart->clearCart();
}

const StoreScopedForget kPersistedCartForget(ForgetStage::localCopies, 100,
                                             forgetCacheEntry(cache_keys::persistedCart));
const StoreScopedForget kCartForget(ForgetStage::holders, 10, forgetCart);

} // namespace

const NotifierProvider<SkipAutomaticDiscountsNotifier> skipAutomaticDiscountsProvider(
    [](Ref &) { return std::make_shared<SkipAutomaticDiscountsNotifier>(); },
    ProviderOptions{QStringLiteral("skipAutomaticDiscountsProvider")});

const Provider<CartDisplayTotals> cartDisplayTotalsProvider(
    [](Ref &ref) {
        const TaxSummary summary = ref.watch(taxSummaryProvider);
        const CheckoutDiscounts discounts = ref.watch(checkoutDiscountsProvider);
        CartDisplayTotals totals;
        totals.subtotalCents = summary.subtotalCents;
        totals.taxCents = summary.taxCents;
        totals.totalCents = summary.totalCents;
        totals.totalDiscountCents = addCents(discounts.manualCents, discounts.automaticCents);
        return totals;
    },
    ProviderOptions{QStringLiteral("cartDisplayTotalsProvider"), true});

Json cartDisplayMessage(const CartState &cart, const CartDisplayTotals &totals,
                        const QString &currency)
{
    Json items = Json::array();
    for (const CartItem &item : cart.items()) {
        Json line = Json::object();
        line["displayTitle"] = json::fromQString(item.displayTitle());
        line["price"] = item.price().toReal();
        line["quantity"] = item.quantity();
        line["total"] = item.total().toReal();
        items.push_back(std::move(line));
    }
    Json message = Json::object();
    message["items"] = std::move(items);
    message["subtotal"] = centsToDouble(totals.subtotalCents);
    message["taxAmount"] = centsToDouble(totals.taxCents);
    message["total"] = centsToDouble(totals.totalCents);
    message["totalDiscount"] = centsToDouble(totals.totalDiscountCents);
    message["totalItems"] = cart.totalItems();
    message["currency"] = json::fromQString(currency);
    return message;
}

const Provider<CartDisplaySync> cartDisplaySyncProvider(
    [](Ref &ref) {
        const auto backend = ref.watchSelect(
            sessionContextProvider, [](const AuthState &s) { return s.selectedStoreBackend(); });
        if (backend == StoreBackend::restaurant)
            return CartDisplaySync{};
        const CartState cart = ref.watch(cartProvider);
        const CartDisplayTotals totals = ref.watch(cartDisplayTotalsProvider);
        const AuthState auth = ref.watch(sessionContextProvider);
        const std::optional<StoreModel> &store = auth.selectedStore();
        const QString currency = store && store->currency() && !store->currency()->isEmpty()
                                     ? *store->currency()
                                     : QStringLiteral("MVR");
        const std::shared_ptr<MultiWindowService> display = ref.read(multiWindowServiceProvider);
        if (!display || !display->isCustomerDisplayOpen())
            return CartDisplaySync{};
        display->tasks().start(
            display->updateCustomerDisplayCart(cartDisplayMessage(cart, totals, currency)),
            QStringLiteral("[CartDisplaySync]"));
        return CartDisplaySync{};
    },
    ProviderOptions{QStringLiteral("cartDisplaySyncProvider")});

} // namespace kelvra
