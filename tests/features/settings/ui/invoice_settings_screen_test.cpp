// The invoice settings screen offscreen over the real holder, the loopback retail backend and
// the device cache in a SQLite file: one key per save, text fields kept in step with the
// settings, reset, and answers that cannot be read.

#include "features/settings/state/invoice_settings_provider.h"
#include "features/settings/ui/invoice_settings_screen.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kInvoiceScreenRoute = QStringLiteral("/api/v1/pos/app-config/invoice-settings");

class InvoiceSettingsScreenTest : public SessionRestoreFixture {
protected:
    InvoiceSettingsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        // The server keeps what it is sent, as the retail backend does.
        retail.on("GET", kInvoiceScreenRoute, [this](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data", {{"invoice", held}}}});
        });
        retail.on("PUT", kInvoiceScreenRoute,
                  [this](const RecordedRequest &request, const RouteParams &) {
                      const Json changes = request.json();
                      for (const auto &[key, value] : changes.items())
                          held[key] = value;
                      return FakeResponse::json(200, Json{{"data", {{"invoice", held}}}});
                  });
    }
    ~InvoiceSettingsScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        window.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    CacheDao &cache() { return container.read(databaseProvider)->cacheDao(); }
    std::shared_ptr<InvoiceSettingsNotifier> holder()
    {
        return container.notifier(invoiceSettingsProvider);
    }
    void goOnline()
    {
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    // Waits for the cached copy and, when `fetched`, the server's copy.
    InvoiceSettingsScreen *show(bool fetched = true)
    {
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new InvoiceSettingsScreen(container, window.get());
        layout->addWidget(screen);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        await(holder()->initialized());
        EXPECT_TRUE(waitUntil([&] {
            const InvoiceSettingsState &state = holder()->state();
            return !state.isLoading && (!fetched || state.lastFetched);
        }));
        drainEvents();
        return screen;
    }
    QString message() const
    {
        auto *bar = window ? window->findChild<SnackBar *>() : nullptr;
        return bar ? bar->text() : QString();
    }
    // Runs an action and waits for its snack bar.
    QString run(const std::function<void()> &action)
    {
        if (auto *bar = window->findChild<SnackBar *>())
            delete bar;
        action();
        EXPECT_TRUE(waitUntil([&] { return !message().isEmpty(); }));
        drainEvents();
        return message();
    }
    ConfirmDialog *question()
    {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            for (ConfirmDialog *dialog : window->findChildren<ConfirmDialog *>()) {
                if (dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        });
        return found;
    }
    Json lastPut() const
    {
        const QList<RecordedRequest> puts = retail.requests("PUT", kInvoiceScreenRoute);
        return puts.isEmpty() ? Json() : puts.back().json();
    }
    Json cached()
    {
        const std::optional<QString> stored = await(cache().get("invoice_settings"));
        return stored ? json::parse(*stored) : Json();
    }

    Json held = Json{{"title", "TAX INVOICE"}, {"business_name", "Harbour Traders"}};
    std::unique_ptr<QWidget> window;
    InvoiceSettingsScreen *screen = nullptr;

private:
    QString m_sheet;
};

} // namespace

TEST_F(InvoiceSettingsScreenTest, OpensOnTheCachedCopyThenTheServersAndFetchesOnceInFiveMinutes)
{
    await(cache().set("invoice_settings", R"({"title":"CACHED","show_tax":1,"show_sku":"yes"})"));
    goOnline();
    held["show_tax"] = "TRUE";
    held["terms_text"] = "Goods once sold are not returned.";
    InvoiceSettingsScreen *shown = show();
    EXPECT_EQ(retail.count("GET", kInvoiceScreenRoute), 1);
    EXPECT_FALSE(shown->isShowingSpinner());
    EXPECT_EQ(shown->fieldText("title"), "TAX INVOICE");
    EXPECT_EQ(shown->fieldText("business_name"), "Harbour Traders");
    EXPECT_EQ(shown->fieldText("logo_url"), "");
    EXPECT_EQ(shown->fieldText("tax_id_label"), "TIN");
    EXPECT_EQ(shown->fieldText("terms_text"), "Goods once sold are not returned.");
    EXPECT_TRUE(shown->toggle("show_tax")->isChecked());
    EXPECT_TRUE(shown->toggle("show_sku")->isChecked()) << "missing on the server: on";
    EXPECT_EQ(shown->pageSizeBox()->currentText(), "A4");
    EXPECT_FALSE(shown->errorBanner()->isVisible());
    EXPECT_EQ(shown->refreshButton()->toolTip(), "Refresh from server");
    EXPECT_EQ(shown->resetButton()->toolTip(), "Reset defaults");
    EXPECT_EQ(shown->saveButton("business_name")->toolTip(), "Save Business name override");
    ASSERT_EQ(shown->sections().size(), 3);
    EXPECT_TRUE(shown->sections()[0]->isOpen());
    EXPECT_FALSE(shown->sections()[1]->isOpen());
    EXPECT_FALSE(shown->sections()[2]->isOpen());

    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        window.reset();
        InvoiceSettingsScreen *again = show();
        drainEvents();
        saveSnapshot(window.get(), QStringLiteral("settings_invoice_") + theme->name());
        again->sections()[0]->setOpen(false);
        again->sections()[1]->setOpen(true);
        again->sections()[2]->setOpen(true);
        drainEvents();
        saveSnapshot(window.get(), QStringLiteral("settings_invoice_layout_") + theme->name());
    }
    EXPECT_EQ(retail.count("GET", kInvoiceScreenRoute), 1) << "reopened within five minutes";

    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kInvoiceScreenRoute) == 2; }));
}

