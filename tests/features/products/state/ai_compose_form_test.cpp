// The composition sheet's rules and a saved product's picture rules, without widgets: which
// photo addresses are accepted, what a compose request carries, how a refusal and the answer
// read, which pane the settings give, what an upload sends and the order a drag makes.

#include "features/products/state/ai_compose_form.h"
#include "features/products/state/product_images_form.h"

#include "data/api/request_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

ProductModel composeFormProduct(Json images)
{
    return ProductModel::fromJson(Json{{"id", "p-8"},
                                       {"title", "Tee"},
                                       {"status", "active"},
                                       {"images", std::move(images)},
                                       {"variants", Json::array()}});
}

Json composeFormImage(const char *id)
{
    return Json{{"id", id}, {"src", "http://127.0.0.1/" + std::string(id) + ".png"}};
}

std::exception_ptr composeRefusal(int status, Json body)
{
    HttpRequest request;
    request.method = "POST";
    HttpResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    return std::make_exception_ptr(
        RequestFailure(request, FailureKind::BadResponse, response, nullptr, u"HTTP error"_s));
}

} // namespace

TEST(AiComposeFormTest, OnlyWebAddressesWithAHostAndAPathAreAccepted)
{
    const struct {
        const char *text;
        bool accepted;
    } cases[] = {
        {"https://cdn.test/shirt.png", true},
        {"  http://cdn.test/a/b.jpg  ", true},
        {"HTTPS://cdn.test/shirt.png?w=800", true},
        {"https://cdn.test", false},
        {"/etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)//x.png", false},
        {"ftp://cdn.test/shirt.png", false},
        {"shirt.png", false},
        {"   ", false},
    };
    for (const auto &one : cases)
        EXPECT_EQ(isComposePhotoAddress(QString::fromUtf8(one.text)), one.accepted) << one.text;

    // The address source is ready only on such an address.
    AiComposePhoto photo;
    photo.source = ReferenceSource::url;
    photo.address = u"/etc/passwd"_s;
    EXPECT_FALSE(photo.isReady());
    photo.address = u" https://cdn.test/shirt.png "_s;
    EXPECT_TRUE(photo.isReady());
}

TEST(AiComposeFormTest, StartsFromTheProductsImagesAndSaysWhatIsMissing)
{
    const AiComposeForm bare(composeFormProduct(Json::array()));
    EXPECT_EQ(bare.reference.source, ReferenceSource::upload);
    EXPECT_EQ(bare.product.source, ReferenceSource::upload);
    EXPECT_EQ(bare.missingHint(), "Add an inspiration photo to continue");

    AiComposeForm form(
        composeFormProduct(Json::array({composeFormImage("i-1"), composeFormImage("i-2")})));
    EXPECT_EQ(form.reference.source, ReferenceSource::existing);
    EXPECT_EQ(form.reference.imageId, u"i-1"_s);
    EXPECT_EQ(form.missingHint(), "Add your product photo to continue");
    form.product.file = AiComposeFile{u"empty.png"_s, {}};
    EXPECT_FALSE(form.isReady()) << "a file without bytes is no photo";
    form.product.file = AiComposeFile{u"shirt.png"_s, "png"};
    EXPECT_TRUE(form.isReady());
    EXPECT_EQ(form.missingHint(), QString());
}

TEST(AiComposeFormTest, TheRequestCarriesOneOfEachPictureAndOnlyWhatWasChosen)
{
    AiComposeForm form(composeFormProduct(Json::array({composeFormImage("i-1")})));
    form.product.file = AiComposeFile{u"shirt.png"_s, "png-bytes"};
    form.product.address = u"https://cdn.test/kept-but-unused.png"_s;
    form.instructions = u"   "_s;
    AiComposeFromReference request = form.request();
    EXPECT_EQ(request.referenceImageId, u"i-1"_s);
    EXPECT_FALSE(request.referenceFile);
    EXPECT_FALSE(request.referenceUrl);
    ASSERT_TRUE(request.productFile);
    EXPECT_EQ(request.productFile->fileName, "shirt.png");
    EXPECT_EQ(request.productFile->bytes, "png-bytes");
    EXPECT_FALSE(request.productUrl) << "what is held under another source stays out";
    EXPECT_FALSE(request.customPrompt) << "blank words are none";
    EXPECT_FALSE(request.background) << "an untouched drop-down";
    EXPECT_FALSE(request.aspectRatio);

    form.reference.source = ReferenceSource::url;
    form.reference.address = u"  https://cdn.test/scene.jpg "_s;
    form.product.source = ReferenceSource::existing;
    form.product.imageId = u" i-1 "_s;
    form.instructions = u"  On marble  "_s;
    form.background = u"marble"_s;
    request = form.request();
    EXPECT_EQ(request.referenceUrl, u"https://cdn.test/scene.jpg"_s);
    EXPECT_FALSE(request.referenceImageId);
    EXPECT_EQ(request.productImageId, u"i-1"_s);
    EXPECT_FALSE(request.productFile);
    EXPECT_EQ(request.customPrompt, u"On marble"_s);
    EXPECT_EQ(request.background, u"marble"_s);
    EXPECT_FALSE(request.aspectRatio);
}

