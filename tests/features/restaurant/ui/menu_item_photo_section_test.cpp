// The item editor's photo section offscreen over the real session and the restaurant client on
// loopback, with a second loopback host standing in for a picture host elsewhere: tiles in
// order with the primary marked, "Make primary" and removal, the address dialog's check, an
// upload and a generation appending their address, and the restaurant's image headers going to
// its own pictures only, read again after a restaurant switch and gone after a sign-out.

#include "features/restaurant/menu/ui/menu_item_photo_section.h"

#include "data/images/product_image_loader.h"
#include "features/restaurant/common/state/restaurant_image_headers_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/store_scoped_tag.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/product_image.h"
#include "ui_common/snack_bar.h"

#include "menu_dialog_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class MenuPhotoPicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return next;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
    std::optional<PickedFile> next;
};

class MenuItemPhotoSectionTest : public MenuDialogFixture {
protected:
    MenuItemPhotoSectionTest()
    {
        store->set(StorageKeys::authTokenRestaurant, u"account-token"_s);
        loader = std::make_shared<ProductImageLoader>(ProductImageLoader::Options{});
        ProductImageLoader::installShared(loader);
        setFilePickerForTests(picker);
        restaurant.on("GET", u"/media/:name"_s, [](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::raw(200, solidPng(QSize(64, 64), QColor(0x3F, 0x6E, 0xD9)),
                                     "image/png");
        });
        elsewhere.on("GET", u"/:name"_s, [](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::raw(200, solidPng(QSize(64, 64), QColor(0xD9, 0x8C, 0x3F)),
                                     "image/png");
        });
    }
    ~MenuItemPhotoSectionTest() override
    {
        delete section;
        drainEvents();
        setFilePickerForTests(nullptr);
        ProductImageLoader::installShared(nullptr);
    }

    QString own(const char *name) const
    {
        return restaurant.baseUrl().toString() + u"/media/"_s + QString::fromUtf8(name);
    }
    QString other(const char *name) const
    {
        return elsewhere.baseUrl().toString() + u'/' + QString::fromUtf8(name);
    }
    MenuItemPhotoSection *open(QStringList photos)
    {
        MenuItemPhotoSection::Config config;
        config.photos = std::move(photos);
        config.itemId = u"I1"_s;
        config.initialPrompt = [] { return u"Ribeye — On slate"_s; };
        section = new MenuItemPhotoSection(container, std::move(config), &host);
        section->setGeometry(16, 16, 900, 400);
        section->show();
        return section;
    }
    bool allLoaded() const
    {
        for (MenuItemPhotoTile *tile : section->tiles()) {
            if (tile->image()->state() != CachedProductImage::State::loaded)
                return false;
        }
        return true;
    }
    QStringList shownUrls() const
    {
        QStringList urls;
        for (MenuItemPhotoTile *tile : section->tiles())
            urls << tile->url();
        return urls;
    }
    QString notice() const
    {
        for (SnackBar *bar : host.window()->findChildren<SnackBar *>()) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }

    FakeBackend elsewhere;
    std::shared_ptr<ProductImageLoader> loader;
    std::shared_ptr<MenuPhotoPicker> picker = std::make_shared<MenuPhotoPicker>();
    MenuItemPhotoSection *section = nullptr;
    QTemporaryDir folder;
};

TEST_F(MenuItemPhotoSectionTest, TilesKeepOrderAndTheRestaurantsHeadersGoToItsOwnPicturesOnly)
{
    open({own("a.png"), own("b.png"), other("c.png"), own("d.png")});
    // Loaded without headers while they are read, then again with them.
    const auto withToken = [&] {
        for (const RecordedRequest &request : restaurant.requests("GET", u"/media/a.png"_s)) {
            if (request.header("authorization") == "Bearer account-token")
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return withToken() && allLoaded(); }));
    EXPECT_EQ(section->noteLabel()->text(),
              u"First photo is used as the primary image on menus and receipts."_s);
    ASSERT_NE(section->tiles()[0]->primaryBadge(), nullptr);
    EXPECT_EQ(section->tiles()[0]->primaryBadge()->text(), u"PRIMARY"_s);
    EXPECT_EQ(section->tiles()[0]->makePrimaryButton(), nullptr);
    EXPECT_EQ(section->tiles()[1]->primaryBadge(), nullptr);

    const RecordedRequest ownPicture = restaurant.requests("GET", u"/media/a.png"_s).last();
    EXPECT_EQ(ownPicture.header("authorization"), "Bearer account-token");
    EXPECT_EQ(ownPicture.header("x-restaurant-id"), "21");
    EXPECT_EQ(section->tiles()[0]->image()->state(), CachedProductImage::State::loaded);
    const QList<RecordedRequest> otherPicture = elsewhere.requests("GET", u"/c.png"_s);
    ASSERT_FALSE(otherPicture.isEmpty());
    for (const RecordedRequest &request : otherPicture) {
        EXPECT_FALSE(request.hasHeader("authorization")) << "the token never leaves its origin";
        EXPECT_FALSE(request.hasHeader("x-restaurant-id"));
    }

    section->tiles()[2]->makePrimaryButton()->click();
    EXPECT_EQ(section->photos(),
              (QStringList{other("c.png"), own("a.png"), own("b.png"), own("d.png")}));
    EXPECT_EQ(shownUrls(), section->photos());
    ASSERT_TRUE(waitUntil([&] { return allLoaded(); }));
    saveSnapshot(&host, u"menu_item_photos"_s);
    section->tiles()[0]->removeButton()->click();
    EXPECT_EQ(section->photos(), (QStringList{own("a.png"), own("b.png"), own("d.png")}));
    EXPECT_NE(section->tiles()[0]->primaryBadge(), nullptr) << "the next one becomes primary";
}

