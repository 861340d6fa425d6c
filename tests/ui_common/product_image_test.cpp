// Product photos: the loader against a loopback image host (no session headers, the disk cache
// across a restart, only http and https), the cached image's states, thumbnails, and the viewer
// (drag to dismiss, zoom, paging, and saving through the bare client).

#include "ui_common/product_image.h"
#include "ui_common/product_image_viewer.h"

#include "data/images/product_image_loader.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/manual_animation_driver.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"
#include "ui_common/themed_widget_test.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class ProductImageTest : public test::ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        host.on("GET", QStringLiteral("/img/photo.png"),
                FakeResponse::raw(200, solidPng({400, 300}, Qt::darkCyan), "image/png"));
        host.on("GET", QStringLiteral("/img/missing.png"), FakeResponse::empty(404));
    }
    void TearDown() override
    {
        test::drainEvents();
        ThemedWidgetTest::TearDown();
    }

    std::shared_ptr<ProductImageLoader> makeLoader()
    {
        return std::make_shared<ProductImageLoader>(
            ProductImageLoader::Options{.cacheDirectory = cacheDir.path()});
    }
    QString url(const QString &path) const { return host.baseUrl().toString() + path; }

    FakeBackend host;
    QTemporaryDir cacheDir;
};

} // namespace

TEST(ProductImageRules, SaveNamesAndExtensions)
{
    struct ExtensionCase {
        const char *address;
        const char *extension;
    };
    const ExtensionCase extensions[] = {
        {"https://cdn.example.com/a/photo.PNG?x=1", ".png"},
        {"https://cdn.example.com/a/photo", ".jpg"},
        {"https://cdn.example.com/a/photo.bmp", ".jpg"},
        {"https://cdn.example.com/a/photo.", ".jpg"},
        {"https://cdn.example.com/a/photo.webp#top", ".webp"},
        {"photo.JPEG", ".jpeg"},
    };
    for (const ExtensionCase &c : extensions)
        EXPECT_EQ(productImageSaveExtension(QString::fromUtf8(c.address)), c.extension)
            << c.address;

    EXPECT_EQ(productImageSaveFileName(QStringLiteral("Café latte (L)"), 1765000000000, ".png"),
              "Caf_latte_L_1765000000000.png");
    EXPECT_EQ(productImageSaveFileName(QString(), 5, ".jpg"), "product_5.jpg");
    EXPECT_EQ(productImageSaveFileName(QStringLiteral("__ !! __"), 5, ".jpg"), "product_5.jpg");
    EXPECT_EQ(productImageSaveFileName(QStringLiteral("../etc/passwd"), 7, ".gif"),
              "etc_passwd_7.gif");
}

TEST(ProductImageRules, ThumbUrlsZoomAndDoubleTap)
{
    EXPECT_EQ(productThumbViewerUrls(QStringLiteral(" a "), {"b", " ", "a", "b ", "c"}),
              QStringList({"a", "b", "c"}));
    EXPECT_TRUE(productThumbViewerUrls(std::nullopt, {"  "}).isEmpty());

    EXPECT_FALSE(isZoomedProductImage(QTransform::fromScale(1.05, 1.05)));
    EXPECT_TRUE(isZoomedProductImage(QTransform::fromScale(1.0, 1.06)));

    // 2.5x about the point: the point stays where it is.
    const QPointF centre(200, 150);
    const QTransform zoom = productImageDoubleTapTarget(QTransform(), centre);
    EXPECT_DOUBLE_EQ(productImageScaleOf(zoom), 2.5);
    EXPECT_EQ(zoom.map(centre), centre);
    EXPECT_EQ(productImageDoubleTapTarget(QTransform(), std::nullopt).map(QPointF(0, 0)),
              QPointF(0, 0));
    EXPECT_TRUE(productImageDoubleTapTarget(zoom, centre).isIdentity());

    // Panning stops at the photo's edges: the scaled page keeps covering the page.
    const QSizeF page(400, 300);
    const QTransform twice = QTransform::fromScale(2, 2);
    const struct {
        QPointF by;
        QPointF expected;
    } pans[] = {{{-100, -50}, {-100, -50}},
                {{50, 80}, {0, 0}},
                {{-1000, -1000}, {-400, -300}},
                {{-1000, 40}, {-400, 0}}};
    for (const auto &pan : pans) {
        const QTransform bounded = boundedProductImageTransform(
            twice * QTransform::fromTranslate(pan.by.x(), pan.by.y()), page);
        EXPECT_EQ(QPointF(bounded.dx(), bounded.dy()), pan.expected)
            << pan.by.x() << "," << pan.by.y();
        EXPECT_DOUBLE_EQ(productImageScaleOf(bounded), 2.0);
    }
    const QTransform corner = productImageDoubleTapTarget(QTransform(), QPointF(400, 300));
    EXPECT_EQ(boundedProductImageTransform(corner, page), corner) << "a double tap stays inside";
    EXPECT_TRUE(boundedProductImageTransform(QTransform::fromTranslate(30, 30), page).isIdentity());
}

