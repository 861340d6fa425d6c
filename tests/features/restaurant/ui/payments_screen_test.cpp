// The transactions screen and a transaction's details offscreen against the demo bistro's
// payments on loopback: the first page, paging and the filters as sent, the moments in local
// time, the details view of a card, and the refund form after an uncertain answer (locked, the
// same request again), after a definite refusal (its message, unlocked) and without its
// returned items.

#include "features/restaurant/payments/ui/payments_screen.h"

#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/scoped_time_zone.h"
#include "support/widget_snapshot.h"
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

#include <QtCore/QTimeZone>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kPaymentsScreenListPath = u"/api/v1/payments"_s;

class PaymentsScreenTest : public RestaurantOfflineTillFixture {
protected:
    PaymentsScreenTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
        registerDemoRestaurantHistoryRoutes(restaurant, clock.now());
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
    }
    ~PaymentsScreenTest() override
    {
        screen.reset();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    const PaymentsState &state() { return m_state = container.read(paymentsProvider); }
    bool settled() { return !state().loading; }

    PaymentsScreen *open(int width = 1280)
    {
        screen = std::make_unique<PaymentsScreen>(container);
        screen->resize(width, 820);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return !restaurant.requests("GET", kPaymentsScreenListPath).isEmpty() && settled();
        }));
        return screen.get();
    }
    RecordedRequest lastList() const
    {
        return restaurant.requests("GET", kPaymentsScreenListPath).last();
    }
    // The details view of the first refundable card.
    TransactionDetailsView *openRefundable()
    {
        const QList<PaymentTransaction> shown = state().transactions;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (!shown.at(i).canRefund() || shown.at(i).method() != u"cash"_s)
                continue;
            QWidget *card = screen->cards().at(i);
            EXPECT_TRUE(waitUntil([card] { return card->isVisible() && card->width() > 0; }));
            QTest::mouseClick(card, Qt::LeftButton);
            EXPECT_TRUE(waitUntil([this] { return screen->detailsView() != nullptr; }));
            return screen->detailsView();
        }
        ADD_FAILURE() << "no refundable cash payment on the page";
        return nullptr;
    }

    std::unique_ptr<PaymentsScreen> screen;
    PaymentsState m_state;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(PaymentsScreenTest, ListsTheDemoPaymentsWithFiltersAndPaging)
{
    open();
    ASSERT_EQ(screen->listState(), u"rows"_s);
    const int total = state().total;
    const int lastPage = state().lastPage;
    ASSERT_GT(lastPage, 1);
    EXPECT_EQ(screen->cards().size(), 25);
    EXPECT_EQ(screen->footerLabel()->text(),
              u"%1 transactions · Page 1 of %2"_s.arg(total).arg(lastPage));
    EXPECT_FALSE(screen->previousButton()->isEnabled());
    EXPECT_TRUE(screen->nextButton()->isEnabled());
    EXPECT_EQ(screen->filtersToggle()->text(), u"Filters"_s);
    saveSnapshot(screen.get(), u"payments_list"_s);

    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return settled() && state().page == 2; }));
    EXPECT_EQ(lastList().queryValue(u"page"_s), u"2"_s);
    EXPECT_TRUE(screen->previousButton()->isEnabled());

    // A search of blanks sends none; a method filter counts as applied, the search does not.
    screen->searchField()->setText(u"   "_s);
    QTest::mouseClick(screen->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return settled() && state().page == 1; }));
    EXPECT_EQ(lastList().rawQuery, "page=1&per_page=25");
    EXPECT_EQ(screen->filtersToggle()->text(), u"Filters"_s);

    screen->filtersToggle()->click();
    const int cash = screen->methodBox()->findData(u"cash"_s);
    ASSERT_GT(cash, 0);
    screen->methodBox()->setCurrentIndex(cash);
    Q_EMIT screen->methodBox()->activated(cash);
    ASSERT_TRUE(waitUntil([this] { return settled() && state().filter.method; }));
    EXPECT_EQ(lastList().rawQuery, "method=cash&page=1&per_page=25")
        << "the blank search stays out";
    EXPECT_EQ(screen->filtersToggle()->text(), u"Filters applied"_s);
    for (const PaymentTransaction &t : state().transactions)
        EXPECT_EQ(t.method(), u"cash"_s);
    saveSnapshot(screen.get(), u"payments_filters"_s);

    screen->searchField()->setText(u"70"_s);
    QTest::mouseClick(screen->clearButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return settled() && !state().filter.method; }));
    EXPECT_TRUE(screen->searchField()->text().isEmpty());
    EXPECT_EQ(screen->methodBox()->currentText(), u"All methods"_s);
    EXPECT_EQ(screen->statusBox()->currentText(), u"All statuses"_s);
    EXPECT_EQ(lastList().rawQuery, "page=1&per_page=25");
}