TEST_F(MenuItemPhotoSectionTest, AddressDialogRefusesOtherSchemesAndCancelAddsNothing)
{
    open({});
    EXPECT_EQ(section->noteLabel()->text(),
              u"No photos yet. Upload, generate with AI, or paste a URL."_s);
    section->addUrlButton()->click();
    auto *dialog = shown<MenuPhotoUrlDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->field(), u"ftp://x"_s);
    dialog->addButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->errorLabel()->text(), u"Must be an http(s) URL"_s);
    dialog->cancelButton()->click();
    drainEvents();
    EXPECT_TRUE(section->photos().isEmpty());

    section->addUrlButton()->click();
    dialog = shown<MenuPhotoUrlDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->field(), u"  HTTPS://cdn.example.com/x.png "_s);
    dialog->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->photos().size() == 1; }));
    EXPECT_EQ(section->photos().first(), u"HTTPS://cdn.example.com/x.png"_s);
}

TEST_F(MenuItemPhotoSectionTest, UploadAndGenerationAppendTheirAddressWhileBusy)
{
    restaurant.on(
        "POST", u"/api/v1/files/menu-images"_s,
        FakeResponse::json(201, {{"url", "https://cdn.example.com/up.png"}}).withDelay(2s));
    restaurant.onSequence(
        "POST", u"/api/v1/ai/images/generate"_s,
        {FakeResponse::json(
             200, {{"data", {{"image", {{"image_url", "https://cdn.example.com/ai.png"}}}}}}),
         FakeResponse::json(200, {{"data", {{"status", "queued"}}}})});
    restaurant.on("POST", u"/api/v1/ai/images/menu-item/I1"_s,
                  FakeResponse::json(500, {{"message", "The generator is down."}}));
    const QString path = folder.filePath(u"dish.png"_s);
    QFile png(path);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(solidPng(QSize(8, 8), Qt::red));
    png.close();
    picker->next = PickedFile{path, u"dish.png"_s, 10};
    open({});

    section->uploadButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return restaurant.count("POST", u"/api/v1/files/menu-images"_s) == 1; }));
    EXPECT_EQ(section->statusLabel()->text(), u"Uploading photo…"_s);
    EXPECT_FALSE(section->addUrlButton()->isEnabled());
    EXPECT_TRUE(restaurant.lastRequest().body.contains("name=\"file\"; filename=\"dish.png\""));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return section->photos().size() == 1; }));
    EXPECT_EQ(section->statusLabel()->text(), QString());
    EXPECT_TRUE(section->addUrlButton()->isEnabled());

    section->generateButton()->click();
    auto *ai = shown<MenuAiImageDialog>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->promptField()->toPlainText(), u"Ribeye — On slate"_s);
    ai->styleChip(u"artistic"_s)->click();
    ai->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->photos().size() == 2; }));
    EXPECT_EQ(section->photos().last(), u"https://cdn.example.com/ai.png"_s);
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/ai/images/generate"_s).last().json(),
              Json({{"prompt", "Ribeye — On slate"}, {"style", "artistic"}}));

    section->generateButton()->click();
    ai = shown<MenuAiImageDialog>();
    ASSERT_NE(ai, nullptr);
    ai->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notice() == u"AI did not return an image URL."_s; }));
    EXPECT_EQ(section->photos().size(), 2);

    section->fromItemButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notice().startsWith(u"Image generation failed: "_s); }));
    EXPECT_EQ(section->photos().size(), 2);
    EXPECT_TRUE(section->uploadButton()->isEnabled());
}

TEST_F(MenuItemPhotoSectionTest, HeadersAreReadAgainAfterARestaurantSwitchAndGoWithSignOut)
{
    auto headers = [&] {
        ImageRequestHeaders found;
        waitUntil([&] {
            const AsyncValue<ImageRequestHeaders> value =
                container.read(restaurantImageHeadersProvider);
            if (value.hasValue() && !value.isLoading())
                found = value.value();
            return value.hasValue() && !value.isLoading();
        });
        return found;
    };
    const Subscription keep =
        container.listen(restaurantImageHeadersProvider, [](const auto *, const auto &) {});
    EXPECT_EQ(headers().value("X-Restaurant-Id"), "21");
    EXPECT_EQ(headers().value("Authorization"), "Bearer account-token");

    switchRestaurant(u"22"_s);
    EXPECT_EQ(headers().value("X-Restaurant-Id"), "22");

    // Signing out deletes the token; the store's entries go with the clear-all.
    store->erase(QString(StorageKeys::authTokenRestaurant));
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_FALSE(headers().contains("Authorization"));
    EXPECT_EQ(restaurantImageHeadersNow(container, own("a.png")).value("Authorization"),
              QByteArray());
}

} // namespace
} // namespace kelvra::test
