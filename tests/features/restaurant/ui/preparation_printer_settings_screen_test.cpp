// The kitchen stations and printers page of the demo bistro over the restaurant fake, a real
// SQLite cache and loopback printers: the station list and its filters, a Grill printer probed,
// saved and printing, the host and port checks before any probe, the station editor's create,
// edit and delete, and a routing change that moves printed lines to the station's printer.

#include "features/restaurant/settings/ui/preparation_printer_settings_screen.h"

#include "data/api/restaurant/kitchen_station_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/settings/state/preparation_setup_controller.h"
#include "features/restaurant/settings/ui/preparation_setup_dialogs.h"
#include "features/restaurant/settings/ui/restaurant_settings_screen.h"
#include "foundation/theme/app_theme.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "session/auth_state.h"
#include "session/entries/kitchen_station_api_provider.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/preparation_print_fixture.h"
#include "support/raw_tcp_fake.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

AuthState preparationBistroSession(const char *storeId = demo::kBistroId)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .user = UserModel({.id = "1001", .name = "Aisha"}),
                      .selectedStore = StoreModel({.id = storeId, .name = "Kelvra Demo Bistro"}),
                      .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath"}),
                      .selectedStoreBackend = StoreBackend::restaurant});
}

class PreparationPrinterSettingsScreenTest : public BackendSessionFixture {
protected:
    PreparationPrinterSettingsScreenTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        registerDemoRestaurantRoutes(restaurant);
        session = overrideAuth(container, preparationBistroSession());
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
    }
    ~PreparationPrinterSettingsScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        database->close();
        qApp->setStyleSheet(m_sheet);
    }

    RestaurantPreparationPrinterSettingsScreen *open()
    {
        screen =
            new RestaurantPreparationPrinterSettingsScreen(container, false, [this] { ++backs; });
        screen->resize(1000, 1100);
        screen->show();
        EXPECT_TRUE(waitUntil([this] { return !screen->controller().state().loading; }));
        return screen;
    }
    bool settled() { return screen->tasks().isIdle() && !screen->controller().state().busy; }
    template<typename T> T *dialog()
    {
        waitUntil([this] { return qobject_cast<T *>(screen->openDialog()) != nullptr; });
        return qobject_cast<T *>(screen->openDialog());
    }
    QString cardText(const QString &stationId, const char *part)
    {
        QFrame *card = screen->stationCard(stationId);
        QLabel *label = card ? card->findChild<QLabel *>(QString::fromLatin1(part)) : nullptr;
        return label ? label->text().trimmed() : QString();
    }
    void press(const QString &stationId, const char *button)
    {
        QFrame *card = screen->stationCard(stationId);
        ASSERT_TRUE(card) << stationId.toStdString();
        card->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    }
    QList<PreparationPrinterDestination> savedPrinters()
    {
        return await(container.read(restaurantPreparationPrintServiceProvider)->configuration());
    }
    PreparationPrinterEditor *printerEditor(const QString &stationId, const QString &host,
                                            const QString &port)
    {
        press(stationId, "stationCardPrinter");
        auto *editor = dialog<PreparationPrinterEditor>();
        if (editor) {
            editor->addressField()->setText(host);
            editor->portField()->setText(port);
        }
        return editor;
    }
    bool dialogClosed() { return !screen->openDialog(); }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"prep.sqlite"_s));
    std::shared_ptr<TestAuthNotifier> session;
    RawTcpFake grillPrinter;
    RawTcpFake barPrinter;
    QPointer<RestaurantPreparationPrinterSettingsScreen> screen;
    int backs = 0;

private:
    QString m_sheet;
};

} // namespace

