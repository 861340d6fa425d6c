// The till's batch picker over loopback: which batches it offers and how it labels them, the
// automatic row (also when nothing is sellable but the line names a batch), a failed read,
// and what picking answers.

#include "features/register/ui/batch_picker_dialog.h"
#include "support/backend_session_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kBatchSummaryPath = u"/api/v1/inventory/batches/variants/V1/summary"_s;

class BatchPickerDialogTest : public BackendSessionFixture {
protected:
    BatchPickerDialogTest()
    {
        store->set(u"auth_token_retail"_s, u"t"_s);
        store->set(u"store_id"_s, u"7"_s);
        clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    }
    void TearDown() override
    {
        delete dialog;
        BackendSessionFixture::TearDown();
    }

    void open(std::optional<QString> currentBatch)
    {
        dialog = new BatchPickerDialog(nullptr, container, std::move(currentBatch),
                                       VariantBatchSummaryArgs{u"V1"_s, u"L1"_s});
        dialog->show();
        ASSERT_TRUE(waitUntil([&] { return !dialog->findChild<QWidget *>("batchPickerLoading"); }));
        drainEvents();
    }
    struct ShownRow {
        QString title;
        QString subtitle;
        bool soon;
        bool selected;
    };
    QList<ShownRow> rows() const
    {
        QList<ShownRow> shown;
        for (QPushButton *row : dialog->findChildren<QPushButton *>()) {
            if (row->objectName() != u"batchPickerRow"_s &&
                row->objectName() != u"batchPickerAuto"_s)
                continue;
            shown.append({row->findChild<QLabel *>("batchPickerRowTitle")->text(),
                          row->findChild<QLabel *>("batchPickerRowSubtitle")->text(),
                          row->property("expiringSoon").toBool(), row->isChecked()});
        }
        return shown;
    }
    QPushButton *rowTitled(const QString &title) const
    {
        for (QPushButton *row : dialog->findChildren<QPushButton *>()) {
            if (QLabel *label = row->findChild<QLabel *>("batchPickerRowTitle");
                label && label->text() == title)
                return row;
        }
        return nullptr;
    }

    BatchPickerDialog *dialog = nullptr;
};

TEST_F(BatchPickerDialogTest, OffersTheSellableBatchesAsTheyCame)
{
    const QDateTime now = clock.now();
    const auto at = [&](std::chrono::hours ahead) {
        return now.addSecs(std::chrono::seconds(ahead).count()).toString(Qt::ISODate).toStdString();
    };
    retail.onJson(
        "GET", kBatchSummaryPath,
        Json{{"data",
              {{"batches",
                Json::array({
                    // The first present quantity decides: nothing left.
                    {{"batch_id", "b1"}, {"total_available", 0}, {"available_quantity", 5}},
                    {{"id", "b2"}, {"is_expired", true}, {"quantity", 4}},
                    {{"batch_id", "b3"}, {"lot_number", "L3"}, {"quantity", 0.5}},
                    {{"batch_id", "b4"},
                     {"batch_number", "N4"},
                     {"lot_number", "L4"},
                     {"expiration_date", at(30 * 24h + 23h)},
                     {"total_available", 12.0}},
                    {{"id", 5},
                     {"batch_number", "N5"},
                     {"expiration_date", at(31 * 24h + 1h)},
                     {"available_quantity", 2.5}},
                    {{"batch_id", "b6"},
                     {"expiration_date", "soon-ish"},
                     {"total_available", 1},
                     {"is_expiring_soon", true}},
                })}}}});
    open(u"b4"_s);
    EXPECT_EQ(retail.lastRequest().query.toString(), u"location_id=L1"_s);
    saveSnapshot(dialog, u"batch_picker_offers"_s);

    const QList<ShownRow> shown = rows();
    ASSERT_EQ(shown.size(), 5);
    const struct {
        const char *title;
        QString subtitle;
        bool soon;
        bool selected;
    } expected[] = {
        {"Auto (FEFO)", u"Let the system pick the best batch"_s, false, false},
        {"L3", u"Qty 0.50"_s, false, false},
        {"N4", u"Lot L4  \u00b7  Exp 2026-04-01  \u00b7  Qty 12"_s, true, true},
        {"N5", u"Exp 2026-04-01  \u00b7  Qty 2.50"_s, false, false},
        {"b6", u"Exp soon-ish  \u00b7  Qty 1"_s, true, false},
    };
    for (int index = 0; index < shown.size(); ++index) {
        SCOPED_TRACE(expected[index].title);
        EXPECT_EQ(shown[index].title, QString::fromUtf8(expected[index].title));
        EXPECT_EQ(shown[index].subtitle, expected[index].subtitle);
        EXPECT_EQ(shown[index].soon, expected[index].soon);
        EXPECT_EQ(shown[index].selected, expected[index].selected);
    }

    rowTitled(u"N5"_s)->click();
    ASSERT_TRUE(dialog->picked());
    EXPECT_EQ(dialog->picked()->batchId, u"5"_s);
    EXPECT_EQ(dialog->picked()->batchLabel, u"N5"_s);
}

TEST_F(BatchPickerDialogTest, TheAutomaticRowStaysWhileTheLineNamesABatch)
{
    retail.onJson(
        "GET", kBatchSummaryPath,
        Json{{"data",
              {{"batches",
                Json::array({{{"batch_id", "b1"}, {"total_available", 0}},
                             {{"batch_id", "b2"}, {"is_expired", true}, {"quantity", 3}}})}}}});
    struct Case {
        const char *name;
        std::optional<QString> current;
        bool offersAuto;
    };
    const Case cases[] = {{"line with a batch", u"b2"_s, true},
                          {"line without", std::nullopt, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.current);
        EXPECT_TRUE(shownTexts(dialog).contains(u"No sellable batches in stock."_s));
        EXPECT_EQ(rowTitled(u"Auto (FEFO)"_s) != nullptr, c.offersAuto);
        if (c.offersAuto) {
            saveSnapshot(dialog, u"batch_picker_nothing_sellable"_s);
            rowTitled(u"Auto (FEFO)"_s)->click();
            ASSERT_TRUE(dialog->picked());
            EXPECT_FALSE(dialog->picked()->batchId);
            EXPECT_FALSE(dialog->picked()->batchLabel);
        }
        delete dialog;
        dialog = nullptr;
    }
}

TEST_F(BatchPickerDialogTest, AFailedReadShowsItsTextAsPlainText)
{
    retail.onJson("GET", kBatchSummaryPath, Json{{"message", "<b>Batches</b> are down"}}, 500);
    open(std::nullopt);
    const QLabel *error = dialog->findChild<QLabel *>("batchPickerError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(u"Failed to load batches: "_s));
    EXPECT_TRUE(error->text().contains(u"<b>Batches</b> are down"_s));
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    EXPECT_EQ(rowTitled(u"Auto (FEFO)"_s), nullptr);
    saveSnapshot(dialog, u"batch_picker_error"_s);
}

} // namespace
} // namespace kelvra::test
