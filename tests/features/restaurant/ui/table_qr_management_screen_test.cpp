// The table QR codes page over the real restaurant client on loopback: the switch's write,
// the replacement asked first, the one automatic link repair per table with its retry, the
// printed A6 card whose code reads as the table's link, the link's opening rules, only active
// floor plans, and a refused write's message.

#include "features/restaurant/floor/ui/table_qr_management_screen.h"

#include "foundation/platform/external_url_opener.h"
#include "foundation/theme/app_theme.h"
#include "services/printing/system_printing.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/pdf_reading.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class TableQrRecordingPrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName,
                                      ReceiptPageFormat format) override
    {
        jobs.append({pdf, jobName, format});
        co_return true;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    struct Job {
        QByteArray pdf;
        QString name;
        ReceiptPageFormat format;
    };
    QList<Job> jobs;
};

class TableQrManagementScreenTest : public SessionHolderFixture {
protected:
    TableQrManagementScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        container.overrideProvider(systemPrintingProvider, [this](Ref &) {
            return std::static_pointer_cast<SystemPrinting>(printing);
        });
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened << url.toString();
                return true;
            };
        });
        restaurant.on("GET", u"/api/v1/floor-plans"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", plans}});
                      });
        restaurant.on(
            "GET", u"/api/v1/tables"_s, [](const RecordedRequest &request, const RouteParams &) {
                Json tables = Json::array();
                if (request.queryValue(u"floor_plan_id"_s) == u"fp-1"_s)
                    tables = Json::array({{{"id", "tbl-1"}, {"name", "T1"}, {"number", "1"}},
                                          {{"id", "tbl-2"}, {"name", "T2"}}});
                return FakeResponse::json(200, Json{{"data", tables}});
            });
        restaurant.on("GET", u"/api/v1/tables/:id/qr"_s,
                      [this](const RecordedRequest &, const RouteParams &params) {
                          Json detail = codes.value(params.value(u"id"_s).toStdString(), Json());
                          return FakeResponse::json(200, Json{{"data", detail}});
                      });
        restaurant.on("PUT", u"/api/v1/tables/:id/qr"_s,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          if (writesRefused)
                              return FakeResponse::json(500, Json{{"message", "Down"}});
                          Json &detail = codes[params.value(u"id"_s).toStdString()];
                          detail["enabled"] = request.json()["enabled"];
                          if (!urlAfterWrite.empty())
                              detail["url"] = urlAfterWrite;
                          return FakeResponse::json(200, Json{{"data", detail}});
                      });
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~TableQrManagementScreenTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ConfirmDialog *>(w))
                delete w;
        }
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    TableQrManagementScreen *open()
    {
        screen = new TableQrManagementScreen(container);
        screen->resize(720, 860);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen));
        EXPECT_TRUE(waitUntil([this] {
            return screen->orderingSwitch() || screen->button(u"Retry QR generation"_s) ||
                   screen->shownTexts().contains(u"No active floor plans"_s);
        }));
        settle();
        return screen;
    }
    void settle()
    {
        drainEvents();
        waitUntil(
            [this] { return screen->tasks().isIdle() && restaurant.pendingResponses() == 0; });
        drainEvents(6);
    }
    QList<RecordedRequest> writes() const
    {
        return restaurant.requests("PUT", u"/api/v1/tables/:id/qr"_s);
    }
    // On its box: a click beside the text is no click on a check box.
    void clickSwitch()
    {
        QCheckBox *box = screen->orderingSwitch();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Answers the replacement question; false when none is asked.
    bool answerReplace(bool replace)
    {
        ConfirmDialog *dialog = nullptr;
        if (!waitUntil([&] { return (dialog = shownTopLevel<ConfirmDialog>()) != nullptr; }))
            return false;
        EXPECT_EQ(dialog->windowTitle(), u"Replace this table code?"_s);
        QTest::mouseClick(replace ? dialog->confirmButton() : dialog->cancelButton(),
                          Qt::LeftButton);
        settle();
        return true;
    }

    Json plans = Json::array({{{"id", "fp-0"},
                               {"name", "Closed room"},
                               {"restaurant_id", "21"},
                               {"is_active", false},
                               {"is_default", true}},
                              {{"id", "fp-1"},
                               {"name", "Main Dining"},
                               {"restaurant_id", "21"},
                               {"is_active", true},
                               {"is_default", true}},
                              {{"id", "fp-2"},
                               {"name", "Terrace"},
                               {"restaurant_id", "21"},
                               {"is_active", true},
                               {"is_default", false}}});
    Json codes = Json{{"tbl-1",
                       {{"enabled", true},
                        {"url", "https://order.kelvra.test/bistro/tbl-1?v=1"},
                        {"name", "T1"}}},
                      {"tbl-2", {{"enabled", true}, {"url", ""}, {"name", "T2"}}}};
    bool writesRefused = false;
    std::string urlAfterWrite;
    std::shared_ptr<TableQrRecordingPrinting> printing =
        std::make_shared<TableQrRecordingPrinting>();
    QStringList opened;
    TableQrManagementScreen *screen = nullptr;

private:
    QString m_sheet;
};

} // namespace

