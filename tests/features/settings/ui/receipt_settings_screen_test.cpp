// The receipt design screen offscreen over the real receipt settings holder, the loopback
// retail backend (its demo routes) and a real SQLite file: each control sends its one key in
// call order, the texts are checked before they are sent, the preview is the layout the
// printer prints, and the next receipt a loopback printer receives carries the change.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/settings/state/print_service_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "features/settings/ui/receipt_settings_screen.h"
#include "features/settings/ui/receipt_settings_tiles.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/fake_spooler.h"
#include "support/raw_tcp_fake.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/quantity_stepper.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kReceiptScreenRoute = QStringLiteral("/api/v1/pos/app-config/receipt-settings");

class ReceiptScreenSystemPrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray, QString, ReceiptPageFormat format) override
    {
        dialogs.append(format);
        co_return true;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    QList<ReceiptPageFormat> dialogs;
};

ReceiptData receiptScreenSale()
{
    return ReceiptData({.orderNumber = "#2001",
                        .date = QDateTime(QDate(2026, 3, 1), QTime(9, 30)),
                        .storeName = "Corner Shop",
                        .items = {ReceiptItem({.title = "Tea",
                                               .quantity = 1,
                                               .unitPrice = Money::fromReal(2),
                                               .lineTotal = Money::fromReal(2)})},
                        .subtotal = Money::fromReal(2),
                        .total = Money::fromReal(2),
                        .paymentMethod = "cash",
                        .currency = "MVR"});
}

class ReceiptSettingsScreenTest : public SessionRestoreFixture {
protected:
    ReceiptSettingsScreenTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "S1", .name = "M"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        const QString path = dir.filePath(QStringLiteral("kelvra_pos.sqlite"));
        container.overrideProvider(databaseProvider, [this, path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            database->setClock(clock);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        container.overrideProvider(thermalPrinterProvider, [this](Ref &) {
            return std::make_shared<ThermalPrinterNotifier>(clock, spooler);
        });
        container.overrideProvider(
            systemPrintingProvider,
            [this](Ref &) -> std::shared_ptr<SystemPrinting> { return system; });
        // The program's receipt printer: the device's saved printer through its holder.
        container.overrideProvider(
            receiptPrinterPortProvider, [this](Ref &) -> std::shared_ptr<ReceiptPrinterPort> {
                return std::make_shared<ThermalReceiptPrinterPort>(container);
            });
        registerDemoReceiptSettingsRoutes(retail);
        // The till signed in at the demo mart.
        store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-retail.1001.11"));
    }
    ~ReceiptSettingsScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        view.reset();
        drainEvents();
        // Saves started on leaving end while the database file is still there.
        waitUntil([] { return runningBackgroundTasks() == 0; }, std::chrono::seconds(2));
        qApp->setStyleSheet(m_sheet);
    }

    std::shared_ptr<ReceiptSettingsNotifier> holder()
    {
        return container.notifier(receiptSettingsProvider);
    }
    int puts() { return retail.count("PUT", kReceiptScreenRoute); }
    QList<Json> putBodies()
    {
        QList<Json> bodies;
        for (const RecordedRequest &request : retail.requests("PUT", kReceiptScreenRoute))
            bodies.append(request.json());
        return bodies;
    }

