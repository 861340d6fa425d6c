// The insurance policy dialog offscreen: what adding and editing show, the checks shown only on
// save, the cover dates picked and cleared with the date message, and the map it closes with.

#include "features/customers/ui/customer_insurance_policy_dialog.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

// Answers each date pick with the next queued date (none: cancelled) and keeps what it was asked.
class PolicyDialogPicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initial, QDate first,
                                               QDate last) override
    {
        asked << QList<QDate>{initial, first, last};
        std::optional<QDate> next;
        if (!answers.isEmpty())
            next = answers.takeFirst();
        co_return next;
    }
    QList<std::optional<QDate>> answers;
    QList<QList<QDate>> asked;
};

// A day other than the machine's, so the picker is seen to open on the day it is given.
const QDate kToday(2031, 5, 17);

const QList<Json> kPolicyDialogPayers{Json{{"id", 7}, {"name", "Aasandha"}},
                                      Json{{"id", "8"}, {"name", "Allied"}}};

class CustomerInsurancePolicyDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        setFilePickerForTests(picker);
        window.resize(900, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        setFilePickerForTests(nullptr);
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void pick(CoverageDateTile *tile, std::optional<QDate> date)
    {
        picker->answers << date;
        const qsizetype before = picker->asked.size();
        tile->chooseButton()->click();
        ASSERT_TRUE(waitUntil([&] { return picker->asked.size() > before; }));
        drainEvents();
    }

    std::shared_ptr<PolicyDialogPicker> picker = std::make_shared<PolicyDialogPicker>();
    QWidget window;

private:
    QString m_sheet;
};

TEST_F(CustomerInsurancePolicyDialogTest, AddingChecksOnSaveAndAnswersTheTrimmedMap)
{
    CustomerInsurancePolicyDialog dialog(InsurancePayerRecord::listFromJson(kPolicyDialogPayers),
                                         u"8"_s, std::nullopt, kToday, &window);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Add customer insurance policy");
    EXPECT_EQ(dialog.saveButton()->text(), "Save policy");
    EXPECT_EQ(dialog.activeField(), nullptr);
    EXPECT_EQ(dialog.payerField()->currentText(), "Allied");
    EXPECT_EQ(dialog.payerField()->itemText(0), "Aasandha");
    QStringList relationships;
    for (int i = 0; i < dialog.relationshipField()->count(); ++i)
        relationships << dialog.relationshipField()->itemText(i);
    EXPECT_EQ(relationships, (QStringList{"Self", "Spouse", "Child", "Other"}));
    EXPECT_EQ(dialog.memberReferenceField()->maxLength(), 120);
    EXPECT_EQ(dialog.subscriberField()->maxLength(), 160);
    for (CoverageDateTile *tile : {dialog.startsTile(), dialog.endsTile()}) {
        EXPECT_EQ(tile->dateLabel()->text(), "No date limit");
        EXPECT_FALSE(tile->clearButton()->isVisible());
        EXPECT_TRUE(tile->chooseButton()->isVisible());
    }
    EXPECT_EQ(dialog.startsTile()->titleLabel()->text(), "Coverage starts");
    EXPECT_EQ(dialog.endsTile()->chooseButton()->toolTip(), "Choose Coverage ends");
    ASSERT_TRUE(waitUntil([&] { return dialog.memberReferenceField()->hasFocus(); }));

    // Nothing is checked while typing; a blank reference is refused on save.
    QTest::keyClicks(dialog.memberReferenceField(), "   ");
    EXPECT_FALSE(dialog.memberReferenceErrorLabel()->isVisible());
    dialog.saveButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.memberReferenceErrorLabel()->isVisible());
    EXPECT_EQ(dialog.memberReferenceErrorLabel()->text(), "Enter the member reference");
    EXPECT_FALSE(dialog.payerErrorLabel()->isVisible());

    QTest::keyClicks(dialog.memberReferenceField(), "AB-12 ");
    QTest::keyClicks(dialog.subscriberField(), "   ");
    dialog.relationshipField()->setCurrentIndex(2);
    saveSnapshot(&dialog, u"customer_insurance_policy_dialog_add"_s);
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result().has_value());
    EXPECT_EQ(dialog.result()->dump(), Json({{"payer_id", "8"},
                                             {"member_reference", "AB-12"},
                                             {"subscriber_name", nullptr},
                                             {"relationship_to_subscriber", "child"},
                                             {"coverage_starts_on", nullptr},
                                             {"coverage_ends_on", nullptr}})
                                           .dump());
}

