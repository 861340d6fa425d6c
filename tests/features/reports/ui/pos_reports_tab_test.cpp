// The POS tab over loopback on the demo's till reports, offscreen: the summary and the cash
// movements with their filters and pager, the X and Z reports with and without a current till
// session (one known only by its offline id counts as none), the report dialog, and the Z
// report's PDFs saved under fresh names.

#include "features/reports/ui/pos_reports_tab.h"

#include "data/models/session_model.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/report_pos_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/scoped_time_zone.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

using TestTillSession = ReportChoiceNotifier<std::optional<SessionModel>>;
const NotifierProvider<TestTillSession> posTabTestSession([](Ref &) {
    return std::make_shared<TestTillSession>(std::nullopt);
});

const QString kPosTabXReport = u"/api/v1/reports/x-report"_s;
const QString kPosTabCashMovements = u"/api/v1/reports/cash-movements"_s;

class PosReportsTabTest : public BackendSessionFixture {
protected:
    PosReportsTabTest()
        : holder(overrideAuth(container))
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        holder->set(retailStaffSession({u"reports:pos:read"_s}));
        container.overrideProvider(currentSessionProvider,
                                   [](Ref &ref) { return ref.watch(posTabTestSession); });
        container.overrideProvider(localFileOpenerProvider, [](Ref &) -> LocalFileOpener {
            return [](const QString &) { return true; };
        });
        QDir(tempHome()).mkpath(u"Downloads"_s);
        registerDemoPosReportRoutes(retail);
        // The week's three till sessions, 60 movements between them, as the sessions keep them.
        const char *const types[] = {"cash_in", "cash_out", "drop", "pickup"};
        const char *const reasons[] = {"Float top-up", "Supplier paid", "Safe drop",
                                       "Change pickup"};
        Json sessions = Json::array();
        for (int s = 1; s <= 3; ++s)
            sessions.push_back({{"id", "S" + std::to_string(s)},
                                {"status", s == 1 ? "open" : "closed"},
                                {"cash_movements", Json::array()}});
        const QDateTime first = clock.now().addDays(-6);
        for (int i = 0; i < 60; ++i)
            sessions[std::size_t(i % 3)]["cash_movements"].push_back(
                {{"id", "M" + std::to_string(i + 1)},
                 {"type", types[i % 4]},
                 {"amount", 10.0 + (i % 9) * 25.0},
                 {"reason", reasons[i % 4]},
                 {"staff_name", i % 3 == 1 ? "Ali Hameed" : "Mariyam Shareef"},
                 {"created_at",
                  first.addSecs(qint64(i) * 9000).toUTC().toString(Qt::ISODate).toStdString()}});
        retail.onJson("GET", u"/api/v1/pos/sessions"_s, Json{{"data", sessions}});
        retail.onJson("GET", u"/api/v1/pos/sessions/current"_s, Json{{"data", nullptr}});
        retail.onJson("GET", u"/api/v1/pos/sessions/S1"_s,
                      Json{{"data",
                            {{"id", "S1"},
                             {"status", "open"},
                             {"opening_float", 500},
                             {"opened_at", "2024-05-20T08:00:00Z"}}}});
        // The server names no file: the PDF is saved under the Z report's own name.
        retail.on("GET", u"/api/v1/reports/z-report/:id/pdf"_s,
                  FakeResponse::raw(200, "%PDF-1.4\n%%EOF\n", "application/pdf"));
    }
    ~PosReportsTabTest() override
    {
        window.reset();
        drainEvents();
    }
    void setSession(const char *id)
    {
        container.notifier(posTabTestSession)
            ->set(id ? std::optional<SessionModel>(SessionModel::fromJson(Json{{"id", id}}))
                     : std::nullopt);
        drainEvents();
    }
    PosReportsTab *showTab()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        tab = new PosReportsTab(container, window.get());
        layout->addWidget(tab);
        window->resize(1200, 1000);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return tab;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil(
            [this] { return window->findChildren<QWidget *>(u"reportLoading"_s).isEmpty(); }));
        drainEvents();
    }
    QString text(const char *name) const
    {
        QLabel *label = window->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    SimpleTable *table(const char *name) const
    {
        return window->findChild<SimpleTable *>(QString::fromLatin1(name));
    }
    QString snackText() const
    {
        for (SnackBar *bar : window->findChildren<SnackBar *>()) {
            if (bar->isVisible())
                return bar->text();
        }
        return {};
    }
    QStringList downloads() const
    {
        return QDir(tempHome() + u"/Downloads"_s).entryList(QDir::Files, QDir::Name);
    }
    QDialog *openedReport(int count = 1) const
    {
        QList<QDialog *> shown;
        EXPECT_TRUE(waitUntil([&] {
            shown = window->findChildren<QDialog *>(u"tillReportDialog"_s);
            return shown.size() >= count;
        }));
        return shown.isEmpty() ? nullptr : shown.last();
    }
    static QString valueOf(QDialog *dialog, const QString &key)
    {
        for (QLabel *value : dialog->findChildren<QLabel *>(u"tillReportValue"_s)) {
            if (value->property("key").toString() == key)
                return value->text();
        }
        return u"<none>"_s;
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<QWidget> window;
    PosReportsTab *tab = nullptr;
};

} // namespace