    ReceiptSettingsScreen *
    show(const QString &location = QStringLiteral("/backoffice/settings/receipt"))
    {
        ReceiptSettingsScreen *screen = open(location);
        if (screen)
            settle(screen);
        return screen;
    }
    ReceiptSettingsScreen *open(const QString &location)
    {
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1280, 800);
        view->show();
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        auto *screen = qobject_cast<ReceiptSettingsScreen *>(view->currentPage());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Until the first read, every save and the preview have ended.
    void settle(ReceiptSettingsScreen *screen)
    {
        EXPECT_TRUE(waitUntil([&] {
            return holder()->state().lastFetched && !holder()->state().isLoading &&
                   screen->pendingSaves() == 0 && !screen->isPreviewDrawing() &&
                   screen->previewCount() > 0;
        }));
    }
    QString snackText()
    {
        const auto bars = view->window()->findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }
    void clearSnack()
    {
        for (SnackBar *bar : view->window()->findChildren<SnackBar *>())
            delete bar;
    }
    void expandAll(ReceiptSettingsScreen *screen)
    {
        for (ReceiptSettingsSection *section : screen->sections())
            section->setExpanded(true);
        drainEvents();
    }
    // Types into a one-line tile and presses Enter.
    void enter(ReceiptSettingsScreen *screen, const QString &key, const QString &text)
    {
        QLineEdit *field = screen->textTile(key)->field();
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void choose(ReceiptSettingsScreen *screen, const QString &key, const QString &value)
    {
        QComboBox *box = screen->dropDownFor(key);
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Runs a receipt through the printing path and gives what the printer received for it.
    QByteArray printNext(RawTcpFake &peer, const QByteArray &ending)
    {
        peer.clearReceived();
        EXPECT_TRUE(
            await(container.read(printServiceProvider)->printReceiptAuto(receiptScreenSale())));
        EXPECT_TRUE(waitUntil([&] { return peer.receivedBytes().endsWith(ending); }))
            << peer.receivedBytes().size() << " bytes, dialogs " << system->dialogs.size() << " "
            << container.notifier(thermalPrinterProvider)->state().error.value_or("").toStdString();
        return peer.receivedBytes();
    }

    QTemporaryDir dir;
    FakeSpooler spooler;
    std::shared_ptr<ReceiptScreenSystemPrinting> system =
        std::make_shared<ReceiptScreenSystemPrinting>();
    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
};

} // namespace

// The header and the paper redraw the preview, the changes reach the server one key per
// request in call order, and the next receipt a loopback printer receives carries them.
TEST_F(ReceiptSettingsScreenTest, ChangesRedrawThePreviewAndReachTheNextPrintedReceipt)
{
    RawTcpFake peer;
    peer.hang();
    ThermalPrinterConfig printer{
        .name = "Front", .address = QStringLiteral("127.0.0.1"), .port = peer.port()};
    await(container.read(databaseProvider)
              ->cacheDao()
              .set(cache_keys::thermalPrinterConfig,
                   QString::fromStdString(printer.toJson().dump())));

    // Kept as the program's root keeps the device's printer.
    const Subscription keepPrinter = container.listen(
        thermalPrinterProvider, [](const ThermalPrinterState *, const ThermalPrinterState &) {});
    ReceiptSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(holder()->state().resolved.storeName(), "Kelvra Demo Mart");
    const QImage initial = screen->previewImage();
    ASSERT_FALSE(initial.isNull());
    const auto dotsFor = [](double mm) { return qRound(mm * 72.0 / 25.4 * 203.0 / 72.0); };
    EXPECT_EQ(initial.width(), dotsFor(80)) << "at the printer's 203 dots per inch";
    const QByteArray cut("\x1d\x56\x00", 3);
    const QByteArray before = printNext(peer, cut);
    expandAll(screen);

    // Typing shows at once in the preview; Enter sends it.
    QLineEdit *header = screen->textTile("header_text")->field();
    header->setFocus();
    QTest::keyClicks(header, QStringLiteral("Harbour Bakery"));
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->isPreviewDrawing() && screen->previewImage() != initial; }));
    const QImage typed = screen->previewImage();
    EXPECT_EQ(puts(), 0) << "nothing is sent while typing";

    // Three changes at once: the holder sends them one after another, in call order.
    QTest::keyClick(header, Qt::Key_Return);
    choose(screen, "paper_size", "58mm");
    screen->switchFor("beep_after_print")->click();
    EXPECT_FALSE(screen->switchFor("beep_after_print")->isChecked())
        << "a switch shows the stored value until the server answers";
    ASSERT_TRUE(
        waitUntil([&] { return screen->pendingSaves() == 0 && !screen->isPreviewDrawing(); }));
    EXPECT_EQ(putBodies(),
              (QList<Json>{Json{{"header_text", "Harbour Bakery"}}, Json{{"paper_size", "58mm"}},
                           Json{{"beep_after_print", true}}}));
    EXPECT_EQ(snackText(), "Receipt settings saved");
    EXPECT_TRUE(screen->switchFor("beep_after_print")->isChecked());
    EXPECT_EQ(screen->dropDownFor("paper_size")->currentText(), "58mm roll");
    EXPECT_EQ(holder()->state().receipt.headerText(), "Harbour Bakery");
    EXPECT_EQ(screen->previewImage().width(), dotsFor(58));
    EXPECT_NE(screen->previewImage().copy(0, 0, 400, 200), typed.copy(0, 0, 400, 200));
    saveSnapshot(view.get(), QStringLiteral("settings_receipt_changed"));

    // The device's 80 mm roll still prints direct receipts; the header and the beep are new.
    const QByteArray beep("\x1b\x42\x02\x04", 4);
    const QByteArray after = printNext(peer, beep);
    EXPECT_NE(after.chopped(beep.size()), before);
    EXPECT_FALSE(before.endsWith(beep));
    EXPECT_TRUE(after.contains(QByteArray("\x1d\x76\x30\x00\x48\x00", 6))) << "576 dots a row";

    // A full page leaves the thermal printer for the print dialog.
    choose(screen, "paper_size", "a4");
    ASSERT_TRUE(waitUntil([&] { return screen->pendingSaves() == 0; }));
    peer.clearReceived();
    EXPECT_TRUE(await(container.read(printServiceProvider)->printReceiptAuto(receiptScreenSale())));
    EXPECT_EQ(peer.receivedBytes(), QByteArray());
    ASSERT_EQ(system->dialogs.size(), 1);
    EXPECT_FALSE(system->dialogs.front().isRoll());
}

