// The demo road walked as a new user walks it: the whole root view, the real session holder
// and the three loopback demo backends. Sign in, a retail store on a shared terminal with a
// wrong staff PIN first, the signed-in home, the account menu's staff switch and every entry
// the home offers; then the restaurant with its staff PIN. Every step is saved as a picture;
// a request the demo does not serve or any warning in the log fails the walk.

// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "data/models/record_fields.h"

#include "data/api/http_providers.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/qt_printers.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/pin_login_screen.h"
#include "features/auth/ui/store_card.h"
#include "features/auth/ui/store_select_screen.h"
#include "features/auth/ui/welcome_screen.h"
#include "features/backoffice/ui/backoffice_rail.h"
#include "features/backoffice/ui/backoffice_shell_screen.h"
#include "features/cart/state/tax_provider.h"
#include "features/customers/ui/customer_addresses_section.h"
#include "features/customers/ui/customer_credit_screen.h"
#include "features/customers/ui/customer_detail_screen.h"
#include "features/customers/ui/customer_editor_screen.h"
#include "features/customers/ui/customer_insurance_policies_panel.h"
#include "features/customers/ui/customers_admin_screen.h"
#include "features/customers/ui/customers_list_view.h"
#include "features/navigation/state/app_router.h"
#include "features/orders/ui/adjustment_product_picker.h"
#include "features/orders/ui/new_order_choosers.h"
#include "features/orders/ui/new_order_line_widgets.h"
#include "features/orders/ui/new_order_screen.h"
#include "features/orders/ui/order_action_bar.h"
#include "features/orders/ui/order_adjustment_dialog.h"
#include "features/orders/ui/order_detail_sheet.h"
#include "features/orders/ui/order_sheet_shell.h"
#include "features/orders/ui/orders_list_view.h"
#include "features/orders/ui/orders_screen.h"
#include "features/orders/ui/payment_proofs_screen.h"
#include "features/orders/ui/refund_screen.h"
#include "features/quotations/state/quotation_action_rules.h"
#include "features/quotations/ui/quotation_detail_action_bar.h"
#include "features/quotations/ui/quotation_detail_screen.h"
#include "features/quotations/ui/quotations_list_view.h"
#include "features/quotations/ui/quotations_screen.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/address_form_dialog.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/payment_screen.h"
#include "features/register/ui/payment_tender_column.h"
#include "features/register/ui/pos_screen.h"
#include "features/register/ui/product_grid.h"
#include "features/register/ui/quotation_actions.h"
#include "features/register/ui/sale_outcome_dialog.h"
#include "features/restaurant/floor/ui/floor_grid_view.h"
#include "features/restaurant/floor/ui/floor_plan_screen.h"
#include "features/restaurant/floor/ui/floor_table_details_panel.h"
#include "features/restaurant/floor/ui/floor_table_dialogs.h"
#include "features/restaurant/history/ui/order_history_details_screen.h"
#include "features/restaurant/history/ui/order_history_screen.h"
#include "features/restaurant/insights/ui/operational_report_table_model.h"
#include "features/restaurant/insights/ui/restaurant_dashboard_screen.h"
#include "features/restaurant/insights/ui/restaurant_reports_dashboard.h"
#include "features/restaurant/inventory/ui/inventory_hub_dialogs.h"
#include "features/restaurant/inventory/ui/inventory_hub_screen.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "features/restaurant/menu/ui/menu_86_board_screen.h"
#include "features/restaurant/menu/ui/menu_items_list_view.h"
#include "features/restaurant/menu/ui/menu_management_screen.h"
#include "features/restaurant/menu/ui/modifier_management_screen.h"
#include "features/restaurant/offline/ui/restaurant_offline_banner.h"
#include "features/restaurant/offline/ui/restaurant_offline_menu_status.h"
#include "features/restaurant/offline/ui/restaurant_offline_sales_panel.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/ui/active_orders_screen.h"
#include "features/restaurant/orders/ui/counter_service_screen.h"
#include "features/restaurant/orders/ui/order_action_dialogs.h"
#include "features/restaurant/orders/ui/order_entry_menu_pane.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/restaurant_customer_picker.h"
#include "features/restaurant/orders/ui/restaurant_customer_row.h"
#include "features/restaurant/orders/ui/restaurant_payment_sheet.h"
#include "features/restaurant/orders/ui/restaurant_receipt_dialog.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/payments/ui/cash_drawer_activity_list.h"
#include "features/restaurant/payments/ui/cash_drawer_dialogs.h"
#include "features/restaurant/payments/ui/cash_drawer_screen.h"
#include "features/restaurant/payments/ui/payments_screen.h"
#include "features/restaurant/settings/ui/preparation_printer_settings_screen.h"
#include "features/restaurant/settings/ui/preparation_setup_dialogs.h"
#include "features/restaurant/settings/ui/restaurant_printers_screen.h"
#include "features/restaurant/settings/ui/restaurant_settings_screen.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/staff/ui/shift_editor_dialog.h"
#include "features/restaurant/staff/ui/shifts_screen.h"
#include "features/root/ui/kelvra_pos_app.h"
#include "features/shell/ui/account_menu_button.h"
#include "features/shell/ui/staff_switch_dialog.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/raw_tcp_fake.h"
#include "support/recording_save_file_dialog.h"
#include "support/shown_texts.h"
#include "support/warning_capture.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/busy_overlay.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/router/route_error_page.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/router_view.h"
#include "ui_common/shell/account_menu.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtTest/QTest>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <algorithm>

#include <QtWidgets/QWidgetAction>