TEST_F(PaymentsScreenTest, ACardOpensItsFreshDetails)
{
    open();
    TransactionDetailsView *view = openRefundable();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->titleLabel()->text(), u"Transaction details"_s);
    EXPECT_TRUE(view->viewReceiptButton()->isVisible());
    EXPECT_TRUE(view->viewReceiptButton()->isEnabled());
    EXPECT_EQ(view->primaryButton()->text(), u"Record refund"_s);
    EXPECT_EQ(view->secondaryButton()->text(), u"Close"_s);
    EXPECT_FALSE(view->refundForm()->isVisible());
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/payments/:id"_s), 1) << "read afresh";
    saveSnapshot(view, u"payments_details"_s);

    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([view] { return view->form().itemsLoaded(); }));
    EXPECT_EQ(view->titleLabel()->text(), u"Record refund"_s);
    EXPECT_EQ(view->primaryButton()->text(), u"Confirm refund"_s);
    EXPECT_FALSE(view->primaryButton()->isEnabled()) << "not confirmed yet";
    saveSnapshot(view, u"payments_refund_form"_s);
}

TEST_F(PaymentsScreenTest, AnUncertainRefundLocksTheFormAndSendsTheSameRequestAgain)
{
    // 503 twice, then a refusal with its message.
    int answered = 0;
    restaurant.on("POST", u"/api/v1/payments/:id/refund"_s,
                  [&answered](const RecordedRequest &, const RouteParams &) {
                      ++answered;
                      if (answered <= 2)
                          return FakeResponse::json(503, Json{{"message", "Unavailable"}});
                      return FakeResponse::json(
                          422, Json{{"message", "The refund is more than the payment has left."}});
                  });
    open();
    TransactionDetailsView *view = openRefundable();
    ASSERT_TRUE(view);
    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([view] { return view->form().itemsLoaded(); }));
    QTest::keyClicks(view->reasonEdit(), u"Guest changed their mind"_s);
    view->confirmBox()->setChecked(true);
    ASSERT_TRUE(view->primaryButton()->isEnabled());

    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return answered == 1 && !view->busy(); }));
    EXPECT_TRUE(view->errorLabel()->text().endsWith(
        u"The result may be uncertain. Retry the same request or check payment history before "
        "starting another refund."_s));
    for (QWidget *input :
         {static_cast<QWidget *>(view->amountEdit()), static_cast<QWidget *>(view->reasonEdit()),
          static_cast<QWidget *>(view->confirmBox()),
          static_cast<QWidget *>(view->fullAmountButton())})
        EXPECT_FALSE(input->isEnabled());
    EXPECT_TRUE(view->primaryButton()->isEnabled());
    EXPECT_EQ(view->primaryButton()->text(), u"Confirm refund"_s);
    saveSnapshot(view, u"payments_refund_uncertain"_s);

    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return answered == 2 && !view->busy(); }));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/payments/:id/refund"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].body, sent[1].body);
    EXPECT_EQ(sent[0].json()["request_id"], sent[1].json()["request_id"]);
    EXPECT_EQ(sent[0].json()["reason"], "Guest changed their mind");
    EXPECT_EQ(sent[0].json()["external_refund_confirmed"], true);

    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return answered == 3 && !view->busy(); }));
    EXPECT_EQ(view->errorLabel()->text(), u"The refund is more than the payment has left."_s);
    EXPECT_TRUE(view->amountEdit()->isEnabled());
    EXPECT_TRUE(view->reasonEdit()->isEnabled());
    EXPECT_TRUE(view->confirmBox()->isEnabled());
    saveSnapshot(view, u"payments_refund_refused"_s);
}

TEST_F(PaymentsScreenTest, ARecordedRefundClosesTheViewAndReloadsTheList)
{
    open();
    TransactionDetailsView *view = openRefundable();
    ASSERT_TRUE(view);
    const QString paymentId = [&] {
        for (const PaymentTransaction &t : state().transactions)
            if (t.canRefund() && t.method() == u"cash"_s)
                return t.id();
        return QString();
    }();
    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([view] { return view->form().itemsLoaded(); }));
    QTest::keyClicks(view->reasonEdit(), u"Cold food"_s);
    view->confirmBox()->setChecked(true);
    const int listsBefore = restaurant.count("GET", kPaymentsScreenListPath);
    QPointer<TransactionDetailsView> alive(view);
    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    EXPECT_EQ(restaurant.count("GET", kPaymentsScreenListPath), listsBefore + 1);
    for (const PaymentTransaction &t : state().transactions) {
        if (t.id() == paymentId) {
            EXPECT_EQ(t.status(), u"refunded"_s);
            EXPECT_FALSE(t.canRefund());
        }
    }
}