TEST_F(PosReportsTabTest, TheSummaryAndThePagedCashMovementsFollowTheirFilters)
{
    showTab();
    QStringList tiles;
    for (QLabel *label : window->findChildren<QLabel *>(u"kpiValue"_s))
        tiles << label->text();
    // The week's till orders of the store's book, none of them in a server session.
    EXPECT_EQ(tiles, (QStringList{u"0"_s, u"7"_s, u"MVR 734.03"_s, u"MVR 0.00"_s, u"0"_s, u"0"_s}));
    ASSERT_NE(table("posTopProducts"), nullptr);
    EXPECT_EQ(table("posTopProducts")->model()->rows().value(1),
              (QStringList{u"Coconut oil 500 ml"_s, u"5"_s, u"MVR 225.00"_s}));

    EXPECT_EQ(text("cashMovementsPaging"), u"Page 1 of 2  (60 rows)"_s);
    auto *previous = window->findChild<QPushButton *>(u"cashMovementsPrevious"_s);
    auto *next = window->findChild<QPushButton *>(u"cashMovementsNext"_s);
    EXPECT_FALSE(previous->isEnabled());
    ASSERT_TRUE(next->isEnabled());
    next->click();
    settle();
    EXPECT_EQ(text("cashMovementsPaging"), u"Page 2 of 2  (60 rows)"_s);
    EXPECT_FALSE(window->findChild<QPushButton *>(u"cashMovementsNext"_s)->isEnabled());
    EXPECT_EQ(table("cashMovementsTable")->model()->rows().size(), 10);

    // "Drop" goes back to page 1.
    tab->typeBox()->setCurrentIndex(tab->typeBox()->findText(u"Drop"_s));
    Q_EMIT tab->typeBox()->activated(tab->typeBox()->currentIndex());
    settle();
    const RecordedRequest dropped = retail.requests("GET", kPosTabCashMovements).last();
    EXPECT_TRUE(dropped.rawQuery.contains("&type=drop&page=1&")) << dropped.rawQuery.constData();
    EXPECT_EQ(text("cashMovementsPaging"), u"Page 1 of 1  (15 rows)"_s);

    // Typing alone sends nothing; Enter applies the trimmed text.
    const int sent = retail.count("GET", kPosTabCashMovements);
    tab->sessionField()->setText(u" S2 "_s);
    drainEvents();
    EXPECT_EQ(retail.count("GET", kPosTabCashMovements), sent);
    QTest::keyClick(tab->sessionField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(retail.requests("GET", kPosTabCashMovements).last().queryValue(u"session_id"_s),
              u"S2"_s);
    for (const QStringList &row : table("cashMovementsTable")->model()->rows()) {
        EXPECT_EQ(row.value(4), u"S2"_s);
        EXPECT_EQ(row.value(1), u"drop"_s);
    }
    EXPECT_FALSE(saveSnapshot(window.get(), u"report_pos"_s).isEmpty());

    // A store switch empties the session filter, its field and the page; the type stays.
    tab->sessionField()->setText(u"S2"_s);
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    settle();
    EXPECT_TRUE(tab->sessionField()->text().isEmpty());
    EXPECT_FALSE(retail.requests("GET", kPosTabCashMovements).last().hasQueryItem(u"session_id"_s));
    EXPECT_EQ(tab->typeBox()->currentText(), u"Drop"_s);
    QTest::keyClick(tab->sessionField(), Qt::Key_Return); // blank: no filter
    settle();
    tab->sessionField()->setText(u" S2 "_s);
    QTest::keyClick(tab->sessionField(), Qt::Key_Return);
    settle();

    // Another visit starts with an empty field while the filter still holds.
    window.reset();
    drainEvents();
    showTab();
    EXPECT_TRUE(tab->sessionField()->text().isEmpty());
    EXPECT_EQ(retail.requests("GET", kPosTabCashMovements).last().queryValue(u"session_id"_s),
              u"S2"_s);
    EXPECT_EQ(tab->typeBox()->currentText(), u"Drop"_s);
}

TEST_F(PosReportsTabTest, WithoutAServerSessionOnlyTheXReportIsOfferedAndGoesWithoutOne)
{
    for (const char *session : {static_cast<const char *>(nullptr), "offline_9c1"}) {
        SCOPED_TRACE(session ? session : "none");
        setSession(session);
        showTab();
        ASSERT_NE(tab->tillButton(u"View Z-Report"_s), nullptr);
        EXPECT_FALSE(tab->tillButton(u"View Z-Report"_s)->isEnabled());
        EXPECT_EQ(tab->tillButton(u"Z-Report PDF (A4)"_s), nullptr);
        EXPECT_EQ(tab->tillButton(u"Z-Report PDF (Receipt)"_s), nullptr);
        EXPECT_EQ(text("tillSessionHint"), u"Open a session to view/print the Z-Report"_s);

        // No open session: the server's refusal is told, no dialog opens.
        retail.clearRequests();
        tab->tillButton(u"View X-Report"_s)->click();
        ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
        EXPECT_EQ(snackText(), u"No open session found."_s);
        ASSERT_EQ(retail.requests("GET", kPosTabXReport).size(), 1);
        EXPECT_FALSE(retail.requests("GET", kPosTabXReport).first().hasQueryItem(u"session_id"_s));
        EXPECT_TRUE(window->findChildren<QDialog *>(u"tillReportDialog"_s).isEmpty());
    }
    EXPECT_FALSE(saveSnapshot(window.get(), u"report_pos_no_session"_s).isEmpty());
}

TEST_F(PosReportsTabTest, TheCurrentSessionsReportsOpenInADialogAndItsPdfsAreSaved)
{
    showTab();
    setSession("S1");
    ASSERT_NE(tab->tillButton(u"Z-Report PDF (A4)"_s), nullptr);
    EXPECT_TRUE(tab->tillButton(u"View Z-Report"_s)->isEnabled());
    EXPECT_TRUE(text("tillSessionHint").isEmpty());

    tab->tillButton(u"View X-Report"_s)->click();
    QDialog *x = openedReport();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(retail.requests("GET", kPosTabXReport).last().queryValue(u"session_id"_s), u"S1"_s);
    EXPECT_EQ(x->windowTitle(), u"X-Report"_s);
    EXPECT_EQ(valueOf(x, u"Fiscal"_s), u"No"_s);
    x->close();
    drainEvents();

    tab->tillButton(u"View Z-Report"_s)->click();
    QDialog *z = openedReport();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(retail.lastRequest().rawPath, QByteArray("/api/v1/reports/z-report/S1"));
    EXPECT_EQ(z->windowTitle(), u"Z-Report"_s);
    const QList<std::pair<const char *, const char *>> values{
        {"Type", "Z"},        {"Fiscal", "Yes"},
        {"Session ID", "S1"}, {"Staff", "Mariyam Shareef"},
        {"Closed At", "-"},   {"Opening Float", "MVR 500.00"},
        {"Actual Cash", "-"}, {"Orders", "0"},
        {"Tips", "MVR 0.00"}, {"Refund Total", "MVR 0.00"}};
    for (const auto &[key, value] : values)
        EXPECT_EQ(valueOf(z, QString::fromLatin1(key)), QString::fromLatin1(value)) << key;
    QStringList sections;
    for (ReportSection *section : z->findChildren<ReportSection *>())
        sections << section->property("tableTitle").toString();
    EXPECT_EQ(sections, (QStringList{u"By Payment"_s, u"By Status"_s, u"Cash Movement Summary"_s}));
    const QList<SimpleTable *> tables = z->findChildren<SimpleTable *>();
    ASSERT_EQ(tables.size(), 3) << "a session without sales has empty tables";
    EXPECT_FALSE(saveOverHost(window.get(), z, u"report_pos_z_report"_s).isEmpty());
    z->close();
    drainEvents();

    tab->tillButton(u"Z-Report PDF (A4)"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return downloads().size() == 1; }));
    tab->tillButton(u"Z-Report PDF (A4)"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return downloads().size() == 2; }));
    EXPECT_EQ(downloads(), (QStringList{u"z-report_S1 (1).pdf"_s, u"z-report_S1.pdf"_s}));
    tab->tillButton(u"Z-Report PDF (Receipt)"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return downloads().size() == 3; }));
    const QList<RecordedRequest> pdfs =
        retail.requests("GET", u"/api/v1/reports/z-report/:id/pdf"_s);
    ASSERT_EQ(pdfs.size(), 3);
    EXPECT_EQ(pdfs[0].queryValue(u"paper"_s), u"a4"_s);
    EXPECT_EQ(pdfs[2].queryValue(u"paper"_s), u"receipt"_s);
}

