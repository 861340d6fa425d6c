// The customer picker and "New Customer" offscreen over the bistro's session and its book of
// regulars on loopback, on the fake clock: the search waits for typing to pause, a late answer
// never replaces newer rows, "Load More" pages to the last page, the creation dialog splits
// the name and links what it created, and a failure shows its sentence and logs no guest
// details.

#include "features/restaurant/orders/ui/restaurant_customer_picker.h"

#include "features/restaurant/orders/state/restaurant_customer_book.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"
#include "features/restaurant/ui/restaurant_customer_fixture.h"
#include "support/log_capture.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class RestaurantCustomerPickerTest : public RestaurantCustomerFixture {
protected:
    // Opens the picker and waits for its first page.
    RestaurantCustomerPicker *openPicker(const QString &initialSearch = QString())
    {
        m_task = std::make_unique<QCoro::Task<>>(keepDialogAnswer(
            pickRestaurantCustomer(&host, container, initialSearch), &answer, &answered));
        auto *picker = waitForTopLevel<RestaurantCustomerPicker>();
        if (picker)
            EXPECT_TRUE(waitUntil([&] { return !picker->controller().loading(); }));
        return picker;
    }
    static QStringList names(const RestaurantCustomerPicker *picker)
    {
        QStringList out;
        for (const RestaurantCustomerRecord &row : picker->controller().rows())
            out << row.name;
        return out;
    }
    // A page of `page` with two guests and the paging "meta".
    static Json pageOf(int page, Json meta)
    {
        Json rows = Json::array();
        for (int k = 1; k <= 2; ++k)
            rows.push_back(Json{
                {"id", "p" + std::to_string(page) + "-" + std::to_string(k)},
                {"full_name", "Page " + std::to_string(page) + " Guest " + std::to_string(k)}});
        Json answer{{"data", rows}};
        if (!meta.is_null())
            answer["meta"] = meta;
        return answer;
    }

    std::optional<RestaurantCustomerRecord> answer;
    bool answered = false;

private:
    std::unique_ptr<QCoro::Task<>> m_task;
};

TEST_F(RestaurantCustomerPickerTest, ThreeQuickLettersMakeOneSearchAfterThePause)
{
    RestaurantCustomerPicker *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), u"Select Customer"_s);
    EXPECT_EQ(picker->searchField()->placeholderText(), u"Name, phone or email"_s);
    // The unfiltered first page: no "search" at all.
    ASSERT_EQ(customerSearches().size(), 1);
    EXPECT_FALSE(customerSearches().first().hasQueryItem(u"search"_s));
    EXPECT_EQ(picker->list()->count(), 12);
    EXPECT_FALSE(picker->loadMoreButton()->isVisible()) << "one page of 12";

    for (const char letter : {'a', 'n', 'n'}) {
        QTest::keyClick(picker->searchField(), letter);
        clock.advance(150ms);
    }
    drainEvents();
    EXPECT_EQ(customerSearches().size(), 1) << "nothing before the pause";
    clock.advance(150ms);
    ASSERT_TRUE(waitUntil([&] { return customerSearches().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !picker->controller().loading(); }));
    const RecordedRequest search = customerSearches().last();
    EXPECT_EQ(search.rawQuery, "search=ann&page=1&per_page=50");
    EXPECT_EQ(names(picker),
              (QStringList{u"Ann Marie Lee"_s, u"Annette Hassan"_s, u"Joanna Brooks"_s}));
    EXPECT_EQ(picker->list()->item(0)->text(),
              u"Ann Marie Lee\n+960 777 1201 - ann.lee@example.mv"_s);
    saveOverHost(&host, picker, u"restaurant_customer_picker"_s);
    applyTheme(*qApp, AppTheme::dark());
    saveOverHost(&host, picker, u"restaurant_customer_picker_dark"_s);
    applyTheme(*qApp, AppTheme::light());

    // A tap answers that row's map as the backend sent it.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                      picker->list()->visualItemRect(picker->list()->item(1)).center());
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->map["id"], "rc-2");
    EXPECT_EQ(answer->map["email"], "annette@example.mv");
}