TEST_F(CustomerInsurancePolicyDialogTest, DatesArePickedClearedAndCheckedInOrder)
{
    const Json policy{{"id", 3},
                      {"payer_id", 7},
                      {"member_reference", "M-9"},
                      {"subscriber_name", "Aisha"},
                      {"coverage_starts_on", "2026-03-10"},
                      {"coverage_ends_on", nullptr}};
    CustomerInsurancePolicyDialog dialog(InsurancePayerRecord::listFromJson(kPolicyDialogPayers),
                                         u"8"_s, CustomerInsurancePolicyRecord::fromJson(policy),
                                         kToday, &window);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit customer insurance policy");
    EXPECT_EQ(dialog.saveButton()->text(), "Save changes");
    EXPECT_EQ(dialog.payerField()->currentText(), "Aasandha");
    EXPECT_EQ(dialog.relationshipField()->currentText(), "Self");
    ASSERT_NE(dialog.activeField(), nullptr);
    EXPECT_EQ(dialog.activeField()->text(), "Policy active");
    EXPECT_TRUE(dialog.activeField()->isChecked());
    CoverageDateTile *starts = dialog.startsTile();
    CoverageDateTile *ends = dialog.endsTile();
    EXPECT_EQ(starts->dateLabel()->text(), "2026-03-10");
    EXPECT_TRUE(starts->clearButton()->isVisible());
    EXPECT_EQ(starts->clearButton()->toolTip(), "Clear Coverage starts");

    // The picker opens on the tile's date, else today, within 2000-01-01 .. 2100-01-01.
    pick(ends, QDate(2026, 3, 9));
    ASSERT_EQ(picker->asked.size(), 1);
    EXPECT_EQ(picker->asked[0], (QList<QDate>{kToday, QDate(2000, 1, 1), QDate(2100, 1, 1)}));
    EXPECT_EQ(ends->dateLabel()->text(), "2026-03-09");
    dialog.saveButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.errorLabel()->text(), "Coverage end must be on or after the start date.");
    EXPECT_TRUE(dialog.errorLabel()->isVisible());
    saveSnapshot(&dialog, u"customer_insurance_policy_dialog_dates"_s);

    // A cancelled pick changes nothing; clearing keeps the message; picking removes it.
    pick(starts, std::nullopt);
    EXPECT_EQ(picker->asked.last().first(), QDate(2026, 3, 10));
    EXPECT_EQ(starts->dateLabel()->text(), "2026-03-10");
    EXPECT_TRUE(dialog.errorLabel()->isVisible());
    starts->clearButton()->click();
    EXPECT_EQ(starts->dateLabel()->text(), "No date limit");
    EXPECT_FALSE(starts->clearButton()->isVisible());
    EXPECT_TRUE(dialog.errorLabel()->isVisible());
    pick(starts, QDate(2026, 3, 9));
    EXPECT_FALSE(dialog.errorLabel()->isVisible());

    // The same day at both ends is accepted; the switch goes into the map.
    dialog.activeField()->setChecked(false);
    dialog.saveButton()->click();
    ASSERT_TRUE(dialog.result().has_value());
    EXPECT_EQ(dialog.result()->dump(), Json({{"payer_id", "7"},
                                             {"member_reference", "M-9"},
                                             {"subscriber_name", "Aisha"},
                                             {"relationship_to_subscriber", "self"},
                                             {"coverage_starts_on", "2026-03-09"},
                                             {"coverage_ends_on", "2026-03-09"},
                                             {"is_active", false}})
                                           .dump());
}

TEST_F(CustomerInsurancePolicyDialogTest, ClearedDatesGoBackAsNullAndCancelAnswersNothing)
{
    const Json policy{{"id", 3},
                      {"payer_id", 99},
                      {"member_reference", "M-9"},
                      {"coverage_starts_on", "2026-01-01"},
                      {"coverage_ends_on", "2026-12-31"},
                      {"is_active", nullptr}};
    auto editing = showCustomerInsurancePolicyDialog(
        &window, InsurancePayerRecord::listFromJson(kPolicyDialogPayers), u"98"_s,
        CustomerInsurancePolicyRecord::fromJson(policy), kToday);
    CustomerInsurancePolicyDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (dialog = window.findChild<CustomerInsurancePolicyDialog *>()) != nullptr; }));
    EXPECT_TRUE(dialog->activeField()->isChecked());
    dialog->endsTile()->clearButton()->click();
    dialog->saveButton()->click();
    const std::optional<Json> saved = await(std::move(editing));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(fieldOf((*saved), "payer_id"), Json("7")); // neither payer offered: the first
    EXPECT_EQ(fieldOf((*saved), "coverage_starts_on"), Json("2026-01-01"));
    EXPECT_EQ(fieldOf((*saved), "coverage_ends_on"), Json(nullptr));
    EXPECT_EQ(fieldOf((*saved), "is_active"), Json(true));
    drainEvents();

    auto cancelling = showCustomerInsurancePolicyDialog(
        &window, InsurancePayerRecord::listFromJson(kPolicyDialogPayers), std::nullopt,
        std::nullopt, kToday);
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<CustomerInsurancePolicyDialog *>();
        return dialog && dialog->isVisible();
    }));
    QTest::keyClicks(dialog->memberReferenceField(), "X-1");
    dialog->cancelButton()->click();
    EXPECT_EQ(await(std::move(cancelling)), std::nullopt);
}

} // namespace
} // namespace kelvra::test