TEST_F(PosReportsTabTest, TheReportDialogShowsItsMomentsInLocalTime)
{
    const ScopedTimeZone zone("Indian/Maldives");
    retail.onJson("GET", u"/api/v1/reports/z-report/:id"_s,
                  Json{{"data",
                        {{"report_type", "Z"},
                         {"generated_at", "2024-05-20T10:30:00.000000Z"},
                         {"session",
                          {{"id", "S1"},
                           {"opened_at", "2024-05-20T03:05:00Z"},
                           {"closed_at", "2024-05-20T23:45:00+05:00"}}}}}});
    showTab();
    setSession("S1");
    tab->tillButton(u"View Z-Report"_s)->click();
    QDialog *z = openedReport();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(valueOf(z, u"Generated At"_s), u"5/20/2024 3:30 PM"_s);
    EXPECT_EQ(valueOf(z, u"Opened At"_s), u"5/20/2024 8:05 AM"_s);
    EXPECT_EQ(valueOf(z, u"Closed At"_s), u"5/20/2024 11:45 PM"_s);
    z->close();
    drainEvents();

    // A moment that is missing, empty or no date-time stays as it came.
    retail.onJson(
        "GET", u"/api/v1/reports/z-report/:id"_s,
        Json{{"data", {{"generated_at", "soon"}, {"session", {{"id", "S1"}, {"opened_at", ""}}}}}});
    tab->tillButton(u"View Z-Report"_s)->click();
    z = openedReport();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(valueOf(z, u"Generated At"_s), u"soon"_s);
    EXPECT_EQ(valueOf(z, u"Opened At"_s), u"-"_s);
    EXPECT_EQ(valueOf(z, u"Closed At"_s), u"-"_s);
}

TEST_F(PosReportsTabTest, ASessionIdIsOneEncodedSegmentOfTheZReportsPath)
{
    setSession("S 1/2");
    showTab();
    tab->tillButton(u"View Z-Report"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(retail.lastRequest().rawPath, QByteArray("/api/v1/reports/z-report/S%201%2F2"));
}
