// The restaurant settings' "Receipts" tab offscreen over the real session and settings holders
// and the restaurant backend on loopback: the loaded layout with its defaults, a save sent as
// one receipt configuration and read back, the refused QR links and lengths that send nothing,
// every control held while the holder saves, the previews and the logo choice.

#include "features/restaurant/settings/ui/restaurant_receipt_settings_panel.h"

#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/settings/ui/restaurant_settings_screen.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/recording_file_picker.h"
#include "support/session_holder_fixture.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kReceiptPanelSettings = u"/api/v1/restaurant/settings"_s;
const QString kReceiptPanelPreview = u"/api/v1/restaurant/settings/receipt-preview"_s;

class RestaurantReceiptSettingsPanelTest : public SessionHolderFixture {
protected:
    RestaurantReceiptSettingsPanelTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        setFilePickerForTests(picker);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/restaurant"_s,
                          Json{{"data",
                                {{"id", "21"},
                                 {"name", "Reef Grill"},
                                 {"currency", "MVR"},
                                 {"timezone", "Indian/Maldives"}}}});
        restaurant.onJson("GET", u"/api/v1/restaurant/hours"_s,
                          Json{{"data", {{"hours", Json::array()}}}});
        restaurant.on(
            "GET", kReceiptPanelSettings, [this](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(200, Json{{"data", {{"receipt_config", receiptConfig}}}});
            });
        restaurant.on(
            "PUT", kReceiptPanelSettings,
            [this](const RecordedRequest &request, const RouteParams &) {
                receiptConfig = request.json()["receipt_config"];
                // The backend keeps its own spelling of the caption.
                receiptConfig["qr_label"] = "Scan me";
                return FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(saveDelay);
            });
        restaurant.onJson("GET", u"/api/v1/kitchen/stations"_s, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/platform/config"_s, Json{{"data", Json::object()}});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~RestaurantReceiptSettingsPanelTest() override
    {
        if (screen && panel())
            waitUntil([this] { return panel()->tasks().isIdle(); });
        screen.reset();
        drainEvents();
        setFilePickerForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
    }

    RestaurantReceiptSettingsPanel *open()
    {
        screen = std::make_unique<RestaurantSettingsScreen>(container);
        screen->resize(900, 1400);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([this] { return settled() && panel(); }));
        for (int i = 0; i < screen->tabs()->count(); ++i) {
            if (screen->tabs()->tabText(i) == u"Receipts"_s)
                screen->tabs()->setCurrentIndex(i);
        }
        drainEvents();
        return panel();
    }
    RestaurantReceiptSettingsPanel *panel() const { return screen->receiptPanel(); }
    bool settled()
    {
        const RestaurantSettingsState state = container.read(restaurantSettingsProvider);
        return !state.isLoading && !state.isSaving && state.profile.has_value() &&
               (!panel() || (!panel()->isWorking() && panel()->tasks().isIdle()));
    }
    QString fieldText(const QString &key) const
    {
        QWidget *field = panel()->textField(key);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return line->text();
        return static_cast<QPlainTextEdit *>(field)->toPlainText();
    }
    QString snack() const
    {
        // A replaced bar lingers until deleted: the newest one is shown.
        const QList<SnackBar *> bars = screen->findChildren<SnackBar *>();
        for (auto it = bars.crbegin(); it != bars.crend(); ++it) {
            if ((*it)->isVisible())
                return (*it)->text();
        }
        return {};
    }
    QList<QWidget *> controls() const
    {
        QList<QWidget *> out;
        for (QWidget *w : panel()->findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) ||
                qobject_cast<QPushButton *>(w))
                out << w;
        }
        return out;
    }
    QString writeLogo(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        picker->next = PickedFile{path, name, bytes.size()};
        return path;
    }

    Json receiptConfig = Json::parse(R"({"display_name": "Reef Grill", "tax_id": "TIN-20031",
        "header": "Boduthakurufaanu Magu", "paper_format": "58mm", "font_size": "large",
        "show_check_signature": "true", "show_table": 0, "show_modifiers": false})");
    std::chrono::milliseconds saveDelay{0};
    std::shared_ptr<RecordingFilePicker> picker = std::make_shared<RecordingFilePicker>();
    QTemporaryDir files;
    std::unique_ptr<RestaurantSettingsScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(RestaurantReceiptSettingsPanelTest, ShowsTheStoredLayoutAndSavesItAsOneConfiguration)
{
    RestaurantReceiptSettingsPanel *receipts = open();
    ASSERT_TRUE(receipts);
    EXPECT_EQ(fieldText(u"display_name"_s), u"Reef Grill"_s);
    EXPECT_EQ(fieldText(u"footer"_s), u"Thank you for dining with us!"_s);
    EXPECT_EQ(fieldText(u"qr_label"_s), u"Scan for digital receipt"_s);
    EXPECT_EQ(receipts->counter(u"display_name"_s)->text(), u"10/100"_s);
    EXPECT_EQ(receipts->choiceBox(u"paper_format"_s)->currentText(), u"58mm thermal"_s);
    EXPECT_EQ(receipts->choiceBox(u"header_alignment"_s)->currentText(), u"center"_s);
    EXPECT_FALSE(receipts->visibilitySwitch(u"show_check_signature"_s)->isChecked());
    EXPECT_TRUE(receipts->visibilitySwitch(u"show_table"_s)->isChecked());
    EXPECT_FALSE(receipts->visibilitySwitch(u"show_modifiers"_s)->isChecked());
    EXPECT_EQ(receipts->visibilitySwitch(u"show_notes"_s)->text(), u"Item and order notes"_s);
    EXPECT_FALSE(receipts->unsavedLabel()->isVisible());
    EXPECT_FALSE(receipts->removeLogoButton()->isVisible());
    saveSnapshot(receipts, u"restaurant_receipt_panel"_s);

    receipts->setText(u"tax_id"_s, u"  TIN-99  "_s);
    receipts->visibilitySwitch(u"show_notes"_s)->click();
    EXPECT_TRUE(receipts->unsavedLabel()->isVisible());
    EXPECT_EQ(restaurant.count("PUT", kReceiptPanelSettings), 0) << "nothing is sent until save";
    receipts->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && snack() == u"Receipt settings saved"_s; }));
    const Json sent = restaurant.requests("PUT", kReceiptPanelSettings).last().json();
    EXPECT_EQ(sent, (Json{{"receipt_config",
                           Json::parse(R"({"display_name": "Reef Grill", "tax_id": "TIN-99",
        "header": "Boduthakurufaanu Magu", "footer": "Thank you for dining with us!",
        "qr_url": "", "qr_label": "Scan for digital receipt", "paper_format": "58mm",
        "font_size": "large", "spacing": "compact", "header_alignment": "center",
        "logo_data_uri": null, "show_address": true, "show_contact": true,
        "show_customer": true, "show_server": true, "show_table": true, "show_modifiers": false,
        "show_notes": false, "show_qr": true, "show_tip_suggestions": true,
        "show_check_tip_lines": false, "show_check_signature": false})")}}));
    EXPECT_FALSE(receipts->unsavedLabel()->isVisible());
    EXPECT_EQ(fieldText(u"qr_label"_s), u"Scan me"_s) << "shown as the backend holds it";
    EXPECT_EQ(fieldText(u"tax_id"_s), u"TIN-99"_s);
}

TEST_F(RestaurantReceiptSettingsPanelTest, ARefusedLinkOrLengthSendsNothing)
{
    // A name the server holds, longer than typing allows.
    receiptConfig["display_name"] = QString(101, u'x').toStdString();
    RestaurantReceiptSettingsPanel *receipts = open();
    EXPECT_EQ(fieldText(u"display_name"_s).size(), 101) << "loaded as stored";
    receipts->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Receipt business name is too long."_s; }));
    receipts->previewCheckButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(snack(), u"Receipt business name is too long."_s);

    const QString noLink = u"Use an HTTPS URL for the custom QR link."_s;
    for (const QString &link : {u"http://reef.example/menu"_s, u"https://"_s,
                                u"ftp://reef.example/menu"_s, u"reef.example/menu"_s}) {
        SCOPED_TRACE(link.toStdString());
        receipts->setText(u"qr_url"_s, link);
        receipts->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return snack() == noLink; })) << "the link is checked first";
        receipts->setText(u"qr_url"_s, QString());
        receipts->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return snack() != noLink; }));
        receipts->setText(u"qr_url"_s, link);
        receipts->previewReceiptButton()->click();
        ASSERT_TRUE(settled());
        EXPECT_EQ(snack(), noLink);
    }
    EXPECT_EQ(restaurant.count("PUT", kReceiptPanelSettings), 0);
    EXPECT_EQ(restaurant.count("POST", kReceiptPanelPreview), 0);
    saveSnapshot(screen.get(), u"restaurant_receipt_panel_refused_link"_s);
}

