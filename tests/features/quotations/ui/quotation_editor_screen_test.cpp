// The quotation editor offscreen against a small quotation book on loopback: "Save & send" on
// a new quotation creates it, sends it and opens its page; a send that fails after the create
// leaves the editor on the created quotation, so the retry updates and sends it (one
// Idempotency-Key per opening, resent by a retried create while its outcome is unknown, new
// after a refusal); an edit of a sent quotation makes
// no send call; the checks stop a save; the remove button shows only with two lines; the
// product picker shows only the newest text's answer. Pictured at 1024x768 in both themes.

#include "features/navigation/state/app_router.h"
#include "features/quotations/ui/quotation_editor_screen.h"
#include "features/quotations/ui/quotation_product_picker_dialog.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/cut_texts.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QHash>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kQuotationEditorCreate = QStringLiteral("/api/v1/quotations");
const QString kQuotationEditorSearch = QStringLiteral("/api/v1/products/search");

// The quotations the fixture's backend holds, by id; a create that repeats a key answers the
// first quotation.
struct QuotationEditorBook {
    QHash<QString, Json> byId;
    QHash<QByteArray, QString> byKey;
    int next = 1;
    // Answers of the next sends that fail, then sends go through.
    int failingSends = 0;
    // Answers of the next creates that fail with a 503 after nothing was stored.
    int failingCreates = 0;
    std::chrono::milliseconds createDelay{0};
};

// Answers with `date` and remembers the range it was offered.
class QuotationEditorDatePicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initialDay, QDate firstDay,
                                               QDate lastDay) override
    {
        initial = initialDay;
        first = firstDay;
        last = lastDay;
        co_return answer;
    }
    std::optional<QDate> answer;
    QDate initial;
    QDate first;
    QDate last;
};

// The body as the server stores it: each line gets an id.
Json quotationEditorStored(Json quotation)
{
    int line = 0;
    for (Json &item : quotation["items"])
        item["id"] = "li-" + std::to_string(++line);
    return quotation;
}

Json quotationEditorShirt()
{
    return {{"id", "p-shirt"},
            {"title", "Shirt"},
            {"variants", Json::array({{{"id", "v-red"}, {"title", "Red"}, {"price", 12.5}},
                                      {{"id", "v-blue"}, {"title", "Blue"}, {"price", 13}}})}};
}