TEST_F(InvoiceSettingsScreenTest, ForcedOfflineShowsTheDefaultsWithoutABanner)
{
    container.read(connectivityServiceProvider)->setForcedOffline(true);
    InvoiceSettingsScreen *shown = show(false);
    EXPECT_EQ(retail.count("GET", kInvoiceScreenRoute), 0);
    EXPECT_EQ(shown->fieldText("title"), "INVOICE");
    EXPECT_EQ(shown->fieldText("footer_text"), "Thank you for your business!");
    EXPECT_FALSE(shown->errorBanner()->isVisible());
}

TEST_F(InvoiceSettingsScreenTest, EachControlSavesItsOneKey)
{
    goOnline();
    InvoiceSettingsScreen *shown = show();
    shown->sections()[1]->setOpen(true);
    shown->sections()[2]->setOpen(true);

    // A switch.
    EXPECT_EQ(run([&] { shown->toggle("show_sku")->click(); }), "Invoice settings saved");
    EXPECT_EQ(lastPut(), (Json{{"show_sku", false}}));
    EXPECT_FALSE(shown->toggle("show_sku")->isChecked());
    EXPECT_EQ(cached()["show_sku"], false);

    // The page size.
    shown->pageSizeBox()->setFocus();
    EXPECT_EQ(run([&] {
                  shown->pageSizeBox()->setCurrentIndex(1);
                  Q_EMIT shown->pageSizeBox()->activated(1);
              }),
              "Invoice settings saved");
    EXPECT_EQ(lastPut(), (Json{{"paper_size", "letter"}}));

    // A cleared single-line field and Enter: null.
    auto *name = qobject_cast<QLineEdit *>(shown->textField("business_name"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->clear();
    EXPECT_EQ(run([&] { QTest::keyClick(name, Qt::Key_Return); }), "Invoice settings saved");
    EXPECT_EQ(lastPut(), (Json{{"business_name", nullptr}}));

    // Saving the same value again still sends it.
    const int puts = retail.count("PUT", kInvoiceScreenRoute);
    EXPECT_EQ(run([&] { shown->saveButton("business_name")->click(); }), "Invoice settings saved");
    EXPECT_EQ(retail.count("PUT", kInvoiceScreenRoute), puts + 1);

    // Enter in a multi-line field is a new line; the check mark saves.
    auto *terms = qobject_cast<QPlainTextEdit *>(shown->textField("terms_text"));
    ASSERT_NE(terms, nullptr);
    terms->setFocus();
    QTest::keyClicks(terms, "Line one");
    QTest::keyClick(terms, Qt::Key_Return);
    QTest::keyClicks(terms, "Line two");
    drainEvents();
    EXPECT_EQ(retail.count("PUT", kInvoiceScreenRoute), puts + 1) << "typing saves nothing";
    EXPECT_EQ(run([&] { shown->saveButton("terms_text")->click(); }), "Invoice settings saved");
    EXPECT_EQ(lastPut(), (Json{{"terms_text", "Line one\nLine two"}}));

    // Typed and not saved: replaced by the copy another save brings.
    auto *title = qobject_cast<QLineEdit *>(shown->textField("title"));
    title->setFocus();
    title->setText(QStringLiteral("DRAFT"));
    EXPECT_EQ(run([&] { shown->toggle("show_tax")->click(); }), "Invoice settings saved");
    EXPECT_EQ(shown->fieldText("title"), "TAX INVOICE");
    EXPECT_EQ(title->cursorPosition(), title->text().size());
}

TEST_F(InvoiceSettingsScreenTest, RefusedSavesKeepTheStoredValuesAndShowTheReason)
{
    goOnline();
    InvoiceSettingsScreen *shown = show();
    retail.onJson("PUT", kInvoiceScreenRoute, Json{{"message", "Server busy"}}, 500);
    EXPECT_EQ(run([&] { shown->toggle("show_logo")->click(); }), "Save failed");
    EXPECT_TRUE(shown->toggle("show_logo")->isChecked()) << "the switch shows the stored value";
    EXPECT_TRUE(shown->errorBanner()->isVisible());
    EXPECT_TRUE(shown->errorText()->text().startsWith("Unable to save: "));

    auto *title = qobject_cast<QLineEdit *>(shown->textField("title"));
    title->setText(QStringLiteral("PRO FORMA"));
    EXPECT_EQ(run([&] { shown->saveButton("title")->click(); }), "Save failed");
    EXPECT_EQ(shown->fieldText("title"), "PRO FORMA") << "the typed text stays for a retry";

    // A captive portal's page for an answer: the settings are read again, and the screen
    // shows the server's copy, not a success.
    retail.on("PUT", kInvoiceScreenRoute,
              FakeResponse::raw(200, "<html><body>Log in to the hotel Wi-Fi", "text/html"));
    const int gets = retail.count("GET", kInvoiceScreenRoute);
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(run([&] { shown->saveButton("title")->click(); }), "Save failed");
    EXPECT_EQ(retail.count("GET", kInvoiceScreenRoute), gets + 1);
    EXPECT_EQ(shown->fieldText("title"), "TAX INVOICE");
    EXPECT_TRUE(shown->errorText()->text().contains("read again from the server"))
        << shown->errorText()->text().toStdString();

    // Retry forces a fetch and a good one clears the banner.
    QTest::mouseClick(shown->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kInvoiceScreenRoute) == gets + 2; }));
    EXPECT_TRUE(waitUntil([&] { return !shown->errorBanner()->isVisible(); }));
    saveSnapshot(window.get(), QStringLiteral("settings_invoice_saved"));
}

