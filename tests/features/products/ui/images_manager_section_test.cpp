// A saved product's pictures offscreen against the demo backend on loopback: uploads that
// send all or nothing, one POST for several files, reorder by a drop, delete after a question,
// and a composition queued at Kelvra Demo Mart followed until its picture arrives.

#include "features/products/ui/images_manager_section.h"

#include "features/navigation/state/app_router.h"
#include "features/products/state/ai_compose_pending_provider.h"
#include "features/products/ui/ai_compose_dialog.h"
#include "features/products/ui/product_editor_screen.h"
#include "features/products/ui/product_images_fixture.h"
#include "foundation/router/router.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/product_image.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kImagesUploadRoute = u"/api/v1/products/p-8/images"_s;

class ImagesManagerSectionTest : public ProductImagesFixture {
protected:
    ~ImagesManagerSectionTest() override
    {
        section.reset();
        screen.reset();
        drainEvents();
    }

    ImagesManagerSection *show(const char *productId)
    {
        remember(productId);
        section = std::make_unique<ImagesManagerSection>(
            container, QString::fromLatin1(productId),
            [this](const QString &text) { messages << text; });
        section->resize(760, 600);
        section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
        drainEvents();
        return section.get();
    }

    QByteArray smallPng(QColor color) { return solidPng(QSize(40, 30), color); }

    // p-8 with two uploaded pictures after its own: three in all.
    void uploadTwo()
    {
        picker->files = {file(u"front.png"_s, smallPng(Qt::red)),
                         file(u"back.png"_s, smallPng(Qt::blue))};
        section->uploadButton()->click();
        ASSERT_TRUE(waitUntil([&] { return messages.contains(u"2 image(s) uploaded"_s); }));
        ASSERT_TRUE(waitUntil([&] { return section->grid()->cards().size() == 3; }));
        // The cards are made again when the write stops being busy: wait for that and the layout,
        // so a test's card pointers and geometry are the ones on screen.
        ASSERT_TRUE(waitUntil([&] { return section->uploadButton()->isEnabled(); }));
        drainEvents();
    }

    QStringList cardIds() const
    {
        QStringList out;
        for (ImageGridCard *card : section->grid()->cards())
            out << card->image().id();
        return out;
    }

    std::unique_ptr<ImagesManagerSection> section;
    std::unique_ptr<ProductEditorScreen> screen;
};

} // namespace

TEST_F(ImagesManagerSectionTest, AnUploadSendsAllOrNothingAndSeveralFilesInOnePost)
{
    signIn(demo::kOutletId);
    show("p-8");
    ASSERT_EQ(section->grid()->cards().size(), 1);
    EXPECT_FALSE(section->emptyCard()->isVisibleTo(section.get()));

    // Eleven files: nothing goes.
    for (int index = 1; index <= 11; ++index)
        picker->files << file(QStringLiteral("p%1.png").arg(index), smallPng(Qt::green));
    section->uploadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{u"Up to 10 images per upload."_s});

    // Two small files and one over 5 MB: nothing goes, not even the small ones.
    messages.clear();
    picker->files = {file(u"a.png"_s, smallPng(Qt::red)),
                     file(u"big.jpg"_s, "small on disk", 5 * 1024 * 1024 + 1),
                     file(u"b.png"_s, smallPng(Qt::blue))};
    section->uploadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{u"big.jpg is larger than 5 MB."_s});
    drainEvents();
    EXPECT_EQ(retail.count("POST", kImagesUploadRoute), 0);

    messages.clear();
    uploadTwo();
    ASSERT_EQ(retail.count("POST", kImagesUploadRoute), 1);
    const auto sent = parts(retail.requests("POST", kImagesUploadRoute).first());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(std::get<0>(sent[0]), "images[]");
    EXPECT_EQ(std::get<1>(sent[0]), "front.png");
    EXPECT_EQ(std::get<0>(sent[1]), "images[]");
    EXPECT_EQ(std::get<1>(sent[1]), "back.png");

    // The uploaded ones have no alt text: titled by their place.
    const QList<ImageGridCard *> cards = section->grid()->cards();
    EXPECT_EQ(cards[0]->titleLabel()->text(), "Beach T-shirt") << "the alt text";
    EXPECT_EQ(cards[1]->titleLabel()->text(), "Image 2");
    EXPECT_EQ(cards[1]->positionLabel()->text(), "Position 2");
    // The viewer opens on this picture, then the others in their order.
    EXPECT_EQ(
        cards[1]->zoom()->viewerUrls(),
        (QStringList{cards[1]->image().src(), cards[0]->image().src(), cards[2]->image().src()}));
    EXPECT_FALSE(section->composeButton()->isVisibleTo(section.get()))
        << "image generation is off at the Outlet";
    ASSERT_TRUE(waitUntil([&] {
        const QList<ImageGridCard *> shown = section->grid()->cards();
        return std::all_of(shown.begin(), shown.end(), [](ImageGridCard *card) {
            auto *picture = qobject_cast<CachedProductImage *>(card->zoom()->picture());
            return picture && picture->state() == CachedProductImage::State::loaded;
        });
    }));
    saveSnapshot(section.get(), u"product_images_saved"_s);
}