TEST_F(TableQrManagementScreenTest, TheSwitchWritesAtOnceAndTheCardPrintsTheTablesCode)
{
    open();
    ASSERT_NE(screen->floorPlanBox(), nullptr);
    EXPECT_EQ(screen->floorPlanBox()->objectName(), u"floor-fp-1"_s);
    EXPECT_EQ(screen->floorPlanBox()->count(), 2) << "only the active plans";
    ASSERT_NE(screen->tableBox(), nullptr);
    EXPECT_EQ(screen->tableBox()->itemText(0), u"T1 (1)"_s);
    ASSERT_NE(screen->linkLabel(), nullptr);
    EXPECT_EQ(screen->linkLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen->linkLabel()->text(), u"https://order.kelvra.test/bistro/tbl-1?v=1"_s);
    saveSnapshot(screen, u"table_qr_codes"_s);

    QTest::mouseClick(screen->button(u"Print table card"_s), Qt::LeftButton);
    settle();
    ASSERT_TRUE(waitUntil([this] { return printing->jobs.size() == 1; }));
    const TableQrRecordingPrinting::Job &job = printing->jobs.first();
    EXPECT_EQ(job.name, u"Table_QR_T1"_s);
    EXPECT_EQ(test::pdfPageCount(job.pdf), 1);
    EXPECT_NEAR(test::pdfPageSize(job.pdf).width() * 25.4 / 72, 105.0, 0.05);
    EXPECT_NEAR(test::pdfPageSize(job.pdf).height() * 25.4 / 72, 148.0, 0.05);
    EXPECT_NEAR(*job.format.height * 25.4 / 72, 148.0, 0.05);
    EXPECT_EQ(test::pdfPageQrText(job.pdf), u"https://order.kelvra.test/bistro/tbl-1?v=1"_s);
    EXPECT_TRUE(test::pdfPageText(job.pdf).contains(u"Reef Bistro"_s));

    // Off at once, no question; the link stays while the server still gives it.
    clickSwitch();
    ASSERT_TRUE(waitUntil([this] {
        return restaurant.count("GET", u"/api/v1/tables/tbl-1/qr"_s) == 2 && !screen->isBusy() &&
               screen->orderingSwitch() && !screen->orderingSwitch()->isChecked();
    }));
    settle();
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().rawPath, "/api/v1/tables/tbl-1/qr");
    EXPECT_EQ(writes().first().body.toStdString(), R"({"enabled":false,"rotate":false})");
    EXPECT_EQ(shownTopLevel<ConfirmDialog>(), nullptr);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/tables/tbl-1/qr"_s), 2) << "read again";
    ASSERT_NE(screen->orderingSwitch(), nullptr);
    EXPECT_FALSE(screen->orderingSwitch()->isChecked());
    ASSERT_NE(screen->linkLabel(), nullptr);
    EXPECT_FALSE(screen->button(u"Print table card"_s)->isEnabled());
    EXPECT_FALSE(screen->button(u"Open portal"_s)->isEnabled());
    EXPECT_TRUE(screen->button(u"Copy link"_s)->isEnabled());
}