TEST_F(PreparationPrinterSettingsScreenTest, TheBistrosStationsShowWithTheirAreasAndFilters)
{
    open();
    EXPECT_EQ(screen->titleLabel()->text(), u"Kitchen stations & printers"_s);
    const QList<RecordedRequest> lists = restaurant.requests("GET", u"/api/v1/kitchen/stations"_s);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.at(0).queryValue(u"active_only"_s), u"false"_s);
    EXPECT_EQ(screen->summaryLabel()->text(),
              u"4 active stations  |  0 printer assignments on this device"_s);
    QStringList shown;
    for (QFrame *card : screen->stationCards())
        shown << card->property("stationId").toString();
    EXPECT_EQ(shown, (QStringList{u"ks-1"_s, u"ks-2"_s, u"ks-3"_s, u"ks-4"_s}));
    EXPECT_EQ(cardText(u"ks-2"_s, "stationCardSubtitle"),
              u"General preparation  |  KDS station  |  Display order 2"_s);
    EXPECT_EQ(cardText(u"ks-3"_s, "stationCardStatus"),
              u"Printer assignment needed on this device"_s);
    EXPECT_EQ(cardText(u"ks-4"_s, "stationCardSubtitle"),
              u"Desserts  |  KDS station  |  Display order 4"_s)
        << "kds_and_printer is a KDS station";
    EXPECT_EQ(cardText(u"ks-4"_s, "stationCardStatus"),
              u"KDS screen - printing off on this device"_s);
    EXPECT_TRUE(screen->emptyState()->isHidden());
    EXPECT_TRUE(screen->retainedNote()->isHidden());
    saveSnapshot(screen, u"prep_printer_list"_s);

    screen->filterChips().at(1)->click();
    ASSERT_EQ(screen->stationCards().size(), 1);
    EXPECT_EQ(cardText(u"ks-5"_s, "stationCardStatus"), u"Inactive"_s);
    screen->filterChips().at(2)->click();
    EXPECT_EQ(screen->stationCards().size(), 5);
    screen->searchField()->setText(u"  KITCHEN "_s);
    ASSERT_EQ(screen->stationCards().size(), 1);
    screen->searchField()->setText(u"nothing like it"_s);
    EXPECT_TRUE(screen->stationCards().isEmpty());
    EXPECT_FALSE(screen->emptyState()->isHidden());
    EXPECT_EQ(screen->emptyTitle()->text(), u"No matching stations"_s);
    EXPECT_EQ(screen->summaryLabel()->text(),
              u"4 active stations  |  0 printer assignments on this device"_s)
        << "counts ignore the filters";

    // Another restaurant selected: the page says so instead of showing this one's stations.
    session->set(preparationBistroSession("99"));
    drainEvents();
    EXPECT_EQ(screen->currentPage()->findChild<QLabel *>()->text(),
              u"Restaurant changed. Reopen kitchen station setup."_s);
}

TEST_F(PreparationPrinterSettingsScreenTest, AGrillNetworkPrinterIsProbedSavedAndPrints)
{
    open();
    PreparationPrinterEditor *editor =
        printerEditor(u"ks-1"_s, u"127.0.0.1"_s, QString::number(grillPrinter.port()));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), u"Printer - Grill"_s);
    editor->testButton()->click();
    ASSERT_TRUE(waitUntil([editor] { return editor->statusLabel()->isVisible(); }));
    EXPECT_EQ(editor->statusLabel()->text(),
              u"Connection available. Physical paper output is not confirmed."_s);
    EXPECT_TRUE(grillPrinter.waitForConnections(1));
    EXPECT_TRUE(grillPrinter.receivedBytes().isEmpty()) << "a probe prints nothing";
    saveOverHost(screen, editor, u"prep_printer_editor_tested"_s);

    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));
    const QString printerLine =
        u"Network - 127.0.0.1:"_s + QString::number(grillPrinter.port()) + u" - 80 mm"_s;
    EXPECT_EQ(cardText(u"ks-1"_s, "stationCardPrinterLine"), printerLine);
    EXPECT_EQ(screen->summaryLabel()->text(),
              u"4 active stations  |  1 printer assignments on this device"_s);
    saveSnapshot(screen, u"prep_printer_assigned"_s);

    // The saved printer takes the station's tickets.
    const QList<PreparationPrinterDestination> saved = savedPrinters();
    ASSERT_EQ(saved.size(), 1);
    const KitchenTicketModel ticket =
        KitchenTicketModel::fromJson(Json{{"id", "kt-9"},
                                          {"order_id", "o-9"},
                                          {"order_number", "1009"},
                                          {"station_id", "ks-1"},
                                          {"station_name", "Grill"},
                                          {"status", "new"},
                                          {"order_type", "dine_in"},
                                          {"created_at", "2026-12-18T09:00:00"},
                                          {"items", Json::array({Json{{"id", "kti-1"},
                                                                      {"order_item_id", "oi-1"},
                                                                      {"name", "Ribeye Steak"},
                                                                      {"quantity", 1}}})}});
    const PreparationPrintJob printed =
        await(container.read(restaurantPreparationPrintServiceProvider)
                  ->printKdsTicket(ticket, saved.at(0), {}, true));
    EXPECT_EQ(printed.status, PreparationPrintStatus::submitted)
        << printed.message.value_or(QString()).toStdString();
    ASSERT_TRUE(grillPrinter.waitForBytes(1));
    EXPECT_TRUE(grillPrinter.receivedBytes().contains("Ribeye Steak"));

    // Saving again replaces the station's printer; two for one station are refused.
    editor = printerEditor(u"ks-1"_s, u"127.0.0.1"_s, QString::number(barPrinter.port()));
    ASSERT_TRUE(editor);
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));
    ASSERT_EQ(savedPrinters().size(), 1);
    EXPECT_EQ(savedPrinters().at(0).port, barPrinter.port());
    PreparationPrinterDestination second = savedPrinters().at(0);
    second.port = grillPrinter.port();
    try {
        await(container.read(restaurantPreparationPrintServiceProvider)
                  ->saveConfiguration({savedPrinters().at(0), second}));
        ADD_FAILURE() << "two printers for Grill were stored";
    } catch (const std::invalid_argument &refusal) {
        EXPECT_STREQ(refusal.what(), "A station can have only one preparation printer.");
    }
    EXPECT_EQ(savedPrinters().size(), 1);
}