TEST_F(ImagesManagerSectionTest, DraggingTheFirstBelowTheLastSendsTheNewOrder)
{
    signIn(demo::kOutletId);
    show("p-8");
    uploadTwo();
    const QStringList before = cardIds();

    const auto dropAt = [&](int from, QPoint at) {
        ReorderableImageGrid *grid = section->grid();
        QMimeData mime;
        mime.setData(ImageGridCard::dragMimeType(), QByteArray::number(from));
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    // Onto its own place; the cards are read again each time, as a reorder makes them anew.
    dropAt(1, section->grid()->cards()[1]->geometry().center() + QPoint(0, 2));
    drainEvents();
    ASSERT_EQ(retail.count("PATCH", u"/api/v1/products/p-8/images/reorder"_s), 0);

    dropAt(0, section->grid()->cards()[2]->geometry().bottomLeft() + QPoint(8, 4));
    ASSERT_TRUE(waitUntil([&] { return cardIds().value(2) == before[0]; }));
    const QList<RecordedRequest> reorders =
        retail.requests("PATCH", u"/api/v1/products/p-8/images/reorder"_s);
    ASSERT_EQ(reorders.size(), 1);
    EXPECT_EQ(
        reorders.first().json(),
        (Json{{"order",
               {before[1].toStdString(), before[2].toStdString(), before[0].toStdString()}}}));
    EXPECT_EQ(cardIds(), (QStringList{before[1], before[2], before[0]})) << "as read back";
    EXPECT_TRUE(messages.filter(u"Reorder failed"_s).isEmpty());
}

TEST_F(ImagesManagerSectionTest, DeletingAsksFirstAndAFailureIsSaid)
{
    signIn(demo::kOutletId);
    show("p-8");
    uploadTwo();
    const QString second = cardIds()[1];

    const auto askAndAnswer = [&](ImageGridCard *card, bool yes) {
        card->deleteButton()->click();
        ConfirmDialog *question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            question = section->findChild<ConfirmDialog *>();
            return question && question->isVisible();
        }));
        const QStringList texts = shownTexts(question);
        EXPECT_TRUE(texts.contains(u"Delete image?"_s));
        EXPECT_TRUE(texts.contains(u"This cannot be undone."_s));
        (yes ? question->confirmButton() : question->cancelButton())->click();
    };
    askAndAnswer(section->grid()->cards()[1], false);
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/products/p-8/images/:image"_s), 0);

    askAndAnswer(section->grid()->cards()[1], true);
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Image deleted"_s); }));
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/products/p-8/images/"_s + second), 1);
    ASSERT_TRUE(waitUntil([&] { return section->grid()->cards().size() == 2; }));
    EXPECT_FALSE(cardIds().contains(second));

    // The backend no longer knows a picture: its refusal is said.
    retail.on("DELETE", u"/api/v1/products/:id/images/:image"_s,
              FakeResponse::json(404, Json{{"message", "Image not found."}}));
    askAndAnswer(section->grid()->cards()[0], true);
    ASSERT_TRUE(waitUntil([&] { return !messages.filter(u"Failed: "_s).isEmpty(); }));
    EXPECT_EQ(messages.filter(u"Failed: "_s).first(), "Failed: Image not found.");
    EXPECT_EQ(section->grid()->cards().size(), 2) << "the product as last read";
}