TEST(AiComposeFormTest, AChosenImageWithoutAnIdIsRefusedWithItsSentence)
{
    AiComposeForm form(composeFormProduct(Json::array({composeFormImage("i-1")})));
    form.product.source = ReferenceSource::existing;
    form.product.imageId = u"i-1"_s;
    const struct {
        bool reference;
        const char *sentence;
    } cases[] = {
        {true, "Selected reference image is missing its id. Please pick a different image or use "
               "the Upload / URL tabs instead."},
        {false, "Selected product photo is missing its id. Please pick a different image or use "
                "the Upload / URL tabs instead."},
    };
    for (const auto &one : cases) {
        AiComposeForm missing = form;
        (one.reference ? missing.reference : missing.product).imageId = u"  "_s;
        try {
            missing.request();
            ADD_FAILURE() << "refused";
        } catch (const std::exception &) {
            const AiComposeError read = AiComposeError::from(std::current_exception());
            EXPECT_EQ(read.message, one.sentence);
            EXPECT_FALSE(read.status);
            EXPECT_EQ(read.title(), "Something went wrong");
        }
    }
}

TEST(AiComposeFormTest, QueuedOnlyForAsyncAsTheLiteralTrue)
{
    const struct {
        Json body;
        AiComposeOutcome outcome;
    } cases[] = {
        {Json{{"data", {{"async", true}}}}, AiComposeOutcome::queued},
        {Json{{"data", {{"async", 1}}}}, AiComposeOutcome::attached},
        {Json{{"data", {{"async", "true"}}}}, AiComposeOutcome::attached},
        {Json{{"data", {{"async", false}}}}, AiComposeOutcome::attached},
        {Json{{"async", true}}, AiComposeOutcome::attached},
        {Json{{"data", Json::array({Json{{"async", true}}})}}, AiComposeOutcome::attached},
        {Json(), AiComposeOutcome::attached},
    };
    for (const auto &one : cases)
        EXPECT_EQ(aiComposeOutcomeOf(one.body), one.outcome) << json::dump(one.body).toStdString();
}

TEST(AiComposeFormTest, ARefusalReadsItsStatusMessageAndFieldErrors)
{
    const AiComposeError invalid = AiComposeError::from(composeRefusal(
        422, Json{{"message", "The given data was invalid."},
                  {"errors", {{"f", {"a", "b"}}, {"reference", "Missing."}, {"n", 7}}}}));
    EXPECT_EQ(invalid.status, 422);
    EXPECT_EQ(invalid.message, "The given data was invalid.");
    EXPECT_EQ(invalid.title(), "Please check the highlighted fields");
    EXPECT_EQ(invalid.fieldLines(),
              (QStringList{u"• f: a, b"_s, u"• reference: Missing."_s, u"• n: 7"_s}));
    EXPECT_FALSE(invalid.rereadsSettings());

    // "error" before "message" before "data"; nulls are passed over.
    EXPECT_EQ(
        AiComposeError::from(composeRefusal(429, Json{{"message", "m"}, {"error", "e"}})).message,
        "e");
    EXPECT_EQ(AiComposeError::from(
                  composeRefusal(500, Json{{"error", nullptr}, {"message", nullptr}, {"data", 5}}))
                  .message,
              "5");
    // Without a message in the body: the failure's own, else the fixed one.
    EXPECT_EQ(AiComposeError::from(composeRefusal(500, Json("<html>oops</html>"))).message,
              "HTTP error");
    HttpResponse silent;
    silent.statusCode = 503;
    EXPECT_EQ(AiComposeError::from(std::make_exception_ptr(RequestFailure(
                                       HttpRequest(), FailureKind::BadResponse, silent)))
                  .message,
              "Composition failed.");

    const struct {
        std::optional<int> status;
        const char *title;
        bool rereads;
    } titles[] = {
        {403, "AI generation disabled for this store", true},
        {404, "Reference image not found", false},
        {422, "Please check the highlighted fields", false},
        {429, "AI image generation paused", true},
        {500, "Composition failed", false},
        {502, "Something went wrong", false},
        {std::nullopt, "Something went wrong", false},
    };
    for (const auto &one : titles) {
        AiComposeError error;
        error.status = one.status;
        EXPECT_EQ(error.title(), one.title) << one.status.value_or(0);
        EXPECT_EQ(error.rereadsSettings(), one.rereads) << one.status.value_or(0);
    }
}

