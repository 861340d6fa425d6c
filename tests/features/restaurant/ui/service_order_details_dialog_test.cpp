// The service order details dialog offscreen over the bistro's session and its book of
// regulars on loopback, on the fake clock: the takeout and delivery forms with their checks
// (collapsed sections included), the start values, the phone look-up 350 ms after typing, a
// customer linked or the order kept a guest's, and cancel answering nothing.

#include "features/restaurant/orders/ui/service_order_details_dialog.h"

#include "features/restaurant/orders/ui/restaurant_customer_picker.h"
#include "features/restaurant/ui/restaurant_customer_fixture.h"
#include "support/log_capture.h"

#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class ServiceOrderDetailsDialogTest : public RestaurantCustomerFixture {
protected:
    ServiceOrderDetailsDialog *open(ServiceOrderDetailsArgs args)
    {
        m_task = std::make_unique<QCoro::Task<>>(keepDialogAnswer(
            showServiceOrderDetailsDialog(&host, container, std::move(args)), &answer, &answered));
        return waitForTopLevel<ServiceOrderDetailsDialog>();
    }
    static ServiceOrderDetailsArgs args(RestaurantOrderType type,
                                        const char *label = "Save details")
    {
        ServiceOrderDetailsArgs made;
        made.orderType = type;
        made.countryCode = u"MV"_s;
        made.confirmLabel = QString::fromLatin1(label);
        return made;
    }
    static QStringList errorsShown(const ServiceOrderDetailsDialog *dialog)
    {
        QStringList out;
        for (const QString &key : ServiceOrderDetailsForm::fieldKeys())
            if (QLabel *error = dialog->fieldError(key); error && !error->isHidden())
                out << key + u": "_s + error->text();
        return out;
    }
    // The answer written out as a map, so a case reads as one literal: the linked customer as
    // the backend sent it (or null), then the details that are there.
    static Json answerMap(const ServiceOrderDetailsAnswer &answer)
    {
        Json map{{"customer", answer.customer ? answer.customer->map : Json()}};
        const ServiceOrderDetails &details = answer.details;
        const std::pair<const char *, const std::optional<QString> *> texts[] = {
            {"guest_name", &details.guestName},
            {"guest_phone", &details.guestPhone},
            {"guest_email", &details.guestEmail},
            {"scheduled_at", &details.scheduledAt}};
        for (const auto &[key, value] : texts)
            if (*value)
                map[key] = (*value)->toStdString();
        if (details.deliveryAddress)
            map["delivery_address"] = details.deliveryAddressBody();
        if (details.deliveryInstructions)
            map["delivery_instructions"] = details.deliveryInstructions->toStdString();
        return map;
    }

    Json confirmed(ServiceOrderDetailsDialog *dialog)
    {
        dialog->confirmButton()->click();
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_TRUE(answer.has_value());
        return answer ? answerMap(*answer) : Json();
    }

    std::optional<ServiceOrderDetailsAnswer> answer;
    bool answered = false;

private:
    std::unique_ptr<QCoro::Task<>> m_task;
};

TEST_F(ServiceOrderDetailsDialogTest, AnEmptyTakeoutIsAGuestOrderAndCancelAnswersNothing)
{
    ServiceOrderDetailsDialog *dialog = open(args(RestaurantOrderType::takeout));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Takeout details"_s);
    EXPECT_EQ(dialog->statusLabel()->text(), u"Guest order"_s);
    EXPECT_EQ(dialog->findCustomerButton()->text(), u"Find customer"_s);
    EXPECT_TRUE(dialog->saveCustomerButton()->isVisible());
    EXPECT_EQ(dialog->confirmButton()->text(), u"Save details"_s);
    EXPECT_EQ(dialog->field(u"street"_s), nullptr) << "no address for a takeout";
    EXPECT_EQ(dialog->scheduleButton()->text(), u"Schedule"_s);
    EXPECT_FALSE(dialog->clearScheduleButton()->isVisible());
    EXPECT_EQ(dialog->field(u"guest_name"_s)->maxLength(), 100);
    EXPECT_EQ(dialog->field(u"guest_phone"_s)->maxLength(), 20);
    saveOverHost(&host, dialog, u"service_order_details_takeout"_s);

    dialog->field(u"guest_email"_s)->setText(u"guest@mailmv"_s);
    dialog->confirmButton()->click();
    EXPECT_EQ(errorsShown(dialog), QStringList{u"guest_email: Enter a valid email address"_s});
    EXPECT_FALSE(answered);
    dialog->field(u"guest_email"_s)->setText(u" guest@mail.mv "_s);
    EXPECT_EQ(confirmed(dialog), (Json{{"customer", nullptr}, {"guest_email", "guest@mail.mv"}}));

    answered = false;
    dialog = open(args(RestaurantOrderType::takeout));
    ASSERT_NE(dialog, nullptr);
    dialog->field(u"guest_name"_s)->setText(u"Sam"_s);
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(answer.has_value());
}

