// The count lines' painted cards over a real image loader and a picture host on loopback:
// each line's photo is fetched once and painted in its thumbnail, a line without one shows
// the inventory mark, a failed one the broken-photo mark, and a tap on a photo opens the
// viewer under the product's title.

#include "features/inventory/ui/stock_count_line_delegate.h"

#include "data/images/product_image_loader.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/product_image.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class CountLineDelegateTest : public ThemedWidgetTest {
protected:
    CountLineDelegateTest()
    {
        images.on("GET", u"/img/tuna.png"_s,
                  FakeResponse::raw(200, solidPng({300, 300}, Qt::darkCyan), "image/png"));
        images.on("GET", u"/img/gone.png"_s, FakeResponse::raw(404, "missing", "text/plain"));
        ProductImageLoader::installShared(loader);
    }
    ~CountLineDelegateTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *viewer = qobject_cast<ProductImageViewer *>(top))
                viewer->reject();
        view.reset();
        drainEvents();
        ProductImageLoader::installShared(nullptr);
    }

    QString url(const char *path) const
    {
        return images.baseUrl().toString() + QLatin1String(path);
    }

    CountLine line(const char *id, std::optional<QString> image)
    {
        CountLine out;
        out.variantId = QString::fromLatin1(id);
        out.productTitle = u"Tuna flakes "_s + out.variantId;
        out.sku = u"TF-185"_s;
        out.imageUrl = image;
        if (image)
            out.imageUrls = {*image, url("/img/other.png")};
        return out;
    }

    CountLineDelegate *show(QList<CountLine> lines)
    {
        model.appendAll(std::move(lines));
        view = std::make_unique<QListView>();
        view->setModel(&model);
        view->setUniformItemSizes(true);
        auto *delegate =
            new CountLineDelegate([](int) {}, [](int) {}, [] { return false; }, view.get());
        view->setItemDelegate(delegate);
        view->resize(520, 4 * kCountRowHeight + 8);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return delegate;
    }

    // The colour in the middle of row `row`'s thumbnail as painted now.
    QColor thumbColour(int row)
    {
        const QRect thumb =
            CountLineDelegate::thumbRect(view->visualRect(model.index(row)).adjusted(0, 3, 0, -3));
        return render(view->viewport()).pixelColor(thumb.center());
    }

    FakeBackend images;
    QTemporaryDir cacheDir;
    std::shared_ptr<ProductImageLoader> loader = std::make_shared<ProductImageLoader>(
        ProductImageLoader::Options{.cacheDirectory = cacheDir.path()});
    StockCountLinesModel model;
    std::unique_ptr<QListView> view;
};

} // namespace

TEST_F(CountLineDelegateTest, EachLinePaintsItsPhotoOrAMark)
{
    useTheme(AppTheme::light());
    const QString tuna = url("/img/tuna.png");
    const QString gone = url("/img/gone.png");
    CountLineDelegate *delegate =
        show({line("v-1", tuna), line("v-2", std::nullopt), line("v-3", gone), line("v-4", tuna)});
    ASSERT_TRUE(waitUntil([&] { return delegate->photoFor(tuna).has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return delegate->photoFailed(gone); }));
    drainEvents();

    const QColor photo(Qt::darkCyan);
    EXPECT_EQ(thumbColour(0).rgb(), photo.rgb());
    EXPECT_EQ(thumbColour(3).rgb(), photo.rgb()) << "the same address, one fetch";
    EXPECT_EQ(images.count("GET", u"/img/tuna.png"_s), 1);
    EXPECT_NE(thumbColour(1).rgb(), photo.rgb());
    EXPECT_NE(thumbColour(2).rgb(), photo.rgb());
    EXPECT_FALSE(delegate->photoFailed(tuna));
    // Painted, not hosted: the rows hold no image widget.
    EXPECT_TRUE(view->findChildren<CachedProductImage *>().isEmpty());
    // A line without a photo and a failed one differ: the inventory mark, the broken photo.
    const QImage painted = render(view->viewport());
    const auto thumbOf = [&](int row) {
        return painted.copy(CountLineDelegate::thumbRect(view->visualRect(model.index(row))));
    };
    EXPECT_NE(thumbOf(1), thumbOf(2));
    saveOverHost(view.get(), view.get(), u"count_session_thumbnails"_s);
}

TEST_F(CountLineDelegateTest, ATapOnAPhotoOpensTheViewerUnderTheTitle)
{
    useTheme(AppTheme::light());
    show({line("v-1", url("/img/tuna.png")), line("v-2", std::nullopt)});
    const auto tapThumb = [&](int row) {
        const QRect thumb = CountLineDelegate::thumbRect(view->visualRect(model.index(row)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, thumb.center());
        drainEvents();
    };
    const auto openViewer = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *viewer = qobject_cast<ProductImageViewer *>(top);
                viewer && viewer->isVisible())
                return viewer;
        return static_cast<ProductImageViewer *>(nullptr);
    };
    tapThumb(1);
    EXPECT_EQ(openViewer(), nullptr) << "no photo, nothing to open";
    tapThumb(0);
    ASSERT_TRUE(waitUntil([&] { return openViewer() != nullptr; }));
    EXPECT_EQ(openViewer()->titleLabel()->property("fullText").toString(), "Tuna flakes v-1");
    EXPECT_EQ(openViewer()->count(), 2);
}