// Each kind of control sends its one key as the server reads it, and shows what the server
// answered; clearing a text sends null, leaving it unchanged sends nothing.
TEST_F(ReceiptSettingsScreenTest, EachControlSendsItsOneKey)
{
    ReceiptSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    expandAll(screen);
    const auto sent = [&](const std::function<void()> &act) {
        const int before = puts();
        act();
        EXPECT_TRUE(waitUntil([&] { return screen->pendingSaves() == 0; }));
        const QList<Json> bodies = putBodies();
        return bodies.size() == before + 1 ? bodies.back() : Json(bodies.size() - before);
    };

    EXPECT_EQ(sent([&] { screen->switchFor("show_customer_credit")->click(); }),
              (Json{{"show_customer_credit", false}}));
    EXPECT_FALSE(screen->switchFor("show_customer_credit")->isChecked());
    EXPECT_EQ(sent([&] { enter(screen, "credit_section_title", "  On account  "); }),
              (Json{{"credit_section_title", "On account"}}));
    EXPECT_EQ(sent([&] { enter(screen, "social_handles.instagram", "@harbour"); }),
              (Json{{"social_handles", {{"instagram", "@harbour"}}}}));
    EXPECT_EQ(sent([&] { enter(screen, "social_handles.tiktok", "@bakes"); }),
              (Json{{"social_handles", {{"tiktok", "@bakes"}}}}));
    EXPECT_EQ(holder()->state().receipt.socialHandles().instagram(), "@harbour")
        << "the other network stays";
    EXPECT_EQ(sent([&] { enter(screen, "credit_section_title", ""); }),
              (Json{{"credit_section_title", nullptr}}));
    EXPECT_EQ(screen->textTile("credit_section_title")->field()->text(), "Account / Credit Summary")
        << "a cleared text shows the server's value";
    EXPECT_EQ(sent([&] { enter(screen, "header_subtext", ""); }), Json(0)) << "unchanged";

    // Seven lines with blanks and spaces: the first six, trimmed.
    ReceiptMultiLineTile *lines = screen->multiLineTile("custom_footer_lines");
    lines->field()->setFocus();
    lines->field()->setPlainText(
        QStringLiteral(" one \n\ntwo\r\nthree\nfour\n  \nfive\nsix\nseven"));
    EXPECT_EQ(sent([&] { screen->textTile("survey_url")->field()->setFocus(); }),
              (Json{{"custom_footer_lines", {"one", "two", "three", "four", "five", "six"}}}));
    EXPECT_EQ(lines->field()->toPlainText(), "one\ntwo\nthree\nfour\nfive\nsix");
    lines = screen->multiLineTile("credit_footer_note");
    lines->field()->setFocus();
    lines->field()->setPlainText(QStringLiteral("Pay by Friday.\n"));
    EXPECT_EQ(sent([&] { screen->textTile("survey_url")->field()->setFocus(); }),
              (Json{{"credit_footer_note", "Pay by Friday.\n"}}))
        << "a multi-line text goes as typed";

    // Numbers: one request a press, the bounds disable their button.
    QuantityStepper *copies = screen->numberTile("number_of_copies")->stepper();
    EXPECT_FALSE(copies->minusButton()->isEnabled());
    EXPECT_EQ(sent([&] { copies->plusButton()->click(); }), (Json{{"number_of_copies", 2}}));
    for (int i = 0; i < 3; ++i)
        sent([&] { copies->plusButton()->click(); });
    EXPECT_EQ(copies->value(), 5);
    EXPECT_FALSE(copies->plusButton()->isEnabled());
    QuantityStepper *gift = screen->numberTile("gift_message_max_length")->stepper();
    {
        const QSignalBlocker quiet(gift);
        gift->setValue(1);
    }
    EXPECT_EQ(sent([&] { gift->minusButton()->click(); }), (Json{{"gift_message_max_length", 0}}));

    // Drop-downs: a stored label outside the list shows its fallback; the QR address field
    // shows once the server confirms custom content.
    await(holder()->updateSettings(Json{{"tax_id_label", "KRA"}}));
    drainEvents();
    EXPECT_EQ(screen->dropDownFor("tax_id_label")->currentText(), "TIN");
    EXPECT_EQ(sent([&] { choose(screen, "tax_id_label", "TIN"); }),
              (Json{{"tax_id_label", "TIN"}}));
    EXPECT_FALSE(screen->textTile("qr_code_custom_url")->isVisibleTo(screen));
    EXPECT_EQ(sent([&] { choose(screen, "qr_code_content", "custom"); }),
              (Json{{"qr_code_content", "custom"}}));
    EXPECT_TRUE(screen->textTile("qr_code_custom_url")->isVisibleTo(screen));

    // A refused change: red message, the stored value stays in the switch, the error on top.
    retail.onJson("PUT", kReceiptScreenRoute, Json{{"message", "Read-only store"}}, 422);
    clearSnack();
    sent([&] { screen->switchFor("show_tip_line")->click(); });
    EXPECT_EQ(snackText(), "Failed to save");
    EXPECT_FALSE(screen->switchFor("show_tip_line")->isChecked());
    EXPECT_TRUE(screen->errorBanner()->isVisible());
    EXPECT_TRUE(screen->errorText()->text().startsWith("Failed to save: "));
}