TEST_F(RestaurantReceiptSettingsPanelTest, EveryControlWaitsWhileTheHolderSaves)
{
    RestaurantReceiptSettingsPanel *receipts = open();
    saveDelay = 1s;
    receipts->setText(u"footer"_s, u"See you soon"_s);
    receipts->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return container.read(restaurantSettingsProvider).isSaving; }));
    drainEvents();
    EXPECT_EQ(receipts->saveButton()->text(), u"Working..."_s);
    for (QWidget *control : controls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    saveSnapshot(receipts, u"restaurant_receipt_panel_working"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return settled() && snack() == u"Receipt settings saved"_s; }));
    EXPECT_EQ(receipts->saveButton()->text(), u"Save receipt settings"_s);
    EXPECT_TRUE(receipts->saveButton()->isEnabled());
}

TEST_F(RestaurantReceiptSettingsPanelTest, APreviewPostsTheEditAndShowsTheBackendsDocument)
{
    RestaurantReceiptSettingsPanel *receipts = open();
    QByteArray shownPdf;
    QString shownFile;
    QString shownTitle;
    receipts->setPreviewViewer([&](QWidget *, QByteArray pdf, QString file, QString title) {
        shownPdf = pdf;
        shownFile = file;
        shownTitle = title;
        return []() -> QCoro::Task<> { co_return; }();
    });
    const QByteArray pdf("%PDF-1.4\n% sample\n%%EOF\n");
    restaurant.on("POST", kReceiptPanelPreview, [&](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::raw(200, pdf, "application/pdf");
    });
    receipts->setText(u"header"_s, u"Lunch menu"_s);
    receipts->previewCheckButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && !shownFile.isEmpty(); }));
    EXPECT_EQ(shownPdf, pdf);
    EXPECT_EQ(shownFile, u"check_preview.pdf"_s);
    EXPECT_EQ(shownTitle, u"Sample check (58mm)"_s);
    const RecordedRequest asked = restaurant.requests("POST", kReceiptPanelPreview).last();
    EXPECT_EQ(asked.json()["document"], Json("check"));
    EXPECT_EQ(asked.json()["receipt_config"]["header"], Json("Lunch menu"));
    EXPECT_TRUE(receipts->hasUnsavedChanges()) << "a preview saves nothing";
    EXPECT_EQ(restaurant.count("PUT", kReceiptPanelSettings), 0);

    restaurant.on("POST", kReceiptPanelPreview, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::empty(200);
    });
    shownFile.clear();
    receipts->previewReceiptButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return settled() &&
               snack() == u"Preview failed: The backend returned no document preview."_s;
    }));
    EXPECT_TRUE(shownFile.isEmpty());
}