TEST_F(ProductImageTest, LoaderSendsNoSessionHeadersAndKeepsPhotosAcrossARestart)
{
    {
        auto loader = makeLoader();
        const QImage first = test::await(loader->load(url("/img/photo.png"), QSize(100, 100)));
        ASSERT_FALSE(first.isNull());
        // Decoded to cover the box, aspect kept, not at full size.
        EXPECT_EQ(first.size(), QSize(133, 100));
        EXPECT_EQ(host.count("GET", "/img/photo.png"), 1);
        const RecordedRequest request = host.lastRequest();
        EXPECT_TRUE(request.header("authorization").isEmpty());
        EXPECT_TRUE(request.header("x-store-id").isEmpty());

        // Another size of the same photo comes from the disk cache.
        EXPECT_FALSE(test::await(loader->load(url("/img/photo.png"), QSize())).isNull());
        EXPECT_EQ(host.count("GET", "/img/photo.png"), 1);
    }
    // A new loader over the same folder, as after a restart.
    auto restarted = makeLoader();
    EXPECT_FALSE(test::await(restarted->load(url("/img/photo.png"), QSize(50, 50))).isNull());
    EXPECT_EQ(host.count("GET", "/img/photo.png"), 1) << "no second GET after a restart";
    EXPECT_EQ(restarted->networkFetchCount(), 0);
}

TEST_F(ProductImageTest, LoaderRefusesOtherSchemesAndFailedAnswers)
{
    auto loader = makeLoader();
    QTemporaryDir local;
    const QString file = local.filePath(QStringLiteral("p.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(solidPng({8, 8}, Qt::red));
    out.close();
    EXPECT_TRUE(test::await(loader->load(QUrl::fromLocalFile(file).toString())).isNull());
    EXPECT_TRUE(test::await(loader->load(QStringLiteral("ftp://127.0.0.1/x.png"))).isNull());
    EXPECT_TRUE(test::await(loader->load(url("/img/missing.png"))).isNull());
    EXPECT_TRUE(test::await(loader->fetchBytes(QUrl::fromLocalFile(file).toString())).isEmpty());
    EXPECT_EQ(host.requests().size(), 1) << "only the http address was asked";
}

TEST_F(ProductImageTest, CachedImageShowsPlaceholderPhotoOrBrokenIcon)
{
    auto loader = makeLoader();
    QWidget window;
    window.resize(360, 140);
    auto *empty = new CachedProductImage(&window);
    auto *photo = new CachedProductImage(&window);
    auto *broken = new CachedProductImage(&window);
    int x = 10;
    for (CachedProductImage *image : {empty, photo, broken}) {
        image->setLoader(loader.get());
        image->setBoxSize(100, 100);
        image->setCornerRadius(12);
        image->setIconSize(32);
        image->move(x, 20);
        x += 115;
    }
    empty->setImageUrl(QString());
    photo->setImageUrl(url("/img/photo.png"));
    broken->setImageUrl(url("/img/missing.png"));
    window.show();
    EXPECT_EQ(empty->state(), CachedProductImage::State::placeholder);
    EXPECT_EQ(photo->state(), CachedProductImage::State::loading);
    ASSERT_TRUE(test::waitUntil([&] {
        return photo->state() == CachedProductImage::State::loaded &&
               broken->state() == CachedProductImage::State::failed;
    }));
    EXPECT_EQ(photo->image().height(), 100 * int(photo->devicePixelRatioF()));
    test::saveSnapshot(&window, QStringLiteral("cached_product_image"));

    // Already decoded: a second widget shows it at once.
    CachedProductImage again;
    again.setLoader(loader.get());
    again.setBoxSize(100, 100);
    again.setImageUrl(url("/img/photo.png"));
    EXPECT_EQ(again.state(), CachedProductImage::State::loaded);
    EXPECT_EQ(host.count("GET", "/img/photo.png"), 1);
}

TEST_F(ProductImageTest, ThumbOpensTheViewerOnlyWithAddresses)
{
    ProductImageThumb plain({.imageUrl = QStringLiteral("  "),
                             .size = 40,
                             .cornerRadius = {},
                             .title = {},
                             .moreUrls = {},
                             .background = {},
                             .round = true});
    EXPECT_FALSE(plain.isTappable());
    EXPECT_TRUE(plain.accessibleName().isEmpty());

    ProductImageThumb thumb({.imageUrl = url("/img/photo.png"),
                             .size = 56,
                             .cornerRadius = {},
                             .title = QStringLiteral("Mug"),
                             .moreUrls = {url("/img/photo.png"), QStringLiteral(" b ")},
                             .background = {}});
    thumb.setLoader(makeLoader().get());
    EXPECT_TRUE(thumb.isTappable());
    EXPECT_EQ(thumb.accessibleName(), "View product photo");
    EXPECT_EQ(thumb.viewerUrls(), QStringList({url("/img/photo.png"), QStringLiteral("b")}));
    thumb.show();
    QSignalSpy requested(&thumb, &ProductImageThumb::viewerRequested);
    QTest::mouseClick(&thumb, Qt::LeftButton);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(1).toString(), "Mug");
    test::drainEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<ProductImageViewer *>(top))
            viewer->reject();

    // Taken for another product (a pooled row): nothing to open, and no stale photo.
    thumb.setConfig({.imageUrl = QStringLiteral("  "), .size = 56, .title = QStringLiteral("Tea")});
    EXPECT_FALSE(thumb.isTappable());
    EXPECT_TRUE(thumb.accessibleName().isEmpty());
    EXPECT_TRUE(thumb.image()->imageUrl().isEmpty());
    QTest::mouseClick(&thumb, Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);

    auto *label = new QLabel(QStringLiteral("photo"));
    TapToZoomImage zoom(label, {QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("a")});
    EXPECT_EQ(zoom.viewerUrls(), QStringList({"a", "a"})) << "repeats kept, blanks dropped";
    zoom.resize(120, 80);
    zoom.show();
    QSignalSpy zoomRequested(&zoom, &TapToZoomImage::viewerRequested);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(zoomRequested.count(), 1);
    test::drainEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<ProductImageViewer *>(top))
            viewer->reject();
    TapToZoomImage none(new QLabel(QStringLiteral("x")), {QStringLiteral("")});
    EXPECT_FALSE(none.isTappable());
}