TEST_F(TableQrManagementScreenTest, ReplacingTheCodeIsAskedFirst)
{
    open();
    QTest::mouseClick(screen->button(u"Replace code"_s), Qt::LeftButton);
    ASSERT_TRUE(answerReplace(false));
    EXPECT_TRUE(writes().isEmpty()) << "cancelled: nothing sent";

    QTest::mouseClick(screen->button(u"Replace code"_s), Qt::LeftButton);
    ASSERT_TRUE(answerReplace(true));
    ASSERT_TRUE(waitUntil([this] { return writes().size() == 1 && !screen->isBusy(); }));
    EXPECT_EQ(writes().first().body.toStdString(), R"({"enabled":true,"rotate":true})");
}

TEST_F(TableQrManagementScreenTest, AnOnCodeWithoutALinkIsRepairedOnceAndRetriedOnRequest)
{
    open();
    screen->tableBox()->setCurrentIndex(1);
    Q_EMIT screen->tableBox()->activated(1);
    ASSERT_TRUE(waitUntil([this] { return screen->button(u"Retry QR generation"_s); }));
    settle();
    // The repair's answer has an empty link: failed.
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes().first().body.toStdString(), R"({"enabled":true,"rotate":false})");
    QPushButton *retry = screen->button(u"Retry QR generation"_s);
    ASSERT_NE(retry, nullptr);

    // Shown again (another table, then back): no second repair.
    screen->tableBox()->setCurrentIndex(0);
    Q_EMIT screen->tableBox()->activated(0);
    ASSERT_TRUE(waitUntil([this] { return screen->linkLabel(); }));
    screen->tableBox()->setCurrentIndex(1);
    Q_EMIT screen->tableBox()->activated(1);
    ASSERT_TRUE(waitUntil([this] { return screen->button(u"Retry QR generation"_s); }));
    settle();
    EXPECT_EQ(writes().size(), 1);

    urlAfterWrite = "https://order.kelvra.test/bistro/tbl-2?v=1";
    QTest::mouseClick(screen->button(u"Retry QR generation"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return screen->linkLabel() && !screen->isBusy(); }));
    EXPECT_EQ(writes().size(), 2);
    EXPECT_EQ(screen->linkLabel()->text(), QString::fromStdString(urlAfterWrite));
    EXPECT_EQ(screen->button(u"Retry QR generation"_s), nullptr);
}

TEST_F(TableQrManagementScreenTest, ARefusedWriteSaysSoAndTheLinkOpensOnlyAsAllowed)
{
    open();
    // https opens in any build; the copy puts the link on the clipboard.
    QTest::mouseClick(screen->button(u"Open portal"_s), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u"https://order.kelvra.test/bistro/tbl-1?v=1"_s});
    QTest::mouseClick(screen->button(u"Copy link"_s), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"https://order.kelvra.test/bistro/tbl-1?v=1"_s);

    writesRefused = true;
    clickSwitch();
    ASSERT_TRUE(waitUntil([this] { return !shownSnack(screen).isEmpty() && !screen->isBusy(); }));
    settle();
    EXPECT_EQ(shownSnack(screen), u"QR settings could not be saved. Retry."_s);
    EXPECT_TRUE(screen->orderingSwitch()->isChecked()) << "the server's value again";
    EXPECT_TRUE(screen->orderingSwitch()->isEnabled());
}

TEST_F(TableQrManagementScreenTest, HttpLinksOpenOnlyInADevelopmentBuild)
{
    codes["tbl-1"]["url"] = "http://order.kelvra.test/bistro/tbl-1";
    open();
    EXPECT_FALSE(screen->button(u"Open portal"_s)->isEnabled()) << "a production build";
    QTest::mouseClick(screen->button(u"Open portal"_s), Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TableQrManagementScreenTest, OnlyInactivePlansShowThatThereIsNone)
{
    plans = Json::array(
        {{{"id", "fp-0"}, {"name", "Closed"}, {"restaurant_id", "21"}, {"is_active", false}}});
    open();
    EXPECT_TRUE(screen->shownTexts().contains(u"No active floor plans"_s));
    EXPECT_EQ(screen->floorPlanBox(), nullptr);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/tables"_s), 0);
}
