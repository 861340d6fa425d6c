// The editor's organisation fields offscreen against the demo catalogue on loopback: vendor
// names read once, cleaned, and suggested by what the input contains; the tag input's comma
// and Enter rules; store tags suggested until the product has them; the image picker refusing
// a file over its caller's limit by size, unread.

#include "features/products/ui/product_detail_fields.h"
#include "features/products/ui/product_image_source_sheet.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "ui_common/file_picker.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class ProductDetailFieldsTest : public SessionRestoreFixture {
protected:
    ProductDetailFieldsTest()
    {
        overrideAuth(container, retailStaffSession({"products:write"}));
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
    }

    // Types into the input as a user would, one key at a time.
    static void type(QLineEdit *input, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(input, c.toLatin1());
    }
};

// Answers with the files a test names.
class ProductFieldsPicker final : public FilePicker {
public:
    QList<PickedFile> files;
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget *, QString, QStringList extensions,
                                             bool allowMultiple) override
    {
        seenExtensions = extensions;
        seenMultiple = allowMultiple;
        co_return files;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
    QStringList seenExtensions;
    bool seenMultiple = false;
};

} // namespace

TEST_F(ProductDetailFieldsTest, VendorNamesAreReadOnceCleanedAndSuggestedByContainment)
{
    retail.onJson("GET", u"/api/v1/vendors/names"_qs,
                  Json{{"data", {{"names", {" A ", "A", "", "B", "Reef Wear"}}}}});
    VendorAutocompleteField field(container);
    field.show();
    field.input()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", u"/api/v1/vendors/names"_qs) == 1; }));

    struct Case {
        const char *typed;
        QStringList suggested;
    };
    const Case cases[] = {
        {"", {}}, {" ", {}}, {"a", {"A", "Reef Wear"}}, {"b", {"B"}}, {"WEAR ", {"Reef Wear"}},
    };
    for (const Case &c : cases) {
        field.input()->clear();
        type(field.input(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(waitUntil([&] { return field.suggestions() == c.suggested; })) << c.typed;
    }

    // Enter takes the highlighted row, the cursor at its end.
    field.input()->clear();
    type(field.input(), u"ree"_qs);
    QTest::keyClick(field.input(), Qt::Key_Return);
    EXPECT_EQ(field.input()->text(), "Reef Wear");
    EXPECT_EQ(field.input()->cursorPosition(), 9);
    EXPECT_EQ(retail.count("GET", u"/api/v1/vendors/names"_qs), 1) << "read once per field";
}

TEST_F(ProductDetailFieldsTest, TagsCommitOnACommaOrEnterAndKeepOneOfEachSpelling)
{
    QStringList tags;
    int changes = 0;
    TagsField field(container, tags, [&] { ++changes; });
    field.show();

    type(field.input(), u"x,"_qs);
    EXPECT_EQ(tags, QStringList({"x"}));
    EXPECT_TRUE(field.input()->text().isEmpty());

    // A comma inside pasted text belongs to the tag.
    field.input()->insert(u"a,b,"_qs);
    EXPECT_EQ(tags, QStringList({"x", "a,b"}));

    type(field.input(), u"X"_qs);
    QTest::keyClick(field.input(), Qt::Key_Return);
    type(field.input(), u"x"_qs);
    QTest::keyClick(field.input(), Qt::Key_Return);
    EXPECT_EQ(tags, QStringList({"x", "a,b", "X"})) << "letter case makes another tag";
    EXPECT_TRUE(field.input()->text().isEmpty()) << "a repeat clears the input too";
    EXPECT_EQ(changes, 3);

    type(field.input(), u"   "_qs);
    QTest::keyClick(field.input(), Qt::Key_Return);
    EXPECT_EQ(field.input()->text(), "   ") << "blank adds nothing and keeps the input";
    EXPECT_EQ(tags.size(), 3);

    ASSERT_EQ(field.chips().size(), 3);
    field.chips().at(1)->click();
    EXPECT_EQ(tags, QStringList({"x", "X"}));
    EXPECT_EQ(changes, 4);
    // The store's tags are read while the connection is still there.
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", u"/api/v1/products/tags"_qs) > 0; }));
    drainEvents();
}

TEST_F(ProductDetailFieldsTest, StoreTagsAreSuggestedUntilTheProductHasThem)
{
    QStringList tags;
    TagsField field(container, tags, {});
    field.show();
    ASSERT_TRUE(waitUntil([&] {
        field.input()->setText(u"BEA"_qs);
        return field.suggestions() == QStringList({"beach"});
    }));
    field.commit(u"beach"_qs);
    field.input()->setText(u"bea"_qs);
    EXPECT_TRUE(field.suggestions().isEmpty());
}

TEST_F(ProductDetailFieldsTest, AFileOverTheCallersLimitIsRefusedBySizeUnread)
{
    const QString small = QDir(tempHome()).filePath(u"small.png"_qs);
    const QString large = QDir(tempHome()).filePath(u"large.png"_qs);
    for (const auto &[path, bytes] :
         {std::pair{small, QByteArray(10, 'a')}, std::pair{large, QByteArray(5, 'b')}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    auto picker = std::make_shared<ProductFieldsPicker>();
    // The file system reports the large one over the limit; what it holds would pass, so only
    // a picker that never reads it refuses it.
    picker->files = {PickedFile{small, u"small.png"_qs, 10},
                     PickedFile{large, u"large.png"_qs, 30}};
    setFilePickerForTests(picker);

    const ProductImagePick pick = await(pickProductImages(nullptr, true, 20));
    setFilePickerForTests(nullptr);

    EXPECT_TRUE(picker->seenMultiple);
    EXPECT_EQ(picker->seenExtensions, QStringList({"jpg", "jpeg", "png", "webp", "gif"}));
    ASSERT_EQ(pick.files.size(), 1);
    EXPECT_EQ(pick.files[0].name, "small.png");
    EXPECT_EQ(pick.files[0].bytes, QByteArray(10, 'a'));
    EXPECT_EQ(pick.refused, QStringList({"large.png"}));
}