TEST_F(ImagesManagerSectionTest, TitlesFromTheServerAreShownAsTyped)
{
    signIn(demo::kOutletId);
    Json product = demoCatalogueProduct(u"p-8"_s);
    product["images"][0]["alt"] = "<b>Bold</b> tee";
    rememberProduct(ProductModel::fromJson(product));
    section = std::make_unique<ImagesManagerSection>(container, u"p-8"_s, [](const QString &) {});
    section->show();
    drainEvents();
    ASSERT_EQ(section->grid()->cards().size(), 1);
    EXPECT_EQ(section->grid()->cards()[0]->titleLabel()->text(), "<b>Bold</b> tee");
    EXPECT_EQ(richLabels(section.get()), QStringList());
}

TEST_F(ImagesManagerSectionTest, AQueuedCompositionShowsTheTileUntilItsPictureArrives)
{
    signIn(demo::kMartId);
    auto router = makeAppRouter({}, {}, u"/products"_s);
    remember("p-8");
    screen =
        std::make_unique<ProductEditorScreen>(container, *router, u"p-8"_s, false, std::nullopt);
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->form().isReady(); }));
    auto *images = screen->findChild<ImagesManagerSection *>();
    ASSERT_NE(images, nullptr) << "a saved product's editor shows its pictures";
    ASSERT_TRUE(waitUntil([&] { return images->composeButton()->isVisibleTo(images); }));
    EXPECT_TRUE(images->composeButton()->isEnabled());

    images->composeButton()->click();
    AiComposeSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = images->openSheet();
        return sheet && sheet->isVisible() && sheet->pane() == AiComposePane::compose;
    }));
    // The product's own photo is the inspiration; the product photo comes by address.
    sheet->productPicker()->setSource(ReferenceSource::url);
    sheet->productPicker()->addressField()->setText(u"https://cdn.test/shirt.png"_s);
    ASSERT_TRUE(sheet->generateButton()->isEnabled());
    sheet->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return images->openSheet() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return images->pendingTile()->isVisibleTo(images); }));
    auto *said = screen->window()->findChild<SnackBar *>();
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), u"Generating in the background — the new image will appear in this "
                            u"list when ready (usually 30–60s)."_s);
    EXPECT_FALSE(images->composeButton()->isEnabled()) << "one composition at a time";
    saveSnapshot(images, u"product_images_pending"_s);
    EXPECT_TRUE(container.notifier(aiComposePendingProvider)->contains(u"p-8"_s));
    EXPECT_EQ(images->grid()->cards().size(), 1);

    // The picture joins 20 s after queuing; the third check, at 24 s, sees it.
    // Each read of the product is marked, so the test sees when a check has placed its answer
    // (and the chain sleeps again) before the clock moves on.
    int served = 0;
    retail.onFilter(
        "GET", u"/api/v1/products/:id"_s,
        [&served](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.body["data"]["updated_at"] =
                "2026-12-01T00:00:" + QString::number(10 + ++served).toStdString() + "Z";
            return answer;
        });
    const auto placedCheck = [&] {
        const std::optional<ProductModel> shown = findManagedProduct(container, u"p-8"_s);
        const std::optional<QDateTime> marked = shown ? shown->updatedAt() : std::nullopt;
        return marked ? marked->time().second() - 10 : 0;
    };
    for (int check = 1; check <= 2; ++check) {
        clock.advance(8s);
        ASSERT_TRUE(waitUntil([&] { return placedCheck() == check; })) << "check " << check;
        EXPECT_TRUE(images->pendingTile()->isVisibleTo(images)) << "check " << check;
        EXPECT_EQ(images->grid()->cards().size(), 1);
    }
    // The picture joined at 20 s; the third check, at 24 s, sees it and the tile goes.
    clock.advance(8s);
    ASSERT_TRUE(waitUntil([&] { return placedCheck() == 3; }));
    EXPECT_FALSE(images->pendingTile()->isVisibleTo(images));
    ASSERT_TRUE(waitUntil([&] { return images->grid()->cards().size() == 2; }));
    EXPECT_EQ(images->grid()->cards()[1]->titleLabel()->text(), "Composed photo");
    EXPECT_TRUE(images->composeButton()->isEnabled());
}