#include "features/restaurant/floor/state/floor_plan_editor_controller.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/ui/floor_plan_editor_dialogs.h"
#include "features/restaurant/floor/ui/floor_plan_setup_screen.h"
#include "features/restaurant/floor/ui/floor_plan_tables_pane.h"
#include "features/restaurant/floor/ui/guest_requests_screen.h"
#include "features/restaurant/floor/ui/table_qr_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "features/restaurant/shell/ui/restaurant_pos_screen.h"
#include "features/restaurant/staff/state/staff_ops_provider.h"
#include "features/restaurant/staff/ui/announcement_editor_dialog.h"
#include "features/restaurant/staff/ui/scheduling_screen.h"
#include "features/restaurant/staff/ui/staff_management_screen.h"
#include "features/restaurant/staff/ui/staff_ops_screen.h"
#include "features/restaurant/staff/ui/time_clock_screen.h"
#include "support/json_fields.h"
#include "ui_common/pin_pad.h"
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class DemoRoadWalkTest : public ::testing::Test {
protected:
    DemoRoadWalkTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        for (FakeBackend *backend : {&retail, &restaurant, &auth}) {
            backend->setClock(clock);
            // Registered before the demo routes, so it answers only what they do not serve.
            backend->on("*", QStringLiteral("/*"),
                        [this](const RecordedRequest &request, const RouteParams &) {
                            unserved << QString::fromLatin1(request.method) + QLatin1Char(' ') +
                                            request.path;
                            return FakeResponse::json(404, Json{{"message", "Not served."}});
                        });
        }
        registerDemoRoutes(retail, restaurant, auth);

        owned = std::make_unique<ProviderContainer>();
        ProviderContainer &c = *owned;
        c.overrideProvider(keyValueStoreProvider, [](Ref &) -> std::shared_ptr<KeyValueStore> {
            return std::make_shared<InMemoryKeyValueStore>();
        });
        // The addresses a demo build is made with: every one on loopback.
        c.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config = EnvConfig::current();
            config.environment = Environment::development;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            config.releaseMirrorOrigin = retail.baseUrl().toString();
            return config;
        });
        c.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        c.overrideProvider(secureStorageProvider,
                           [this](Ref &) { return std::make_shared<SecureStorageService>(store); });
        c.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });
        applyTheme(*qApp, AppTheme::light());
    }
    ~DemoRoadWalkTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w) || qobject_cast<QMenu *>(w))
                delete w;
        }
        app.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void start()
    {
        container = owned.get();
        app = std::make_unique<KelvraPosApp>(std::move(owned));
        app->resize(1280, 800);
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    }
    QWidget *page() const
    {
        auto *view = app->findChild<RouterView *>();
        return view ? view->currentPage() : nullptr;
    }
    template<typename T> T *pageAs() const { return qobject_cast<T *>(page()); }
    template<typename T> T *waitForPage()
    {
        T *found = nullptr;
        waitUntil([&] { return (found = pageAs<T>()) && found->isVisible(); }, 10s);
        return found;
    }
    bool at(const QString &location)
    {
        if (waitUntil([&] { return app->router().location() == location; }, 10s))
            return true;
        const AuthState session = container->read(authProvider);
        ADD_FAILURE() << "at " << app->router().location().toStdString() << ", not "
                      << location.toStdString() << "; session "
                      << authStatusName(session.status()).toStdString() << " "
                      << session.errorMessage().value_or(QString()).toStdString() << "; unserved "
                      << unserved.join(QStringLiteral(", ")).toStdString();
        return false;
    }
    void snap(const QString &step, QWidget *what = nullptr)
    {
        drainEvents();
        saveSnapshot(what ? what : app.get(), QStringLiteral("demo_road_") + step);
    }
    // The page neither stands in for a screen that is not built nor says it was not found.
    void expectRealPage(const QString &where)
    {
        EXPECT_EQ(pageAs<RouteErrorPage>(), nullptr) << where.toStdString();
        if (!isAppHomeLocation(app->router().state().path)) {
            EXPECT_EQ(pageAs<RoutePlaceholderPage>(), nullptr) << where.toStdString();
        }
        for (QLabel *label : app->findChildren<QLabel *>()) {
            if (label->isVisible()) {
                EXPECT_FALSE(label->text().endsWith(QStringLiteral("Screen")))
                    << where.toStdString() << ": " << label->text().toStdString();
            }
        }
    }
    void typePin(PinLoginScreen *screen, const QString &digits)
    {
        for (const QChar digit : digits)
            QTest::mouseClick(screen->pinPad()->digitKey(digit.digitValue()), Qt::LeftButton);
    }
    // Opens the account menu from the button a frame shows and chooses `value`.
    void chooseInAccountMenu(QAbstractButton *button, const QString &value, const QString &step)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        AccountMenu *menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = shownTopLevel<AccountMenu>()); }));
        snap(step, menu);
        QAction *item = menu->item(value);
        ASSERT_NE(item, nullptr) << value.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        drainEvents();
    }
    // Switches staff in the dialog the account menu opened.
    void switchStaffTo(const QString &pin, const QString &expectedCurrent, const QString &step)
    {
        StaffSwitchDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<StaffSwitchDialog>()); }));
        EXPECT_EQ(dialog->nameLabel()->text().toStdString(), expectedCurrent.toStdString());
        clock.advance(400ms); // the dialog's start-up
        drainEvents();
        snap(step, dialog);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(dialog->boxes()[i], Qt::Key(Qt::Key_0 + pin.at(i).digitValue()));
        clock.advance(100ms); // the fourth digit submits by itself
        ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<StaffSwitchDialog>(); }, 10s))
            << "the switch ends the dialog";
    }
    // The list reloads the stores when it opens; a user reads it before choosing. (A choice
    // made while that reload still runs can lose the restaurant's keys to it: the session
    // holder does not guard against that yet.)
    void settleStoreList()
    {
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        drainEvents();
    }
    // From the welcome page through the demo account's sign-in to the store list's `store`.
    void signInAndChooseStore(int store)
    {
        WelcomeScreen *welcome = waitForPage<WelcomeScreen>();
        ASSERT_NE(welcome, nullptr);
        QTest::mouseClick(welcome->signInButton(), Qt::LeftButton);
        LoginScreen *login = waitForPage<LoginScreen>();
        ASSERT_NE(login, nullptr);
        login->emailField()->setText(QString::fromLatin1(demo::kEmail));
        login->passwordField()->setText(QString::fromLatin1(demo::kPassword));
        QTest::mouseClick(login->signInButton(), Qt::LeftButton);
        StoreSelectScreen *stores = waitForPage<StoreSelectScreen>();
        ASSERT_NE(stores, nullptr);
        ASSERT_TRUE(waitUntil([&] { return stores->cards().size() == 3; }, 10s));
        settleStoreList();
        QTest::mouseClick(stores->cards()[store], Qt::LeftButton);
        QTest::mouseClick(stores->continueButton(), Qt::LeftButton);
    }
    // From the welcome page to the mart's home, on a shared terminal, as its manager.
    void signInAtTheMartAsManager()
    {
        signInAndChooseStore(0);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        PinLoginScreen *pin = waitForPage<PinLoginScreen>();
        ASSERT_NE(pin, nullptr);
        ASSERT_TRUE(waitUntil([&] { return pin->view() == PinLoginScreen::View::choice; }, 10s));
        QTest::mouseClick(pin->sharedTerminalButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return pin->view() == PinLoginScreen::View::pin; }, 10s));
        typePin(pin, QString::fromLatin1(demo::kRetailManagerPin));
        // The manager reads the reports, so lands on the dashboard; the walks start at the
        // register.
        ASSERT_TRUE(at(QStringLiteral("/backoffice/dashboard")));
        ASSERT_TRUE(waitUntil([&] { return railAccountButton() != nullptr; }, 10s));
        ASSERT_TRUE(openFromRail(QStringLiteral("Register")));
        ASSERT_TRUE(at(QStringLiteral("/")));
    }
    // From the welcome page to the bistro's home as its owner, then locked and unlocked with
    // the manager's PIN, so the walk goes on as the bistro's manager.
    void signInAtTheBistroAsManager()
    {
        signInAndChooseStore(2);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(at(QStringLiteral("/restaurant")));
        ASSERT_TRUE(waitUntil(
            [&] { return restaurantAccountButton() && restaurantAccountButton()->isVisible(); },
            10s));
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        drainEvents();
        chooseInAccountMenu(restaurantAccountButton(), QStringLiteral("lock"),
                            QStringLiteral("bistro_account_menu"));
        PinLoginScreen *pin = waitForPage<PinLoginScreen>();
        ASSERT_NE(pin, nullptr);
        ASSERT_TRUE(waitUntil([&] { return pin->view() == PinLoginScreen::View::pin; }, 10s));
        typePin(pin, QString::fromLatin1(demo::kRestaurantManagerPin));
        ASSERT_TRUE(at(QStringLiteral("/restaurant")));
        ASSERT_TRUE(waitUntil([&] { return restaurantAccountButton() != nullptr; }, 10s));
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    }
    QAbstractButton *restaurantAccountButton() const
    {
        return page() ? page()->findChild<QAbstractButton *>(QStringLiteral("accountMenuButton"))
                      : nullptr;
    }
    // The restaurant home's destination `key` ("cash", "payments", "kds", …), clicked; false
    // when the home does not offer it.
    bool openRestaurantDestination(const QString &key)
    {
        auto *button =
            page() ? page()->findChild<QAbstractButton *>(QStringLiteral("restaurant-nav-") + key)
                   : nullptr;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
        return button != nullptr;
    }
    // The rail's entry labelled `label`, clicked; false when the rail has none.
    bool openFromRail(const QString &label)
    {
        auto *shell = app->findChild<BackofficeShellScreen *>();
        if (!shell)
            return false;
        for (QAbstractButton *item : shell->rail()->items()) {
            if (item->text() == label) {
                QTest::mouseClick(item, Qt::LeftButton);
                drainEvents();
                return true;
            }
        }
        return false;
    }
    // Starts the program, signs in at the mart as its manager and opens "Orders" with its first
    // page loaded; null (with the failure reported) when any step does not come.
    OrdersScreen *openTheMartsOrders()
    {
        start();
        signInAtTheMartAsManager();
        if (::testing::Test::HasFatalFailure() || !openFromRail(QStringLiteral("Orders"))) {
            ADD_FAILURE() << "no way to the orders";
            return nullptr;
        }
        OrdersScreen *orders = nullptr;
        if (!waitUntil(
                [&] {
                    orders = app->findChild<OrdersScreen *>();
                    return orders && orders->isVisible() && orders->model()->rowCount() >= 20;
                },
                10s)) {
            ADD_FAILURE() << "the orders' first page did not come";
            return nullptr;
        }
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        return orders;
    }
    // How every walk ends: the demo served each request and nothing was logged as a warning.
    void expectTheWalkServedAndQuiet(const WarningCapture &warnings)
    {
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        EXPECT_EQ(unserved.join(QLatin1Char('\n')).toStdString(), "")
            << "the demo serves the whole walk";
        EXPECT_EQ(warnings.all().toStdString(), "") << "the walk logs no warning";
    }
    // Scrolls the order list to the row of `number` and taps it; the sheet it opens.
    OrderDetailSheet *openOrderRow(OrdersScreen *orders, const QString &number)
    {
        int row = -1;
        for (int i = 0; i < orders->model()->rowCount(); ++i) {
            if (orders->model()->orderAt(i).displayOrderNumber() == number)
                row = i;
        }
        if (row < 0) {
            ADD_FAILURE() << number.toStdString() << " is not listed";
            return nullptr;
        }
        QScrollBar *bar = orders->list()->verticalScrollBar();
        bar->setValue(0);
        while (!orders->list()->tileAt(row) && bar->value() < bar->maximum())
            bar->setValue(bar->value() + orders->list()->viewport()->height() / 2);
        OrderListTile *tile = orders->list()->tileAt(row);
        if (!tile) {
            ADD_FAILURE() << number.toStdString() << " has no row in view";
            return nullptr;
        }
        orders->list()->ensureWidgetVisible(tile);
        drainEvents();
        QTest::mouseClick(tile, Qt::LeftButton);
        OrderDetailSheet *sheet = nullptr;
        waitUntil(
            [&] {
                sheet = app->findChild<OrderDetailSheet *>();
                return sheet && sheet->isVisible() && sheet->order().displayOrderNumber() == number;
            },
            10s);
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        // The sheet slides up before it is pictured.
        if (sheet) {
            waitUntil(
                [&] {
                    const auto *slide = sheet->window()->findChild<QPropertyAnimation *>();
                    return !slide || slide->state() != QAbstractAnimation::Running;
                },
                5s);
        }
        drainEvents();
        return sheet;
    }
    // The sheet's action button of `kind`, scrolled into view and pressed.
    bool pressOrderAction(OrderDetailSheet *sheet, OrderActionKind kind)
    {
        QPushButton *button = sheet->actionBar()->button(kind);
        if (!button) {
            ADD_FAILURE() << "the sheet offers no such action; it offers "
                          << sheet->actionBar()->buttonLabels().join(u", ").toStdString();
            return false;
        }
        if (auto *scroll = sheet->findChild<QScrollArea *>())
            scroll->ensureWidgetVisible(button);
        drainEvents();
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    // The screen inside the sheet named `sheetName` once it is up and has slid in.
    template<typename T> T *screenInSheet(const QString &sheetName)
    {
        BottomSheet *sheet = nullptr;
        waitUntil(
            [&] {
                sheet = nullptr;
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (auto *found = qobject_cast<BottomSheet *>(w);
                        found && found->isVisible() && found->objectName() == sheetName)
                        sheet = found;
                }
                return sheet && sheet->findChild<T *>();
            },
            10s);
        if (!sheet) {
            ADD_FAILURE() << sheetName.toStdString() << " is not shown";
            return nullptr;
        }
        waitUntil(
            [&] {
                const auto *slide = sheet->findChild<QPropertyAnimation *>();
                return !slide || slide->state() != QAbstractAnimation::Running;
            },
            5s);
        drainEvents();
        return sheet->findChild<T *>();
    }
    bool sheetGone(const QString &sheetName)
    {
        return waitUntil(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (qobject_cast<BottomSheet *>(w) && w->isVisible() &&
                        w->objectName() == sheetName)
                        return false;
                }
                return true;
            },
            10s);
    }
    // The dialog named `name` that `owner` opened, once it is shown.
    QDialog *shownDialog(QWidget *owner, const QString &name)
    {
        QDialog *found = nullptr;
        waitUntil(
            [&] {
                found = owner->findChild<QDialog *>(name);
                return found && found->isVisible();
            },
            10s);
        return found && found->isVisible() ? found : nullptr;
    }
    static void pressIn(QWidget *dialog, const QString &buttonName)
    {
        auto *button = dialog->findChild<QPushButton *>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A sheet's window is inside the app's, so each bar is counted once.
    static QStringList snackTexts()
    {
        QSet<SnackBar *> bars;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            for (SnackBar *bar : w->findChildren<SnackBar *>()) {
                if (bar->isVisible())
                    bars.insert(bar);
            }
        }
        QStringList texts;
        for (SnackBar *bar : bars)
            texts << bar->text();
        return texts;
    }
    // The sheet once its order reloads with `status`.
    bool orderReloadsAs(OrderDetailSheet *sheet, const QString &status)
    {
        const bool reloaded =
            waitUntil([&] { return sheet->order().financialStatus() == status; }, 10s);
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        drainEvents();
        return reloaded;
    }
    void closeSheet(OrderDetailSheet *sheet)
    {
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        waitUntil([&] { return !app->findChild<OrderDetailSheet *>(); }, 10s);
    }
    QAbstractButton *railAccountButton() const
    {
        auto *shell = app->findChild<BackofficeShellScreen *>();
        return shell && shell->rail() ? shell->rail()->accountMenuButton() : nullptr;
    }
    QString staffName() const
    {
        const AuthState session = container->read(authProvider);
        return session.staff() ? session.staff()->name() : QString();
    }
    // The bistro register's kitchen printers, as its kitchen stations page stores them: the Bar's
    // on loopback TCP.
    void assignBarPrinter()
    {
        PreparationPrinterDestination bar;
        bar.stationId = QStringLiteral("ks-3");
        bar.stationName = QStringLiteral("Bar");
        bar.address = QStringLiteral("127.0.0.1");
        bar.port = barPrinter.port();
        await(container->read(databaseProvider)
                  ->cacheDao()
                  .set(cache_keys::restaurantPrintProfilePreparation(
                           QString::fromLatin1(demo::kBistroId)),
                       preparationDestinationsDocument({bar})));
    }

    FakeClock clock;
    FakeBackend retail;
    FakeBackend restaurant;
    FakeBackend auth;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<ProviderContainer> owned;
    ProviderContainer *container = nullptr;
    std::unique_ptr<KelvraPosApp> app;
    QStringList unserved;
    RawTcpFake barPrinter;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(DemoRoadWalkTest, BothBackendsFromSignInToTheStaffSwitch)
{
    WarningCapture warnings;
    start();

    // Welcome, then sign in with the demo account.
    WelcomeScreen *welcome = waitForPage<WelcomeScreen>();
    ASSERT_NE(welcome, nullptr);
    expectRealPage(QStringLiteral("welcome"));
    snap(QStringLiteral("01_welcome"));
    QTest::mouseClick(welcome->signInButton(), Qt::LeftButton);
    LoginScreen *login = waitForPage<LoginScreen>();
    ASSERT_NE(login, nullptr);
    login->emailField()->setText(QString::fromLatin1(demo::kEmail));
    login->passwordField()->setText(QString::fromLatin1(demo::kPassword));
    snap(QStringLiteral("02_login"));
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);

    // The store list: two retail stores, then the restaurant.
    StoreSelectScreen *stores = waitForPage<StoreSelectScreen>();
    ASSERT_NE(stores, nullptr);
    ASSERT_TRUE(waitUntil([&] { return stores->cards().size() == 3; }, 10s));
    settleStoreList();
    snap(QStringLiteral("03_store_select"));
    QTest::mouseClick(stores->cards()[0], Qt::LeftButton);
    QTest::mouseClick(stores->continueButton(), Qt::LeftButton);

    // A shared terminal, a wrong PIN, then the manager's PIN.
    PinLoginScreen *pin = waitForPage<PinLoginScreen>();
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(waitUntil([&] { return pin->view() == PinLoginScreen::View::choice; }, 10s));
    snap(QStringLiteral("04_session_choice"));
    QTest::mouseClick(pin->sharedTerminalButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return pin->view() == PinLoginScreen::View::pin; }, 10s));
    EXPECT_FALSE(pin->isSetPinMode()) << "the staff PINs of the demo are asked for";
    EXPECT_EQ(pin->titleLabel()->text(), QStringLiteral("Enter PIN"));
    typePin(pin, QStringLiteral("9876"));
    ASSERT_TRUE(waitUntil([&] { return pin->showsError(); }, 10s));
    EXPECT_EQ(pin->messageLabel()->text(), QStringLiteral("Incorrect PIN. Please try again."));
    snap(QStringLiteral("05_wrong_pin"));
    typePin(pin, QString::fromLatin1(demo::kRetailManagerPin));

    // The signed-in home inside the back-office frame: the dashboard, for a reader of reports.
    ASSERT_TRUE(at(QStringLiteral("/backoffice/dashboard")));
    ASSERT_TRUE(waitUntil([&] { return railAccountButton() != nullptr; }, 10s));
    EXPECT_EQ(staffName().toStdString(), "Mariyam Shareef");
    expectRealPage(QStringLiteral("retail home"));
    snap(QStringLiteral("06_retail_home"));

    // "Switch Staff" opens the dialog; the cashier takes over.
    chooseInAccountMenu(railAccountButton(), QStringLiteral("switch"),
                        QStringLiteral("07_account_menu"));
    switchStaffTo(QString::fromLatin1(demo::kRetailCashierPin), QStringLiteral("Mariyam Shareef"),
                  QStringLiteral("08_staff_switch"));
    ASSERT_TRUE(waitUntil([&] { return staffName() == QStringLiteral("Ali Hameed"); }, 10s));
    // The cashier reads no report: no dashboard, and the register instead.
    ASSERT_TRUE(at(QStringLiteral("/")));

    // Every entry the frame offers opens a page that is there.
    auto *shell = app->findChild<BackofficeShellScreen *>();
    ASSERT_NE(shell, nullptr);
    const int destinations = shell->rail()->items().size();
    EXPECT_GE(destinations, 1);
    for (QAbstractButton *item : shell->rail()->items())
        EXPECT_NE(item->text(), QStringLiteral("Dashboard")) << "the cashier has no dashboard";
    for (int i = 0; i < destinations; ++i) {
        shell = app->findChild<BackofficeShellScreen *>();
        QAbstractButton *item = shell->rail()->items()[i];
        const QString label = item->text();
        QTest::mouseClick(item, Qt::LeftButton);
        drainEvents();
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        expectRealPage(label);
        snap(QStringLiteral("09_destination_") + QString::number(i + 1));
    }
    if (auto *bell =
            shell->rail()->findChild<QAbstractButton *>(QStringLiteral("notificationBellButton"))) {
        QTest::mouseClick(bell, Qt::LeftButton);
        ASSERT_TRUE(at(QStringLiteral("/backoffice/notifications")));
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        expectRealPage(QStringLiteral("notifications"));
        snap(QStringLiteral("10_notifications"));
    }

    // Back to the store list for the restaurant.
    chooseInAccountMenu(railAccountButton(), QStringLiteral("switch_store"),
                        QStringLiteral("11_account_menu_switch_store"));
    ConfirmDialog *confirmSwitch = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirmSwitch = shownTopLevel<ConfirmDialog>()); }));
    QTest::mouseClick(confirmSwitch->confirmButton(), Qt::LeftButton);
    stores = waitForPage<StoreSelectScreen>();
    ASSERT_NE(stores, nullptr);
    ASSERT_TRUE(waitUntil([&] { return stores->cards().size() == 3; }, 10s));
    settleStoreList();
    QTest::mouseClick(stores->cards()[2], Qt::LeftButton);
    QTest::mouseClick(stores->continueButton(), Qt::LeftButton);

    // The restaurant home, with the account menu as its way on.
    ASSERT_TRUE(at(QStringLiteral("/restaurant")));
    ASSERT_TRUE(waitUntil([&] { return page() && page()->isVisible(); }));
    expectRealPage(QStringLiteral("restaurant home"));
    auto accountButtonOnPage = [&]() -> QAbstractButton * {
        return page() ? page()->findChild<QAbstractButton *>(QStringLiteral("accountMenuButton"))
                      : nullptr;
    };
    ASSERT_NE(accountButtonOnPage(), nullptr) << "the restaurant home has a way on";
    snap(QStringLiteral("12_restaurant_home_owner"));

    // Locking asks for a staff PIN: a wrong one, then the manager's.
    chooseInAccountMenu(accountButtonOnPage(), QStringLiteral("lock"),
                        QStringLiteral("13_restaurant_account_menu"));
    pin = waitForPage<PinLoginScreen>();
    ASSERT_NE(pin, nullptr);
    ASSERT_TRUE(waitUntil([&] { return pin->view() == PinLoginScreen::View::pin; }, 10s));
    typePin(pin, QStringLiteral("9876"));
    ASSERT_TRUE(waitUntil([&] { return pin->showsError(); }, 10s));
    EXPECT_EQ(pin->messageLabel()->text(), QStringLiteral("Incorrect PIN. Please try again."));
    snap(QStringLiteral("14_restaurant_wrong_pin"));
    typePin(pin, QString::fromLatin1(demo::kRestaurantManagerPin));
    ASSERT_TRUE(at(QStringLiteral("/restaurant")));
    ASSERT_TRUE(waitUntil([&] { return staffName() == QStringLiteral("Fathimath Zahir"); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return accountButtonOnPage() != nullptr; }));

    assignBarPrinter();
    // The manager's first page is the dashboard with the bistro's last 30 days; the floor is a
    // destination away: the bistro's main dining room as table cards.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *dashboard = page() ? page()->findChild<RestaurantDashboardScreen *>() : nullptr;
            return dashboard && dashboard->findChild<QWidget *>(
                                    QStringLiteral("restaurantDashboardCards")) != nullptr;
        },
        10s))
        << "an owner's home opens on the dashboard's figures";
    snap(QStringLiteral("14_1_restaurant_dashboard"));
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("floor")));
    FloorPlanScreen *floor = nullptr;
    auto card = [&](const QString &id) -> FloorTableCard * {
        floor = page() ? page()->findChild<FloorPlanScreen *>() : nullptr;
        return floor && floor->gridView() ? floor->gridView()->card(id) : nullptr;
    };
    auto cardStatus = [&](const QString &id) {
        FloorTableCard *shown = card(id);
        return shown ? std::optional<TableStatus>(shown->table().status()) : std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("tbl-1")) != nullptr; }, 10s))
        << "the floor shows the bistro's tables";
    ASSERT_EQ(cardStatus(QStringLiteral("tbl-1")), TableStatus::available);
    const QColor freeColour = card(QStringLiteral("tbl-1"))->content().color;
    snap(QStringLiteral("15_restaurant_floor"));

    // A party of two at T1 (its id "tbl-1"): the card turns to the seated colour once the backend
    // seated it.
    auto panelAction = [&](FloorTableActionKind kind) -> QPushButton * {
        auto *details = page() ? page()->findChild<FloorTableDetailsPanel *>() : nullptr;
        return details ? details->actionButton(kind) : nullptr;
    };
    QTest::mouseClick(card(QStringLiteral("tbl-1")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panelAction(FloorTableActionKind::seatGuests); }, 10s));
    QTest::mouseClick(panelAction(FloorTableActionKind::seatGuests), Qt::LeftButton);
    FloorSeatDialog *seat = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            seat = floor ? floor->findChild<FloorSeatDialog *>() : nullptr;
            return seat && seat->isVisible();
        },
        10s));
    seat->partySizeField()->setText(QStringLiteral("2"));
    snap(QStringLiteral("15_1_restaurant_seat_dialog"));
    EXPECT_EQ(seat->seatButton()->text(), QStringLiteral("Seat && start order"));
    QTest::mouseClick(seat->seatButton(), Qt::LeftButton);

    // Seating opens the table's order: a soda goes on it and is sent to the kitchen.
    TableOrderScreen *entry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            entry = qobject_cast<TableOrderScreen *>(page());
            if (!entry && page())
                entry = page()->findChild<TableOrderScreen *>();
            return entry && entry->state().order() && entry->menuPane()->model()->rowCount() > 0;
        },
        10s))
        << "order entry opens on the seated table";
    EXPECT_EQ(entry->titleLabel()->text(), QStringLiteral("T1"));
    {
        const OrderEntryMenuModel *menu = entry->menuPane()->model();
        int row = 0;
        while (row < menu->rowCount() &&
               menu->items().at(row).name() != QStringLiteral("Fresh Lime Soda"))
            ++row;
        ASSERT_LT(row, menu->rowCount());
        QListView *grid = entry->menuPane()->grid();
        grid->scrollTo(menu->index(row));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(menu->index(row)).center());
    }
    auto sendButton = [&] { return entry->orderPane()->sendButton(); };
    ASSERT_TRUE(waitUntil(
        [&] { return sendButton() && sendButton()->text() == QStringLiteral("Send 1 New Item"); },
        10s));
    snap(QStringLiteral("15_1a_restaurant_order_entry"));
    QTest::mouseClick(sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return sendButton() && sendButton()->text() == QStringLiteral("All Items Sent"); },
        10s));
    const QString orderId = entry->state().order()->id();
    ASSERT_EQ(restaurant
                  .requests("POST",
                            QStringLiteral("/api/v1/orders/") + orderId + QStringLiteral("/submit"))
                  .size(),
              1);
    // The soda is made at the Bar, whose ticket comes out of its printer.
    ASSERT_TRUE(barPrinter.waitForConnections(1));
    EXPECT_TRUE(waitUntil([&] { return barPrinter.receivedBytes().contains("Fresh Lime Soda"); }));
    // "Order actions": the check is split evenly in two, and the order stays on the screen.
    auto chooseOrderAction = [&](const QString &label) {
        QTest::mouseClick(entry->orderActionsButton(), Qt::LeftButton);
        OrderActionsSheet *sheet = nullptr;
        if (!waitUntil([&] { return (sheet = shownTopLevel<OrderActionsSheet>()); }, 10s))
            return false;
        for (QPushButton *button : sheet->entryButtons()) {
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(chooseOrderAction(QStringLiteral("Split Check")));
    OrderSplitDialog *split = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (split = shownTopLevel<OrderSplitDialog>()); }, 10s));
    EXPECT_EQ(split->countLabel()->text(), QStringLiteral("2 checks"));
    snap(QStringLiteral("15_1b_restaurant_split_check"), split);
    QTest::mouseClick(split->splitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            for (SnackBar *bar : entry->window()->findChildren<SnackBar *>())
                if (bar->isVisible() && bar->text() == QStringLiteral("Split into 2 checks"))
                    return true;
            return false;
        },
        10s))
        << shownSnack(entry->window()).toStdString();
    EXPECT_EQ(entry->state().order()->id(), orderId);
    EXPECT_EQ(restaurant
                  .requests("POST",
                            QStringLiteral("/api/v1/orders/") + orderId + QStringLiteral("/split"))
                  .size(),
              1);
    entry->requestBack();
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("tbl-1")) != nullptr; }, 10s));
    // Sent items leave the table taken, with the order on it.
    ASSERT_TRUE(
        waitUntil([&] { return cardStatus(QStringLiteral("tbl-1")) == TableStatus::ordered; }, 10s))
        << int(cardStatus(QStringLiteral("tbl-1")).value_or(TableStatus::available));
    EXPECT_EQ(card(QStringLiteral("tbl-1"))->table().currentOrderId(), orderId)
        << "the backend holds the order on the table";
    EXPECT_NE(card(QStringLiteral("tbl-1"))->content().color, freeColour);
    EXPECT_EQ(card(QStringLiteral("tbl-1"))->table().guestCount(), 2);
    EXPECT_NE(card(QStringLiteral("tbl-1"))->content().color, freeColour);
    ASSERT_EQ(restaurant.requests("POST", QStringLiteral("/api/v1/tables/tbl-1/seat")).size(), 1);
    snap(QStringLiteral("15_2_restaurant_floor_seated"));

    // The dirty T6 ("tbl-6") is bussed: clean and available again.
    ASSERT_EQ(cardStatus(QStringLiteral("tbl-6")), TableStatus::dirty);
    QTest::mouseClick(card(QStringLiteral("tbl-6")), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return panelAction(FloorTableActionKind::markCleanAndAvailable); }, 10s));
    QTest::mouseClick(panelAction(FloorTableActionKind::markCleanAndAvailable), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return cardStatus(QStringLiteral("tbl-6")) == TableStatus::available; }, 10s));
    EXPECT_EQ(card(QStringLiteral("tbl-6"))->content().color, freeColour);
    snap(QStringLiteral("15_3_restaurant_floor_bussed"));

    // The party moves to the free T6: T1's order is opened again and transferred, the screen
    // closes, and the floor shows the order on T6 and T1 free.
    // "View / edit order" of a table holding the order opens its screen again.
    auto reopenOrderAt = [&](const QString &tableId) {
        QTest::mouseClick(card(tableId), Qt::LeftButton);
        if (!waitUntil([&] { return panelAction(FloorTableActionKind::viewEditOrder); }, 10s))
            return false;
        QTest::mouseClick(panelAction(FloorTableActionKind::viewEditOrder), Qt::LeftButton);
        entry = nullptr;
        return waitUntil(
            [&] {
                entry = qobject_cast<TableOrderScreen *>(page());
                if (!entry && page())
                    entry = page()->findChild<TableOrderScreen *>();
                return entry && entry->state().order() && entry->state().order()->id() == orderId;
            },
            10s);
    };
    ASSERT_TRUE(reopenOrderAt(QStringLiteral("tbl-1"))) << "the table's order opens again";
    ASSERT_TRUE(chooseOrderAction(QStringLiteral("Transfer to Another Table")));
    OrderTransferDialog *transfer = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (transfer = shownTopLevel<OrderTransferDialog>()); }, 10s));
    QPushButton *toT6 = nullptr;
    for (QPushButton *row : transfer->tableButtons()) {
        if (row->findChild<QLabel *>(QStringLiteral("orderTransferTableName"))->text() ==
            QStringLiteral("T6"))
            toT6 = row;
    }
    ASSERT_NE(toT6, nullptr) << "the bussed T6 is offered";
    snap(QStringLiteral("15_3a_restaurant_transfer"), transfer);
    QTest::mouseClick(toT6, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("tbl-6")) != nullptr; }, 10s))
        << "the order screen closes onto the floor";
    ASSERT_TRUE(waitUntil(
        [&] {
            FloorTableCard *moved = card(QStringLiteral("tbl-6"));
            return moved && moved->table().currentOrderId() == orderId;
        },
        10s));
    EXPECT_EQ(cardStatus(QStringLiteral("tbl-6")), TableStatus::ordered);
    EXPECT_EQ(cardStatus(QStringLiteral("tbl-1")), TableStatus::available);
    EXPECT_EQ(restaurant
                  .requests("POST", QStringLiteral("/api/v1/orders/") + orderId +
                                        QStringLiteral("/transfer"))
                  .size(),
              1);
    snap(QStringLiteral("15_3b_restaurant_floor_transferred"));

    // T6's party pays in cash: the receipt dialog opens, the order is settled on the backend
    // and the table waits to be bussed.
    ASSERT_TRUE(reopenOrderAt(QStringLiteral("tbl-6")));
    auto payButton = [&] { return entry->orderPane()->payButton(); };
    ASSERT_TRUE(waitUntil([&] { return payButton() && payButton()->isEnabled(); }, 10s));
    QTest::mouseClick(payButton(), Qt::LeftButton);
    RestaurantPaymentSheet *paying = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (paying = shownTopLevel<RestaurantPaymentSheet>()); }, 10s));
    snap(QStringLiteral("15_3c_restaurant_payment_sheet"), paying->panel());
    QTest::mouseClick(paying->recordButton(), Qt::LeftButton);
    RestaurantReceiptCompletionDialog *receipt = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (receipt = shownTopLevel<RestaurantReceiptCompletionDialog>()); }, 10s));
    EXPECT_EQ(receipt->titleLabel()->text(), QStringLiteral("Payment recorded"));
    snap(QStringLiteral("15_3d_restaurant_receipt_dialog"), receipt);
    const QList<RecordedRequest> payments = restaurant.requests(
        "POST", QStringLiteral("/api/v1/orders/") + orderId + QStringLiteral("/payment"));
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments.at(0).json()["method"], Json("cash"));
    ASSERT_TRUE(waitUntil([&] { return receipt->doneButton()->isEnabled(); }, 10s));
    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return cardStatus(QStringLiteral("tbl-6")) == TableStatus::dirty; }, 10s))
        << "the paid table waits to be bussed";
    EXPECT_TRUE(
        card(QStringLiteral("tbl-6"))->table().currentOrderId().value_or(QString()).isEmpty());
    snap(QStringLiteral("15_3e_restaurant_floor_paid"));

    // The account menu's offline line opens the offline panel: the bistro's drawer is open, so
    // offline cash is prepared; working offline shows the banner, reconnecting ends it.
    RestaurantOfflineSalesPanel *offlinePanel = nullptr;
    {
        auto *menuButton = qobject_cast<AccountMenuButton *>(accountButtonOnPage());
        ASSERT_NE(menuButton, nullptr);
        AccountMenu *menu = menuButton->openMenu();
        ASSERT_NE(menu, nullptr);
        auto *action =
            qobject_cast<QWidgetAction *>(menu->item(QStringLiteral("restaurant_offline")));
        ASSERT_NE(action, nullptr);
        auto *line = qobject_cast<RestaurantOfflineSalesMenuStatus *>(action->defaultWidget());
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(
            waitUntil([&] { return line->subtitle() == QStringLiteral("Offline ready"); }, 10s))
            << line->subtitle().toStdString();
        QTest::mouseMove(line, line->rect().center());
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    }
    ASSERT_TRUE(
        waitUntil([&] { return (offlinePanel = shownTopLevel<RestaurantOfflineSalesPanel>()); }));
    EXPECT_EQ(offlinePanel->readinessTitle()->text(), QStringLiteral("Offline ready"));
    snap(QStringLiteral("15_5_restaurant_offline_panel"), offlinePanel);
    QTest::mouseClick(offlinePanel->workOfflineButton(), Qt::LeftButton);
    auto offlineBanner = [&]() -> RestaurantOfflineBanner * {
        auto *banner = page() ? page()->findChild<RestaurantOfflineBanner *>() : nullptr;
        return banner && banner->isVisible() ? banner : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return offlineBanner() != nullptr; }, 10s));
    EXPECT_TRUE(offlineBanner()->text().startsWith(
        QStringLiteral("Working offline - New cash sales available")))
        << offlineBanner()->text().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return offlinePanel->reconnectButton()->isVisible() &&
               offlinePanel->reconnectButton()->isEnabled();
    }));
    snap(QStringLiteral("15_6_restaurant_working_offline"));
    QTest::mouseClick(offlinePanel->reconnectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return offlineBanner() == nullptr && offlinePanel->closeButton()->isEnabled(); },
        10s));
    QTest::mouseClick(offlinePanel->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<RestaurantOfflineSalesPanel>(); }));

    // The 86 board over the bistro's menu and the management hub are destinations further
    // down the rail.
    auto openDestination = [&](const QString &key) {
        auto *button =
            page() ? page()->findChild<QAbstractButton *>(QStringLiteral("restaurant-nav-") + key)
                   : nullptr;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return button != nullptr;
    };
    Menu86BoardScreen *board = nullptr;
    ASSERT_TRUE(openDestination(QStringLiteral("availability")));
    ASSERT_TRUE(waitUntil(
        [&] {
            board = page() ? page()->findChild<Menu86BoardScreen *>() : nullptr;
            return board && !board->sectionTitles().isEmpty();
        },
        10s))
        << "the 86 board shows the bistro's menu";
    snap(QStringLiteral("15_4_restaurant_86_board"));

    // "Kitchen" opens the display on the bistro's tickets; a ticket walked to the pass and
    // bumped leaves the board, and the kitchen's own list has it served.
    KdsScreen *kitchen = nullptr;
    ASSERT_TRUE(openDestination(QStringLiteral("kds")));
    ASSERT_TRUE(waitUntil(
        [&] {
            kitchen = page() ? page()->findChild<KdsScreen *>() : nullptr;
            return kitchen && !kitchen->board()->cards().isEmpty();
        },
        10s))
        << "the display shows the bistro's tickets";
    snap(QStringLiteral("15_4a_restaurant_kitchen_display"));
    const KitchenTicketModel bumped = kitchen->board()->cards().first()->ticket();
    const QString bumpedTicket = bumped.id();
    const QString bumpedOrder = bumped.orderId();
    const QString bumpedStation = bumped.stationId();
    const auto actionsSent = [&] {
        int sent = 0;
        for (const RecordedRequest &request : restaurant.requests())
            sent += request.method == "PUT" &&
                    request.path.startsWith(QStringLiteral("/api/v1/kitchen/"));
        return sent;
    };
    // START, READY, BUMP: a step per touch, each answered before the next.
    for (int touch = 0; touch < 3 && kitchen->board()->cardFor(bumpedTicket); ++touch) {
        const int sent = actionsSent();
        KdsTicketCard *card = kitchen->board()->cardFor(bumpedTicket);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->barRect().center());
        ASSERT_TRUE(
            waitUntil([&] { return actionsSent() > sent && kitchen->tasks().isIdle(); }, 10s));
        drainEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return !kitchen->board()->cardFor(bumpedTicket); }, 10s))
        << "the bumped ticket leaves the board";
    snap(QStringLiteral("15_4b_restaurant_kitchen_bumped"));
    ASSERT_EQ(restaurant.count("PUT", QStringLiteral("/api/v1/kitchen/tickets/:id/bump")), 1);
    // The ticket's lines on the bistro's order are served now.
    RecordedRequest orderRead =
        restaurant.requests("GET", QStringLiteral("/api/v1/kitchen/tickets/station/:station"))
            .last();
    orderRead.path = QStringLiteral("/api/v1/orders/") + bumpedOrder;
    orderRead.rawPath = orderRead.path.toUtf8();
    orderRead.query = QUrlQuery();
    QStringList lineStatuses;
    const FakeResponse orderAnswer = restaurant.dispatch(orderRead);
    for (const Json &line : fieldOf(fieldOf(orderAnswer.body, "data"), "items")) {
        if (fieldOf(line, "prep_station_id") == Json(bumpedStation.toStdString()))
            lineStatuses << QString::fromStdString(fieldOf(line, "status").get<std::string>());
    }
    EXPECT_FALSE(lineStatuses.isEmpty());
    EXPECT_EQ(lineStatuses.filter(QStringLiteral("served")).size(), lineStatuses.size())
        << lineStatuses.join(u',').toStdString();

    // "Management" opens the hub on its first page, "Menu Items": the bistro's menu.
    RestaurantManagementScreen *hub = nullptr;
    MenuManagementScreen *menuItems = nullptr;
    auto tartare = [&]() -> std::optional<MenuItemModel> {
        const MenuItemsFilterModel *rows = menuItems ? menuItems->list()->filterModel() : nullptr;
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            if (rows->itemAt(row).name() == QStringLiteral("Tuna Tartare"))
                return rows->itemAt(row);
        }
        return std::nullopt;
    };
    // Each visit of the page reads the menu afresh.
    auto showMenuItems = [&](qsizetype readsBefore) {
        return waitUntil(
            [&] {
                if (restaurant.requests("GET", QStringLiteral("/api/v1/menu-items")).size() <=
                    readsBefore)
                    return false;
                hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
                menuItems = hub ? hub->findChild<MenuManagementScreen *>() : nullptr;
                return menuItems && menuItems->isVisible() &&
                       menuItems->visibleNames().size() == 24 &&
                       menuItems->refreshButton()->isEnabled();
            },
            10s);
    };
    auto itemReads = [&] {
        return restaurant.requests("GET", QStringLiteral("/api/v1/menu-items")).size();
    };
    qsizetype reads = itemReads();
    ASSERT_TRUE(openDestination(QStringLiteral("management")));
    ASSERT_TRUE(showMenuItems(reads)) << "Menu Items lists the bistro menu";
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("menu"));
    ASSERT_TRUE(tartare().has_value());
    EXPECT_FALSE(tartare()->isSoldOut());
    snap(QStringLiteral("15_1_restaurant_menu_items"));

    // The 86 board marks the tartare sold out; the menu list then shows it so.
    ASSERT_TRUE(openDestination(QStringLiteral("availability")));
    QAbstractButton *tile = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            board = page() ? page()->findChild<Menu86BoardScreen *>() : nullptr;
            tile = board ? board->tileButton(QStringLiteral("mi-1")) : nullptr;
            return tile && tile->isVisible();
        },
        10s));
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            return restaurant.requests("PUT", QStringLiteral("/api/v1/menu-items/mi-1/86"))
                       .size() == 1;
        },
        10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    reads = itemReads();
    ASSERT_TRUE(openDestination(QStringLiteral("management")));
    ASSERT_TRUE(showMenuItems(reads));
    ASSERT_TRUE(tartare().has_value());
    EXPECT_TRUE(tartare()->isSoldOut()) << "the menu list shows the tartare sold out";
    EXPECT_EQ(menuItemActions(*tartare(), true).first().label, QStringLiteral("Mark available"));
    snap(QStringLiteral("15_2_restaurant_menu_items_86"));

    // The hub's modifiers page shows the bistro's groups; then the restaurant's settings.
    const auto chooseHubPage = [&](const QString &pageId) {
        for (int group = 0; group < hub->groups().size(); ++group) {
            const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
            for (int at = 0; at < pages.size(); ++at) {
                if (pages.at(at).id == pageId)
                    hub->choose(group, at);
            }
        }
        return hub->currentPageId() == pageId;
    };
    ASSERT_TRUE(chooseHubPage(QStringLiteral("modifiers")));
    ModifierManagementScreen *modifiers = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            modifiers = hub->currentPage()->findChild<ModifierManagementScreen *>();
            return modifiers && modifiers->shownGroupIds().size() == 3;
        },
        10s))
        << "the modifiers page shows the bistro's groups";
    EXPECT_EQ(modifiers->groupCard(QStringLiteral("mg-1"))
                  ->findChild<QLabel *>(QStringLiteral("modifierGroupSummary"))
                  ->text(),
              QStringLiteral("Required | Single choice | 1-1 selections | 4 options"));
    snap(QStringLiteral("15_3_restaurant_manager_modifiers"));
    ASSERT_TRUE(chooseHubPage(QStringLiteral("settings")));
    RestaurantSettingsScreen *settings = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            settings = page() ? page()->findChild<RestaurantSettingsScreen *>() : nullptr;
            return settings && settings->editProfileButton() &&
                   settings->editProfileButton()->isVisibleTo(settings);
        },
        10s))
        << "the settings page shows the bistro's profile";
    snap(QStringLiteral("15_restaurant_home_manager"));

    // A closed Monday is saved on the demo backend and comes back with the reload.
    settings->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([&] { return settings->editHoursButton()->isEnabled(); }));
    settings->editHoursButton()->click();
    RestaurantHoursEditorDialog *hours = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (hours = shownTopLevel<RestaurantHoursEditorDialog>()); }));
    if (hours->daySwitch(0)->isChecked())
        hours->daySwitch(0)->click();
    snap(QStringLiteral("15a_restaurant_hours_editor"));
    hours->saveButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return restaurant.requests("PUT", QStringLiteral("/api/v1/restaurant/hours")).size() ==
                   1;
        },
        10s));
    const Json savedHours =
        restaurant.requests("PUT", QStringLiteral("/api/v1/restaurant/hours")).first().json();
    ASSERT_EQ(fieldOf(savedHours, "hours").size(), 7u);
    EXPECT_EQ(fieldOf(fieldOf(savedHours, "hours")[0], "day"), "monday");
    EXPECT_EQ(fieldOf(fieldOf(savedHours, "hours")[0], "is_closed"), true);
    ASSERT_TRUE(waitUntil(
        [&] {
            return shownTexts(settings).contains(QStringLiteral("Closed")) &&
                   settings->editHoursButton()->isEnabled();
        },
        10s))
        << "the reloaded hours show Monday closed";
    snap(QStringLiteral("15b_restaurant_hours_saved"));

    // The printers page, its kitchen stations page and the station editor, from the hub.
    ASSERT_TRUE(chooseHubPage(QStringLiteral("printers")));
    RestaurantPrintersScreen *printers = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            printers = page() ? page()->findChild<RestaurantPrintersScreen *>() : nullptr;
            return printers && printers->stationsButton() &&
                   printers->stationsButton()->isVisible();
        },
        10s))
        << "the printers page offers the kitchen stations";
    snap(QStringLiteral("15c_restaurant_printers"));
    QTest::mouseClick(printers->stationsButton(), Qt::LeftButton);
    RestaurantPreparationPrinterSettingsScreen *stations = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            stations = pageAs<RestaurantPreparationPrinterSettingsScreen>();
            if (!stations && page())
                stations = page()->findChild<RestaurantPreparationPrinterSettingsScreen *>();
            return stations && !stations->controller().state().loading &&
                   !stations->stationCards().isEmpty();
        },
        10s))
        << "the kitchen stations page lists the bistro's stations";
    snap(QStringLiteral("15d_restaurant_kitchen_stations"));
    QTest::mouseClick(stations->addStationButton(), Qt::LeftButton);
    PreparationSetupDialog *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = shownTopLevel<PreparationSetupDialog>()); }));
    snap(QStringLiteral("15e_restaurant_station_editor"), editor);
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<PreparationSetupDialog>(); }));
    app->router().pop();
    ASSERT_TRUE(waitUntil([&] {
        return page() && page()->findChild<RestaurantPrintersScreen *>();
    })) << "the kitchen stations page goes back to the printers page";
    // Back to the settings page for the service style.
    ASSERT_TRUE(chooseHubPage(QStringLiteral("settings")));
    ASSERT_TRUE(waitUntil(
        [&] {
            settings = page() ? page()->findChild<RestaurantSettingsScreen *>() : nullptr;
            return settings && !settings->serviceStyleSegments().isEmpty();
        },
        10s));

    // Served at the counter for a while: a takeout for a regular found by name, sent and left to
    // be paid on collection, then listed among the open orders; then back to table service.
    const auto chooseServiceStyle = [&](const char *model) {
        settings->tabs()->setCurrentIndex(0);
        QPushButton *segment = nullptr;
        for (QPushButton *s : settings->serviceStyleSegments()) {
            if (s->objectName() == QStringLiteral("restaurantServiceStyle_") + model)
                segment = s;
        }
        if (!segment)
            return false;
        QTest::mouseClick(segment, Qt::LeftButton);
        return true;
    };
    ASSERT_TRUE(chooseServiceStyle("counter"));
    ASSERT_TRUE(waitUntil([&] { return openDestination(QStringLiteral("counter")); }, 10s))
        << "the counter is offered once the bistro serves at the counter";
    CounterServiceScreen *counter = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            counter = page() ? page()->findChild<CounterServiceScreen *>() : nullptr;
            return counter && !counter->tiles().isEmpty();
        },
        10s));
    CounterServiceTile *toGo = nullptr;
    for (CounterServiceTile *tile : counter->tiles()) {
        if (tile->type() == RestaurantOrderType::takeout)
            toGo = tile;
    }
    ASSERT_NE(toGo, nullptr) << "takeout is a walk-in type of the bistro";
    snap(QStringLiteral("15c_restaurant_counter"));
    QTest::mouseClick(toGo, Qt::LeftButton);
    TableOrderScreen *takeout = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            takeout = qobject_cast<TableOrderScreen *>(page());
            return takeout && takeout->state().initialized() &&
                   takeout->state().menuTapsEnabled() &&
                   takeout->menuPane()->model()->rowCount() > 0 &&
                   takeout->menuPane()->grid()->isVisible();
        },
        10s))
        << "the counter opens a takeout's order entry";
    for (const char *dish : {"Fresh Lime Soda", "Lemon Tart"}) {
        const OrderEntryMenuModel *menu = takeout->menuPane()->model();
        int row = 0;
        while (row < menu->rowCount() && menu->items().at(row).name() != QString::fromLatin1(dish))
            ++row;
        ASSERT_LT(row, menu->rowCount()) << dish;
        QListView *grid = takeout->menuPane()->grid();
        grid->scrollTo(menu->index(row));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(menu->index(row)).center());
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const RestaurantOrderItemModel &line : takeout->state().draftItems()) {
                    if (line.menuItemName() == QString::fromLatin1(dish))
                        return true;
                }
                return false;
            },
            10s))
            << dish << " goes on the takeout";
    }
    ASSERT_EQ(takeout->state().draftItems().size(), 2);
    RestaurantCustomerRow *customerRow = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (customerRow = takeout->findChild<RestaurantCustomerRow *>()) != nullptr; }));
    QTest::mouseClick(customerRow->selectButton(), Qt::LeftButton);
    RestaurantCustomerPicker *picker = waitForTopLevel<RestaurantCustomerPicker>();
    ASSERT_NE(picker, nullptr);
    QTest::keyClicks(picker->searchField(), QStringLiteral("Ann Marie"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return picker->list()->count() == 1 &&
                   picker->list()->item(0)->text().contains(QStringLiteral("Ann Marie Lee"));
        },
        10s))
        << "the regular is found by name";
    snap(QStringLiteral("15d_restaurant_customer_picker"));
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                      picker->list()->visualItemRect(picker->list()->item(0)).center());
    ASSERT_TRUE(waitUntil([&] {
        customerRow = takeout->findChild<RestaurantCustomerRow *>();
        return customerRow && customerRow->titleLabel()->text() == QStringLiteral("Ann Marie Lee");
    }));
    QPushButton *sendTakeout = takeout->orderPane()->sendButton();
    ASSERT_NE(sendTakeout, nullptr);
    EXPECT_EQ(sendTakeout->text(), QStringLiteral("Send && pay")) << "a counter sends, then pays";
    snap(QStringLiteral("15e_restaurant_takeout_draft"));
    QTest::mouseClick(sendTakeout, Qt::LeftButton);
    RestaurantPaymentSheet *payLater = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (payLater = shownTopLevel<RestaurantPaymentSheet>()); }, 10s));
    const QList<RecordedRequest> created =
        restaurant.requests("POST", QStringLiteral("/api/v1/orders"));
    ASSERT_EQ(created.size(), 1);
    const Json createdBody = created.first().json();
    EXPECT_EQ(createdBody.value("type", Json()), "takeout") << createdBody.dump();
    EXPECT_EQ(createdBody.value("guest_count", Json()), 1) << createdBody.dump();
    EXPECT_EQ(createdBody.value("customer_id", Json()), "rc-1") << createdBody.dump();
    EXPECT_EQ(createdBody.value("items", Json::array()).size(), 2u) << createdBody.dump();
    ASSERT_TRUE(takeout->state().order());
    const QString takeoutId = takeout->state().order()->id();
    const QString takeoutNumber = takeout->state().order()->orderNumber();
    EXPECT_EQ(restaurant
                  .requests("POST", QStringLiteral("/api/v1/orders/") + takeoutId +
                                        QStringLiteral("/submit"))
                  .size(),
              1);
    // Paid on collection: the sheet is closed unpaid and the order stays open.
    QTest::mouseClick(payLater->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<RestaurantPaymentSheet>(); }, 10s));
    takeout->requestBack();
    ASSERT_TRUE(waitUntil([&] { return openDestination(QStringLiteral("orders")); }, 10s));
    ActiveOrdersScreen *active = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            active = page() ? page()->findChild<ActiveOrdersScreen *>() : nullptr;
            if (!active)
                return false;
            for (QWidget *row : active->rowWidgets()) {
                if (shownTexts(row).join(u' ').contains(takeoutNumber))
                    return true;
            }
            return false;
        },
        10s))
        << "the open orders list the takeout";
    snap(QStringLiteral("15f_restaurant_active_orders"));

    // "History": the bistro's finished checks of the last week, one opened with its payments.
    ASSERT_NE(active->tabs(), nullptr);
    active->tabs()->setCurrentIndex(1);
    OrderHistoryScreen *history = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            history = page() ? page()->findChild<OrderHistoryScreen *>() : nullptr;
            return history && history->isVisible() &&
                   history->listState() != QStringLiteral("loading");
        },
        10s));
    QTest::mouseClick(history->filters()->chip(QStringLiteral("Last 7 days")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            return history->listState() == QStringLiteral("rows") &&
                   history->rowWidgets().size() == 25;
        },
        10s))
        << "a full first page of finished checks";
    snap(QStringLiteral("15g_restaurant_history"));
    // The demo's history runs back from today, so which check comes first depends on the day:
    // open the first closed one, which carries its payments.
    QWidget *closedRow = nullptr;
    for (QWidget *row : history->rowWidgets()) {
        if (shownTexts(row).contains(QStringLiteral("Closed"))) {
            closedRow = row;
            break;
        }
    }
    ASSERT_NE(closedRow, nullptr);
    QTest::mouseClick(closedRow, Qt::LeftButton, {}, QPoint(20, 10));
    OrderHistoryDetailsScreen *finished = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            finished = qobject_cast<OrderHistoryDetailsScreen *>(page());
            return finished && finished->bodyState() == QStringLiteral("order");
        },
        10s))
        << "the check opens read-only";
    EXPECT_TRUE(shownTexts(finished).contains(QStringLiteral("Payments")));
    EXPECT_FALSE(shownTexts(finished).contains(QStringLiteral("No payments recorded")));
    snap(QStringLiteral("15h_restaurant_history_details"));
    QTest::mouseClick(finished->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page() && page()->findChild<OrderHistoryScreen *>(); }));
    ASSERT_TRUE(openDestination(QStringLiteral("management")));
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub && chooseHubPage(QStringLiteral("settings"));
        },
        10s));
    ASSERT_TRUE(waitUntil(
        [&] {
            settings = page() ? page()->findChild<RestaurantSettingsScreen *>() : nullptr;
            return settings && settings->serviceStyleSegments().size() == 3;
        },
        10s));
    ASSERT_TRUE(chooseServiceStyle("table"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return page() &&
                   !page()->findChild<QAbstractButton *>(QStringLiteral("restaurant-nav-counter"));
        },
        10s))
        << "back at table service, the counter is no longer offered";

    chooseInAccountMenu(accountButtonOnPage(), QStringLiteral("switch"),
                        QStringLiteral("16_restaurant_account_menu"));
    switchStaffTo(QString::fromLatin1(demo::kRestaurantServerPin),
                  QStringLiteral("Fathimath Zahir"), QStringLiteral("17_restaurant_staff_switch"));
    ASSERT_TRUE(waitUntil([&] { return staffName() == QStringLiteral("Ahmed Rizwan"); }, 10s));
    snap(QStringLiteral("18_restaurant_home_server"));

    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    EXPECT_EQ(unserved.join(QLatin1Char('\n')).toStdString(), "")
        << "the demo serves the whole road";
    EXPECT_EQ(warnings.all().toStdString(), "") << "the walk logs no warning";
}