TEST_F(RestaurantCustomerPickerTest, AnAnswerToAnOlderSearchNeverReplacesTheRows)
{
    struct Case {
        const char *name;
        int staleStatus;
    };
    for (const Case c : {Case{"late rows", 200}, Case{"late failure", 500}}) {
        SCOPED_TRACE(c.name);
        restaurant.on(
            "GET", kRestaurantCustomersPath,
            [status = c.staleStatus](const RecordedRequest &request, const RouteParams &) {
                const QString search = request.queryValue(u"search"_s);
                if (search == u"an"_s)
                    return FakeResponse::json(status,
                                              Json{{"data", {{{"id", 1}, {"full_name", "Stale"}}}},
                                                   {"message", "Stale failure"}})
                        .withDelay(2s);
                const char *shown = search.isEmpty() ? "Everyone" : "Fresh";
                return FakeResponse::json(200, Json{{"data", {{{"id", 2}, {"full_name", shown}}}}});
            });
        RestaurantCustomerPicker *picker = openPicker();
        ASSERT_NE(picker, nullptr);
        QTest::keyClicks(picker->searchField(), u"an"_s);
        clock.advance(300ms);
        ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
        QTest::keyClick(picker->searchField(), 'n');
        clock.advance(300ms);
        ASSERT_TRUE(waitUntil([&] {
            return names(picker) == QStringList{u"Fresh"_s} && !picker->controller().loading();
        }));
        // The answer to "an" arrives last.
        EXPECT_EQ(restaurant.pendingResponses(), 1);
        clock.advance(2s);
        ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 0; }));
        drainEvents();
        EXPECT_EQ(names(picker), QStringList{u"Fresh"_s});
        EXPECT_FALSE(picker->controller().error().has_value());
        EXPECT_FALSE(picker->controller().loading());
        picker->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_FALSE(answer.has_value()) << "Cancel answers nothing";
        answered = false;
    }
}

TEST_F(RestaurantCustomerPickerTest, LoadMoreAppendsPagesUntilTheLastAndKeepsThemOnAFailure)
{
    int pageThreeCalls = 0;
    restaurant.on("GET", kRestaurantCustomersPath,
                  [&](const RecordedRequest &request, const RouteParams &) {
                      const int page = request.queryValue(u"page"_s).toInt();
                      if (page == 3 && ++pageThreeCalls == 1)
                          return FakeResponse::json(503, Json{{"message", "Book is busy"}});
                      return FakeResponse::json(200, pageOf(page, Json{{"last_page", 3}}));
                  });
    RestaurantCustomerPicker *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->loadMoreButton()->isVisible());
    picker->loadMoreButton()->click();
    ASSERT_TRUE(waitUntil([&] { return picker->controller().currentPage() == 2; }));
    EXPECT_EQ(picker->list()->count(), 4);
    EXPECT_TRUE(picker->loadMoreButton()->isVisible());

    picker->loadMoreButton()->click();
    ASSERT_TRUE(waitUntil([&] { return picker->errorLabel()->isVisible(); }));
    EXPECT_EQ(picker->errorLabel()->text(), u"Book is busy"_s);
    EXPECT_EQ(picker->controller().currentPage(), 2);
    EXPECT_EQ(picker->list()->count(), 4) << "the pages shown stay";
    EXPECT_TRUE(picker->retryButton()->isVisible());
    saveOverHost(&host, picker, u"restaurant_customer_picker_error"_s);

    picker->loadMoreButton()->click();
    ASSERT_TRUE(waitUntil([&] { return picker->controller().currentPage() == 3; }));
    EXPECT_EQ(picker->list()->count(), 6);
    EXPECT_FALSE(picker->loadMoreButton()->isVisible());
    EXPECT_FALSE(picker->errorLabel()->isVisible());
    const QList<RecordedRequest> asked = customerSearches();
    EXPECT_EQ(asked.last().rawQuery, "page=3&per_page=50");
}

