// The "Order Details" form off screen: what it shows while loading, after a failure and with
// fields; typing, finishing an edit, the number filter, the date picker and a cleared sale.

#include "features/register/ui/order_custom_fields_widget.h"
#include "session/entries/order_custom_fields_provider.h"
#include "support/backend_session_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kOrderFieldsWidgetPath = QStringLiteral("/api/v1/pos/app-config/order-fields");

Json orderFieldsWidgetAnswer()
{
    return {{"data",
             {{"custom_fields",
               {{{"key", "po"}, {"label", "PO number"}, {"type", "number"}, {"required", true}},
                {{"key", "note"},
                 {"label", "Note"},
                 {"type", "textarea"},
                 {"placeholder", "For the kitchen"}},
                {{"key", "due"}, {"label", "Due date"}, {"type", "date"}},
                {{"key", "kind"},
                 {"label", "Kind"},
                 {"type", "select"},
                 {"options", {"Gift", "Staff"}}},
                {{"key", "web"}, {"label", "Web only"}, {"show_on_pos", false}}}}}}};
}

class OrderCustomFieldsWidgetTest : public BackendSessionFixture {
protected:
    std::unique_ptr<OrderCustomFieldsWidget> showForm()
    {
        auto form = std::make_unique<OrderCustomFieldsWidget>(container);
        form->resize(420, 560);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    std::shared_ptr<OrderCustomFieldsNotifier> holder()
    {
        return container.notifier(orderCustomFieldsProvider);
    }
};

} // namespace

TEST_F(OrderCustomFieldsWidgetTest, ShowsASpinnerWhileLoadingThenTheTillFields)
{
    retail.on(
        "GET", kOrderFieldsWidgetPath,
        FakeResponse::json(200, orderFieldsWidgetAnswer()).withDelay(std::chrono::seconds(1)));
    auto form = showForm();
    ASSERT_TRUE(waitUntil([&] { return form->isShowingSpinner(); }));
    EXPECT_FALSE(form->isShowingForm());
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kOrderFieldsWidgetPath) == 1; }));

    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return form->isShowingForm(); }));
    EXPECT_FALSE(form->isShowingSpinner());
    const QStringList texts = shownTexts(form.get());
    EXPECT_TRUE(texts.contains(QStringLiteral("Order Details")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PO number *")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Note")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Web only")));
    EXPECT_EQ(form->controlFor(QStringLiteral("web")), nullptr);
    EXPECT_EQ(
        qobject_cast<QPlainTextEdit *>(form->controlFor(QStringLiteral("note")))->placeholderText(),
        "For the kitchen");
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->controlFor(QStringLiteral("due")))->placeholderText(),
              "Select a date");
    EXPECT_EQ(
        qobject_cast<QComboBox *>(form->controlFor(QStringLiteral("kind")))->placeholderText(),
        "Select an option");

    // The payment screen's check fills the errors in.
    EXPECT_FALSE(holder()->validateAll());
    QLabel *error = form->errorFor(QStringLiteral("po"));
    EXPECT_TRUE(error->isVisibleTo(form.get()));
    EXPECT_EQ(error->text(), "PO number is required");
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    saveSnapshot(form.get(), QStringLiteral("order_custom_fields_form"));
}

TEST_F(OrderCustomFieldsWidgetTest, AFailedLoadShowsNothingAndNoTillFieldsShowNothing)
{
    retail.onJson("GET", kOrderFieldsWidgetPath, {{"message", "Down"}}, 500);
    auto form = showForm();
    ASSERT_TRUE(waitUntil([&] { return holder()->state().isLoaded; }));
    EXPECT_FALSE(form->isShowingForm());
    EXPECT_FALSE(form->isShowingSpinner());

    retail.onJson(
        "GET", kOrderFieldsWidgetPath,
        {{"data", {{"custom_fields", {{{"key", "w"}, {"label", "W"}, {"show_on_pos", false}}}}}}});
    await(holder()->loadFields());
    EXPECT_FALSE(form->isShowingForm());
    EXPECT_TRUE(shownTexts(form.get()).isEmpty());
}

TEST_F(OrderCustomFieldsWidgetTest, TypingPickingAndClearingStayInStepWithTheHolder)
{
    retail.onJson("GET", kOrderFieldsWidgetPath, orderFieldsWidgetAnswer());
    auto form = showForm();
    ASSERT_TRUE(waitUntil([&] { return form->isShowingForm(); }));

    // Only digits and dots reach a number field; finishing the edit checks it.
    auto *po = qobject_cast<QLineEdit *>(form->controlFor(QStringLiteral("po")));
    po->setFocus();
    QTest::keyClicks(po, QStringLiteral("-1e2.3.4"));
    EXPECT_EQ(po->text(), "12.3.4");
    EXPECT_EQ(holder()->state().values.value(QStringLiteral("po")), "12.3.4");
    QTest::keyClick(po, Qt::Key_Return);
    EXPECT_EQ(form->errorFor(QStringLiteral("po"))->text(), "Please enter a valid number");
    EXPECT_FALSE(po->hasFocus());
    po->setText(QStringLiteral("12.3"));
    EXPECT_TRUE(form->errorFor(QStringLiteral("po"))->isHidden()) << "a change clears the error";

    // The date picker opens on today within 2000-2100 and stores yyyy-MM-dd.
    QDate shownOn, first, last;
    form->setDatePicker([&](QWidget *, QDate initial, QDate from, QDate to) {
        shownOn = initial;
        first = from;
        last = to;
        return std::optional<QDate>(QDate(2031, 7, 4));
    });
    holder()->setValue(QStringLiteral("due"), QStringLiteral("nonsense"));
    holder()->validateField(QStringLiteral("due"));
    EXPECT_FALSE(form->errorFor(QStringLiteral("due"))->isHidden());
    QTest::mouseClick(form->dateButtonFor(QStringLiteral("due")), Qt::LeftButton);
    EXPECT_EQ(shownOn, clock.now().toLocalTime().date());
    EXPECT_EQ(first, QDate(2000, 1, 1));
    EXPECT_EQ(last, QDate(2100, 1, 1));
    EXPECT_EQ(holder()->state().values.value(QStringLiteral("due")), "2031-07-04");
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->controlFor(QStringLiteral("due")))->text(),
              "2031-07-04");
    EXPECT_TRUE(form->errorFor(QStringLiteral("due"))->isHidden());

    // A stored value that is no option shows no choice and stays stored.
    auto *kind = qobject_cast<QComboBox *>(form->controlFor(QStringLiteral("kind")));
    holder()->setValue(QStringLiteral("kind"), QStringLiteral("gift"));
    EXPECT_EQ(kind->currentIndex(), -1);
    holder()->setValue(QStringLiteral("kind"), QStringLiteral("Staff"));
    EXPECT_EQ(kind->currentText(), "Staff");

    // The textarea stops at 1000 characters.
    auto *note = qobject_cast<QPlainTextEdit *>(form->controlFor(QStringLiteral("note")));
    note->setPlainText(QString(1005, QLatin1Char('n')));
    EXPECT_EQ(note->toPlainText().size(), 1000);
    EXPECT_EQ(holder()->state().values.value(QStringLiteral("note")).size(), 1000);

    // After a sale every field empties.
    holder()->clearValues();
    EXPECT_EQ(po->text(), QString());
    EXPECT_EQ(note->toPlainText(), QString());
    EXPECT_EQ(kind->currentIndex(), -1);
    EXPECT_EQ(qobject_cast<QLineEdit *>(form->controlFor(QStringLiteral("due")))->text(),
              QString());
}