// The README's Finance road is the manager's: each book the hub offers opens writable.
TEST_F(DemoRoadWalkTest, TheManagerKeepsTheBillsVendorsAndCategoriesInFinance)
{
    WarningCapture warnings;
    start();
    signInAtTheMartAsManager();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const struct {
        const char *card;
        const char *location;
        const char *newButton;
    } books[] = {
        {"expensesCard", "/backoffice/expenses", "expensesNew"},
        {"vendorsCard", "/backoffice/vendors", "vendorsNew"},
        {"expenseCategoriesCard", "/backoffice/expense-categories", "expenseCategoriesNew"},
        {"recurringExpensesCard", "/backoffice/recurring-expenses", "recurringNew"},
    };
    for (const auto &book : books) {
        SCOPED_TRACE(book.card);
        ASSERT_TRUE(openFromRail(QStringLiteral("Finance")));
        ASSERT_TRUE(at(QStringLiteral("/backoffice/finance")));
        QWidget *card = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                card =
                    page() ? page()->findChild<QWidget *>(QString::fromLatin1(book.card)) : nullptr;
                return card && card->isVisible();
            },
            10s))
            << "the hub offers it";
        QTest::mouseClick(card, Qt::LeftButton);
        ASSERT_TRUE(at(QString::fromLatin1(book.location)));
        waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
        expectRealPage(QString::fromLatin1(book.location));
        QWidget *add = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                add = page() ? page()->findChild<QWidget *>(QString::fromLatin1(book.newButton))
                             : nullptr;
                return add && add->isVisible();
            },
            10s))
            << "the manager may write it";
    }
    snap(QStringLiteral("finance_recurring"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerPagesTheDemoOrdersAndOpensTheClaimAndTheSplitOrder)
{
    WarningCapture warnings;
    OrdersScreen *orders = openTheMartsOrders();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->list()->tileAt(0)->numberLabel()->toolTip(), QStringLiteral("#1002"));
    snap(QStringLiteral("20_orders"));

    // The second page comes when the list is scrolled to its end.
    QScrollBar *bar = orders->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return orders->model()->rowCount() == 40; }, 10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("21_orders_page_2"));

    // The order with an insurance claim shows its claim.
    OrderDetailSheet *sheet = openOrderRow(orders, QStringLiteral("#965"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->sectionLabels().contains(QStringLiteral("Insurance")))
        << sheet->sectionLabels().join(QStringLiteral(", ")).toStdString();
    QWidget *claim = sheet->findChild<QWidget *>(QStringLiteral("orderInsuranceClaimCard"));
    ASSERT_NE(claim, nullptr);
    if (auto *scroll = sheet->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(claim);
    snap(QStringLiteral("22_order_insurance_claim"), sheet->window());
    closeSheet(sheet);

    // The order served from two locations shows its location groups.
    sheet = openOrderRow(orders, QStringLiteral("#968"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->sectionLabels().contains(QStringLiteral("Fulfillment locations")))
        << sheet->sectionLabels().join(QStringLiteral(", ")).toStdString();
    snap(QStringLiteral("23_order_two_locations"), sheet->window());
    closeSheet(sheet);

    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerRefundsExchangesAndApprovesATransferProofOnTheDemoOrders)
{
    WarningCapture warnings;
    OrdersScreen *orders = openTheMartsOrders();
    ASSERT_NE(orders, nullptr);

    // A paid till order refunded by one unit of its rice.
    OrderDetailSheet *sheet = openOrderRow(orders, QStringLiteral("#1000"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->order().financialStatus(), QStringLiteral("paid"));
    ASSERT_TRUE(pressOrderAction(sheet, OrderActionKind::refund));
    RefundScreen *refund = screenInSheet<RefundScreen>(QStringLiteral("refundBottomSheet"));
    ASSERT_NE(refund, nullptr);
    ASSERT_TRUE(waitUntil([&] { return refund->view() == RefundScreen::View::form; }, 10s));
    snap(QStringLiteral("30_refund_form"), refund->window());
    QRadioButton *partial = refund->partialChoice();
    // A radio button takes clicks on its mark and text only.
    QTest::mouseClick(partial, Qt::LeftButton, {}, QPoint(8, partial->height() / 2));
    ASSERT_NE(refund->plusButton(QStringLiteral("ord-1000-l1")), nullptr);
    QTest::mouseClick(refund->plusButton(QStringLiteral("ord-1000-l1")), Qt::LeftButton);
    EXPECT_FALSE(refund->plusButton(QStringLiteral("ord-1000-l1"))->isEnabled())
        << "the line holds one unit";
    QTest::mouseClick(refund->reasonChip(QStringLiteral("Defective product")), Qt::LeftButton);
    EXPECT_EQ(refund->amountLabel()->text(), QStringLiteral("MVR 85.60")) << "with its tax";
    snap(QStringLiteral("31_refund_one_unit"), refund->window());
    QTest::mouseClick(refund->processButton(), Qt::LeftButton);
    QDialog *confirm = shownDialog(refund, QStringLiteral("refundConfirmDialog"));
    ASSERT_NE(confirm, nullptr);
    const QStringList asked = shownTexts(confirm);
    EXPECT_TRUE(asked.contains(QStringLiteral("Confirm Refund")));
    EXPECT_TRUE(asked.contains(QStringLiteral("MVR 85.60"))) << "the previewed amount";
    snap(QStringLiteral("32_refund_confirm"), confirm);
    ASSERT_NO_FATAL_FAILURE(pressIn(confirm, QStringLiteral("refundConfirmButton")));
    QDialog *done = shownDialog(refund, QStringLiteral("refundDoneDialog"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(shownTexts(done).contains(QStringLiteral("Refund Processed")));
    snap(QStringLiteral("33_refund_processed"), done);
    ASSERT_NO_FATAL_FAILURE(pressIn(done, QStringLiteral("refundDoneButton")));
    ASSERT_TRUE(sheetGone(QStringLiteral("refundBottomSheet")));
    EXPECT_TRUE(orderReloadsAs(sheet, QStringLiteral("partially_refunded")))
        << sheet->order().financialStatus().toStdString();
    const QList<RecordedRequest> refunds =
        retail.requests("POST", QStringLiteral("/api/v1/orders/ord-1000/refund"));
    ASSERT_EQ(refunds.size(), 1) << "one refund recorded";
    EXPECT_EQ(refunds.first().json().value("amount", 0.0), 85.6);
    snap(QStringLiteral("34_order_partially_refunded"), sheet->window());
    closeSheet(sheet);

    // A fulfilled till order with a customer: its soap exchanged for a catalogue product.
    sheet = openOrderRow(orders, QStringLiteral("#997"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(pressOrderAction(sheet, OrderActionKind::exchange));
    OrderAdjustmentDialog *exchange = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (exchange = shownTopLevel<OrderAdjustmentDialog>()); }, 10s));
    EXPECT_EQ(exchange->titleLabel()->text(), QStringLiteral("Exchange #997"));
    snap(QStringLiteral("35_exchange"), exchange);
    QLineEdit *returned = exchange->quantityField(QStringLiteral("ord-997-l2"));
    ASSERT_NE(returned, nullptr);
    returned->selectAll();
    QTest::keyClicks(returned, QStringLiteral("1"));
    QTest::keyClicks(exchange->reasonField(), QStringLiteral("Wrong scent"));
    QTest::mouseClick(exchange->addProductButton(), Qt::LeftButton);
    AdjustmentProductPicker *picker = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            picker = shownTopLevel<AdjustmentProductPicker>();
            return picker && !picker->isLoading() && !picker->rows().isEmpty();
        },
        10s));
    int pick = -1;
    for (int i = 0; i < picker->rows().size() && pick < 0; ++i) {
        if (picker->rows().at(i).selectable)
            pick = i;
    }
    ASSERT_GE(pick, 0) << "the picker offers a product to give";
    const QString given = picker->rows().at(pick).variant.id();
    snap(QStringLiteral("36_exchange_picker"), picker);
    QListWidget *list = picker->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(pick)).center());
    ASSERT_TRUE(waitUntil([&] { return exchange->additionIds() == QStringList{given}; }, 10s))
        << exchange->additionIds().join(u", ").toStdString();
    EXPECT_EQ(exchange->primaryButton()->text(), QStringLiteral("Review changes"));
    QTest::mouseClick(exchange->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            return exchange->primaryButton()->text() == QStringLiteral("Confirm") &&
                   exchange->primaryButton()->isEnabled();
        },
        10s))
        << exchange->errorLabel()->text().toStdString();
    EXPECT_FALSE(exchange->previewTexts().isEmpty());
    snap(QStringLiteral("37_exchange_reviewed"), exchange);
    QTest::mouseClick(exchange->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<OrderAdjustmentDialog>(); }, 10s))
        << exchange->errorLabel()->text().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            return snackTexts()
                       .filter(QStringLiteral("Order items updated; payment due: MVR"))
                       .size() == 1;
        },
        10s))
        << snackTexts().join(u" | ").toStdString();
    EXPECT_EQ(retail.requests("POST", QStringLiteral("/api/v1/orders/ord-997/adjustments")).size(),
              1);
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const LineItemModel &line : sheet->order().lineItems()) {
                if (line.variantId() == given)
                    return true;
            }
            return false;
        },
        10s))
        << "the sheet shows the given product";
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("38_exchange_confirmed"), sheet->window());
    closeSheet(sheet);

    // The bank-transfer order on the second page: its pending receipt approved, the order paid.
    QScrollBar *bar = orders->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return orders->model()->rowCount() == 40; }, 10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    sheet = openOrderRow(orders, QStringLiteral("#971"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->order().financialStatus(), QStringLiteral("pending"));
    ASSERT_TRUE(pressOrderAction(sheet, OrderActionKind::paymentProofs));
    PaymentProofsScreen *proofs =
        screenInSheet<PaymentProofsScreen>(QStringLiteral("paymentProofsSheet"));
    ASSERT_NE(proofs, nullptr);
    // The sheet's own task runs while it is open, so the page is read rather than the tasks.
    ASSERT_TRUE(waitUntil(
        [&] { return proofs->cards().size() == 1 && proofs->summaryCard() != nullptr; }, 10s));
    snap(QStringLiteral("39_payment_proofs"), proofs->window());
    ASSERT_NE(proofs->cards().first()->approveButton(), nullptr);
    QTest::mouseClick(proofs->cards().first()->approveButton(), Qt::LeftButton);
    QDialog *approve = shownDialog(proofs, QStringLiteral("approveProofDialog"));
    ASSERT_NE(approve, nullptr);
    auto *markPaid = approve->findChild<QCheckBox *>(QStringLiteral("proofMarkPaid"));
    ASSERT_NE(markPaid, nullptr);
    if (!markPaid->isChecked())
        QTest::mouseClick(markPaid, Qt::LeftButton, {}, QPoint(8, markPaid->height() / 2));
    EXPECT_TRUE(markPaid->isChecked());
    snap(QStringLiteral("40_approve_proof"), approve);
    ASSERT_NO_FATAL_FAILURE(pressIn(approve, QStringLiteral("proofApproveConfirm")));
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<PaymentProofCard *> cards = proofs->cards();
            return cards.size() == 1 && cards.first()->statusChip()->text() == "APPROVED";
        },
        10s));
    // The order it marked paid is summed up as paid, not as still pending.
    EXPECT_TRUE(waitUntil(
        [&] {
            return proofs->summaryCard() &&
                   shownTexts(proofs->summaryCard()).contains(QStringLiteral("PAID"));
        },
        10s))
        << (proofs->summaryCard() ? shownTexts(proofs->summaryCard()) : QStringList())
               .join(u", ")
               .toStdString();
    snap(QStringLiteral("41_proof_approved"), proofs->window());
    QTest::mouseClick(proofs->shell()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(sheetGone(QStringLiteral("paymentProofsSheet")));
    EXPECT_TRUE(orderReloadsAs(sheet, QStringLiteral("paid")))
        << sheet->order().financialStatus().toStdString();
    snap(QStringLiteral("42_transfer_order_paid"), sheet->window());
    closeSheet(sheet);

    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerEntersAWhatsAppPickupOrderPaidInCash)
{
    WarningCapture warnings;
    OrdersScreen *orders = openTheMartsOrders();
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(orders->newOrderButton()->isVisibleTo(orders));
    QTest::mouseClick(orders->newOrderButton(), Qt::LeftButton);
    NewOrderScreen *entry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            entry = app->findChild<NewOrderScreen *>();
            return entry && entry->isVisible();
        },
        10s));
    ASSERT_FALSE(entry->isRefused());
    entry->channelChips()->chip(QStringLiteral("WhatsApp"))->click();

    // A custom line through its dialog: the product picker's stock depends on the device having
    // reached the server, which this walk does not wait for.
    QTest::mouseClick(entry->customItemButton(), Qt::LeftButton);
    NewOrderCustomLineDialog *custom = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<NewOrderCustomLineDialog *>(top);
                found && found->isVisible())
                custom = found;
        }
        return custom != nullptr;
    }));
    QTest::keyClicks(custom->descriptionField(), QStringLiteral("Birthday cake"));
    QTest::keyClicks(custom->priceField(), QStringLiteral("150"));
    snap(QStringLiteral("24_new_order_custom_item"), custom);
    QTest::mouseClick(custom->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return entry->controller().lines().size() == 1; }, 10s));

    QTest::keyClicks(entry->phoneField(), QStringLiteral("+9607771234"));
    entry->fulfilmentPicker()->segment(NewOrderFulfilment::pickup)->click();
    if (!entry->controller().pickupLocationId()) {
        QComboBox *pickup = entry->pickupChooser()->combo();
        ASSERT_TRUE(waitUntil([&] { return pickup->count() > 0; }, 10s));
        Q_EMIT pickup->activated(0);
    }
    ASSERT_TRUE(entry->controller().pickupLocationId());
    QTest::keyClicks(entry->discounts()->codeField(), QStringLiteral("welcome10"));
    EXPECT_EQ(entry->controller().discountCode(), QStringLiteral("WELCOME10"));
    entry->paymentChips()->chip(QStringLiteral("Cash"))->click();
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("25_new_order_entry"));

    QTest::mouseClick(entry->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !app->findChild<NewOrderScreen *>(); }, 10s));
    SnackBar *snack = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        snack = app->findChild<SnackBar *>();
        return snack && snack->text().startsWith(QStringLiteral("Order #"));
    }));
    EXPECT_TRUE(snack->text().contains(QStringLiteral(" created."))) << snack->text().toStdString();
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("26_new_order_created"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerFindsACustomerRecordsARepaymentAndAddsAnAddress)
{
    WarningCapture warnings;
    start();
    signInAtTheMartAsManager();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(openFromRail(QStringLiteral("Customers")));
    CustomersAdminScreen *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = app->findChild<CustomersAdminScreen *>();
            return list && list->isVisible() && list->model()->rowCount() >= 25;
        },
        10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    expectRealPage(QStringLiteral("customers"));
    snap(QStringLiteral("50_customers"));

    // The search goes to the server 300 ms after the last key.
    QTest::keyClicks(list->searchField(), QStringLiteral("Ibrahim"));
    clock.advance(300ms);
    const auto ibrahimsTile = [list]() -> QWidget * {
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            if (list->model()->customerAt(i).displayName() == QStringLiteral("Ibrahim Moosa"))
                return list->list()->tileAt(i);
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return ibrahimsTile() != nullptr; }, 10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    drainEvents();
    snap(QStringLiteral("51_customers_search"));
    QWidget *tile = ibrahimsTile();
    ASSERT_NE(tile, nullptr) << list->model()->rowCount();
    QTest::mouseClick(tile, Qt::LeftButton);
    CustomerDetailScreen *detail = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            detail = app->findChild<CustomerDetailScreen *>();
            return detail && detail->isVisible() && detail->openLedgerButton() &&
                   detail->openLedgerButton()->isVisible();
        },
        10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    EXPECT_EQ(detail->titleLabel()->text(), QStringLiteral("Ibrahim Moosa"));
    // The demo store has insurance on: the customer's policies card comes once it knows.
    auto *policies = detail->findChild<CustomerInsurancePoliciesPanel *>();
    ASSERT_NE(policies, nullptr);
    EXPECT_TRUE(waitUntil([&] { return policies->isVisible(); }, 10s));
    drainEvents();
    snap(QStringLiteral("52_customer_detail"));

    // The credit ledger, and a repayment recorded on it.
    QTest::mouseClick(detail->openLedgerButton(), Qt::LeftButton);
    CustomerCreditScreen *credit = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            credit = app->findChild<CustomerCreditScreen *>();
            return credit && credit->isVisible() && credit->repaymentButton()->isVisible();
        },
        10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("53_customer_credit"));
    QTest::mouseClick(credit->repaymentButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return credit->repaymentDialog() && credit->repaymentDialog()->isVisible(); }));
    CustomerCreditRepaymentDialog *repayment = credit->repaymentDialog();
    repayment->amountField()->setText(QStringLiteral("20"));
    snap(QStringLiteral("54_customer_repayment"), repayment);
    QTest::mouseClick(repayment->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            return snackTexts().contains(QStringLiteral("Credit repayment recorded successfully"));
        },
        10s))
        << snackTexts().join(QStringLiteral(" | ")).toStdString();
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("55_customer_repayment_recorded"));

    // Back to the customer, then an address added from the editor.
    QTest::mouseClick(credit->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            detail = app->findChild<CustomerDetailScreen *>();
            return detail && detail->isVisible() && detail->editButton() &&
                   detail->editButton()->isVisible();
        },
        10s));
    QTest::mouseClick(detail->editButton(), Qt::LeftButton);
    CustomerEditorScreen *editor = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            editor = app->findChild<CustomerEditorScreen *>();
            return editor && editor->isVisible() && editor->isReady() && editor->addressesSection();
        },
        10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("56_customer_editor"));
    QTest::mouseClick(editor->addressesSection()->addButton(), Qt::LeftButton);
    AddressFormDialog *form = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        form = app->findChild<AddressFormDialog *>();
        if (!form)
            form = shownTopLevel<AddressFormDialog>();
        return form && form->isVisible();
    }));
    form->address1Field()->setText(QStringLiteral("Lot 9"));
    form->cityField()->setText(QStringLiteral("Hulhumale"));
    form->pickCountry();
    ASSERT_TRUE(form->countryChooser()->choose(QStringLiteral("MV")));
    snap(QStringLiteral("57_customer_address"), form);
    form->submit();
    ASSERT_TRUE(
        waitUntil([&] { return snackTexts().contains(QStringLiteral("Address added")); }, 10s))
        << snackTexts().join(QStringLiteral(" | ")).toStdString();
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("58_customer_address_added"));
    expectTheWalkServedAndQuiet(warnings);
}