TEST_F(ServiceOrderDetailsDialogTest, AnEmptyDeliveryMarksEveryRequiredFieldEvenWhenCollapsed)
{
    ServiceOrderDetailsArgs delivery = args(RestaurantOrderType::delivery, "Confirm & send");
    delivery.regionDefaults = Json{{"city", "Male"}, {"state", "Kaafu"}, {"zip", "20026"}};
    ServiceOrderDetailsDialog *dialog = open(delivery);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Delivery details"_s);
    EXPECT_EQ(dialog->confirmButton()->text(), u"Confirm && send"_s) << "an ampersand shown";
    // A fully known area starts collapsed, its values as the subtitle.
    EXPECT_FALSE(dialog->regionExpanded());
    EXPECT_FALSE(dialog->optionalExpanded());
    EXPECT_EQ(dialog->regionHeader()->property("subtitle").toString(), u"Male · Kaafu · 20026"_s);
    EXPECT_EQ(dialog->field(u"country"_s)->text(), u"MV"_s) << "the store's country last";
    EXPECT_FALSE(dialog->field(u"city"_s)->isVisible());
    saveOverHost(&host, dialog, u"service_order_details_delivery"_s);
    applyTheme(*qApp, AppTheme::dark());
    saveOverHost(&host, dialog, u"service_order_details_delivery_dark"_s);
    applyTheme(*qApp, AppTheme::light());

    // Cleared while collapsed, then an invalid e-mail in the closed optional section.
    dialog->field(u"zip"_s)->clear();
    EXPECT_EQ(dialog->regionHeader()->property("subtitle").toString(), u"Male · Kaafu"_s);
    dialog->field(u"guest_email"_s)->setText(u"a@b"_s);
    dialog->confirmButton()->click();
    EXPECT_FALSE(answered);
    EXPECT_EQ(errorsShown(dialog),
              (QStringList{u"guest_name: Required"_s, u"guest_phone: Required"_s,
                           u"guest_email: Enter a valid email address"_s, u"street: Required"_s,
                           u"zip: Required"_s}));
    EXPECT_TRUE(dialog->regionExpanded()) << "a section with a message opens";
    EXPECT_TRUE(dialog->optionalExpanded());
    EXPECT_EQ(dialog->field(u"zip"_s)->text(), QString());
    drainEvents();
    saveOverHost(&host, dialog, u"service_order_details_delivery_errors"_s);

    dialog->field(u"guest_name"_s)->setText(u" Sam Riza "_s);
    dialog->field(u"guest_phone"_s)->setText(u"+960 700 0000"_s);
    dialog->field(u"guest_email"_s)->clear();
    dialog->field(u"street"_s)->setText(u"Majeedhee Magu 4"_s);
    dialog->field(u"zip"_s)->setText(u"20026"_s);
    dialog->field(u"delivery_instructions"_s)->setText(u"  Ring twice "_s);
    // Collapsed again: its fields keep their texts.
    dialog->setRegionExpanded(false);
    EXPECT_EQ(confirmed(dialog), (Json{{"customer", nullptr},
                                       {"guest_name", "Sam Riza"},
                                       {"guest_phone", "+960 700 0000"},
                                       {"delivery_address",
                                        {{"street", "Majeedhee Magu 4"},
                                         {"city", "Male"},
                                         {"state", "Kaafu"},
                                         {"zip", "20026"},
                                         {"country", "MV"}}},
                                       {"delivery_instructions", "Ring twice"}}));
}

