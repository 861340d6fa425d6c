#pragma once
// What the cart panel and the phone cart tests share: the real cart holder over a SQLite file
// in a temp dir, the checkout total and the discount summary from test holders, a set session,
// the app's routes and a stand-in for the register's dialogs that records what was opened.

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/router/router.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "ui_common/router/built_screens.h"

#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/test_auth_notifier.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <memory>

namespace kelvra::test {

template<typename T> class CartFixtureValue final : public Notifier<T> {
public:
    CartFixtureValue()
        : Notifier<T>(T{})
    {}
    void set(T value) { this->setState(std::move(value)); }
};

inline const NotifierProvider<CartFixtureValue<TaxSummary>>
    cartFixtureTaxProvider([](Ref &) { return std::make_shared<CartFixtureValue<TaxSummary>>(); },
                           ProviderOptions{QStringLiteral("cartFixtureTaxProvider")});
inline const NotifierProvider<CartFixtureValue<EffectiveDiscountSummary>>
    cartFixtureDiscountProvider(
        [](Ref &) { return std::make_shared<CartFixtureValue<EffectiveDiscountSummary>>(); },
        ProviderOptions{QStringLiteral("cartFixtureDiscountProvider")});

class CartFixtureDialogs final : public RegisterDialogs {
public:
    QSet<Dialog> offered{Dialog::CustomerSearch, Dialog::DiscountEntry, Dialog::PriceOverride,
                         Dialog::HoldCart,       Dialog::HeldOrders,    Dialog::SaveQuotation};
    QStringList opened;
    // The hold dialog empties the cart when the cart is held.
    bool holdSucceeds = true;
    std::shared_ptr<CartNotifier> cart;

    bool offers(Dialog dialog) const override { return offered.contains(dialog); }
    QCoro::Task<void> openCustomerSearch(QWidget *) override
    {
        opened << QStringLiteral("customer");
        co_return;
    }
    QCoro::Task<std::optional<VariantSelectionResult>> chooseVariant(QWidget *, ProductModel,
                                                                     VariantStockLevels) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<WeightEntryResult>> enterWeight(QWidget *, WeightEntryProductInfo,
                                                              VariantModel) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<void> openCustomItem(QWidget *) override { co_return; }
    QCoro::Task<void> openDiscountEntry(QWidget *) override
    {
        opened << QStringLiteral("discount");
        co_return;
    }
    QCoro::Task<bool> overridePrice(QWidget *, CartItem item) override
    {
        opened << QStringLiteral("override:") + item.id();
        co_return false;
    }
    QCoro::Task<void> holdCart(QWidget *) override
    {
        opened << QStringLiteral("hold");
        if (holdSucceeds && cart)
            cart->clearCart();
        co_return;
    }
    QCoro::Task<void> openHeldOrders(QWidget *) override
    {
        opened << QStringLiteral("held");
        co_return;
    }
    QCoro::Task<void> saveAsQuotation(QWidget *) override
    {
        opened << QStringLiteral("quotation");
        co_return;
    }
};

inline AuthState cartFixtureSession(QStringList permissions = {}, QString role = {})
{
    StoreModel::Fields store;
    store.id = QStringLiteral("4");
    store.name = QStringLiteral("Male Mart");
    store.currency = QStringLiteral("MVR");
    StaffModel::Fields staff;
    staff.id = QStringLiteral("7");
    staff.name = QStringLiteral("Ali Hameed");
    if (!role.isEmpty())
        staff.role = role;
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    fields.selectedStore = StoreModel(store);
    fields.staff = StaffModel(staff);
    fields.permissions = std::move(permissions);
    return AuthState(fields);
}

inline CartItem cartFixtureLine(const char *id, const char *title, double price,
                                std::int64_t quantity, Json extra = Json::object())
{
    Json json{{"id", id},           {"variant_id", QStringLiteral("v-%1").arg(id).toStdString()},
              {"product_id", "p1"}, {"title", title},
              {"price", price},     {"quantity", quantity}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json[it.key()] = it.value();
    return CartItem::fromJson(json);
}

// Sold by weight: 0.5 kg at 12 a kilo.
inline CartItem cartFixtureWeighedLine()
{
    return cartFixtureLine("w1", "Tuna", 6.0, 1,
                           Json{{"sold_by_weight", true},
                                {"weight", 0.5},
                                {"weight_unit", "kg"},
                                {"unit_price", 12.0}});
}

// How a line's actions are asked for besides a long press: a right click through the window,
// as the platform sends it, or the menu key on one of the line's controls, whose context menu
// event goes to the focused control as the window delivers it.
enum class CartLineTrigger { rightClick, menuKey };

inline void triggerCartLineActions(CartLineTrigger trigger, QWidget *target)
{
    QWidget *window = target->window();
    const QPoint centre = target->rect().center();
    if (trigger == CartLineTrigger::rightClick) {
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                          target->mapTo(window, centre));
        return;
    }
    target->setFocus();
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return;
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, focused->mapToGlobal(centre));
    QApplication::sendEvent(focused, &event);
}

class CartWidgetFixture : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        const QString path = dir.filePath(QStringLiteral("kelvra_pos.sqlite"));
        container.overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        container.overrideProvider(taxSummaryProvider,
                                   [](Ref &ref) { return ref.watch(cartFixtureTaxProvider); });
        container.overrideProvider(effectiveDiscountSummaryProvider,
                                   [](Ref &ref) { return ref.watch(cartFixtureDiscountProvider); });
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        auth = overrideAuth(container, cartFixtureSession({QStringLiteral("quotations:write")}));
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
        dialogs->cart = cart;
        router = makeAppRouter({}, {}, QStringLiteral("/"));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                delete w;
        drainEvents();
        await(cart->flushPersist());
        ThemedWidgetTest::TearDown();
    }
    void setTotal(double total, bool loading = false)
    {
        TaxSummary summary;
        summary.totalCents = qint64(total * 100 + 0.5);
        summary.isLoading = loading;
        container.notifier(cartFixtureTaxProvider)->set(summary);
    }

    QTemporaryDir dir;
    FakeClock clock;
    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<CartNotifier> cart;
    std::shared_ptr<CartFixtureDialogs> dialogs = std::make_shared<CartFixtureDialogs>();
    std::unique_ptr<Router> router;
};

} // namespace kelvra::test
