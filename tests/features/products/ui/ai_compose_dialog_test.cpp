// The photo composition sheet offscreen against the demo backend on loopback: the body each
// state of the store's settings gives, the two pictures' pickers and their limits, the request
// a composition sends, the banner a refusal shows, and the outcome the sheet closes with.

#include "features/products/ui/ai_compose_dialog.h"

#include "features/products/state/ai_image_settings_provider.h"
#include "features/products/ui/product_images_fixture.h"
#include "support/json_fields.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/snack_bar.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kComposeRoute = u"/api/v1/ai-images/products/p-8/compose-from-reference"_s;
const QString kComposeSettingsRoute = u"/api/v1/ai-images/settings"_s;

struct ComposeDialogRun {
    QPointer<BottomSheet> sheet;
    std::optional<AiComposeOutcome> outcome;
};

QCoro::Task<> composeDialogRun(QWidget *host, ProviderContainer *container, ProductModel product,
                               std::shared_ptr<ComposeDialogRun> run)
{
    auto showing = showAiComposeDialog(host, *container, std::move(product),
                                       [run](BottomSheet *sheet) { run->sheet = sheet; });
    run->outcome = co_await std::move(showing);
}

class AiComposeDialogTest : public ProductImagesFixture {
protected:
    ~AiComposeDialogTest() override
    {
        if (run && run->sheet)
            run->sheet->reject();
        drainEvents();
        sheet.reset();
        host.reset();
        drainEvents();
    }

    // The sheet alone, as its own window.
    AiComposeSheet *showSheet(const ProductModel &product)
    {
        sheet = std::make_unique<AiComposeSheet>(container, product);
        sheet->resize(720, 900);
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet.get();
    }

    // The sheet as the images section opens it, over a window of its own.
    AiComposeSheet *openDialog(const ProductModel &product)
    {
        host = std::make_unique<QWidget>();
        host->resize(1000, 800);
        host->show();
        run = std::make_shared<ComposeDialogRun>();
        tasks.start(composeDialogRun(host.get(), &container, product, run), u"compose test"_s);
        EXPECT_TRUE(waitUntil([&] { return run->sheet && run->sheet->isVisible(); }));
        return run->sheet ? qobject_cast<AiComposeSheet *>(run->sheet->content()) : nullptr;
    }

    static bool settled(AiComposeSheet *shown) { return shown->pane() != AiComposePane::loading; }

    void overrideSettings(Json body, int status = 200)
    {
        retail.on("GET", kComposeSettingsRoute, FakeResponse::json(status, std::move(body)));
    }

    ProductModel withoutImages(const char *productId)
    {
        Json product = demoCatalogueProduct(QString::fromLatin1(productId));
        product["images"] = Json::array();
        return ProductModel::fromJson(product);
    }

    // Picks `picked` for the product photo and waits until it is held (or refused).
    void pickProductPhoto(AiComposeSheet *shown, PickedFile picked)
    {
        const int asked = picker->asked;
        picker->files = {std::move(picked)};
        shown->productPicker()->setSource(ReferenceSource::upload);
        shown->tasks().start(shown->pickProductPhoto(), u"pick"_s);
        ASSERT_TRUE(waitUntil([&] { return picker->asked > asked && shown->tasks().isIdle(); }));
    }

    // The message showing now (a replaced one goes once events run).
    QString snackText(QWidget *over) const
    {
        drainEvents();
        const QList<SnackBar *> bars = over->window()->findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }

    std::unique_ptr<AiComposeSheet> sheet;
    std::unique_ptr<QWidget> host;
    std::shared_ptr<ComposeDialogRun> run;
    TaskScope tasks;
};

} // namespace