TEST_F(InvoiceSettingsScreenTest, ResetAsksThenRestoresTheDefaults)
{
    goOnline();
    retail.on("POST", kInvoiceScreenRoute + "/reset",
              [this](const RecordedRequest &, const RouteParams &) {
                  held = Json::object();
                  return FakeResponse::json(200, Json{{"data", {{"invoice", held}}}});
              });
    InvoiceSettingsScreen *shown = show();

    QTest::mouseClick(shown->resetButton(), Qt::LeftButton);
    ConfirmDialog *asked = question();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), "Reset invoice settings?");
    saveSnapshot(asked, QStringLiteral("settings_invoice_reset_question"));
    asked->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(retail.count("POST", kInvoiceScreenRoute + "/reset"), 0);

    EXPECT_EQ(run([&] {
                  QTest::mouseClick(shown->resetButton(), Qt::LeftButton);
                  ConfirmDialog *confirming = question();
                  ASSERT_NE(confirming, nullptr);
                  confirming->confirmButton()->click();
              }),
              "Invoice settings reset");
    EXPECT_EQ(shown->fieldText("title"), "INVOICE");
    EXPECT_EQ(shown->fieldText("business_name"), "");

    retail.onJson("POST", kInvoiceScreenRoute + "/reset", Json{{"data", Json::object()}});
    EXPECT_EQ(run([&] {
                  QTest::mouseClick(shown->resetButton(), Qt::LeftButton);
                  ConfirmDialog *confirming = question();
                  ASSERT_NE(confirming, nullptr);
                  confirming->confirmButton()->click();
              }),
              "Reset failed");
    EXPECT_TRUE(shown->errorText()->text().startsWith("Unable to reset: "));
}

TEST_F(InvoiceSettingsScreenTest, TheDemoBackendServesAndKeepsTheSettings)
{
    retail.clearRoutes();
    registerDemoReceiptSettingsRoutes(retail);
    store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-retail.1001.11"));
    goOnline();
    InvoiceSettingsScreen *shown = show();
    EXPECT_EQ(shown->fieldText("title"), "INVOICE");
    auto *title = qobject_cast<QLineEdit *>(shown->textField("title"));
    title->setText(QStringLiteral("DEMO INVOICE"));
    EXPECT_EQ(run([&] { QTest::keyClick(title, Qt::Key_Return); }), "Invoice settings saved");
    clock.advance(std::chrono::minutes(5));
    window.reset();
    EXPECT_EQ(show()->fieldText("title"), "DEMO INVOICE");
}