TEST_F(RestaurantReceiptSettingsPanelTest, ALogoIsTakenByItsContentAndRemovedAsNull)
{
    RestaurantReceiptSettingsPanel *receipts = open();
    // A 1 x 1 GIF, named as a PNG.
    const QByteArray gifBytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                              "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                              "\x00\x00\x02\x02"
                              "D\x01\x00;",
                              43);
    writeLogo(u"logo.png"_s, gifBytes);
    receipts->chooseLogoButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return settled() &&
               snack() == u"Choose a valid PNG or JPEG logo up to 256 KB and 2048 x 2048 pixels."_s;
    }));
    EXPECT_EQ(picker->asked, (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s}));
    EXPECT_FALSE(receipts->form().logoDataUri);
    EXPECT_FALSE(receipts->hasUnsavedChanges());

    const QByteArray png = solidPng(QSize(140, 70), Qt::darkBlue);
    writeLogo(u"reef.png"_s, png);
    receipts->chooseLogoButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && receipts->form().logoDataUri; }));
    EXPECT_EQ(*receipts->form().logoDataUri,
              u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()));
    EXPECT_FALSE(receipts->logoView()->pixmap().isNull());
    EXPECT_TRUE(receipts->removeLogoButton()->isVisible());
    receipts->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && snack() == u"Receipt settings saved"_s; }));
    EXPECT_EQ(receiptConfig["logo_data_uri"], Json(receipts->form().logoDataUri->toStdString()));

    receipts->removeLogoButton()->click();
    EXPECT_FALSE(receipts->removeLogoButton()->isVisible());
    receipts->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return settled() && restaurant.count("PUT", kReceiptPanelSettings) == 2 &&
               snack() == u"Receipt settings saved"_s;
    }));
    EXPECT_EQ(restaurant.requests("PUT", kReceiptPanelSettings)
                  .last()
                  .json()["receipt_config"]["logo_data_uri"],
              Json(nullptr));

    // A stored logo that does not decode says so in its place.
    receiptConfig["logo_data_uri"] = "data:image/png;base64,AAAA";
    screen->load();
    ASSERT_TRUE(waitUntil([&] {
        return settled() &&
               receipts->logoView()->text() == u"Invalid logo. Replace or remove it."_s;
    }));
    EXPECT_TRUE(receipts->removeLogoButton()->isVisible());
}

} // namespace kelvra::test