TEST_F(AiComposeDialogTest, TheBodyFollowsTheStoresSettings)
{
    signIn(demo::kMartId);
    const ProductModel product = remember("p-8");
    const struct {
        const char *name;
        int status;
        Json body;
        QStringList permissions;
        const char *title;
        const char *text;
    } cases[] = {
        {"503",
         503,
         Json{{"message", "Not offered."}},
         {},
         "AI image generation unavailable",
         "The platform has not enabled AI image generation."},
        {"500",
         500,
         Json{{"message", "Server error."}},
         {},
         "Could not load AI image settings.",
         nullptr},
        {"a number as background",
         200,
         Json{{"data", {{"enabled", true}, {"can_generate", true}, {"background", 7}}}},
         {},
         "Could not load AI image settings.",
         nullptr},
        {"enabled as text",
         200,
         Json{{"data", {{"enabled", "true"}, {"can_generate", true}}}},
         {},
         "AI images are turned off",
         "Ask your administrator to enable AI image generation."},
        {"off, for a settings writer",
         200,
         Json{{"data", {{"enabled", false}}}},
         {u"products:write"_s, u"settings:write"_s},
         "AI images are turned off",
         "Enable AI image generation in Settings → AI Images."},
        {"allowance used",
         200,
         Json{{"data", {{"enabled", true}, {"can_generate", false}}}},
         {},
         "AI image generation paused",
         "The monthly fair-use allowance has been reached. Generation resumes next month, with no "
         "additional charges. Contact support if you need help."},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.name);
        if (!one.permissions.isEmpty()) {
            AuthState::Fields fields = auth->state().fields();
            fields.permissions = one.permissions;
            auth->set(AuthState(fields));
        }
        overrideSettings(one.body, one.status);
        AiComposeSheet *shown = showSheet(product);
        ASSERT_TRUE(waitUntil([&] { return settled(shown); }));
        EXPECT_EQ(shown->paneTitle()->text(), one.title);
        if (one.text)
            EXPECT_EQ(shown->paneText()->text(), one.text);
        EXPECT_FALSE(shown->footer()->isVisibleTo(shown)) << "no footer without the compose body";
        EXPECT_EQ(shown->retryButton()->isVisibleTo(shown),
                  std::string(one.title) == "Could not load AI image settings.");
        sheet.reset();
        drainEvents();
    }

    // Retry reads the settings again; now they let the store compose.
    overrideSettings(Json{{"message", "Server error."}}, 500);
    AiComposeSheet *shown = showSheet(product);
    ASSERT_TRUE(waitUntil([&] { return settled(shown); }));
    const int reads = retail.count("GET", kComposeSettingsRoute);
    overrideSettings(Json{{"data", {{"enabled", true}, {"can_generate", true}}}});
    shown->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    EXPECT_EQ(retail.count("GET", kComposeSettingsRoute), reads + 1);
    EXPECT_TRUE(shown->footer()->isVisibleTo(shown));
}

TEST_F(AiComposeDialogTest, ThePicturesStartFromTheProductsImages)
{
    signIn(demo::kMartId);
    AiComposeSheet *bare = showSheet(withoutImages("p-8"));
    ASSERT_TRUE(waitUntil([&] { return bare->pane() == AiComposePane::compose; }));
    EXPECT_EQ(bare->form().reference.source, ReferenceSource::upload);
    EXPECT_FALSE(bare->referencePicker()->sourceButton(ReferenceSource::existing)->isEnabled());
    EXPECT_FALSE(bare->productPicker()->sourceButton(ReferenceSource::existing)->isEnabled());
    EXPECT_TRUE(bare->referencePicker()->sourceButton(ReferenceSource::upload)->isChecked());
    EXPECT_EQ(bare->footerHint()->text(), "Add an inspiration photo to continue");
    EXPECT_FALSE(bare->generateButton()->isEnabled());
    sheet.reset();

    AiComposeSheet *shown = showSheet(remember("p-8"));
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    ASSERT_EQ(shown->referencePicker()->imageTiles().size(), 1);
    EXPECT_TRUE(shown->referencePicker()->imageTiles()[0]->property("selected").toBool());
    EXPECT_EQ(shown->referencePicker()->hintLabel()->text(),
              "Reuses a photo already on this product. Best for restyling the same shot into a "
              "new background — not for placing it into a brand-new scene.");
    EXPECT_EQ(shown->footerHint()->text(), "Add your product photo to continue");
    EXPECT_EQ(shown->productPicker()->chooseButton()->text(), "Take or choose product photo");
    EXPECT_FALSE(shown->generateButton()->isEnabled());
}