// What reaches the printer and the server is checked first: a refused text sends nothing and
// says why; the logo is taken only from an https address, never a path on this disk.
TEST_F(ReceiptSettingsScreenTest, TextsAreCheckedBeforeTheyAreSent)
{
    ReceiptSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    expandAll(screen);
    const struct {
        const char *key;
        QString text;
        const char *problem;
    } refused[] = {
        {"logo_url", "http://cdn.example.com/logo.png",
         "Logo URL (override): Enter an address that starts with https://."},
        {"logo_url", "file:///etc/passwd",
         "Logo URL (override): Enter an address that starts with https://."},
        {"logo_url", "C:\\logo.png",
         "Logo URL (override): Enter an address that starts with https://."},
        {"survey_url", "javascript:alert(1)",
         "Survey URL: Enter an address that starts with https:// or http://."},
        {"email_reply_to", "a@b.com, c@d.com",
         "Reply-to email: Enter one e-mail address, such as name@example.com."},
        {"language", "en us", "Language code: Enter a language code such as en or en-US, or auto."},
        {"header_subtext", QStringLiteral("Open\x1b@late"),
         "Tagline / sub-header: Remove the control characters."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.text.toStdString());
        clearSnack();
        ReceiptTextTile *tile = screen->textTile(c.key);
        tile->field()->setText(c.text);
        tile->commit();
        EXPECT_EQ(snackText(), c.problem);
        EXPECT_TRUE(tile->isEdited()) << "the text stays for correcting";
        tile->field()->clear();
    }
    EXPECT_EQ(puts(), 0);
    EXPECT_EQ(screen->textTile("header_text")->field()->maxLength(), 100);

    ReceiptMultiLineTile *policy = screen->multiLineTile("return_policy_text");
    policy->field()->setPlainText(QString(1001, u'x'));
    clearSnack();
    policy->commit();
    EXPECT_EQ(snackText(), "Return policy: Keep it to 1000 characters.");
    ReceiptMultiLineTile *lines = screen->multiLineTile("custom_header_lines");
    lines->field()->setPlainText(QStringLiteral("ok\n") + QString(101, u'y'));
    lines->commit();
    EXPECT_EQ(snackText(),
              "Custom header lines (one per line, max 6): Keep each line to 100 characters.");
    EXPECT_EQ(puts(), 0);

    enter(screen, "logo_url", "https://cdn.example.com/logo.png");
    ASSERT_TRUE(waitUntil([&] { return screen->pendingSaves() == 0; }));
    EXPECT_EQ(putBodies(), (QList<Json>{Json{{"logo_url", "https://cdn.example.com/logo.png"}}}));
}

