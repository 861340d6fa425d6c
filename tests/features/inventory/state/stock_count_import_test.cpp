// Counting from a sheet without a screen: the reviewed rows merged into the count, what the
// review selects, the failure wording, the part's file name and the refusal of files too large
// to read.

#include "data/api/request_failure.h"
#include "features/inventory/state/stock_count_import.h"
#include "support/async_test.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

CountLine importTestLine(const QString &variant, std::optional<QString> batch = std::nullopt,
                         std::optional<double> counted = std::nullopt)
{
    CountLine line;
    line.variantId = variant;
    line.productTitle = u"Counted "_s + variant;
    line.batchId = std::move(batch);
    line.counted = counted;
    line.expectedOnHand = 1;
    line.imageUrl = u"https://img.example/"_s + variant + u".png"_s;
    return line;
}

StockCountImportLine importTestRow(const char *variant, Json batch, double counted,
                                   double expected = 4, Json more = Json::object())
{
    Json row{{"row", 2},
             {"variant_id", variant},
             {"product_title", std::string("Sheet ") + variant},
             {"sku", std::string("S-") + variant},
             {"batch_id", std::move(batch)},
             {"expected_on_hand", expected},
             {"counted_quantity", counted},
             {"variance", counted - expected}};
    row.update(more);
    return StockCountImportLine::fromJson(row);
}

QString importTestItems(const QList<CountLine> &lines)
{
    QStringList out;
    for (const CountLine &line : lines)
        out << line.variantId + (line.batchId ? u'/' + *line.batchId : QString()) + u'=' +
                   (line.counted ? countFigureText(*line.counted) : u"-"_s);
    return out.join(u' ');
}