TEST_F(AiComposeDialogTest, AnAddressMustBeAWebAddressWithAPathAndGoesTrimmed)
{
    signIn(demo::kMartId);
    AiComposeSheet *shown = showSheet(remember("p-8"));
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    shown->productPicker()->sourceButton(ReferenceSource::url)->click();
    QLineEdit *address = shown->productPicker()->addressField();
    for (const char *refused : {"/etc/passwd", "file:///etc/passwd", "javascript:alert(1)//a.png",
                                "https://cdn.test", "shirt.png", "   "}) {
        address->setText(QString::fromUtf8(refused));
        EXPECT_FALSE(shown->generateButton()->isEnabled()) << refused;
        EXPECT_EQ(shown->footerHint()->text(), "Add your product photo to continue") << refused;
    }
    address->setText(u"  https://cdn.test/shirt.png  "_s);
    ASSERT_TRUE(shown->generateButton()->isEnabled());
    EXPECT_FALSE(shown->footerHint()->isVisibleTo(shown));

    shown->generateButton()->click();
    EXPECT_EQ(shown->generateButton()->text(), "Creating your photo…");
    EXPECT_FALSE(shown->generateButton()->isEnabled()) << "one composition at a time";
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kComposeRoute) == 1; }));
    const Json body = retail.requests("POST", kComposeRoute).first().json();
    EXPECT_EQ(fieldOf(body, "product_url"), "https://cdn.test/shirt.png");
    EXPECT_EQ(fieldOf(body, "reference_image_id"), "p-8-img");
    EXPECT_FALSE(body.contains("background")) << "untouched drop-downs send nothing";
    EXPECT_FALSE(body.contains("aspect_ratio"));
}

TEST_F(AiComposeDialogTest, AnExistingReferenceAndAnUploadedPhotoGoAsOneForm)
{
    signIn(demo::kMartId);
    AiComposeSheet *shown = openDialog(remember("p-8"));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    shown->adjustmentsToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return shown->backgroundBox()->count() == 3; }));
    EXPECT_EQ(shown->backgroundBox()->currentText(), "White") << "the store's default";
    EXPECT_EQ(shown->aspectRatioBox()->currentText(), "Square");

    const QByteArray photo = solidPng(QSize(300, 300), QColor(20, 120, 200));
    pickProductPhoto(shown, file(u"shirt.png"_s, photo));
    ASSERT_TRUE(shown->form().product.file);
    EXPECT_EQ(shown->productPicker()->fileLabel()->text(), "shirt.png");
    ASSERT_TRUE(shown->generateButton()->isEnabled());
    shown->instructionsField()->setPlainText(u"  Beside a cup of coffee  "_s);
    ASSERT_TRUE(waitUntil([&] {
        return run->sheet->panel()->geometry().bottom() == run->sheet->rect().bottom();
    })) << "slid in";
    EXPECT_EQ(run->sheet->panel()->height(), int(run->sheet->height() * 0.9)) << "opens at 90 %";
    saveSnapshot(run->sheet, u"ai_compose_sheet"_s);

    shown->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return run->outcome.has_value(); }));
    EXPECT_EQ(*run->outcome, AiComposeOutcome::queued) << "the demo composes in the background";
    const auto sent = parts(retail.requests("POST", kComposeRoute).first());
    QStringList names;
    for (const auto &[name, fileName, content] : sent)
        names << name;
    EXPECT_EQ(names, (QStringList{u"reference_image_id"_s, u"product_file"_s, u"custom_prompt"_s,
                                  u"async"_s}))
        << "the drop-downs were not touched";
    EXPECT_EQ(std::get<2>(sent[0]), "p-8-img");
    EXPECT_EQ(std::get<1>(sent[1]), "shirt.png");
    EXPECT_EQ(std::get<2>(sent[1]), photo);
    EXPECT_EQ(std::get<2>(sent[2]), "Beside a cup of coffee");
    EXPECT_EQ(std::get<2>(sent[3]), "1");
}