TEST_F(ProductImageTest, ViewerWithOnlyBlankAddressesOpensNothing)
{
    QWidget window;
    window.show();
    test::await(showProductImageViewer(&window, {QStringLiteral(" "), QString()}));
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ProductImageViewer *>(top));
}

TEST_F(ProductImageTest, ViewerDragsToDismissPagesAndZooms)
{
    auto loader = makeLoader();
    FakeClock clock;
    ManualAnimationDriver animations; // the backdrop's fade runs on Qt's animation time
    ProductImageViewerOptions options{.clock = &clock, .loader = loader.get(), .share = {}};

    ProductImageViewer single({url("/img/photo.png")}, QStringLiteral("Mug"), options);
    single.resize(400, 700);
    single.show();
    EXPECT_FALSE(single.counterLabel()->isVisible());
    single.setCurrentIndex(1);
    EXPECT_EQ(single.currentIndex(), 0);
    ASSERT_TRUE(test::waitUntil(
        [&] { return single.page(0)->state() == ZoomableProductImage::State::loaded; }));
    test::saveSnapshot(&single, QStringLiteral("product_image_viewer"));

    // Drags on the page: 100 px released slowly springs back; 130 px closes.
    ZoomableProductImage *page = single.page(0);
    // Global positions from the start: the page itself moves with the drag.
    const QPointF start(200, 300);
    QPointF global;
    auto hold = [&](double dy) {
        global = page->mapToGlobal(start);
        QMouseEvent press(QEvent::MouseButtonPress, start, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(page, &press);
        for (int step = 1; step <= 4; ++step) {
            clock.advance(200ms);
            const QPointF by(0, dy * step / 4);
            QMouseEvent move(QEvent::MouseMove, start + by, global + by, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(page, &move);
        }
    };
    auto release = [&](double dy) {
        clock.advance(200ms);
        const QPointF by(0, dy);
        QMouseEvent up(QEvent::MouseButtonRelease, start + by, global + by, Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &up);
    };
    auto drag = [&](double dy) {
        hold(dy);
        release(dy);
    };
    drag(-200);
    EXPECT_TRUE(single.isVisible()) << "an upward drag never closes";
    drag(100);
    EXPECT_TRUE(single.isVisible());
    EXPECT_EQ(single.dragOffset(), 0);

    // The backdrop follows the drag over a short fade, down to 0.4 of its strength at 120 px.
    hold(120);
    EXPECT_NEAR(single.backdropOpacity(), 0.92 * 0.4, 1e-9);
    EXPECT_NEAR(single.shownBackdropOpacity(), 0.92, 1e-9) << "no jump";
    animations.step(60ms);
    EXPECT_GT(single.shownBackdropOpacity(), 0.92 * 0.4 + 0.01) << "halfway";
    EXPECT_LT(single.shownBackdropOpacity(), 0.92 - 0.01) << "halfway";
    animations.step(70ms);
    EXPECT_NEAR(single.shownBackdropOpacity(), 0.92 * 0.4, 1e-9);
    release(120);
    ASSERT_TRUE(single.isVisible());
    for (int frame = 0; frame < 20; ++frame) // the page springs back, the backdrop follows
        animations.step(16ms);
    EXPECT_NEAR(single.shownBackdropOpacity(), 0.92, 1e-9);

    // Zoomed, drags move the photo and never close the viewer.
    page->setTransform(QTransform::fromScale(2, 2));
    EXPECT_TRUE(single.isZoomed());
    drag(-200);
    EXPECT_EQ(page->transform().dy(), -200);
    drag(300);
    EXPECT_TRUE(single.isVisible());
    EXPECT_EQ(page->transform().dy(), 0) << "panned no further than the photo's top edge";
    page->resetZoom();
    EXPECT_FALSE(single.isZoomed());
    drag(130);
    EXPECT_FALSE(single.isVisible());

    // Two photos: a counter, and turning the page ends the zoom.
    ProductImageViewer pair({url("/img/photo.png"), url("/img/missing.png")}, QString(), options);
    pair.resize(400, 700);
    pair.show();
    EXPECT_TRUE(pair.counterLabel()->isVisible());
    EXPECT_EQ(pair.counterLabel()->text(), "1 / 2");
    pair.page(0)->setTransform(QTransform::fromScale(3, 3));
    EXPECT_TRUE(pair.isZoomed());
    pair.setCurrentIndex(1);
    EXPECT_FALSE(pair.isZoomed());
    EXPECT_EQ(pair.counterLabel()->text(), "2 / 2");
    EXPECT_TRUE(pair.page(0)->transform().isIdentity());
    // A tap where no photo is drawn closes the viewer.
    ASSERT_TRUE(test::waitUntil(
        [&] { return pair.page(1)->state() == ZoomableProductImage::State::failed; }));
    QTest::mouseClick(pair.page(1), Qt::LeftButton, {}, QPoint(20, 600));
    EXPECT_FALSE(pair.isVisible());
}

TEST_F(ProductImageTest, SavingUsesTheBareClientAndTheTitleForTheName)
{
    host.on("GET", QStringLiteral("/img/photo.PNG"),
            FakeResponse::raw(200, solidPng({20, 20}, Qt::blue), "image/png"));
    host.on("GET", QStringLiteral("/img/empty.png"), FakeResponse::raw(200, {}, "image/png"));
    auto loader = makeLoader();
    FakeClock clock;
    QList<QPair<QByteArray, QString>> shared;
    ProductImageViewerOptions options{
        .clock = &clock,
        .loader = loader.get(),
        .share = [&](QByteArray bytes, QString name) -> QCoro::Task<> {
            shared.append({bytes, name});
            co_return;
        }};
    const qint64 ms = clock.now().toMSecsSinceEpoch();

    ProductImageViewer viewer({url("/img/photo.PNG?x=1")}, QStringLiteral("Café latte (L)"),
                              options);
    viewer.resize(400, 700);
    viewer.show();
    test::await(viewer.saveCurrent());
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared.at(0).second, QStringLiteral("Caf_latte_L_%1.png").arg(ms));
    EXPECT_FALSE(shared.at(0).first.isEmpty());
    const RecordedRequest request = host.lastRequest();
    EXPECT_EQ(request.path, "/img/photo.PNG");
    EXPECT_TRUE(request.header("authorization").isEmpty());
    EXPECT_TRUE(request.header("x-store-id").isEmpty());
    auto snack = viewer.findChild<SnackBar *>();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->text(), "Image ready to save");
    EXPECT_FALSE(viewer.isSaving());
    EXPECT_TRUE(viewer.saveButton()->isEnabled());

    ProductImageViewer empty({url("/img/empty.png")}, QString(), options);
    empty.show();
    test::await(empty.saveCurrent());
    EXPECT_EQ(shared.size(), 1) << "nothing handed on";
    snack = empty.findChild<SnackBar *>();
    ASSERT_TRUE(snack);
    EXPECT_TRUE(snack->text().startsWith("Could not save image: ")) << snack->text().toStdString();
    EXPECT_TRUE(snack->text().contains("Empty image response"));
    EXPECT_TRUE(empty.isVisible()) << "a failure leaves the viewer open";
}