class QuotationEditorScreenTest : public SessionRestoreFixture {
protected:
    QuotationEditorScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .user = UserModel({.id = "u-1", .name = "Hassan"}),
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = StaffModel({.id = "4", .name = "Aisha", .role = "manager"}),
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = {u"quotations:write"_qs}}));
        registerBook();
        setFilePickerForTests(datePicker);
        router = makeAppRouter({}, {}, QStringLiteral("/quotations"));
    }
    ~QuotationEditorScreenTest() override
    {
        screen.reset();
        drainEvents();
        setFilePickerForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void registerBook()
    {
        retail.on("POST", kQuotationEditorCreate,
                  [this](const RecordedRequest &request, const RouteParams &) {
                      if (book->failingCreates > 0) {
                          --book->failingCreates;
                          return FakeResponse::json(503, Json{{"message", "Try again"}});
                      }
                      const QByteArray key = request.header("idempotency-key");
                      if (!key.isEmpty() && book->byKey.contains(key))
                          return FakeResponse::json(
                              200, Json{{"data", book->byId.value(book->byKey.value(key))}});
                      const QString id = u"qt_"_qs + QString::number(book->next);
                      Json quotation = quotationEditorStored(request.json());
                      quotation["id"] = id.toStdString();
                      quotation["quotation_number"] = "Q-" + std::to_string(book->next++);
                      quotation["status"] = "draft";
                      book->byId.insert(id, quotation);
                      if (!key.isEmpty())
                          book->byKey.insert(key, id);
                      return FakeResponse::json(201, Json{{"data", quotation}})
                          .withDelay(book->createDelay);
                  });
        retail.on("GET", u"/api/v1/quotations/:id"_qs,
                  [this](const RecordedRequest &, const RouteParams &params) {
                      const QString id = params.value(u"id"_qs);
                      if (!book->byId.contains(id))
                          return FakeResponse::json(404, Json{{"message", "Quotation not found"}});
                      return FakeResponse::json(200, Json{{"data", book->byId.value(id)}});
                  });
        retail.on("PUT", u"/api/v1/quotations/:id"_qs,
                  [this](const RecordedRequest &request, const RouteParams &params) {
                      const QString id = params.value(u"id"_qs);
                      if (!book->byId.contains(id))
                          return FakeResponse::json(404, Json{{"message", "Quotation not found"}});
                      Json quotation = book->byId.value(id);
                      quotation.update(quotationEditorStored(request.json()));
                      book->byId.insert(id, quotation);
                      return FakeResponse::json(200, Json{{"data", quotation}});
                  });
        retail.on("POST", u"/api/v1/quotations/:id/send"_qs,
                  [this](const RecordedRequest &, const RouteParams &params) {
                      if (book->failingSends > 0) {
                          --book->failingSends;
                          return FakeResponse::json(
                              422, Json{{"message", "The customer has no e-mail address."}});
                      }
                      Json quotation = book->byId.value(params.value(u"id"_qs));
                      quotation["status"] = "sent";
                      book->byId.insert(params.value(u"id"_qs), quotation);
                      return FakeResponse::json(200, Json{{"data", quotation}});
                  });
    }
    void keep(const QString &id, Json quotation)
    {
        quotation["id"] = id.toStdString();
        book->byId.insert(id, quotation);
    }

    QuotationEditorScreen *show(std::optional<QString> id = std::nullopt)
    {
        screen = std::make_unique<QuotationEditorScreen>(container, *router, std::move(id));
        screen->resize(1024, 768);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        drainEvents();
        return screen.get();
    }
    QuotationLineEditor *lineEditor(int index) { return screen->lineEditors().at(index); }
    void fillNew(const QString &item = u"Mango juice"_qs)
    {
        screen->customerNameField()->setText(u"Aminath Ali"_qs);
        screen->customerEmailField()->setText(u"aminath@example.mv"_qs);
        lineEditor(0)->itemField()->setText(item);
        lineEditor(0)->priceField()->setText(u"12.5"_qs);
    }
    QList<RecordedRequest> sent(const QByteArray &method, const QString &path)
    {
        return retail.requests(method, path);
    }
    QString snack() { return shownSnack(screen.get()); }
    ProductPickerDialog *picker()
    {
        ProductPickerDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = screen->findChild<ProductPickerDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    static QStringList rowTitles(ProductPickerDialog *dialog)
    {
        QStringList titles;
        for (ProductPickerRow *row : dialog->rows())
            titles << row->titleLabel()->text();
        return titles;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<QuotationEditorBook> book = std::make_shared<QuotationEditorBook>();
    std::shared_ptr<QuotationEditorDatePicker> datePicker =
        std::make_shared<QuotationEditorDatePicker>();
    std::unique_ptr<Router> router;
    std::unique_ptr<QuotationEditorScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(QuotationEditorScreenTest, SaveAndSendCreatesSendsAndOpensTheQuotation)
{
    show();
    EXPECT_EQ(screen->titleLabel()->text(), u"New quotation"_qs);
    ASSERT_EQ(screen->lineEditors().size(), 1);
    EXPECT_EQ(lineEditor(0)->qtyField()->text(), u"1"_qs);
    EXPECT_EQ(screen->issueDateField()->display()->text(), u"Dec 15, 2026"_qs);
    EXPECT_EQ(screen->validUntilField()->display()->text(), u"Jan 14, 2027"_qs);
    EXPECT_TRUE(screen->hintLabel()->isVisible());
    EXPECT_EQ(screen->hintLabel()->text(),
              u"Tip: \"Save & send\" emails the public link to the customer right away."_qs);
    fillNew();

    // A picked issue date is sent; the picker reaches five years either way.
    datePicker->answer = QDate(2026, 12, 20);
    screen->issueDateField()->pickRequested();
    ASSERT_TRUE(waitUntil([&] { return screen->form().issueDate == QDate(2026, 12, 20); }));
    EXPECT_EQ(screen->issueDateField()->display()->text(), u"Dec 20, 2026"_qs);
    EXPECT_EQ(datePicker->initial, QDate(2026, 12, 15));
    EXPECT_EQ(datePicker->first, QDate(2021, 12, 16));
    EXPECT_EQ(datePicker->last, QDate(2031, 12, 14));
    datePicker->answer.reset();
    screen->validUntilField()->pickRequested();
    drainEvents();
    EXPECT_EQ(screen->form().validUntil, QDate(2027, 1, 14)) << "a cancelled pick changes nothing";

    // While the create runs, both actions and the form are off and a ring stands for the hint.
    book->createDelay = 1000ms;
    QTest::mouseClick(screen->saveSendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", kQuotationEditorCreate).size() == 1; }));
    EXPECT_TRUE(screen->isSaving());
    EXPECT_FALSE(screen->saveDraftButton()->isEnabled());
    EXPECT_FALSE(screen->saveSendButton()->isEnabled());
    EXPECT_FALSE(screen->customerNameField()->isEnabled());
    EXPECT_FALSE(screen->hintLabel()->isVisible());
    EXPECT_TRUE(screen->savingRing()->isVisible());
    clock.advance(1000ms);

    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/quotations/qt_1"_qs; }))
        << snack().toStdString();
    EXPECT_EQ(snack(), u"Quotation sent"_qs);
    const Json body = sent("POST", kQuotationEditorCreate).first().json();
    EXPECT_EQ(fieldOf(body, "customer_name"), "Aminath Ali");
    EXPECT_EQ(fieldOf(body, "issue_date"), "2026-12-20");
    EXPECT_EQ(fieldOf(body, "valid_until"), "2027-01-14");
    EXPECT_EQ(fieldOf(fieldOf(body, "items")[0], "title"), "Mango juice");
    EXPECT_EQ(fieldOf(fieldOf(body, "items")[0], "unit_price"), 12.5);
    EXPECT_EQ(sent("POST", u"/api/v1/quotations/qt_1/send"_qs).size(), 1);
    EXPECT_EQ(retail.requests().last().path, u"/api/v1/quotations/qt_1/send"_qs);
    EXPECT_FALSE(screen->isSaving());
    EXPECT_TRUE(screen->saveSendButton()->isEnabled());
}

TEST_F(QuotationEditorScreenTest, AFailedSendKeepsTheCreatedQuotationSoTheRetryUpdatesAndSendsIt)
{
    show();
    fillNew();
    // The first create's answer never came (503): the retry resends the same key.
    book->failingCreates = 1;
    book->failingSends = 1;
    QTest::mouseClick(screen->saveSendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack().startsWith(u"Save failed: "_qs); }));
    EXPECT_TRUE(snack().contains(u"Try again"_qs)) << snack().toStdString();
    EXPECT_EQ(sent("POST", kQuotationEditorCreate).size(), 1);
    EXPECT_TRUE(book->byId.isEmpty());

    QTest::mouseClick(screen->saveSendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return snack().startsWith(u"Save failed: "_qs) &&
               snack().contains(u"The customer has no e-mail address."_qs);
    }));
    EXPECT_EQ(router->location(), u"/quotations"_qs) << "the editor stays open";
    EXPECT_EQ(screen->customerNameField()->text(), u"Aminath Ali"_qs);
    EXPECT_EQ(lineEditor(0)->itemField()->text(), u"Mango juice"_qs);
    EXPECT_TRUE(screen->saveSendButton()->isEnabled());
    const QList<RecordedRequest> creates = sent("POST", kQuotationEditorCreate);
    ASSERT_EQ(creates.size(), 2);
    const QByteArray key = creates.first().header("idempotency-key");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(creates.last().header("idempotency-key"), key);
    EXPECT_EQ(book->byId.size(), 1);

    // The retry changes the created quotation and sends it; it never creates again.
    screen->customerEmailField()->setText(u"aminath.ali@example.mv"_qs);
    QTest::mouseClick(screen->saveSendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/quotations/qt_1"_qs; }));
    EXPECT_EQ(snack(), u"Quotation sent"_qs);
    EXPECT_EQ(sent("POST", kQuotationEditorCreate).size(), 2);
    ASSERT_EQ(sent("PUT", u"/api/v1/quotations/qt_1"_qs).size(), 1);
    EXPECT_EQ(sent("PUT", u"/api/v1/quotations/qt_1"_qs).first().json()["customer_email"],
              "aminath.ali@example.mv");
    EXPECT_EQ(sent("POST", u"/api/v1/quotations/qt_1/send"_qs).size(), 2);
    EXPECT_EQ(book->byId.value(u"qt_1"_qs)["status"], "sent");
    EXPECT_EQ(book->byId.size(), 1);

    // Another opening of the editor makes another key.
    show();
    fillNew(u"Orange juice"_qs);
    QTest::mouseClick(screen->saveDraftButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/quotations/qt_2"_qs; }));
    EXPECT_EQ(snack(), u"Quotation saved"_qs);
    const QByteArray second = sent("POST", kQuotationEditorCreate).last().header("idempotency-key");
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, key);
    EXPECT_EQ(sent("POST", u"/api/v1/quotations/qt_2/send"_qs).size(), 0);
}

TEST_F(QuotationEditorScreenTest, ACreateKeepsItsKeyOnlyWhileItsOutcomeIsUnknown)
{
    // The server's answers in turn; then the book creates as it does.
    QList<int> answers = {422, 503, 429, 422};
    retail.onFilter(
        "POST", kQuotationEditorCreate,
        [&answers](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (answers.isEmpty())
                return next();
            return FakeResponse::json(answers.takeFirst(), Json{{"message", "Not this time"}});
        });
    show();
    fillNew();
    // refused, unknown (5xx), put off (429), refused, created
    const bool sameAsBefore[] = {false, false, true, true, false};
    QList<QByteArray> keys;
    for (const bool same : sameAsBefore) {
        const qsizetype before = sent("POST", kQuotationEditorCreate).size();
        QTest::mouseClick(screen->saveDraftButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            return sent("POST", kQuotationEditorCreate).size() > before && !screen->isSaving();
        }));
        keys << sent("POST", kQuotationEditorCreate).last().header("idempotency-key");
        EXPECT_FALSE(keys.last().isEmpty());
        if (keys.size() > 1)
            EXPECT_EQ(keys.last() == keys[keys.size() - 2], same) << keys.size();
    }
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/quotations/qt_1"_qs; }));
    EXPECT_EQ(book->byId.size(), 1);
}