// Reset asks first and answers in green or red; refresh reads the server whatever its age;
// the first read shows only a spinner.
TEST_F(ReceiptSettingsScreenTest, ResetAsksFirstAndRefreshReadsAgain)
{
    retail.on("GET", kReceiptScreenRoute,
              FakeResponse::json(200, Json{{"data", {{"receipt", {{"header_text", "Old"}}}}}})
                  .withDelay(100ms));
    ReceiptSettingsScreen *screen = open(QStringLiteral("/backoffice/settings/receipt"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kReceiptScreenRoute) == 1; }));
    EXPECT_TRUE(holder()->state().isLoading);
    EXPECT_TRUE(screen->showsSpinnerOnly());
    EXPECT_FALSE(screen->refreshAction()->isEnabled());
    clock.advance(100ms);
    settle(screen);
    EXPECT_FALSE(screen->showsSpinnerOnly());
    EXPECT_EQ(screen->textTile("header_text")->field()->text(), "Old");

    const auto dialog = [&]() -> ConfirmDialog * {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            found = view->window()->findChild<ConfirmDialog *>();
            return found && found->isVisible();
        });
        return found;
    };
    screen->resetAction()->click();
    ConfirmDialog *asking = dialog();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->windowTitle(), "Reset receipt settings?");
    EXPECT_EQ(asking->confirmButton()->text(), "Reset");
    asking->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(retail.count("POST", kReceiptScreenRoute + "/reset"), 0);

    retail.on(
        "POST", kReceiptScreenRoute + "/reset",
        FakeResponse::json(200, Json{{"data", {{"receipt", Json::object()}}}}).withDelay(50ms));
    screen->resetAction()->click();
    asking = dialog();
    ASSERT_NE(asking, nullptr);
    asking->confirmButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("POST", kReceiptScreenRoute + "/reset") == 1; }));
    EXPECT_TRUE(holder()->state().isSaving);
    EXPECT_FALSE(screen->resetAction()->isEnabled()) << "no second reset while one runs";
    EXPECT_TRUE(screen->savingBar()->isVisible());
    clock.advance(50ms);
    ASSERT_TRUE(waitUntil([&] { return screen->pendingSaves() == 0; }));
    EXPECT_EQ(snackText(), "Reset to defaults");
    EXPECT_EQ(screen->textTile("header_text")->field()->text(), "");

    retail.onJson("POST", kReceiptScreenRoute + "/reset", Json{{"message", "No"}}, 500);
    screen->resetAction()->click();
    asking = dialog();
    ASSERT_NE(asking, nullptr);
    asking->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackText() == "Failed to reset"; }));
    EXPECT_TRUE(screen->errorText()->text().startsWith("Failed to reset: "));

    const int reads = retail.count("GET", kReceiptScreenRoute);
    screen->refreshAction()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kReceiptScreenRoute) == reads + 1; }));
    clock.advance(100ms);
    settle(screen);
    EXPECT_FALSE(screen->errorBanner()->isVisible()) << "a read clears the error";
}

// The page form goes back to the settings hub when there is nothing to return to; a text
// still being typed when the screen is left is sent, as when its field loses focus.
TEST_F(ReceiptSettingsScreenTest, LeavingSendsTheTextBeingTyped)
{
    container.overrideProvider(builtScreensProvider, [](Ref &) {
        return BuiltScreens({"SettingsHubScreen", "ReceiptSettingsScreen"});
    });
    ReceiptSettingsScreen *screen = show();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->backButton(), nullptr);
    EXPECT_TRUE(screen->backButton()->isVisible());
    screen->sections().front()->setExpanded(true);
    QLineEdit *header = screen->textTile("header_text")->field();
    header->setFocus();
    QTest::keyClicks(header, QStringLiteral("Night Market"));
    EXPECT_EQ(puts(), 0);

    screen->backButton()->click();
    drainEvents();
    EXPECT_EQ(router->location(), "/backoffice/settings");
    ASSERT_TRUE(waitUntil([&] { return puts() == 1 && !holder()->state().isSaving; }));
    EXPECT_EQ(putBodies().front(), (Json{{"header_text", "Night Market"}}));
    EXPECT_EQ(holder()->state().receipt.headerText(), "Night Market");

    ReceiptSettingsScreen embedded(container, *router, true);
    EXPECT_EQ(embedded.backButton(), nullptr) << "the hub's tab has no back button";
}

// At 1280 x 800 in both themes: the sections collapsed beside the preview, then opened.
TEST_F(ReceiptSettingsScreenTest, ScreenshotsInBothThemes)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        ReceiptSettingsScreen *screen = show();
        ASSERT_NE(screen, nullptr);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_FALSE(
            saveSnapshot(view.get(), QStringLiteral("settings_receipt_") + theme).isEmpty());
        screen->sections().at(0)->setExpanded(true);
        screen->sections().at(4)->setExpanded(true);
        drainEvents();
        EXPECT_FALSE(saveSnapshot(view.get(), QStringLiteral("settings_receipt_sections_") + theme)
                         .isEmpty());
        view.reset();
    }
}