TEST(StockCountImportTest, ReviewedRowsReplaceTheirItemInPlaceOrJoinAtTheEnd)
{
    const struct {
        const char *name;
        QList<CountLine> count;
        QList<StockCountImportLine> rows;
        const char *lines;
        int added;
        int updated;
        const char *message;
    } cases[] = {
        {"new items are appended in order",
         {importTestLine(u"v1"_s, {}, 3)},
         {importTestRow("v2", nullptr, 5), importTestRow("v3", nullptr, 0)},
         "v1=3 v2=5 v3=0",
         2,
         0,
         "Added 2 lines. Review, then submit."},
        {"an item already counted takes the sheet's count where it stands",
         {importTestLine(u"v1"_s, {}, 3), importTestLine(u"v2"_s, {}, 9)},
         {importTestRow("v1", nullptr, 7), importTestRow("v4", nullptr, 1),
          importTestRow("v5", nullptr, 2)},
         "v1=7 v2=9 v4=1 v5=2",
         2,
         1,
         "Added 2 lines, updated 1 already in the count. Review, then submit."},
        {"a batch is its own item, apart from the unbatched line",
         {importTestLine(u"v1"_s, {}, 3), importTestLine(u"v1"_s, u"b1"_s, 4)},
         {importTestRow("v1", "b1", 6), importTestRow("v1", "b2", 2)},
         "v1=3 v1/b1=6 v1/b2=2",
         1,
         1,
         "Added 1 lines, updated 1 already in the count. Review, then submit."},
        {"two rows for one new item leave one line, the later row winning",
         {},
         {importTestRow("v1", nullptr, 2), importTestRow("v1", nullptr, 8)},
         "v1=8",
         1,
         0,
         "Added 1 lines. Review, then submit."},
        {"two rows for a counted item are one update, the later row winning",
         {importTestLine(u"v1"_s, {}, 3)},
         {importTestRow("v1", nullptr, 2), importTestRow("v1", nullptr, 8)},
         "v1=8",
         0,
         1,
         "Added 0 lines, updated 1 already in the count. Review, then submit."},
        {"of two lines of one item the first is replaced, as the count finds it",
         {importTestLine(u"v1"_s, {}, 3), importTestLine(u"v1"_s, {}, 4)},
         {importTestRow("v1", nullptr, 6)},
         "v1=6 v1=4",
         0,
         1,
         "Added 0 lines, updated 1 already in the count. Review, then submit."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CountImportMerge merge = mergeImportedCountLines(c.count, c.rows);
        EXPECT_EQ(importTestItems(merge.lines), QString::fromUtf8(c.lines));
        EXPECT_EQ(merge.added, c.added);
        EXPECT_EQ(merge.updated, c.updated);
        EXPECT_EQ(countImportMergeText(merge), QString::fromUtf8(c.message));
    }
}

TEST(StockCountImportTest, AReplacedLineTakesTheSheetsFiguresAndNamesWithoutImages)
{
    const CountImportMerge merge = mergeImportedCountLines(
        {importTestLine(u"v1"_s, u"b1"_s, 3)},
        {importTestRow("v1", "b1", 7, 5,
                       Json{{"variant_title", "Large"}, {"batch_number", "N-7"}})});
    ASSERT_EQ(merge.lines.size(), 1);
    const CountLine &line = merge.lines.front();
    EXPECT_EQ(line.productTitle, u"Sheet v1"_s);
    EXPECT_EQ(line.variantTitle, u"Large"_s);
    EXPECT_EQ(line.sku, u"S-v1"_s);
    EXPECT_EQ(line.counted, 7);
    EXPECT_EQ(line.expectedOnHand, 5);
    EXPECT_EQ(line.batchNumber, u"N-7"_s);
    EXPECT_FALSE(line.imageUrl);
}

TEST(StockCountImportTest, TheSelectionFollowsTheChangedRowsFlag)
{
    const StockCountImportPreview preview = StockCountImportPreview::fromJson(Json{
        {"format", "inventory_export"},
        {"lines",
         Json::array({
             {{"variant_id", "v1"}, {"variance", 2}, {"batch_status", "needs_opening_batch"}},
             {{"variant_id", "v1"}, {"variance", 0}, {"batch_status", "needs_opening_batch"}},
             {{"variant_id", "v2"},
              {"variance", -1},
              {"batch_status", "required"},
              {"edited", false}},
             {{"variant_id", "v3"}, {"variance", 0}, {"batch_status", "not_tracked"}},
             {{"variant_id", "v4"}, {"batch_status", "required"}, {"batch_id", "b4"}},
             {{"variant_id", "v5"}, {"batch_status", "needs_opening_batch"}, {"edited", false}},
         })},
        {"summary", {{"rows", "9"}, {"skipped_blank", 2}, {"other_location_rows", 1}}}});
    const CountImportSelection changed = selectCountImportLines(preview, true);
    EXPECT_EQ(changed.lines.size(), 4);
    EXPECT_EQ(changed.openingBatchVariantIds, QStringList{u"v1"_s}) << "once, and v5 is hidden";
    EXPECT_EQ(changed.withVariance, 1);
    EXPECT_EQ(changed.needBatchOnSubmit, 2) << "the opening-batch rows without a batch id";
    EXPECT_EQ(countImportFooterText(changed),
              u"4 lines to add · 1 with a variance · 2 need a batch chosen on submit"_s);

    const CountImportSelection all = selectCountImportLines(preview, false);
    EXPECT_EQ(all.lines.size(), 6);
    EXPECT_EQ(all.openingBatchVariantIds, (QStringList{u"v1"_s, u"v5"_s}));
    EXPECT_EQ(all.withVariance, 2);
    EXPECT_EQ(all.needBatchOnSubmit, 4) << "v2 needs one; v4 has one; v3 is not tracked";

    EXPECT_EQ(countImportSummaryText(preview),
              u"6 items matched from 9 rows · 2 left blank · 1 for other locations"_s);
    EXPECT_EQ(countImportFooterText(
                  selectCountImportLines(StockCountImportPreview::fromJson(Json::object()), false)),
              u"0 lines to add · 0 with a variance"_s);
    EXPECT_EQ(countImportOpeningBatchTitle(1), u"1 item have stock from before batch tracking"_s);
    EXPECT_EQ(countImportOpeningBatchTitle(2), u"2 items have stock from before batch tracking"_s);
}

TEST(StockCountImportTest, ALineSaysItsRowBatchStateAndFigures)
{
    const struct {
        Json more;
        const char *subtitle;
    } cases[] = {
        {Json{{"batch_status", "needs_opening_batch"}, {"batch_number", "N1"}},
         "Row 2 · SKU S-v1 · Needs opening batch · On hand 4 → 6"},
        {Json{{"batch_status", "required"}},
         "Row 2 · SKU S-v1 · Choose batch on submit · On hand 4 → 6"},
        {Json{{"batch_status", "active"}, {"batch_number", "N1"}, {"stock_changed", true}},
         "Row 2 · SKU S-v1 · Batch N1 · On hand 4 → 6 · stock moved since file"},
        {Json{{"sku", ""}, {"stock_changed", "yes"}}, "Row 2 · On hand 4 → 6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtitle);
        EXPECT_EQ(countImportLineSubtitle(importTestRow("v1", nullptr, 6, 4, c.more)),
                  QString::fromUtf8(c.subtitle));
    }
    EXPECT_EQ(countImportVarianceText(0), u"0"_s);
    EXPECT_EQ(countImportVarianceText(2), u"+2"_s);
    EXPECT_EQ(countImportVarianceText(-1), u"-1"_s);
}

std::exception_ptr importTestRefusal(int status, Json body, std::optional<QString> message = {})
{
    HttpResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    return std::make_exception_ptr(
        RequestFailure(HttpRequest(), FailureKind::BadResponse, response, nullptr, message));
}

TEST(StockCountImportTest, AFailureIsWordedByItsFirstFieldErrorElseItsMessage)
{
    const struct {
        const char *name;
        std::exception_ptr failure;
        const char *words;
    } cases[] = {
        {"the first field's first message",
         importTestRefusal(422,
                           Json{{"message", "The given data was invalid."},
                                {"errors", {{"file", {"Bad header"}}, {"location_id", {"x"}}}}}),
         "Bad header"},
        {"a field error that is no list",
         importTestRefusal(422, Json{{"message", "m"}, {"errors", {{"file", "Too big"}}}}),
         "Too big"},
        {"an empty list counts as none",
         importTestRefusal(
             422, Json{{"message", "Sheet refused"}, {"errors", {{"file", Json::array()}}}}),
         "Sheet refused"},
        {"no errors map",
         importTestRefusal(403, Json{{"message", "Not allowed"}, {"errors", Json::object()}}),
         "Not allowed"},
        {"errors without a message are not read",
         importTestRefusal(500, Json{{"errors", {{"file", {"ignored"}}}}}, u"HTTP 500"_s),
         "HTTP 500"},
        {"any other failure, its text form",
         std::make_exception_ptr(std::runtime_error("disk gone")), "disk gone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countSheetFailureMessage(c.failure), QString::fromUtf8(c.words));
    }
}

TEST(StockCountImportTest, OnlyTheFilesBaseNameGoesIntoThePart)
{
    EXPECT_EQ(countSheetBaseName(u"counts.xlsx"_s), u"counts.xlsx"_s);
    EXPECT_EQ(countSheetBaseName(u"/home/mina/Stock/counts.xlsx"_s), u"counts.xlsx"_s);
    EXPECT_EQ(countSheetBaseName(u"C:\\Stock\\counts.csv"_s), u"counts.csv"_s);
    EXPECT_EQ(countSheetBaseName(u"../../etc/passwd"_s), u"passwd"_s);
    EXPECT_EQ(countSheetUnreadableText(u"counts.xlsx"_s), u"Unable to read counts.xlsx."_s);
}

TEST(StockCountImportTest, ASheetIsReadWholeUnlessTooLargeOrEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"counts.csv"_s);
    const QByteArray sheet("sku,counted\r\nA-1,3\r\n\xff\x00tail", 22);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sheet);
    }
    EXPECT_EQ(await(readCountSheet(path, sheet.size())), sheet) << "unchanged, byte for byte";
    EXPECT_EQ(await(readCountSheet(path, kCountSheetMaxBytes)), sheet);
    // Refused by the size the picker reported, so nothing is read.
    EXPECT_EQ(await(readCountSheet(path, kCountSheetMaxBytes + 1)), std::nullopt);
    EXPECT_EQ(await(readCountSheet(folder.filePath(u"gone.csv"_s), 10)), std::nullopt);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    EXPECT_EQ(await(readCountSheet(path, 0)), std::nullopt) << "an empty file is no sheet";
}

} // namespace
} // namespace kelvra::test