TEST_F(PreparationPrinterSettingsScreenTest, HostAndPortAreCheckedBeforeAnyProbe)
{
    open();
    const QString port = QString::number(grillPrinter.port());
    const struct {
        QString host;
        QString port;
        QString addressProblem; // empty: none
        QString portProblem;
    } refused[] = {
        {u""_s, port, u"Enter a valid printer IP address or host name."_s, {}},
        {u"300.1.1.1"_s, port, u"Enter a valid printer IP address or host name."_s, {}},
        {u"kitchen printer"_s, port, u"Enter a valid printer IP address or host name."_s, {}},
        {u"-grill-.local"_s, port, u"Enter a valid printer IP address or host name."_s, {}},
        {u"127.0.0.1"_s, u"0"_s, u"Use a port from 1 to 65535."_s,
         u"Use a port from 1 to 65535."_s},
        {u"127.0.0.1"_s, u"65536"_s, u"Use a port from 1 to 65535."_s,
         u"Use a port from 1 to 65535."_s},
        {u"127.0.0.1"_s, u"print"_s, {}, u"Use a port from 1 to 65535."_s},
    };
    PreparationPrinterEditor *editor = printerEditor(u"ks-3"_s, QString(), port);
    ASSERT_TRUE(editor);
    for (const auto &c : refused) {
        editor->addressField()->setText(c.host);
        editor->portField()->setText(c.port);
        editor->testButton()->click();
        drainEvents();
        EXPECT_EQ(editor->addressProblem()->isHidden() ? QString()
                                                       : editor->addressProblem()->text(),
                  c.addressProblem)
            << c.host.toStdString() << ":" << c.port.toStdString();
        EXPECT_EQ(editor->portProblem()->isHidden() ? QString() : editor->portProblem()->text(),
                  c.portProblem);
        EXPECT_FALSE(editor->statusLabel()->isVisible());
    }
    saveOverHost(screen, editor, u"prep_printer_editor_refused"_s);
    EXPECT_EQ(grillPrinter.connectionCount(), 0) << "nothing was probed";

    // An IPv6 literal passes the rule (the probe then goes to it and fails there).
    editor->addressField()->setText(u"::1"_s);
    editor->portField()->setText(u"1"_s);
    editor->testButton()->click();
    ASSERT_TRUE(waitUntil([editor] { return !editor->isBusy(); }));
    EXPECT_TRUE(editor->addressProblem()->isHidden());

    // Changing the connection empties the address and resets the port.
    editor->connectionBox()->setCurrentIndex(1);
    Q_EMIT editor->connectionBox()->activated(1);
    EXPECT_EQ(editor->addressField()->text(), QString());
    EXPECT_EQ(editor->portField()->text(), u"9100"_s);
    EXPECT_FALSE(editor->chooseButton()->isHidden());
    editor->cancelButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed(); }));
    EXPECT_TRUE(savedPrinters().isEmpty());
}