TEST_F(PaymentsScreenTest, TheMomentsShowInLocalTime)
{
    ScopedTimeZone zone("Indian/Maldives");
    open();
    ASSERT_FALSE(state().transactions.isEmpty());
    const PaymentTransaction &first = state().transactions.first();
    const QDateTime sent = QDateTime::fromString(first.processedAt(), Qt::ISODateWithMs);
    ASSERT_TRUE(sent.isValid()) << first.processedAt().toStdString();
    ASSERT_EQ(sent.offsetFromUtc(), 0) << "the server writes UTC";
    // Malé is five hours ahead of UTC all year.
    const QString local =
        QLocale::c().toString(sent.addSecs(5 * 3600).toUTC(), u"d MMM yyyy, HH:mm"_s);
    QLabel *line = screen->cards().at(0)->findChild<QLabel *>(u"paymentsCardLastLine"_s);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->text().startsWith(first.methodLabel() + u" · "_s + local))
        << line->text().toStdString();

    TransactionDetailsView *view = openRefundable();
    ASSERT_TRUE(view);
    const QDateTime viewed =
        QDateTime::fromString(view->form().transaction().processedAt(), Qt::ISODateWithMs);
    QStringList texts;
    for (QLabel *label : view->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(
        QLocale::c().toString(viewed.addSecs(5 * 3600).toUTC(), u"d MMM yyyy, HH:mm"_s)))
        << texts.join(u" | "_s).toStdString();
    EXPECT_FALSE(texts.contains(view->form().transaction().processedAt()));
}

TEST_F(PaymentsScreenTest, WithoutItsReturnedItemsAManualRefundIsRecordedOnce)
{
    restaurant.on("GET", u"/api/v1/payments/:id/returnable-items"_s,
                  [](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(503, Json{{"message", "Unavailable"}});
                  });
    // The first refund is recorded, but its answer is lost on the way back.
    int refunds = 0;
    restaurant.onFilter(
        "POST", u"/api/v1/payments/:id/refund"_s,
        [&refunds](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (++refunds == 1)
                return FakeResponse::json(504, Json{{"message", "Gateway timeout"}});
            return answer;
        });
    open();
    TransactionDetailsView *view = openRefundable();
    ASSERT_TRUE(view);
    const QString paymentId = view->form().transaction().id();
    const qint64 refundedBefore = view->form().transaction().refunded().cents();
    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([view] { return view->retryItemsButton()->isVisible(); }));
    EXPECT_FALSE(view->form().itemsLoaded());
    EXPECT_FALSE(view->errorLabel()->text().isEmpty());
    QTest::keyClicks(view->reasonEdit(), u"Cold food"_s);
    view->confirmBox()->setChecked(true);
    ASSERT_TRUE(view->primaryButton()->isEnabled()) << "the returned items are optional";

    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return refunds == 1 && !view->busy(); }));
    EXPECT_TRUE(view->form().uncertain());
    QPointer<TransactionDetailsView> alive(view);
    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/payments/:id/refund"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json()["request_id"], sent[1].json()["request_id"]);
    EXPECT_FALSE(sent[0].json().contains("return_items"));
    bool seen = false;
    for (const PaymentTransaction &t : state().transactions) {
        if (t.id() != paymentId)
            continue;
        seen = true;
        EXPECT_EQ(t.refunded().cents() - refundedBefore,
                  toCents(fieldOf(sent[0].json(), "amount").get<double>()))
            << "recorded once";
    }
    EXPECT_TRUE(seen);
}

TEST_F(PaymentsScreenTest, AReturnableLineWithoutANameIsListedUnderItsMenuItem)
{
    restaurant.onFilter(
        "GET", u"/api/v1/payments/:id/returnable-items"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            Json &items = answer.body["data"];
            if (items.is_array() && !items.empty()) {
                items[0]["name"] = nullptr;
                items[0]["menu_item_name"] = "Reef Fish Curry";
            }
            return answer;
        });
    open();
    TransactionDetailsView *view = openRefundable();
    ASSERT_TRUE(view);
    view->primaryButton()->click();
    ASSERT_TRUE(waitUntil([view] { return view->form().itemsLoaded(); }));
    ASSERT_FALSE(view->form().returnItems().isEmpty());
    EXPECT_EQ(view->form().returnItems().first().name, u"Reef Fish Curry"_s);
    EXPECT_TRUE(view->errorLabel()->text().isEmpty());
}
