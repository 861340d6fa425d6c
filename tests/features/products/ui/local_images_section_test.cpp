// The pictures of an unsaved product, offscreen with real files: the limit of 10 said once, the
// 5 MB boundary refused by size, removing a thumbnail, and thumbnails decoded at the tile size.

#include "features/products/ui/local_images_section.h"

#include "support/async_test.h"
#include "support/solid_png.h"
#include "support/temp_home.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class LocalImagesPicker final : public FilePicker {
public:
    QList<PickedFile> files;
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget *, QString, QStringList, bool) override
    {
        co_return files;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
};

class LocalImagesSectionTest : public ::testing::Test {
protected:
    LocalImagesSectionTest()
    {
        setFilePickerForTests(picker);
        section = std::make_unique<LocalImagesSection>(
            images, [this] { ++changes; }, [this](const QString &text) { messages << text; });
        section->resize(720, 320);
    }
    ~LocalImagesSectionTest() override
    {
        setFilePickerForTests(nullptr);
        section.reset();
        drainEvents();
    }

    PickedFile file(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(tempHome()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        return PickedFile{path, name, bytes.size()};
    }

    std::shared_ptr<LocalImagesPicker> picker = std::make_shared<LocalImagesPicker>();
    QList<ProductUploadFile> images;
    int changes = 0;
    QStringList messages;
    std::unique_ptr<LocalImagesSection> section;
};

} // namespace

TEST_F(LocalImagesSectionTest, TwelveFilesAddTenAndSayTheLimitOnce)
{
    for (int index = 1; index <= 12; ++index)
        picker->files << file(QStringLiteral("p%1.png").arg(index),
                              solidPng(QSize(400, 300), QColor(200, 40, 40)));
    await(section->pick());

    ASSERT_EQ(images.size(), 10);
    EXPECT_EQ(images.first().filename, "p1.png");
    EXPECT_EQ(images.last().filename, "p10.png");
    EXPECT_EQ(messages, QStringList{"Up to 10 images per product."});
    EXPECT_EQ(section->thumbs().size(), 10);
    EXPECT_FALSE(section->addButton()->isEnabled()) << "the list is full";
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(waitUntil([&] {
        const QList<ImageThumb *> thumbs = section->thumbs();
        return std::all_of(thumbs.begin(), thumbs.end(),
                           [](ImageThumb *thumb) { return thumb->hasPicture(); });
    }));
    section->show();
    saveSnapshot(section.get(), QStringLiteral("product_images_local"));

    // Removing the second frees a place.
    section->thumbs()[1]->removeButton()->click();
    ASSERT_EQ(images.size(), 9);
    EXPECT_EQ(images[1].filename, "p3.png");
    EXPECT_TRUE(section->addButton()->isEnabled());
}

TEST_F(LocalImagesSectionTest, FiveMegabytesAreAcceptedAndOneByteMoreRefusedByName)
{
    constexpr qsizetype limit = 5 * 1024 * 1024;
    picker->files << file(QStringLiteral("exact.jpg"), QByteArray(limit, 'a'))
                  << file(QStringLiteral("over.jpg"), QByteArray(limit + 1, 'b'))
                  << file(QStringLiteral("small.png"),
                          solidPng(QSize(300, 400), QColor(0, 90, 200)));
    await(section->pick());

    ASSERT_EQ(images.size(), 2) << "the oversized one is skipped, the others kept";
    EXPECT_EQ(images[0].filename, "exact.jpg");
    EXPECT_EQ(images[0].bytes.size(), limit);
    EXPECT_EQ(images[1].filename, "small.png");
    EXPECT_EQ(messages, QStringList{"over.jpg is larger than 5 MB."});
    // Bytes that are no picture show the broken tile.
    ASSERT_TRUE(waitUntil([&] { return section->thumbs()[0]->isBroken(); }));
}