TEST_F(AiComposeDialogTest, APickedFileOfTenMegabytesIsTakenAndOneByteMoreRefusedUnread)
{
    signIn(demo::kMartId);
    AiComposeSheet *shown = showSheet(remember("p-8"));
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    constexpr qint64 limit = 10 * 1024 * 1024;
    pickProductPhoto(shown, file(u"exact.jpg"_s, QByteArray(limit, 'x')));
    ASSERT_TRUE(shown->form().product.file);
    EXPECT_EQ(shown->form().product.file->bytes.size(), limit);
    EXPECT_EQ(shown->productPicker()->fileLabel()->text(), "exact.jpg");

    // Said too large by the file system: refused before reading, the file held before stays.
    pickProductPhoto(shown, file(u"huge.jpg"_s, "small on disk", limit + 1));
    EXPECT_EQ(shown->form().product.file->name, "exact.jpg");
    EXPECT_EQ(snackText(shown), "Product photo must be under 10 MB.");

    shown->referencePicker()->setSource(ReferenceSource::upload);
    picker->files = {file(u"scene.jpg"_s, "small on disk", limit + 1)};
    shown->tasks().start(shown->pickReference(), u"pick"_s);
    ASSERT_TRUE(waitUntil([&] { return shown->tasks().isIdle(); }));
    EXPECT_FALSE(shown->form().reference.file);
    EXPECT_EQ(snackText(shown), "Reference file must be under 10 MB.");
}

TEST_F(AiComposeDialogTest, ARefusalShowsItsBannerAndAPauseReadsTheSettingsAgain)
{
    signIn(demo::kMartId);
    AiComposeSheet *shown = showSheet(remember("p-8"));
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    shown->productPicker()->setSource(ReferenceSource::url);
    shown->productPicker()->addressField()->setText(u"https://cdn.test/shirt.png"_s);

    retail.on("POST", kComposeRoute,
              FakeResponse::json(
                  422, Json{{"message", "<b>Check</b> the photos."},
                            {"errors", {{"f", {"a", "b"}}, {"reference", "Unreadable."}}}}));
    shown->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown->errorBanner()->isVisibleTo(shown); }));
    EXPECT_EQ(shown->bannerTitle()->text(), "Please check the highlighted fields");
    EXPECT_EQ(shown->bannerMessage()->text(), "<b>Check</b> the photos.");
    EXPECT_EQ(shown->bannerLines()->text(), "• f: a, b\n• reference: Unreadable.");
    EXPECT_EQ(richLabels(shown), QStringList()) << "the server's text shows as typed";
    EXPECT_TRUE(shown->generateButton()->isEnabled()) << "ready to try again";

    // The allowance runs out: the banner says so, and the settings read again now deny it.
    const int reads = retail.count("GET", kComposeSettingsRoute);
    retail.on("POST", kComposeRoute,
              FakeResponse::json(429, Json{{"message", "Monthly allowance reached."}}));
    overrideSettings(Json{{"data", {{"enabled", true}, {"can_generate", false}}}});
    shown->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::paused; }));
    EXPECT_EQ(retail.count("GET", kComposeSettingsRoute), reads + 1);
    EXPECT_EQ(shown->bannerTitle()->text(), "AI image generation paused");
    EXPECT_EQ(shown->bannerMessage()->text(), "Monthly allowance reached.");
    EXPECT_FALSE(shown->footer()->isVisibleTo(shown));
}

TEST_F(AiComposeDialogTest, TheAnswerDecidesAttachedOrQueuedAndCloseCancels)
{
    signIn(demo::kMartId);
    const ProductModel product = remember("p-8");
    AiComposeSheet *shown = openDialog(product);
    ASSERT_NE(shown, nullptr);
    shown->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return run->outcome.has_value(); }));
    EXPECT_EQ(*run->outcome, AiComposeOutcome::cancelled);

    // "async" as the number 1 is no background job.
    retail.on("POST", kComposeRoute,
              FakeResponse::json(201, Json{{"data", {{"async", 1}, {"image_id", "img-9"}}}}));
    shown = openDialog(product);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shown->pane() == AiComposePane::compose; }));
    shown->productPicker()->setSource(ReferenceSource::url);
    shown->productPicker()->addressField()->setText(u"https://cdn.test/shirt.png"_s);
    const int reads = retail.count("GET", kComposeSettingsRoute);
    shown->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return run->outcome.has_value(); }));
    EXPECT_EQ(*run->outcome, AiComposeOutcome::attached);
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kComposeSettingsRoute) == reads + 1; }))
        << "whether the store may still compose is read again";
}