TEST_F(ServiceOrderDetailsDialogTest, ThePhoneLooksUpFiveCustomersAfterAPauseAndOneIsLinked)
{
    ServiceOrderDetailsDialog *dialog = open(args(RestaurantOrderType::takeout));
    ASSERT_NE(dialog, nullptr);
    QLineEdit *phone = dialog->field(u"guest_phone"_s);
    QTest::keyClicks(phone, u" 77"_s);
    clock.advance(1s);
    drainEvents();
    EXPECT_TRUE(customerSearches().isEmpty()) << "two characters after trimming";
    QTest::keyClick(phone, '7');
    clock.advance(349ms);
    drainEvents();
    EXPECT_TRUE(customerSearches().isEmpty());
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->matchButtons().size() == 5; }));
    ASSERT_EQ(customerSearches().size(), 1);
    EXPECT_EQ(customerSearches().first().rawQuery, "search=777&page=1&per_page=5");
    EXPECT_TRUE(dialog->matchesHeading()->isVisible());
    EXPECT_EQ(dialog->matchesHeading()->text(), u"Possible customers - select to link"_s);
    EXPECT_EQ(dialog->matchButtons().at(1)->text(), u"Annette Hassan\n+960 777 1202"_s);
    EXPECT_FALSE(dialog->lookupProgress()->isVisible());
    saveOverHost(&host, dialog, u"service_order_details_matches"_s);

    dialog->matchButtons().at(1)->click();
    drainEvents();
    EXPECT_EQ(dialog->statusLabel()->text(), u"Customer: Annette Hassan"_s);
    EXPECT_EQ(dialog->findCustomerButton()->text(), u"Change customer"_s);
    EXPECT_FALSE(dialog->saveCustomerButton()->isVisible());
    EXPECT_TRUE(dialog->matchButtons().isEmpty());
    EXPECT_EQ(dialog->field(u"guest_name"_s)->text(), u"Annette Hassan"_s);
    EXPECT_EQ(phone->text(), u"+960 777 1202"_s);
    EXPECT_EQ(dialog->field(u"guest_email"_s)->text(), u"annette@example.mv"_s);

    // Typing with a customer linked never searches and never unlinks.
    QTest::keyClick(phone, '9');
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(customerSearches().size(), 1);
    EXPECT_TRUE(dialog->customer().has_value());
    dialog->field(u"guest_phone"_s)->setText(u"+960 777 1202"_s);

    Json result = confirmed(dialog);
    EXPECT_EQ(result["customer"]["id"], "rc-2");
    EXPECT_EQ(result["guest_name"], "Annette Hassan");
}

TEST_F(ServiceOrderDetailsDialogTest, ContinuingAsAGuestKeepsTheContactButUnlinks)
{
    ServiceOrderDetailsArgs linked = args(RestaurantOrderType::takeout);
    linked.customer = RestaurantCustomerRecord::fromJson(Json{{"id", 7},
                                                              {"first_name", "Leon"},
                                                              {"last_name", "Marsh"},
                                                              {"phone", "+960 777 1212"},
                                                              {"email", "leon@example.mv"}});
    // Held even as the empty text: the customer's phone does not replace it.
    linked.initialDetails.guestPhone = QString();
    linked.initialDetails.scheduledAt = u"2026-12-19T18:30:00"_s;
    ServiceOrderDetailsDialog *dialog = open(linked);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->statusLabel()->text(), u"Customer: Leon Marsh"_s);
    EXPECT_EQ(dialog->field(u"guest_name"_s)->text(), u"Leon Marsh"_s);
    EXPECT_EQ(dialog->field(u"guest_phone"_s)->text(), QString());
    EXPECT_EQ(dialog->field(u"guest_email"_s)->text(), u"leon@example.mv"_s);
    EXPECT_EQ(dialog->scheduleButton()->text(), u"19 Dec 2026"_s) << "the day only";
    EXPECT_TRUE(dialog->clearScheduleButton()->isVisible());
    EXPECT_EQ(dialog->clearScheduleButton()->toolTip(), u"Clear scheduled time"_s);

    dialog->guestButton()->click();
    EXPECT_EQ(dialog->statusLabel()->text(), u"Guest order"_s);
    EXPECT_EQ(dialog->field(u"guest_name"_s)->text(), u"Leon Marsh"_s);
    const ServiceOrderDetailsAnswer kept = ServiceOrderDetailsForm::result(
        false, {{u"guest_name"_s, u"Leon Marsh"_s}}, std::nullopt, dialog->scheduledAt());
    EXPECT_EQ(kept.details.scheduledAt, u"2026-12-19T18:30:00"_s);
    dialog->clearScheduleButton()->click();
    EXPECT_EQ(dialog->scheduleButton()->text(), u"Schedule"_s);
    EXPECT_EQ(confirmed(dialog), (Json{{"customer", nullptr},
                                       {"guest_name", "Leon Marsh"},
                                       {"guest_email", "leon@example.mv"}}));
}