TEST_F(PreparationPrinterSettingsScreenTest, StationsAreAddedEditedAndDeletedOnTheBackend)
{
    open();
    screen->addStationButton()->click();
    auto *editor = dialog<PreparationStationEditor>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), u"Add kitchen station"_s);
    EXPECT_EQ(editor->saveButton()->text(), u"Create station"_s);
    editor->nameField()->setText(u"   "_s);
    editor->saveButton()->click();
    drainEvents();
    EXPECT_EQ(editor->nameProblem()->text(), u"Enter a station name."_s);
    EXPECT_FALSE(editor->nameProblem()->isHidden());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/kitchen/stations"_s), 0);
    saveOverHost(screen, editor, u"station_editor_name_missing"_s);

    editor->nameField()->setText(u" Wok Line "_s);
    editor->areaBox()->setCurrentIndex(editor->areaBox()->findData(u"saute"_s));
    editor->outputBox()->setCurrentIndex(editor->outputBox()->findData(u"printer_only"_s));
    EXPECT_EQ(editor->outputExplanation()->text(),
              u"The sending POS prints to the assigned preparation printer. No KDS is required "
              "at this station."_s);
    editor->positionField()->setText(u"0"_s);
    saveOverHost(screen, editor, u"station_editor_new"_s);
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed() && settled(); }));
    const Json created =
        json::parse(restaurant.requests("POST", u"/api/v1/kitchen/stations"_s).last().body);
    EXPECT_EQ(created, (Json{{"name", "Wok Line"},
                             {"display_name", "Wok Line"},
                             {"type", "saute"},
                             {"position", 0},
                             {"is_active", true},
                             {"output_mode", "printer_only"}}));
    EXPECT_FALSE(screen->errorLabel()->isVisible()) << screen->errorLabel()->text().toStdString();
    ASSERT_EQ(screen->stationCards().size(), 5);
    EXPECT_EQ(screen->stationCards().at(0)->property("stationId").toString(), u"ks-101"_s)
        << "display order 0 comes first";
    EXPECT_EQ(cardText(u"ks-101"_s, "stationCardSubtitle"),
              u"Saute  |  Printer station  |  Display order 0"_s);

    press(u"ks-101"_s, "stationCardEdit");
    editor = dialog<PreparationStationEditor>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), u"Edit kitchen station"_s);
    EXPECT_EQ(editor->nameField()->text(), u"Wok Line"_s);
    editor->nameField()->setText(u"Wok Station"_s);
    editor->positionField()->setText(u"10000"_s);
    editor->saveButton()->click();
    drainEvents();
    EXPECT_EQ(editor->positionProblem()->text(), u"Enter a number from 0 to 9999."_s);
    editor->positionField()->setText(u"9"_s);
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed() && settled(); }));
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/kitchen/stations/ks-101"_s), 1);
    EXPECT_EQ(cardText(u"ks-101"_s, "stationCardTitle"), u"Wok Station"_s);
    EXPECT_EQ(screen->stationCards().last()->property("stationId").toString(), u"ks-101"_s);

    QMenu *menu = screen->stationCard(u"ks-101"_s)->findChild<QMenu *>(u"stationCardMenu"_s);
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{u"Edit station"_s, u"Delete station"_s}));
    menu->actions().last()->trigger();
    auto *question = dialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    saveOverHost(screen, question, u"station_editor_delete"_s);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialogClosed() && settled(); }));
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/kitchen/stations/ks-101"_s), 1);
    EXPECT_FALSE(screen->stationCard(u"ks-101"_s));
    EXPECT_EQ(screen->stationCards().size(), 4);
}