// From a cold start, whose tax reads are refused before anyone signs in: the register charges
// the mart's GST on a taxable line, not the defaults of those refused reads.
TEST_F(DemoRoadWalkTest, TheRegisterChargesTheMartsGstOnATaxableLineFromAColdStart)
{
    WarningCapture warnings;
    start();
    signInAtTheMartAsManager();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    PosScreen *pos = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            pos = app->findChild<PosScreen *>();
            return pos && pos->isVisible() && pos->gridArea() &&
                   pos->gridArea()->grid()->gridModel()->rowCount() > 0;
        },
        10s));
    ProductGridView *grid = pos->gridArea()->grid();
    drainEvents();
    const QRect tile = grid->visualRect(grid->gridModel()->index(0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());

    CartTaxRow *taxRow = pos->cartPanel()->findChild<CartTaxRow *>();
    ASSERT_NE(taxRow, nullptr);
    const bool charged = waitUntil(
        [&] {
            const TaxSummary summary = container->read(taxSummaryProvider);
            return !summary.isLoading && summary.subtotalCents > 0 && summary.taxCents > 0;
        },
        10s);
    snap(QStringLiteral("59a_register_tax"));
    const TaxSummary summary = container->read(taxSummaryProvider);
    ASSERT_TRUE(charged) << "tax " << summary.taxCents << " on " << summary.subtotalCents;
    EXPECT_EQ(summary.taxLabel, QStringLiteral("GST (7%)"));
    EXPECT_FALSE(summary.taxesIncluded);
    EXPECT_EQ(summary.taxCents, (summary.subtotalCents * 7 + 50) / 100);
    EXPECT_EQ(summary.totalCents, summary.subtotalCents + summary.taxCents);
    EXPECT_TRUE(taxRow->labelText()->text().contains(QStringLiteral("GST (7%)")))
        << taxRow->labelText()->text().toStdString();
    EXPECT_NE(taxRow->amountText()->text(), QStringLiteral("MVR 0.00"));

    // Checkout takes that total by card (cash would ask for a till session first); the receipt
    // and the order the server booked carry the same GST.
    QTest::mouseClick(pos->cartPanel()->checkoutButton(), Qt::LeftButton);
    PaymentScreen *payment = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            payment = app->findChild<PaymentScreen *>();
            return payment && payment->isVisible() &&
                   payment->model().checkoutTotalCents() == summary.totalCents;
        },
        10s))
        << "checkout total " << (payment ? payment->model().checkoutTotalCents() : -1);
    PaymentTenderColumn *tender = payment->tenderColumn();
    for (PaymentMethodButton *button : tender->methodButtons()) {
        if (button->method() == SplitPaymentMethod::card)
            button->click();
    }
    const QString total = QString::number(double(summary.totalCents) / 100.0, 'f', 2);
    tender->amountField()->setFocus();
    tender->amountField()->selectAll();
    QTest::keyClick(tender->amountField(), Qt::Key_Backspace);
    QTest::keyClicks(tender->amountField(), total);
    ASSERT_TRUE(waitUntil([&] { return tender->payButton()->isEnabled(); }, 10s));
    QTest::mouseClick(tender->payButton(), Qt::LeftButton);
    SaleOutcomeDialog *outcome = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            outcome = app->findChild<SaleOutcomeDialog *>();
            return outcome && outcome->isVisible();
        },
        10s))
        << "at " << app->router().location().toStdString() << ", "
        << retail.count("POST", QStringLiteral("/api/v1/orders")) << " orders posted";
    ASSERT_TRUE(outcome->outcome().receipt.has_value());
    const ReceiptData &receipt = *outcome->outcome().receipt;
    EXPECT_EQ(receipt.taxAmount().cents(), summary.taxCents);
    EXPECT_EQ(receipt.total().cents(), summary.totalCents);
    EXPECT_EQ(receipt.taxLabel().value_or(QString()), QStringLiteral("GST (7%)"));

    const QList<RecordedRequest> posts = retail.requests("POST", QStringLiteral("/api/v1/orders"));
    ASSERT_EQ(posts.size(), 1);
    RecordedRequest read = posts.first();
    read.method = "GET";
    read.path = QStringLiteral("/api/v1/orders/") + outcome->outcome().orderId;
    read.rawPath = read.path.toUtf8();
    read.body.clear();
    const Json booked = fieldOf(retail.dispatch(read).body, "data");
    EXPECT_EQ(toCents(DoubleConverter::fromJson(fieldOf(booked, "total_tax"))), summary.taxCents);
    EXPECT_EQ(toCents(DoubleConverter::fromJson(fieldOf(booked, "total_price"))),
              summary.totalCents)
        << "the server books what the till charged";
    EXPECT_EQ(fieldOf(booked, "financial_status"), "paid");
    outcome->finishAnimation();
    outcome->doneButton()->click();
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerSavesACartAsAQuotationSendsItAndConvertsItToAnOrder)
{
    WarningCapture warnings;
    start();
    signInAtTheMartAsManager();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // The register: a product tapped into the cart, and the cart saved as a quotation.
    PosScreen *pos = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            pos = app->findChild<PosScreen *>();
            return pos && pos->isVisible() && pos->gridArea() &&
                   pos->gridArea()->grid()->gridModel()->rowCount() > 0;
        },
        10s));
    ProductGridView *grid = pos->gridArea()->grid();
    drainEvents();
    const QRect tile = grid->visualRect(grid->gridModel()->index(0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, tile.center());
    QToolButton *save = pos->cartPanel()->saveQuotationButton();
    ASSERT_NE(save, nullptr);
    const bool saveShown = waitUntil([&] { return save->isVisible() && save->isEnabled(); }, 10s);
    snap(QStringLiteral("59_register_cart"));
    ASSERT_TRUE(saveShown) << save->isVisible() << save->isEnabled();
    QTest::mouseClick(save, Qt::LeftButton);
    QuotationSavedDialog *saved = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            saved = shownTopLevel<QuotationSavedDialog>();
            return saved != nullptr;
        },
        10s));
    ASSERT_NE(saved->viewButton(), nullptr) << "the quotation's page is built";
    snap(QStringLiteral("60_quotation_saved"), saved);
    QTest::mouseClick(saved->viewButton(), Qt::LeftButton);

    // "View" opens the new quotation's page; it is sent, accepted and converted.
    QuotationDetailScreen *detail = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            detail = app->findChild<QuotationDetailScreen *>();
            return detail && detail->isVisible() && detail->shownQuotation().has_value();
        },
        10s));
    const QString number = detail->shownQuotation()->quotationNumber();
    EXPECT_EQ(detail->shownQuotation()->status(), QuotationStatus::draft);
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    expectRealPage(QStringLiteral("quotation"));
    snap(QStringLiteral("61_quotation_detail"));

    const auto press = [&](QuotationControl control, QuotationStatus after) {
        // The bar is rebuilt from the new status on a later turn.
        QAbstractButton *button = nullptr;
        const bool offered = waitUntil(
            [&] {
                detail = app->findChild<QuotationDetailScreen *>();
                button = detail ? detail->actionBar()->button(control) : nullptr;
                return button && button->isVisible() && button->isEnabled();
            },
            10s);
        if (!offered)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return waitUntil(
            [&] {
                detail = app->findChild<QuotationDetailScreen *>();
                return detail && detail->shownQuotation() &&
                       detail->shownQuotation()->status() == after &&
                       !detail->busyLayer()->isVisible();
            },
            10s);
    };
    ASSERT_TRUE(press(QuotationControl::send, QuotationStatus::sent));
    ASSERT_TRUE(press(QuotationControl::accept, QuotationStatus::accepted));
    ASSERT_TRUE(press(QuotationControl::convert, QuotationStatus::converted));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !snackTexts().filter(QStringLiteral(" created")).isEmpty() &&
                   snackTexts().filter(QStringLiteral(" created")).front().startsWith(u"Order ");
        },
        10s))
        << snackTexts().join(u" | ").toStdString();
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("62_quotation_converted"));

    // Back, with nothing to go back to, is the list: the quotation is there, converted.
    QTest::mouseClick(detail->backButton(), Qt::LeftButton);
    QuotationsScreen *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = app->findChild<QuotationsScreen *>();
            return list && list->isVisible() && list->model()->rowCount() > 0;
        },
        10s));
    QTest::keyClicks(list->searchField(), number);
    clock.advance(350ms);
    const auto findRow = [&]() -> std::optional<QuotationModel> {
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            if (list->model()->quotationAt(i).quotationNumber() == number)
                return list->model()->quotationAt(i);
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return findRow().has_value(); }, 10s));
    EXPECT_EQ(findRow()->status(), QuotationStatus::converted);
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    drainEvents();
    snap(QStringLiteral("63_quotations_converted"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheBistroManagerCountsTheDrawerOpensAFloatPaysOutClosesAndListsPayments)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("cash")));
    CashDrawerScreen *drawer = nullptr;
    const auto drawerSettled = [&] {
        const CashDrawerState &state = container->read(cashDrawerProvider);
        return state.loaded && !state.isLoading && !state.isSaving;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            drawer = app->findChild<CashDrawerScreen *>();
            return drawer && drawer->isVisible() && drawerSettled();
        },
        10s));
    expectRealPage(QStringLiteral("cash drawer"));
    // One cash operation through its dialog; a completed close may show its Z report, which the
    // walk reads and closes.
    const auto operate = [&](QPushButton *button, const QString &amount, const QString &notes,
                             const QString &step) {
        ASSERT_TRUE(button && button->isEnabled()) << step.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        CashDrawerEntryDialog *entry = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] {
                entry = drawer->findChild<CashDrawerEntryDialog *>();
                return entry && entry->isVisible();
            },
            10s));
        QTest::keyClicks(entry->amountField(), amount);
        entry->notesField()->setPlainText(notes);
        snap(step, entry);
        const QPointer<CashDrawerEntryDialog> shown(entry);
        QTest::mouseClick(entry->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); }, 10s))
            << (shown ? shown->errorLabel()->text().toStdString() : std::string());
        const auto report = [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(w);
                if (dialog && dialog->isVisible() &&
                    dialog->windowTitle() == QStringLiteral("End-of-session report (Z)"))
                    return dialog;
            }
            return static_cast<QDialog *>(nullptr);
        };
        waitUntil([&] { return report() || (runningBackgroundTasks() == 0 && drawerSettled()); },
                  10s);
        if (QDialog *z = report()) {
            snap(step + QStringLiteral("_z_report"), z);
            z->reject();
        }
        waitUntil([&] { return runningBackgroundTasks() == 0 && drawerSettled(); }, 10s);
        drainEvents();
    };

    // The demo day's session is open with its 1,500.00 float: counted and closed first.
    ASSERT_TRUE(drawer->openView()->isVisible());
    operate(drawer->closeSessionButton(), QStringLiteral("1500"), QString(),
            QStringLiteral("cash_drawer_walk_close_day"));
    ASSERT_TRUE(drawer->closedCard()->isVisible());
    snap(QStringLiteral("cash_drawer_walk_closed"));

    operate(drawer->openSessionButton(), QStringLiteral("1000"), QStringLiteral("Evening float"),
            QStringLiteral("cash_drawer_walk_open"));
    ASSERT_TRUE(drawer->openView()->isVisible());
    EXPECT_EQ(container->read(cashDrawerProvider).summary.cents(QStringLiteral("opening_amount")),
              100000);
    operate(drawer->movementButton(QStringLiteral("paid_out")), QStringLiteral("50"),
            QStringLiteral("Ice delivery"), QStringLiteral("cash_drawer_walk_paid_out"));
    ASSERT_EQ(drawer->activityModel()->rowCount(), 1);
    EXPECT_EQ(container->read(cashDrawerProvider).summary.cents(QStringLiteral("expected_amount")),
              95000);
    snap(QStringLiteral("cash_drawer_walk_session"));
    operate(drawer->closeSessionButton(), QStringLiteral("950"), QString(),
            QStringLiteral("cash_drawer_walk_close"));
    ASSERT_TRUE(drawer->closedCard()->isVisible());
    EXPECT_FALSE(container->read(cashDrawerProvider).error);

    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("payments")));
    PaymentsScreen *payments = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            payments = app->findChild<PaymentsScreen *>();
            return payments && payments->isVisible() && !payments->cards().isEmpty();
        },
        10s));
    waitUntil([] { return runningBackgroundTasks() == 0; }, 10s);
    snap(QStringLiteral("cash_drawer_walk_transactions"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerOpensTheBistroStaffFromTheManagementHub)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub != nullptr;
        },
        10s));
    bool offered = false;
    for (int group = 0; group < hub->groups().size(); ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("staff")) {
                EXPECT_EQ(pages.at(at).label, QStringLiteral("Staff"));
                hub->choose(group, at);
                offered = true;
            }
        }
    }
    ASSERT_TRUE(offered) << "the hub offers its staff page";
    StaffManagementScreen *staff = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            staff = hub->findChild<StaffManagementScreen *>();
            return staff && staff->isVisible() && staff->staffCards().size() == 4;
        },
        10s))
        << "the bistro's active staff are listed";
    // The cards are shown once the page has laid them out, which a loaded machine may not have
    // done yet when they exist.
    const QStringList names{QStringLiteral("Fathimath Zahir"), QStringLiteral("Ahmed Rizwan"),
                            QStringLiteral("Aminath Leena"), QStringLiteral("Hassan Nizam")};
    waitUntil(
        [&] {
            const QStringList texts = shownTexts(staff);
            return std::all_of(names.begin(), names.end(),
                               [&texts](const QString &name) { return texts.contains(name); });
        },
        10s);
    const QStringList texts = shownTexts(staff);
    for (const QString &name : names)
        EXPECT_TRUE(texts.contains(name)) << name.toStdString();
    snap(QStringLiteral("19_restaurant_staff"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheBistroManagerPagesAWeeksOrdersReportAndExportsIt)
{
    WarningCapture warnings;
    auto saver = std::make_shared<RecordingSaveFileDialog>();
    setSaveFileDialogForTests(saver);
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("reports")));
    RestaurantReportsDashboard *reports = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            reports = page() ? page()->findChild<RestaurantReportsDashboard *>() : nullptr;
            return reports && reports->tableModel() && reports->tableModel()->totalRows() > 0;
        },
        10s))
        << "today's report shows";
    // The morning's few orders today; the week before holds the bistro's history.
    for (QPushButton *chip :
         reports->findChildren<QPushButton *>(QStringLiteral("restaurantReportsPeriod"))) {
        if (chip->text() == QStringLiteral("Last 7 days"))
            chip->click();
    }
    for (QPushButton *chip :
         reports->findChildren<QPushButton *>(QStringLiteral("restaurantReportsSection"))) {
        if (chip->text() == QStringLiteral("Orders"))
            chip->click();
    }
    ASSERT_EQ(reports->section(), QStringLiteral("orders"));
    ASSERT_TRUE(waitUntil(
        [&] { return reports->tableModel() && reports->tableModel()->totalRows() > 50; }, 10s))
        << "a week of the bistro's orders";
    OperationalReportTableModel *orders = reports->tableModel();
    reports->findChild<QToolButton *>(QStringLiteral("restaurantReportsNextPage"))->click();
    EXPECT_EQ(orders->page(), 1);
    snap(QStringLiteral("19_2_restaurant_reports"));
    reports->findChild<QPushButton *>(QStringLiteral("restaurantReportsExport"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return !reports->exporting() && !saver->suggested.isEmpty(); }, 10s));
    const QString today = demoToday().toString(QStringLiteral("yyyy-MM-dd"));
    const QString weekAgo = demoToday().addDays(-6).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(saver->suggested.first(),
              QStringLiteral("restaurant_%1_orders_%2_%3.csv")
                  .arg(QString::fromLatin1(demo::kBistroId), weekAgo, today));
    QFile saved(saver->folder.filePath(saver->suggested.first()));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("Order,Date,Type,Server,Covers,Total\n"));
    setSaveFileDialogForTests(nullptr);
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, AtTheBistroAServerClocksInOnTheTimeClock)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());
    // The destination, from the rail or from the title bar's own "Time Clock".
    if (!openRestaurantDestination(QStringLiteral("time_clock"))) {
        auto *titleButton =
            page()->findChild<QAbstractButton *>(QStringLiteral("restaurantNavTimeClock"));
        ASSERT_NE(titleButton, nullptr);
        QTest::mouseClick(titleButton, Qt::LeftButton);
    }
    TimeClockScreen *timeClock = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            timeClock = app->findChild<TimeClockScreen *>();
            return timeClock && timeClock->isVisible() && timeClock->staffPicker()->isVisible();
        },
        10s));
    EXPECT_EQ(timeClock->title(), QStringLiteral("Time Clock"));
    QComboBox *picker = timeClock->staffPicker();
    const int server = picker->findData(demo::bistroStaffId(602));
    ASSERT_GE(server, 0);
    picker->setCurrentIndex(server);
    Q_EMIT picker->activated(server);
    for (const QChar digit : QString::fromLatin1(demo::kBistroTimeClockPin))
        QTest::mouseClick(timeClock->pad()->digitKey(digit.digitValue()), Qt::LeftButton);
    snap(QStringLiteral("70_time_clock_pin_typed"));
    ASSERT_TRUE(timeClock->verifyButton()->isEnabled());
    QTest::mouseClick(timeClock->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return timeClock->actionButtons().size() == 1; }, 10s));
    QPushButton *clockIn = timeClock->actionButtons().first();
    EXPECT_EQ(clockIn->text(), QStringLiteral("Clock In"));
    snap(QStringLiteral("71_time_clock_verified"));
    QTest::mouseClick(clockIn, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return timeClock->successBanner()->isVisible(); }, 10s));
    EXPECT_TRUE(timeClock->successBannerText()->text().startsWith(QStringLiteral("Clocked in")));
    EXPECT_EQ(timeClock->successBannerText()->text(), QStringLiteral("Clocked in — Ahmed Rizwan"));
    EXPECT_EQ(timeClock->typedDigits(), 0);
    snap(QStringLiteral("72_time_clock_clocked_in"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerAddsATableInFloorPlanSetupAndItIsOnTheFloor)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // "Management" → "Floor Plan Setup": the bistro's plans, the main dining room first.
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            return (hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr);
        },
        10s));
    bool chosen = false;
    for (int group = 0; group < hub->groups().size() && !chosen; ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("floor_setup")) {
                EXPECT_EQ(pages.at(at).label, QStringLiteral("Floor Plan Setup"));
                hub->choose(group, at);
                chosen = true;
            }
        }
    }
    ASSERT_TRUE(chosen) << "the hub offers Floor Plan Setup";
    FloorPlanSetupScreen *setup = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            setup = hub->currentPage() ? hub->currentPage()->findChild<FloorPlanSetupScreen *>()
                                       : nullptr;
            if (!setup && hub->currentPage())
                setup = qobject_cast<FloorPlanSetupScreen *>(hub->currentPage());
            return setup && setup->isVisible() && !setup->controller().state().loading &&
                   setup->controller().state().tables.size() == 8;
        },
        10s))
        << "the setup page shows the main dining room's eight tables";
    EXPECT_EQ(setup->controller().activePlan()->name(), QStringLiteral("Main Dining"));
    snap(QStringLiteral("floor_setup_1_sections"));

    // "Tables" → "New Table": T9 by the windows.
    if (setup->isWide())
        setup->rightTabs()->setCurrentIndex(1);
    else
        setup->narrowTabs()->setCurrentIndex(2);
    drainEvents();
    FloorPlanTablesPane *tables = setup->tablesPane();
    ASSERT_TRUE(tables->newTableButton()->isEnabled());
    QTest::mouseClick(tables->newTableButton(), Qt::LeftButton);
    FloorTableDialog *dialog = waitForTopLevel<FloorTableDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->sectionChoice()->currentText(), QStringLiteral("Window"));
    dialog->nameField()->setText(QStringLiteral("T9"));
    dialog->maxField()->setText(QStringLiteral("6"));
    snap(QStringLiteral("floor_setup_2_new_table"), dialog);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<FloorTableDialog>(); }, 10s));
    ASSERT_TRUE(waitUntil(
        [&] {
            return tables->row(QStringLiteral("tbl-new-1")) != nullptr &&
                   !setup->controller().state().loading;
        },
        10s))
        << "the new table is listed after the reload";
    EXPECT_EQ(restaurant.requests("POST", QStringLiteral("/api/v1/tables")).size(), 1);
    EXPECT_FALSE(restaurant.requests("POST", QStringLiteral("/api/v1/tables"))
                     .first()
                     .header("idempotency-key")
                     .isEmpty());
    snap(QStringLiteral("floor_setup_3_table_added"));

    // The live floor reloaded after the write: T9 is on the main dining room's floor.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const TableModel &table : container->read(floorPlanProvider).tables) {
                if (table.name() == QStringLiteral("T9"))
                    return true;
            }
            return false;
        },
        10s))
        << "the floor state shows the table";
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerShowsATablesQrCardAndAcknowledgesTheGuestsBillRequest)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());

    // "Table QR Codes" of the hub's settings: the main dining room's first table and its code.
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub != nullptr;
        },
        10s));
    bool chosen = false;
    for (int group = 0; group < hub->groups().size() && !chosen; ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("table_qr")) {
                hub->choose(group, at);
                chosen = true;
                break;
            }
        }
    }
    ASSERT_TRUE(chosen) << "the hub lists Table QR Codes";
    TableQrManagementScreen *codes = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            codes = hub->currentPage() ? hub->currentPage()->findChild<TableQrManagementScreen *>()
                                       : nullptr;
            return codes && codes->codeView() && codes->linkLabel() && codes->tasks().isIdle();
        },
        10s))
        << "the page shows a table's code";
    EXPECT_EQ(codes->tableBox()->currentText(), QStringLiteral("T1 (1)"));
    EXPECT_TRUE(codes->linkLabel()->text().startsWith(
        QStringLiteral("https://order.kelvra.test/bistro/tbl-1")));
    EXPECT_TRUE(codes->orderingSwitch()->isChecked());
    snap(QStringLiteral("70_restaurant_table_qr_codes"));

    // The home's rail counts the guest at T4 who asked for the bill, whatever page is shown.
    const auto guestBadge = [&] {
        auto *home = app->findChild<RestaurantPosScreen *>();
        return home && home->shell() ? home->shell()->guestRequestCount() : -1;
    };
    ASSERT_TRUE(waitUntil([&] { return guestBadge() == 1; }, 10s))
        << "the frame counts the pending guest request";
    // "Guest Requests": the guest at T4 asked for the bill; acknowledged, the list is empty.
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("guest_requests")));
    GuestRequestsScreen *requests = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            requests = page() ? page()->findChild<GuestRequestsScreen *>() : nullptr;
            return requests && requests->rowTitles().size() == 1;
        },
        10s))
        << "the demo's pending request is listed";
    EXPECT_EQ(requests->rowTitles().first(), QStringLiteral("T4 - Bill requested"));
    snap(QStringLiteral("71_restaurant_guest_requests"));
    QTest::mouseClick(requests->acknowledgeButton(QStringLiteral("gr-1")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return requests->rowTitles().isEmpty(); }, 10s));
    EXPECT_EQ(
        restaurant.requests("POST", QStringLiteral("/api/v1/guest-requests/gs-1/gr-1/acknowledge"))
            .size(),
        1);
    snap(QStringLiteral("72_restaurant_guest_requests_done"));
    ASSERT_TRUE(waitUntil([&] { return guestBadge() == 0; }, 10s)) << "no request waits any more";

    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerPlansAShiftOnThisWeeksRosterFromTheManagementHub)
{
    WarningCapture warnings;
    // The bistro's roster for the week of the walk's own clock.
    registerDemoRestaurantShiftRoutes(restaurant, clock.now().date());
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub != nullptr;
        },
        10s));
    bool offered = false;
    for (int group = 0; group < hub->groups().size(); ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("shifts")) {
                EXPECT_EQ(pages.at(at).label, QStringLiteral("Shifts"));
                EXPECT_EQ(hub->groups().at(group).label, QStringLiteral("Team"));
                hub->choose(group, at);
                offered = true;
            }
        }
    }
    ASSERT_TRUE(offered) << "the hub offers its shifts page";
    ShiftsScreen *shifts = nullptr;
    const auto weekCount = [&] { return shifts ? shifts->countLine()->text() : QString(); };
    ASSERT_TRUE(waitUntil(
        [&] {
            shifts = hub->findChild<ShiftsScreen *>();
            return shifts && shifts->isVisible() &&
                   weekCount() == QStringLiteral("18 shifts this week") &&
                   shifts->createButton()->isVisible();
        },
        10s))
        << "this week's roster is loaded for a manager";
    const QDate monday = clock.now().date().addDays(1 - clock.now().date().dayOfWeek());
    EXPECT_EQ(shifts->displayedMonday(), monday);
    shifts->tabs()->setCurrentIndex(1);
    drainEvents();
    snap(QStringLiteral("73_restaurant_shifts_week"));

    QTest::mouseClick(shifts->createButton(), Qt::LeftButton);
    ShiftEditorDialog *editor = waitForTopLevel<ShiftEditorDialog>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->staffPicker()->count() == 4; }, 10s));
    const int hassan = editor->staffPicker()->findData(demo::bistroStaffId(604));
    ASSERT_GE(hassan, 0);
    editor->staffPicker()->setCurrentIndex(hassan);
    Q_EMIT editor->staffPicker()->activated(hassan);
    EXPECT_EQ(editor->rolePicker()->currentText(), QStringLiteral("Cook"));
    editor->setStartTime(QTime(22, 0));
    editor->setEndTime(QTime(6, 0));
    editor->nextDaySwitch()->setChecked(true);
    EXPECT_EQ(editor->summaryLabel()->text(), QStringLiteral("8h 0m scheduled | Ends next day"));
    snap(QStringLiteral("74_restaurant_shift_editor"), editor);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<ShiftEditorDialog>() == nullptr; }, 10s));
    ASSERT_TRUE(
        waitUntil([&] { return weekCount() == QStringLiteral("19 shifts this week"); }, 10s))
        << "the new shift is on the roster";
    const Json sent = restaurant.requests("POST", QStringLiteral("/api/v1/shifts")).first().json();
    EXPECT_EQ(fieldOf(sent, "staff_id"), demo::bistroStaffId(604).toStdString());
    const QString day = clock.now().date().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(fieldOf(sent, "scheduled_start"),
              (day + QStringLiteral("T22:00:00.000")).toStdString());
    snap(QStringLiteral("75_restaurant_shifts_planned"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerPostsAnAnnouncementAndStartsATaskOnStaffOperations)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub != nullptr;
        },
        10s));
    bool offered = false;
    for (int group = 0; group < hub->groups().size(); ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("staff_ops")) {
                EXPECT_EQ(pages.at(at).label, QStringLiteral("Staff Operations"));
                hub->choose(group, at);
                offered = true;
            }
        }
    }
    ASSERT_TRUE(offered) << "the hub offers its staff operations page";
    using Tab = StaffOpsScreen::Tab;
    StaffOpsScreen *ops = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            ops = hub->findChild<StaffOpsScreen *>();
            return ops && ops->isVisible() && ops->cards(Tab::announcements).size() == 2 &&
                   ops->cards(Tab::tasks).size() == 3;
        },
        10s))
        << "the demo's announcements and tasks are listed";
    EXPECT_EQ(ops->badge(Tab::messages)->text(), QStringLiteral("2"));
    EXPECT_EQ(ops->badge(Tab::certifications)->text(), QStringLiteral("1"));
    snap(QStringLiteral("80_staff_ops_certifications"));
    ops->showTab(Tab::announcements);
    drainEvents();
    EXPECT_TRUE(shownTexts(ops).contains(QStringLiteral("Welcome to the winter menu")));
    snap(QStringLiteral("81_staff_ops_announcements"));

    QTest::mouseClick(ops->newAnnouncementButton(), Qt::LeftButton);
    AnnouncementEditorDialog *editor = waitForTopLevel<AnnouncementEditorDialog>();
    ASSERT_NE(editor, nullptr);
    editor->titleField()->setText(QStringLiteral("Staff party"));
    editor->messageField()->setPlainText(QStringLiteral("Friday after close, upstairs."));
    editor->acknowledgmentBox()->setChecked(true);
    snap(QStringLiteral("82_staff_ops_announcement_editor"), editor);
    QTest::mouseClick(editor->postButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            return shownTopLevel<AnnouncementEditorDialog>() == nullptr &&
                   ops->cards(Tab::announcements).size() == 3;
        },
        10s))
        << "the editor closes on the board with the new announcement";
    drainEvents();
    EXPECT_TRUE(shownTexts(ops).contains(QStringLiteral("Staff party")));

    ops->showTab(Tab::tasks);
    drainEvents();
    QToolButton *startButton = nullptr;
    for (QFrame *card : ops->cards(Tab::tasks))
        if (auto *button = card->findChild<QToolButton *>(QStringLiteral("staffOpsTaskStart")))
            startButton = button;
    ASSERT_NE(startButton, nullptr);
    QTest::mouseClick(startButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QFrame *card : ops->cards(Tab::tasks))
                if (card->findChild<QToolButton *>(QStringLiteral("staffOpsTaskStart")))
                    return false;
            return container->read(staffOpsProvider).hasLoaded &&
                   !container->read(staffOpsProvider).isSaving;
        },
        10s))
        << "the started task is in progress";
    snap(QStringLiteral("83_staff_ops_task_started"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheManagerApprovesTheOpenShiftClaimAndAcknowledgesTheViolation)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());

    // "Scheduling" of the hub's team pages: tomorrow's server shift with Aminath's claim.
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub != nullptr;
        },
        10s));
    bool chosen = false;
    for (int group = 0; group < hub->groups().size() && !chosen; ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("scheduling")) {
                EXPECT_EQ(pages.at(at).label, QStringLiteral("Scheduling"));
                hub->choose(group, at);
                chosen = true;
                break;
            }
        }
    }
    ASSERT_TRUE(chosen) << "the hub lists Scheduling";
    SchedulingScreen *scheduling = nullptr;
    const auto postingCard = [&](const QString &id, SchedulingScreen::Tab tab) -> QFrame * {
        for (QFrame *card : scheduling->cards(tab))
            if (card->property("itemId").toString() == id)
                return card;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            scheduling =
                hub->currentPage() ? hub->currentPage()->findChild<SchedulingScreen *>() : nullptr;
            return scheduling && scheduling->tasks().isIdle() &&
                   SchedulingScreen::cardButton(
                       postingCard(QStringLiteral("os-1"), SchedulingScreen::openShiftsTab),
                       QStringLiteral("Approve claim"));
        },
        10s))
        << "the demo's open shift and its claim are shown to the manager";
    const QStringList posting =
        shownTexts(postingCard(QStringLiteral("os-1"), SchedulingScreen::openShiftsTab));
    EXPECT_TRUE(posting.contains(QStringLiteral("Pending claim: Aminath Leena")));
    EXPECT_EQ(scheduling->badgeText(SchedulingScreen::complianceTab), QStringLiteral("2"));
    snap(QStringLiteral("73_restaurant_scheduling_open_shifts"));
    drainEvents();

    QTest::mouseClick(SchedulingScreen::cardButton(
                          postingCard(QStringLiteral("os-1"), SchedulingScreen::openShiftsTab),
                          QStringLiteral("Approve claim")),
                      Qt::LeftButton);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<ConfirmDialog *>(window);
                    dialog && dialog->isVisible())
                    question = dialog;
            return question != nullptr;
        },
        10s));
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Approve claim?"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            QFrame *card = postingCard(QStringLiteral("os-1"), SchedulingScreen::openShiftsTab);
            return scheduling->tasks().isIdle() && card &&
                   shownTexts(card).contains(QStringLiteral("Filled"));
        },
        10s))
        << "the approved claim fills the shift";
    EXPECT_EQ(
        restaurant
            .requests("POST",
                      QStringLiteral("/api/v1/restaurants/21/open-shifts/os-1/claims/cl-1/approve"))
            .size(),
        1);

    // "Compliance": the missed break is acknowledged and keeps its Resolve.
    scheduling->tabs()->setCurrentIndex(SchedulingScreen::complianceTab);
    drainEvents();
    QTest::mouseClick(SchedulingScreen::cardButton(
                          postingCard(QStringLiteral("cv-1"), SchedulingScreen::complianceTab),
                          QStringLiteral("Ack")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] {
            QFrame *card = postingCard(QStringLiteral("cv-1"), SchedulingScreen::complianceTab);
            return scheduling->tasks().isIdle() && card &&
                   !SchedulingScreen::cardButton(card, QStringLiteral("Ack")) &&
                   SchedulingScreen::cardButton(card, QStringLiteral("Resolve"));
        },
        10s));
    EXPECT_EQ(restaurant
                  .requests("POST", QStringLiteral("/api/v1/restaurants/21/compliance/violations/"
                                                   "cv-1/acknowledge"))
                  .size(),
              1);
    snap(QStringLiteral("74_restaurant_scheduling_compliance"));
    expectTheWalkServedAndQuiet(warnings);
}