TEST(AiComposeFormTest, ThePaneFollowsTheSettingsAndTheDropDownsTheirDefaults)
{
    const auto settings = [](bool available, bool enabled, bool canGenerate) {
        AiImageSettings value;
        value.available = available;
        value.enabled = enabled;
        value.canGenerate = canGenerate;
        return AsyncValue<AiImageSettings>::data(value);
    };
    EXPECT_EQ(aiComposePaneOf(AsyncValue<AiImageSettings>::loading()), AiComposePane::loading);
    EXPECT_EQ(aiComposePaneOf(AsyncValue<AiImageSettings>::error(
                  std::make_exception_ptr(std::runtime_error("down")))),
              AiComposePane::failed);
    EXPECT_EQ(aiComposePaneOf(settings(false, false, false)), AiComposePane::unavailable);
    EXPECT_EQ(aiComposePaneOf(settings(true, false, true)), AiComposePane::turnedOff);
    EXPECT_EQ(aiComposePaneOf(settings(true, true, false)), AiComposePane::paused);
    EXPECT_EQ(aiComposePaneOf(settings(true, true, true)), AiComposePane::compose);
    // Offered once loaded, available and on, even while paused.
    EXPECT_FALSE(aiComposeOffered(AsyncValue<AiImageSettings>::loading()));
    EXPECT_FALSE(aiComposeOffered(settings(true, false, true)));
    EXPECT_TRUE(aiComposeOffered(settings(true, true, false)));

    const QList<AiImageOption> backgrounds{{u"white"_s, u"White"_s}, {u"wood"_s, u"Wood"_s}};
    EXPECT_EQ(aiComposeShownOption(backgrounds, u"wood"_s, u"white"_s), u"wood"_s);
    EXPECT_EQ(aiComposeShownOption(backgrounds, std::nullopt, u"wood"_s), u"wood"_s);
    EXPECT_EQ(aiComposeShownOption(backgrounds, std::nullopt, u"marble"_s), u"white"_s);
    EXPECT_FALSE(aiComposeShownOption({}, std::nullopt, u"white"_s));
}

TEST(ProductImagesFormTest, AnUploadSendsAllOrNothing)
{
    const QList<ProductUploadFile> two{{"a", u"a.png"_s}, {{}, u"empty.png"_s}, {"b", u"b.png"_s}};
    const SavedImagesUpload sent = savedImagesUpload(3, two, {});
    EXPECT_FALSE(sent.refusal);
    ASSERT_EQ(sent.files.size(), 2) << "a file without bytes is skipped";
    EXPECT_EQ(sent.files[1].filename, "b.png");

    const SavedImagesUpload oversized = savedImagesUpload(3, two.mid(0, 2), {u"big.jpg"_s});
    EXPECT_TRUE(oversized.files.isEmpty()) << "not even the files before it";
    EXPECT_EQ(oversized.refusal, u"big.jpg is larger than 5 MB."_s);

    const SavedImagesUpload eleven = savedImagesUpload(11, two, {});
    EXPECT_TRUE(eleven.files.isEmpty());
    EXPECT_EQ(eleven.refusal, u"Up to 10 images per upload."_s);
    EXPECT_TRUE(savedImagesUpload(10, two, {}).files.size() == 2) << "ten are allowed";
}

TEST(ProductImagesFormTest, ADropPlaceCountsBeforeTheMovedImageIsTakenOut)
{
    const QStringList ids{u"a"_s, u"b"_s, u"c"_s};
    const struct {
        int from;
        int to;
        QStringList order;
    } cases[] = {
        {0, 3, {u"b"_s, u"c"_s, u"a"_s}}, // below the last
        {0, 2, {u"b"_s, u"a"_s, u"c"_s}},
        {2, 0, {u"c"_s, u"a"_s, u"b"_s}},
        {1, 1, ids}, // onto itself
        {1, 2, ids}, // just below itself
        {5, 0, ids},
        {0, 9, ids},
    };
    for (const auto &one : cases)
        EXPECT_EQ(imageOrderAfterMove(ids, one.from, one.to), one.order)
            << one.from << " -> " << one.to;
}