TEST_F(PreparationPrinterSettingsScreenTest, RoutingACategoryToTheBarPrintsItsLinesThereOnly)
{
    open();
    // Both stations have a printer on this device; only the bar prints at the till.
    ASSERT_NO_THROW(await(container.read(restaurantPreparationPrintServiceProvider)
                              ->saveConfiguration({PreparationPrintFixture::preparationPrinter(
                                                       u"ks-1"_s, u"Grill"_s, grillPrinter.port()),
                                                   PreparationPrintFixture::preparationPrinter(
                                                       u"ks-3"_s, u"Bar"_s, barPrinter.port())})));
    const std::shared_ptr<KitchenStationApi> api = container.read(kitchenStationApiProvider);
    QStringList starters;
    for (const Json &row : await(api->getRouting(u"ks-3"_s))) {
        if (fieldOf(row, "category_id") == Json("cat-1"))
            starters << json::toQString(fieldOf(row, "id"));
    }
    ASSERT_GE(starters.size(), 2);

    press(u"ks-3"_s, "stationCardRouting");
    auto *editor = dialog<PreparationRoutingEditor>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntil([editor] { return !editor->isLoading(); }));
    EXPECT_EQ(editor->windowTitle(), u"Menu routing - Bar"_s);
    // The bar's drinks stay; the starters join them.
    const qsizetype drinks = editor->selection().ids().size();
    for (int i = 0; i < editor->itemList()->count(); ++i) {
        QListWidgetItem *row = editor->itemList()->item(i);
        if (starters.contains(row->data(Qt::UserRole).toString()))
            row->setCheckState(Qt::Checked);
    }
    const qsizetype routed = drinks + starters.size();
    EXPECT_EQ(editor->countLabel()->text(), QString::number(routed) + u" selected"_s);
    saveOverHost(screen, editor, u"station_editor_routing"_s);
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil(
        [this] { return dialogClosed() && settled() && !screen->controller().state().loading; }));
    const Json sent = json::parse(
        restaurant.requests("PUT", u"/api/v1/kitchen/stations/ks-3/routing"_s).last().body);
    EXPECT_EQ(fieldOf(sent, "menu_item_ids").size(), static_cast<std::size_t>(routed));
    EXPECT_EQ(cardText(u"ks-3"_s, "stationCardRouted"),
              QString::number(routed) + u" routed menu items"_s);

    // An order of a starter and a grill dish: its lines name the stations the menu routes now.
    QList<RestaurantOrderItemModel> lines;
    QStringList names;
    QString grillDish;
    for (const Json &row : await(api->getRouting(u"ks-3"_s))) {
        const QString id = json::toQString(fieldOf(row, "id"));
        const QString station = json::toQString(fieldOf(row, "primary_station_id"));
        if ((id == starters.first() || (grillDish.isEmpty() && station == u"ks-1"_s))) {
            if (station == u"ks-1"_s)
                grillDish = json::toQString(fieldOf(row, "name"));
            lines << PreparationPrintFixture::preparationLine(
                u"line-"_s + id, json::toQString(fieldOf(row, "name")), 1, station);
            names << json::toQString(fieldOf(row, "name"));
        }
    }
    ASSERT_EQ(lines.size(), 2);
    ASSERT_FALSE(grillDish.isEmpty());
    const PreparationPrintBatchResult result =
        await(container.read(restaurantPreparationPrintServiceProvider)
                  ->printOrder(lines, PreparationPrintKind::initial, true,
                               PreparationPrintFixture::preparationOrder(
                                   lines, std::nullopt, QString::fromLatin1(demo::kBistroId)),
                               {}, screen->controller().state().stations));
    ASSERT_EQ(result.jobs.size(), 1);
    EXPECT_EQ(result.jobs.at(0).stationId, u"ks-3"_s);
    ASSERT_TRUE(barPrinter.waitForBytes(1));
    const QByteArray bar = barPrinter.receivedBytes();
    const QString starterName = names.at(names.at(0) == grillDish ? 1 : 0);
    EXPECT_TRUE(bar.contains(starterName.toUtf8())) << starterName.toStdString();
    EXPECT_FALSE(bar.contains(grillDish.toUtf8()));
    EXPECT_EQ(grillPrinter.connectionCount(), 0) << "the grill's dish stays on its KDS";
}

TEST_F(PreparationPrinterSettingsScreenTest, TheSettingsTabEmbedsThePageWithoutItsTitleBar)
{
    RestaurantSettingsScreen settings(container);
    settings.resize(1000, 900);
    settings.show();
    settings.tabs()->setCurrentIndex(settings.tabs()->count() - 1);
    EXPECT_EQ(settings.tabs()->tabText(settings.tabs()->currentIndex()), u"Kitchen Stations"_s);
    RestaurantPreparationPrinterSettingsScreen *page = settings.kitchenStationsPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isEmbedded());
    EXPECT_FALSE(page->titleLabel());
    ASSERT_TRUE(waitUntil([page] { return !page->controller().state().loading; }));
    EXPECT_EQ(page->stationCards().size(), 4);
    saveSnapshot(&settings, u"prep_printer_settings_tab"_s);

    // Another restaurant gets a page of its own.
    session->set(preparationBistroSession("99"));
    // The new page may reuse the old one's address: tell them apart by their restaurant.
    ASSERT_TRUE(waitUntil([&settings] {
        return settings.kitchenStationsPage() &&
               settings.kitchenStationsPage()->controller().restaurantId() == u"99"_s;
    }));
    waitUntil([&settings] { return settings.kitchenStationsPage()->tasks().isIdle(); });
}