TEST_F(ServiceOrderDetailsDialogTest, AFailedLookupOffersRetryAndLogsNoGuestDetails)
{
    restaurant.onSequence("GET", kRestaurantCustomersPath,
                          {FakeResponse::json(500, Json{{"message", "No +960 777 4321"}}),
                           FakeResponse::json(200, Json{{"data", "not a list"}}),
                           FakeResponse::json(200, Json{{"data", Json::array()}})});
    LogCapture log("kelvra.restaurant.customers");
    ServiceOrderDetailsDialog *dialog = open(args(RestaurantOrderType::takeout));
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->field(u"guest_phone"_s), u"+960 777 4321"_s);
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->lookupErrorLabel()->isVisible(); }));
    EXPECT_EQ(dialog->lookupErrorLabel()->text(),
              u"Customer lookup unavailable. Retry or continue as guest."_s);
    dialog->lookupRetryButton()->click();
    EXPECT_FALSE(dialog->lookupErrorLabel()->isVisible()) << "idle again at once";
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->lookupErrorLabel()->isVisible(); }))
        << "an answer without a list fails the look-up";
    ASSERT_EQ(log.entries().size(), 2);
    EXPECT_EQ(log.entries().at(0), u"Service-order customer lookup failed: kind badResponse, "
                                   u"status 500, path /api/v1/customers"_s);
    EXPECT_EQ(log.entries().at(1),
              u"Service-order customer lookup failed: Customer list was not returned"_s);
    EXPECT_FALSE(log.all().contains(u"777"_s));
    EXPECT_FALSE(log.all().contains(u"4321"_s));

    // The guest order can be confirmed at any time.
    EXPECT_EQ(confirmed(dialog), (Json{{"customer", nullptr}, {"guest_phone", "+960 777 4321"}}));
}

TEST_F(ServiceOrderDetailsDialogTest, FindAndSaveAsCustomerLinkWhatTheyAnswer)
{
    ServiceOrderDetailsDialog *dialog = open(args(RestaurantOrderType::takeout));
    ASSERT_NE(dialog, nullptr);
    dialog->field(u"guest_phone"_s)->setText(u"  +960 777 1212 "_s);
    dialog->findCustomerButton()->click();
    auto *picker = waitForTopLevel<RestaurantCustomerPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->searchField()->text(), u"+960 777 1212"_s) << "the trimmed phone";
    ASSERT_TRUE(waitUntil([&] { return !picker->controller().loading(); }));
    ASSERT_EQ(picker->list()->count(), 1);
    picker->chooseRow(0);
    ASSERT_TRUE(waitUntil([&] { return dialog->customer().has_value(); }));
    EXPECT_EQ(dialog->statusLabel()->text(), u"Customer: Leon Marsh"_s);
    EXPECT_EQ(dialog->field(u"guest_phone"_s)->text(), u"+960 777 1212"_s);

    // Back to a guest, then the typed contact saved as a new customer.
    dialog->guestButton()->click();
    dialog->field(u"guest_name"_s)->setText(u"  Mira  de  Silva "_s);
    dialog->field(u"guest_phone"_s)->setText(u"+960 799 0001"_s);
    dialog->field(u"guest_email"_s)->setText(u"MIRA@mail.mv"_s);
    dialog->saveCustomerButton()->click();
    auto *create = waitForTopLevel<CreateRestaurantCustomerDialog>();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->firstNameField()->text(), u"Mira"_s);
    EXPECT_EQ(create->lastNameField()->text(), u"de Silva"_s);
    EXPECT_EQ(create->emailField()->text(), u"MIRA@mail.mv"_s);
    create->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->customer().has_value(); }));
    EXPECT_EQ(dialog->statusLabel()->text(), u"Customer: Mira de Silva"_s);
    EXPECT_EQ(dialog->field(u"guest_name"_s)->text(), u"Mira de Silva"_s) << "the stored name";
    Json result = confirmed(dialog);
    EXPECT_EQ(result["customer"]["id"], "rc-13");
    EXPECT_EQ(result["guest_email"], "MIRA@mail.mv");
}