TEST_F(DemoRoadWalkTest, TheBistroManagerAdjustsCountsAddsASupplierAndLogsWaste)
{
    WarningCapture warnings;
    start();
    signInAtTheBistroAsManager();
    ASSERT_FALSE(HasFatalFailure());

    // "Management" → "Stock & Purchasing" of the hub's "Inventory" group.
    ASSERT_TRUE(openRestaurantDestination(QStringLiteral("management")));
    RestaurantManagementScreen *hub = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            hub = page() ? page()->findChild<RestaurantManagementScreen *>() : nullptr;
            return hub != nullptr;
        },
        10s));
    bool chosen = false;
    for (int group = 0; group < hub->groups().size() && !chosen; ++group) {
        const QList<RestaurantManagementPage> &pages = hub->groups().at(group).pages;
        for (int at = 0; at < pages.size(); ++at) {
            if (pages.at(at).id == QStringLiteral("inventory")) {
                EXPECT_EQ(hub->groups().at(group).label, QStringLiteral("Inventory"));
                EXPECT_EQ(pages.at(at).label, QStringLiteral("Stock & Purchasing"));
                hub->choose(group, at);
                chosen = true;
                break;
            }
        }
    }
    ASSERT_TRUE(chosen) << "the hub lists Stock & Purchasing";
    InventoryHubScreen *inventory = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            inventory = hub->currentPage() ? hub->currentPage()->findChild<InventoryHubScreen *>()
                                           : nullptr;
            return inventory && inventory->tasks().isIdle() &&
                   inventory->model(InventoryHubScreen::stockTab)->rowCount() > 0;
        },
        10s))
        << "the bistro's stock is shown";
    const auto shown = [&](InventoryHubScreen::Tab tab) {
        QStringList titles;
        InventoryFilterProxy *filter = inventory->filter(tab);
        for (int row = 0; row < filter->rowCount(); ++row)
            titles.append(filter->index(row, 0).data(ServiceBoardModel::titleRole).toString());
        return titles;
    };
    const auto quantityOf = [&](const QString &name) {
        const int row = int(shown(InventoryHubScreen::stockTab).indexOf(name));
        return row < 0 ? QString()
                       : inventory->filter(InventoryHubScreen::stockTab)
                             ->index(row, 0)
                             .data(ServiceBoardModel::linesRole)
                             .toStringList()
                             .value(0);
    };
    const auto dialogOf = [](auto *none) {
        using Dialog = std::remove_pointer_t<decltype(none)>;
        Dialog *found = nullptr;
        waitUntil(
            [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
                        found = dialog;
                return found != nullptr;
            },
            10s);
        return found;
    };
    // A write has ended and its reload is shown.
    const auto settled = [&] {
        return waitUntil(
            [&] { return inventory->tasks().isIdle() && inventory->countButton()->isEnabled(); },
            10s);
    };

    // The bar's low rows under "Low stock".
    inventory->locationChoice()->setCurrentText(QStringLiteral("bar"));
    inventory->lowStockSwitch()->setChecked(true);
    const QStringList low = shown(InventoryHubScreen::stockTab);
    EXPECT_TRUE(low.contains(QStringLiteral("Coffee beans")));
    EXPECT_TRUE(low.contains(QStringLiteral("Limes")));
    EXPECT_FALSE(low.contains(QStringLiteral("Tonic water")));
    snap(QStringLiteral("84_restaurant_inventory_bar_low"));
    inventory->lowStockSwitch()->setChecked(false);

    // An adjustment of the bar's lemons: 2 and 3 more.
    EXPECT_EQ(quantityOf(QStringLiteral("Lemons")),
              QStringLiteral("2.00 kg - available 2.00 · par 3"));
    inventory->chooseStep(
        InventoryHubScreen::stockTab,
        int(shown(InventoryHubScreen::stockTab).indexOf(QStringLiteral("Lemons"))),
        InventoryHubScreen::adjustStep);
    auto *adjust = dialogOf(static_cast<InventoryAdjustDialog *>(nullptr));
    ASSERT_NE(adjust, nullptr);
    adjust->deltaField()->setText(QStringLiteral("3"));
    adjust->reasonField()->setText(QStringLiteral("Market run"));
    adjust->confirmButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return quantityOf(QStringLiteral("Lemons")).startsWith(QStringLiteral("5.00 kg")); },
        10s))
        << "the served stock moved";
    settled();

    // A count of the bar's limes.
    inventory->countButton()->click();
    auto *count = dialogOf(static_cast<InventoryCountDialog *>(nullptr));
    ASSERT_NE(count, nullptr);
    for (int row = 0; row < count->table()->rowCount(); ++row)
        if (count->table()->item(row, 0)->text() == QStringLiteral("Limes (kg)"))
            count->table()->item(row, 1)->setText(QStringLiteral("6"));
    count->confirmButton()->click();
    // Reviewed against the stock held, then applied.
    ASSERT_TRUE(waitUntil([&] { return count->reviewTable()->isVisible(); }));
    EXPECT_EQ(count->reviewTable()->rowCount(), 1);
    count->applyButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return quantityOf(QStringLiteral("Limes")).startsWith(QStringLiteral("6.00 kg")); },
        10s))
        << "the count set the served stock";
    settled();

    // A supplier added by its name alone.
    inventory->tabs()->setCurrentIndex(InventoryHubScreen::suppliersTab);
    inventory->newButton(InventoryHubScreen::suppliersTab)->click();
    auto *editor = dialogOf(static_cast<InventoryEntityDialog *>(nullptr));
    ASSERT_NE(editor, nullptr);
    editor->field(QStringLiteral("name"))->setText(QStringLiteral("Hulhumalé Greens"));
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return shown(InventoryHubScreen::suppliersTab)
                .contains(QStringLiteral("Hulhumalé Greens"));
        },
        10s));
    settled();

    // Waste logged at the bar.
    inventory->tabs()->setCurrentIndex(InventoryHubScreen::wasteTab);
    inventory->newButton(InventoryHubScreen::wasteTab)->click();
    auto *waste = dialogOf(static_cast<InventoryWasteDialog *>(nullptr));
    ASSERT_NE(waste, nullptr);
    waste->ingredientChoice()->setCurrentText(QStringLiteral("Mint"));
    waste->reasonChoice()->setCurrentText(QStringLiteral("Dropped"));
    waste->quantityField()->setText(QStringLiteral("1"));
    waste->confirmButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return shown(InventoryHubScreen::wasteTab).value(0) == QStringLiteral("Mint"); },
        10s));
    settled();
    snap(QStringLiteral("85_restaurant_inventory_waste"));
    expectTheWalkServedAndQuiet(warnings);
}