TEST_F(QuotationEditorScreenTest, AnEditLoadsTheQuotationAndASentOneIsUpdatedWithoutASendCall)
{
    keep(u"qt_5"_qs, Json{{"quotation_number", "Q-5"},
                          {"status", "sent"},
                          {"customer_name", "Ibrahim Moosa"},
                          {"issue_date", "not a date"},
                          {"valid_until", "2027-02-01"},
                          {"discount_type", "fixed"},
                          {"discount_value", 0},
                          {"note", "Call first"},
                          {"items", Json::array({{{"id", "li-1"},
                                                  {"title", "Rice 5kg"},
                                                  {"quantity", 2.5},
                                                  {"unit_price", 12.5},
                                                  {"discount_amount", 1}}})}});
    show(u"qt_5"_qs);
    ASSERT_TRUE(waitUntil([&] { return screen->isReady(); }));
    EXPECT_EQ(screen->titleLabel()->text(), u"Edit Q-5"_qs);
    EXPECT_EQ(screen->customerNameField()->text(), u"Ibrahim Moosa"_qs);
    EXPECT_EQ(screen->issueDateField()->display()->text(), u"Dec 15, 2026"_qs);
    EXPECT_EQ(screen->validUntilField()->display()->text(), u"Feb 1, 2027"_qs);
    EXPECT_EQ(screen->discountTypeBox()->currentText(), u"Fixed amount"_qs);
    EXPECT_EQ(screen->discountValueField()->text(), QString());
    EXPECT_EQ(screen->noteField()->toPlainText(), u"Call first"_qs);
    ASSERT_EQ(screen->lineEditors().size(), 1);
    EXPECT_EQ(lineEditor(0)->qtyField()->text(), u"2.5"_qs);
    EXPECT_EQ(lineEditor(0)->priceField()->text(), u"12.50"_qs);
    EXPECT_EQ(lineEditor(0)->discField()->text(), u"1.00"_qs);
    EXPECT_FALSE(lineEditor(0)->removeButton()->isVisible());

    QTest::mouseClick(screen->saveSendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/quotations/qt_5"_qs; }));
    EXPECT_EQ(snack(), u"Quotation sent"_qs);
    ASSERT_EQ(sent("PUT", u"/api/v1/quotations/qt_5"_qs).size(), 1);
    const Json body = sent("PUT", u"/api/v1/quotations/qt_5"_qs).first().json();
    EXPECT_EQ(fieldOf(body, "discount_type"), "fixed");
    EXPECT_EQ(fieldOf(body, "discount_value"), 0.0);
    EXPECT_EQ(fieldOf(body, "issue_date"), "2026-12-15");
    EXPECT_EQ(sent("POST", u"/api/v1/quotations/qt_5/send"_qs).size(), 0);
    EXPECT_EQ(sent("POST", kQuotationEditorCreate).size(), 0);

    // A quotation that cannot be loaded: its failure, no actions.
    show(u"qt_404"_qs);
    ASSERT_TRUE(waitUntil([&] { return screen->loadErrorLabel()->isVisible(); }));
    EXPECT_TRUE(screen->loadErrorLabel()->text().startsWith(u"Failed: "_qs));
    EXPECT_TRUE(screen->loadErrorLabel()->text().contains(u"Quotation not found"_qs));
    EXPECT_EQ(screen->titleLabel()->text(), u"Edit quotation"_qs);
    EXPECT_FALSE(screen->saveDraftButton()->isVisible());
    EXPECT_FALSE(screen->saveSendButton()->isVisible());
}

TEST_F(QuotationEditorScreenTest, TheChecksStopASaveWithTheirMessagesUnderTheFields)
{
    show();
    lineEditor(0)->itemField()->setText(u"   "_qs);
    lineEditor(0)->qtyField()->clear();
    QTest::keyClicks(lineEditor(0)->qtyField(), u"1.2.3"_qs);
    EXPECT_EQ(lineEditor(0)->qtyField()->text(), u"1.2.3"_qs) << "the filter lets points through";
    QTest::keyClicks(lineEditor(0)->priceField(), u"1a2-"_qs);
    EXPECT_EQ(lineEditor(0)->priceField()->text(), u"12"_qs) << "only digits and points";
    QTest::keyClicks(screen->discountValueField(), u"5%"_qs);
    EXPECT_EQ(screen->discountValueField()->text(), u"5"_qs);
    EXPECT_FALSE(screen->customerNameError()->isVisible()) << "nothing is checked while typing";

    QTest::mouseClick(screen->saveDraftButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(screen->customerNameError()->isVisible());
    EXPECT_EQ(screen->customerNameError()->text(), u"Customer name is required"_qs);
    EXPECT_TRUE(lineEditor(0)->itemError()->isVisible());
    EXPECT_EQ(lineEditor(0)->itemError()->text(), u"Required"_qs);
    EXPECT_EQ(lineEditor(0)->qtyError()->text(), u"> 0"_qs);
    saveSnapshot(screen.get(), u"quotation_editor_errors_light"_qs);

    screen->customerNameField()->setText(u"Aminath Ali"_qs);
    lineEditor(0)->itemField()->setText(u"Mango juice"_qs);
    QTest::mouseClick(screen->saveSendButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(screen->customerNameError()->isVisible());
    EXPECT_FALSE(lineEditor(0)->itemError()->isVisible());
    EXPECT_TRUE(lineEditor(0)->qtyError()->isVisible());
    EXPECT_EQ(retail.count("POST", kQuotationEditorCreate), 0) << "nothing is sent";

    // With the quantity fixed, a price, a discount or the quotation's discount that holds no
    // number is refused under its field and never goes as 0.
    lineEditor(0)->qtyField()->setText(u"2"_qs);
    lineEditor(0)->priceField()->setText(u"1.2.3"_qs);
    lineEditor(0)->discField()->setText(u".."_qs);
    screen->discountValueField()->setText(u"5.5.5"_qs);
    QTest::mouseClick(screen->saveDraftButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("POST", kQuotationEditorCreate), 0) << "nothing is sent";
    EXPECT_FALSE(lineEditor(0)->qtyError()->isVisible());
    EXPECT_TRUE(lineEditor(0)->priceError()->isVisible());
    EXPECT_EQ(lineEditor(0)->priceError()->text(), u"Enter a number."_qs);
    EXPECT_EQ(lineEditor(0)->discError()->text(), u"Enter a number."_qs);
    EXPECT_EQ(screen->discountValueError()->text(), u"Enter a number."_qs);

    lineEditor(0)->priceField()->setText(u"12.345"_qs);
    lineEditor(0)->discField()->clear();
    screen->discountValueField()->setText(u"5"_qs);
    QTest::mouseClick(screen->saveDraftButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", kQuotationEditorCreate).size() == 1; }));
    EXPECT_FALSE(lineEditor(0)->priceError()->isVisible());
    EXPECT_FALSE(screen->discountValueError()->isVisible());
    const Json body = sent("POST", kQuotationEditorCreate).first().json();
    const Json line = body["items"][0];
    EXPECT_EQ(fieldOf(line, "unit_price"), 12.345);
    EXPECT_EQ(fieldOf(line, "quantity"), 2.0);
    EXPECT_EQ(fieldOf(line, "discount_amount"), 0.0);
    EXPECT_EQ(fieldOf(body, "discount_value"), 5.0);
}

TEST_F(QuotationEditorScreenTest, TheRemoveButtonShowsOnlyWhileTwoLinesOrMoreAreThere)
{
    show();
    ASSERT_EQ(screen->lineEditors().size(), 1);
    EXPECT_FALSE(lineEditor(0)->removeButton()->isVisible());
    lineEditor(0)->itemField()->setText(u"First"_qs);

    QTest::mouseClick(screen->addLineButton(), Qt::LeftButton);
    ASSERT_EQ(screen->lineEditors().size(), 2);
    drainEvents();
    EXPECT_TRUE(lineEditor(0)->removeButton()->isVisible());
    EXPECT_TRUE(lineEditor(1)->removeButton()->isVisible());
    EXPECT_EQ(lineEditor(1)->qtyField()->text(), u"1"_qs);
    EXPECT_EQ(lineEditor(1)->priceField()->text(), QString());
    lineEditor(1)->itemField()->setText(u"Second"_qs);

    // The first goes; the second keeps its text.
    QTest::mouseClick(lineEditor(0)->removeButton(), Qt::LeftButton);
    drainEvents();
    ASSERT_EQ(screen->lineEditors().size(), 1);
    EXPECT_EQ(lineEditor(0)->itemField()->text(), u"Second"_qs);
    EXPECT_FALSE(lineEditor(0)->removeButton()->isVisible());
    ASSERT_EQ(screen->form().lines().size(), 1);
    EXPECT_EQ(screen->form().lines().first().itemText, u"Second"_qs);
}

TEST_F(QuotationEditorScreenTest, ThePickerShowsOnlyTheNewestTextsAnswerAndFillsTheLine)
{
    // "sh" answers late, after "shirt" has been answered.
    retail.on(
        "GET", kQuotationEditorSearch, [](const RecordedRequest &request, const RouteParams &) {
            const QString query = request.queryValue(u"q"_qs);
            if (query == u"sh"_qs)
                return FakeResponse::json(
                           200, Json{{"data",
                                      Json::array(
                                          {{{"id", "p-shoe"},
                                            {"title", "Shoe"},
                                            {"variants", Json::array({{{"id", "v-s"},
                                                                       {"title", "Default Title"},
                                                                       {"sku", "SH-1"},
                                                                       {"price", 40}}})}}})}})
                    .withDelay(2000ms);
            return FakeResponse::json(200, Json{{"data", Json::array({quotationEditorShirt()})}});
        });
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        show();
        fillNew();
        lineEditor(0)->qtyField()->setText(u"3"_qs);
        QTest::mouseClick(screen->addLineButton(), Qt::LeftButton);
        drainEvents();
        EXPECT_TRUE(cutTexts(screen.get()).isEmpty())
            << cutTexts(screen.get()).join('\n').toStdString();
        EXPECT_FALSE(saveSnapshot(screen.get(), u"quotation_editor_new_"_qs + theme).isEmpty());
        QScrollBar *scroll = screen->findChild<QScrollArea *>()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        drainEvents();
        EXPECT_FALSE(saveSnapshot(screen.get(), u"quotation_editor_new_end_"_qs + theme).isEmpty());
        scroll->setValue(0);

        QTest::mouseClick(lineEditor(0)->pickButton(), Qt::LeftButton);
        ProductPickerDialog *dialog = picker();
        ASSERT_TRUE(dialog);
        EXPECT_LE(dialog->width(), 520);
        EXPECT_LE(dialog->height(), 600);
        EXPECT_TRUE(dialog->emptyLabel()->isVisible());
        EXPECT_EQ(dialog->emptyLabel()->text(), u"No products"_qs);
        EXPECT_EQ(dialog->searchField()->placeholderText(),
                  u"Search products by name, SKU, barcode…"_qs);

        const int before = retail.count("GET", kQuotationEditorSearch);
        dialog->searchField()->setText(u"sh"_qs);
        ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
        EXPECT_EQ(retail.count("GET", kQuotationEditorSearch), before + 1);
        EXPECT_TRUE(dialog->progressView()->isVisible());
        dialog->searchField()->setText(u"shirt"_qs);
        ASSERT_TRUE(waitUntil([&] { return rowTitles(dialog) == QStringList{u"Shirt"_qs}; }));
        EXPECT_FALSE(dialog->search().isSearching());
        clock.advance(2000ms);
        ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 0; }));
        ASSERT_TRUE(waitUntil([&] { return dialog->search().tasks().isIdle(); }));
        drainEvents();
        EXPECT_EQ(rowTitles(dialog), QStringList{u"Shirt"_qs}) << "the late answer is dropped";

        ProductPickerRow *head = dialog->rows().first();
        EXPECT_EQ(head->subtitleLabel()->text(), u"2 variants"_qs);
        EXPECT_FALSE(head->isExpanded());
        head->click();
        EXPECT_TRUE(head->isExpanded());
        const QList<ProductPickerRow *> variants =
            head->variantsBox()->findChildren<ProductPickerRow *>();
        ASSERT_EQ(variants.size(), 2);
        EXPECT_EQ(variants.first()->titleLabel()->text(), u"Red"_qs);
        EXPECT_EQ(variants.first()->subtitleLabel()->text(), u"12.50"_qs);
        drainEvents();
        EXPECT_FALSE(
            saveOverHost(screen.get(), dialog, u"quotation_editor_picker_"_qs + theme).isEmpty());
        variants.first()->click();
        ASSERT_TRUE(
            waitUntil([&] { return lineEditor(0)->itemField()->text() == u"Shirt - Red"_qs; }));
        EXPECT_EQ(lineEditor(0)->priceField()->text(), u"12.50"_qs);
        EXPECT_EQ(lineEditor(0)->qtyField()->text(), u"3"_qs);
        EXPECT_EQ(screen->form().lines().first().variantId, u"v-red"_qs);
        EXPECT_EQ(screen->form().lines().first().productId, u"p-shirt"_qs);

        // A product of one variant is picked by its row; its "Default Title" is not added.
        lineEditor(1)->qtyField()->clear();
        QTest::mouseClick(lineEditor(1)->pickButton(), Qt::LeftButton);
        dialog = picker();
        ASSERT_TRUE(dialog);
        dialog->searchField()->setText(u"sh"_qs);
        ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
        clock.advance(2000ms);
        ASSERT_TRUE(waitUntil([&] { return rowTitles(dialog) == QStringList{u"Shoe"_qs}; }));
        EXPECT_EQ(dialog->rows().first()->subtitleLabel()->text(), u"SKU SH-1 • 40.00"_qs);
        dialog->rows().first()->click();
        ASSERT_TRUE(waitUntil([&] { return lineEditor(1)->itemField()->text() == u"Shoe"_qs; }));
        EXPECT_EQ(lineEditor(1)->qtyField()->text(), u"1"_qs);
        EXPECT_EQ(lineEditor(1)->skuField()->text(), u"SH-1"_qs);
        screen.reset();
        drainEvents();
    }
    applyTheme(*qApp, AppTheme::light());
}