TEST(RestaurantCustomerPickerPages, TheLastPageIsReadFromItsText)
{
    struct Case {
        const char *name;
        Json answer;
        int lastPage;
    };
    const Case cases[] = {
        {"number", Json{{"meta", {{"last_page", 3}}}}, 3},
        {"text", Json{{"meta", {{"last_page", "2"}}}}, 2},
        {"no meta", Json{{"data", Json::array()}}, 1},
        {"meta not a map", Json{{"meta", "x"}}, 1},
        {"not an integer", Json{{"meta", {{"last_page", "two"}}}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestaurantCustomerPage::fromAnswer(c.answer).lastPage, c.lastPage);
    }
    EXPECT_EQ(RestaurantCustomerPickerController::rowDetails(RestaurantCustomerRecord::fromJson(
                  Json{{"phone", "+960 1"}, {"email", nullptr}})),
              u"+960 1"_s);
    EXPECT_EQ(RestaurantCustomerPickerController::rowDetails(
                  RestaurantCustomerRecord::fromJson(Json{{"phone", ""}, {"email", 5}})),
              QString());
}

TEST_F(RestaurantCustomerPickerTest, ARefusedFirstPageReadsUnavailableAndRetryLoadsAgain)
{
    restaurant.onSequence(
        "GET", kRestaurantCustomersPath,
        {FakeResponse::json(500, Json::object()), FakeResponse::json(200, pageOf(1, Json()))});
    RestaurantCustomerPicker *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->errorLabel()->isVisible());
    EXPECT_EQ(picker->emptyLabel()->text(), u"Customer list unavailable"_s);
    EXPECT_TRUE(picker->emptyLabel()->isVisible());
    picker->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return picker->list()->count() == 2; }));
    EXPECT_FALSE(picker->errorLabel()->isVisible());
    EXPECT_FALSE(picker->loadMoreButton()->isVisible()) << "no meta: one page";
}

TEST_F(RestaurantCustomerPickerTest, NewCustomerSplitsTheNameChecksTheMailAndLinksTheCreated)
{
    std::optional<RestaurantCustomerRecord> created;
    bool done = false;
    auto creating = [&]() -> QCoro::Task<> {
        created = co_await showCreateRestaurantCustomerDialog(
            &host, container, u"  Ann  Marie   Lee "_s, u"+960 777 9999"_s, QString());
        done = true;
    };
    auto task = creating();
    auto *dialog = waitForTopLevel<CreateRestaurantCustomerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->firstNameField()->text(), u"Ann"_s);
    EXPECT_EQ(dialog->lastNameField()->text(), u"Marie Lee"_s);
    EXPECT_EQ(dialog->phoneField()->text(), u"+960 777 9999"_s);
    EXPECT_EQ(dialog->firstNameField()->maxLength(), 100);
    EXPECT_EQ(dialog->phoneField()->maxLength(), 20);

    dialog->emailField()->setText(u"ann@mailmv"_s);
    dialog->saveButton()->click();
    using Field = CreateRestaurantCustomerForm::Field;
    EXPECT_TRUE(dialog->fieldError(Field::email)->isVisible());
    EXPECT_EQ(dialog->fieldError(Field::email)->text(), u"Enter a valid email"_s);
    dialog->firstNameField()->setText(u"  "_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->fieldError(Field::firstName)->text(), u"Required"_s);
    EXPECT_TRUE(restaurant.requests("POST", kRestaurantCustomersPath).isEmpty());
    saveOverHost(&host, dialog, u"restaurant_customer_picker_create"_s);

    dialog->firstNameField()->setText(u" Ann "_s);
    dialog->emailField()->setText(u" ann@mail.mv "_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    const QList<RecordedRequest> posts = restaurant.requests("POST", kRestaurantCustomersPath);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().json(), (Json{{"first_name", "Ann"},
                                          {"last_name", "Marie Lee"},
                                          {"phone", "+960 777 9999"},
                                          {"email", "ann@mail.mv"}}));
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->map["id"], "rc-13");
    EXPECT_EQ(created->map["full_name"], "Ann Marie Lee");
}

TEST_F(RestaurantCustomerPickerTest, NewCustomerFromThePickerClosesItWithTheCreated)
{
    RestaurantCustomerPicker *picker = openPicker();
    ASSERT_NE(picker, nullptr);
    picker->newCustomerButton()->click();
    auto *dialog = waitForTopLevel<CreateRestaurantCustomerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->firstNameField()->text().isEmpty());
    EXPECT_TRUE(dialog->lastNameField()->text().isEmpty());
    dialog->firstNameField()->setText(u"Zoe"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->map["full_name"], "Zoe");
    EXPECT_EQ(restaurant.requests("POST", kRestaurantCustomersPath).first().json(),
              (Json{{"first_name", "Zoe"}, {"last_name", ""}}))
        << "both names always sent; no empty phone or e-mail";
}