TEST_F(ServiceOrderDetailsDialogTest, ScheduleTakesADayThenATimeAndCancelKeepsIt)
{
    clock.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 5)));
    ServiceOrderDetailsDialog *dialog = open(args(RestaurantOrderType::takeout));
    ASSERT_NE(dialog, nullptr);
    const auto answerPicker = [&](const char *name, bool ok) -> QWidget * {
        QWidget *picker = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            picker = dialog->findChild<QWidget *>(QString::fromLatin1(name));
            return picker && picker->isVisible();
        }));
        if (!picker)
            return nullptr;
        auto *window = qobject_cast<QDialog *>(picker->window());
        EXPECT_NE(window, nullptr);
        QWidget *shown = picker;
        if (window)
            ok ? window->accept() : window->reject();
        return shown;
    };
    dialog->scheduleButton()->click();
    QCalendarWidget *day = nullptr;
    answerPicker("service-order.schedule-day", false);
    drainEvents();
    EXPECT_FALSE(dialog->scheduledAt().has_value()) << "cancelled: unchanged";

    dialog->scheduleButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        day = dialog->findChild<QCalendarWidget *>(u"service-order.schedule-day"_s);
        return day && day->isVisible();
    }));
    EXPECT_EQ(day->minimumDate(), QDate(2026, 12, 18));
    EXPECT_EQ(day->maximumDate(), QDate(2027, 12, 18));
    day->setSelectedDate(QDate(2026, 12, 24));
    answerPicker("service-order.schedule-day", true);
    QTimeEdit *time = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        time = dialog->findChild<QTimeEdit *>(u"service-order.schedule-time"_s);
        return time && time->isVisible();
    }));
    EXPECT_EQ(time->time(), QTime(10, 35)) << "now plus 30 minutes";
    time->setTime(QTime(19, 45));
    answerPicker("service-order.schedule-time", true);
    ASSERT_TRUE(waitUntil([&] { return dialog->scheduledAt().has_value(); }));
    EXPECT_EQ(*dialog->scheduledAt(), QDateTime(QDate(2026, 12, 24), QTime(19, 45)));
    EXPECT_EQ(dialog->scheduleButton()->text(), u"24 Dec 2026"_s);
    EXPECT_EQ(confirmed(dialog)["scheduled_at"], "2026-12-24T19:45:00");
}

TEST(ServiceOrderDetailsStart, StartValuesComeFromTheDetailsTheAddressAndTheDefaults)
{
    const Json defaults{{"city", "Male"}, {"state", "Kaafu"}, {"zip", "20026"}, {"country", "MV"}};
    struct Case {
        const char *name;
        std::optional<QMap<QString, QString>> address;
        bool regionExpanded;
        QString city;
        QString country;
    };
    const Case cases[] = {
        {"defaults only", std::nullopt, false, u"Male"_s, u"MV"_s},
        {"address wins",
         QMap<QString, QString>{{u"city"_s, u"Hulhumale"_s}, {u"country"_s, u"LK"_s}}, false,
         u"Hulhumale"_s, u"LK"_s},
        {"a blank city opens the area", QMap<QString, QString>{{u"city"_s, u"  "_s}}, true, u"  "_s,
         u"MV"_s},
        {"an empty address", QMap<QString, QString>(), false, u"Male"_s, u"MV"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServiceOrderDetails initial;
        initial.deliveryAddress = c.address;
        const ServiceOrderDetailsForm::Start start =
            ServiceOrderDetailsForm::start(u"IN"_s, defaults, initial, std::nullopt);
        EXPECT_EQ(start.regionExpanded, c.regionExpanded);
        EXPECT_EQ(start.texts.value(u"city"_s), c.city);
        EXPECT_EQ(start.texts.value(u"country"_s), c.country);
    }
    const ServiceOrderDetailsForm::Start bare = ServiceOrderDetailsForm::start(
        u"IN"_s, Json::object(), ServiceOrderDetails(), std::nullopt);
    EXPECT_TRUE(bare.regionExpanded);
    EXPECT_EQ(bare.texts.value(u"country"_s), u"IN"_s);
    EXPECT_EQ(ServiceOrderDetailsForm::validate(u"guest_name"_s, QString(101, u'x'), false),
              u"Must be 100 characters or fewer"_s);
    EXPECT_EQ(ServiceOrderDetailsForm::shownLabel(u"street"_s, true), u"Address *"_s);
    EXPECT_EQ(ServiceOrderDetailsForm::shownLabel(u"guest_name"_s, false), u"Contact name"_s);
}

} // namespace
} // namespace kelvra::test