TEST_F(RestaurantCustomerPickerTest, AFailedCreationKeepsTheTypedValuesAndShowsItsSentence)
{
    struct Case {
        const char *name;
        FakeResponse response;
        QString shown;
    };
    const Case cases[] = {
        {"refused", FakeResponse::json(422, Json{{"message", "The phone has already been taken."}}),
         u"The phone has already been taken."_s},
        {"no id", FakeResponse::json(201, Json{{"data", {{"first_name", "Ann"}, {"id", nullptr}}}}),
         u"Customers could not be loaded. Check the connection and retry."_s},
        {"no data", FakeResponse::json(201, Json{{"ok", true}}),
         u"Customers could not be loaded. Check the connection and retry."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("POST", kRestaurantCustomersPath, c.response);
        LogCapture log("kelvra.restaurant.customers");
        bool done = false;
        auto creating = [&]() -> QCoro::Task<> {
            co_await showCreateRestaurantCustomerDialog(&host, container, u"Ann Lee"_s,
                                                        u"+960 777 5555"_s, u"ann@mail.mv"_s);
            done = true;
        };
        auto task = creating();
        auto *dialog = waitForTopLevel<CreateRestaurantCustomerDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->saveButton()->click();
        EXPECT_EQ(dialog->saveButton()->text(), u"Saving..."_s);
        EXPECT_FALSE(dialog->cancelButton()->isEnabled());
        ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisible(); }));
        EXPECT_EQ(dialog->errorLabel()->text(), c.shown);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->firstNameField()->text(), u"Ann"_s);
        EXPECT_EQ(dialog->phoneField()->text(), u"+960 777 5555"_s);
        EXPECT_EQ(dialog->saveButton()->text(), u"Create and Select"_s);
        EXPECT_TRUE(dialog->saveButton()->isEnabled()) << "can be pressed again";
        ASSERT_EQ(log.entries().size(), 1);
        EXPECT_TRUE(log.all().startsWith(u"Restaurant customer request failed: "_s));
        dialog->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
}

// Guests' details never reach the log: a failed search and a failed creation log their kind,
// HTTP status and path, though the server's message quotes what was typed.
TEST_F(RestaurantCustomerPickerTest, FailuresLogNoPhoneMailOrName)
{
    restaurant.onJson("GET", kRestaurantCustomersPath,
                      Json{{"message", "No guest +960 777 1201 (ann.lee@example.mv)"}}, 500);
    restaurant.onJson("POST", kRestaurantCustomersPath,
                      Json{{"message", "Ann Marie Lee ann.lee@example.mv +960 777 1201 exists"}},
                      422);
    LogCapture log("kelvra.restaurant.customers");
    RestaurantCustomerPicker *picker = openPicker(u"+960 777 1201"_s);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->errorLabel()->isVisible());
    picker->newCustomerButton()->click();
    auto *dialog = waitForTopLevel<CreateRestaurantCustomerDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->firstNameField()->setText(u"Ann"_s);
    dialog->lastNameField()->setText(u"Marie Lee"_s);
    dialog->phoneField()->setText(u"+960 777 1201"_s);
    dialog->emailField()->setText(u"ann.lee@example.mv"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisible(); }));

    ASSERT_EQ(log.entries().size(), 2) << log.all().toStdString();
    EXPECT_EQ(log.entries().at(0), u"Restaurant customer request failed: kind badResponse, "
                                   u"status 500, path /api/v1/customers"_s);
    EXPECT_EQ(log.entries().at(1), u"Restaurant customer request failed: kind badResponse, "
                                   u"status 422, path /api/v1/customers"_s);
    for (const QString &secret :
         {u"777"_s, u"1201"_s, u"ann.lee"_s, u"example.mv"_s, u"Ann"_s, u"Marie"_s, u"Lee"_s})
        EXPECT_FALSE(log.all().contains(secret)) << secret.toStdString();
}

} // namespace
} // namespace kelvra::test
