// How the cash drawer pages write amounts, dates and labels, which figures the screen shows,
// and the X and Z report as this device reads and draws it: the answer's checks, the file
// name, the document's lines and the PDF read back page by page.

#include "features/restaurant/payments/state/cash_report.h"
#include "features/restaurant/payments/state/cash_report_document.h"

#include "foundation/errors/exceptions.h"
#include "support/json_fields.h"
#include "support/scoped_time_zone.h"

#include <QtCore/QBuffer>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

using kelvra::test::fieldOf;
using namespace kelvra;
using kelvra::test::ScopedTimeZone;
using namespace Qt::StringLiterals;

namespace {

Json cashReportTestAnswer(int movements = 3)
{
    Json transactions = Json::array();
    const char *types[] = {"paid_out", "cash_in", "petty_cash"};
    for (int i = 0; i < movements; ++i) {
        Json movement{{"type", types[i % 3]}, {"amount", 1000 + i}};
        movement["reason"] =
            i % 3 == 1 ? Json(nullptr) : Json("Movement number " + std::to_string(i));
        movement["performed_by"] = i % 3 == 2 ? Json(nullptr) : Json{{"name", "Fathimath Zahir"}};
        transactions.push_back(std::move(movement));
    }
    // The server's key order is not the order of display.
    const Json reconciliation{{"variance", "-2.5"},        {"paid_in", 0},
                              {"opening_amount", 0},       {"cash_sales", "1234.5"},
                              {"paid_out", 120},           {"adjustments", nullptr},
                              {"expected_amount", 1114.5}, {"actual_amount", 1112}};
    return Json{{"data",
                 {{"reconciliation", reconciliation},
                  {"currency", "MVR"},
                  {"session",
                   {{"id", "cds-9"},
                    {"opened_at_local", "2026-01-05T09:00:00+05:00"},
                    {"closed_at_local", "2026-01-05T23:40:00+05:00"}}},
                  {"timezone", "Indian/Maldives"},
                  {"transactions", std::move(transactions)}}}};
}

struct CashReportReadBack {
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfDocument> document;

    explicit CashReportReadBack(const QByteArray &pdf)
        : buffer(std::make_unique<QBuffer>())
        , document(std::make_unique<QPdfDocument>())
    {
        buffer->setData(pdf);
        buffer->open(QIODevice::ReadOnly);
        document->load(buffer.get());
    }
    int pages() const { return document->pageCount(); }
    QString text(int page) const { return document->getAllText(page).text(); }
    QString allText() const
    {
        QString all;
        for (int page = 0; page < pages(); ++page)
            all += text(page) + u'\n';
        return all;
    }
};

} // namespace

TEST(CashReportFormatTest, NumbersMoneyAndDatesReadTheServersValues)
{
    // A figure as the drawer's records read it: a number or a numeric text, rounded once to
    // cents; present but unreadable reads 0.
    struct NumberCase {
        Json value;
        qint64 cents;
        QString money;
    };
    const NumberCase numbers[] = {
        {Json(12.5), 1250, u"MVR 12.50"_s},
        {Json("12.5"), 1250, u"MVR 12.50"_s},
        {Json(" 7 "), 700, u"MVR 7.00"_s},
        {Json(1234.5), 123450, u"MVR 1,234.50"_s},
        {Json("1234567.891"), 123456789, u"MVR 1,234,567.89"_s},
        {Json(-12.5), -1250, u"MVR -12.50"_s},
        {Json("-1234567.891"), -123456789, u"MVR -1,234,567.89"_s},
        {Json(999999.996), 100000000, u"MVR 1,000,000.00"_s},
        {Json(0.125), 13, u"MVR 0.13"_s},
        // Rounds to nothing: no sign on a zero.
        {Json(-0.001), 0, u"MVR 0.00"_s},
        {Json("twelve"), 0, u"MVR 0.00"_s},
        {Json("inf"), 0, u"MVR 0.00"_s},
        {Json(true), 0, u"MVR 0.00"_s},
        {Json::object(), 0, u"MVR 0.00"_s},
    };
    for (const NumberCase &c : numbers) {
        SCOPED_TRACE(c.value.dump());
        const CashDrawerFigures figures = CashDrawerFigures::fromJson(Json{{"paid_in", c.value}});
        EXPECT_EQ(figures.cents(u"paid_in"_s), c.cents);
        EXPECT_EQ(cashMoneyCents(u"MVR"_s, figures.amount(u"paid_in"_s, u"MVR"_s).cents()),
                  c.money);
    }
    EXPECT_EQ(CashDrawerFigures::fromJson(Json{{"paid_in", nullptr}}).cents(u"paid_in"_s),
              std::nullopt)
        << "null is a figure left out";

    const std::pair<qint64, QString> cents[] = {
        {0, u"MVR 0.00"_s},
        {-1, u"MVR -0.01"_s},
        {99999, u"MVR 999.99"_s},
        {100000, u"MVR 1,000.00"_s},
        {-12345678, u"MVR -123,456.78"_s},
        {std::numeric_limits<qint64>::min(), u"MVR -92,233,720,368,547,758.08"_s},
    };
    for (const auto &[amount, shown] : cents)
        EXPECT_EQ(cashMoneyCents(u"MVR"_s, amount), shown) << amount;

    struct DateCase {
        Json value;
        QString shown;
    };
    const DateCase dates[] = {
        // The offset is not applied: the restaurant's own clock.
        {Json("2024-05-01T18:30:00+05:00"), u"1 May 2024, 18:30"_s},
        {Json("2024-05-01 07:05:09"), u"1 May 2024, 07:05"_s},
        {Json("2024-12-31T23:59:59.123456Z"), u"31 Dec 2024, 23:59"_s},
        {Json("2024-05-01"), u"—"_s},
        {Json(nullptr), u"—"_s},
        {Json("2024-13-01T10:00:00"), u"—"_s},
        {Json("2024-05-01X18:30:00"), u"—"_s},
        {Json("sometime after lunch, roughly"), u"—"_s},
        {Json(20240501), u"—"_s},
    };
    for (const DateCase &c : dates) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(cashDate(c.value), c.shown);
    }
}

TEST(CashReportFormatTest, AWallClockTimeThisTerminalsZoneSkipsStillReadsAsWritten)
{
    // 02:30 on that day does not exist in Berlin: clocks went from 02:00 to 03:00.
    const ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(cashDate(Json("2024-03-31T02:30:00+05:00")), u"31 Mar 2024, 02:30"_s);
    EXPECT_EQ(cashDate(Json("2024-10-27 02:30:00")), u"27 Oct 2024, 02:30"_s);
}

TEST(CashReportFormatTest, LabelsOfFiguresAndMovements)
{
    const std::pair<QString, QString> cases[] = {
        {u"cash_in"_s, u"Cash sale (including tips)"_s},
        {u"cash_out"_s, u"Cash refund"_s},
        {u"opening_amount"_s, u"Starting float"_s},
        {u"drops"_s, u"Safe / bank drops"_s},
        {u"drop"_s, u"Cash drop"_s},
        {u"tip_out"_s, u"Tip out"_s},
        {u"tip_outs"_s, u"Tip out"_s},
        {u"no_sale"_s, u"Record no-sale"_s},
        {u"variance"_s, u"Over / short"_s},
        {u"adjustments"_s, u"Legacy adjustments"_s},
        {u"petty_cash"_s, u"petty cash"_s},
        {u"_float__top_up"_s, u" float  top up"_s},
        {QString(), QString()},
    };
    for (const auto &[key, label] : cases)
        EXPECT_EQ(cashLabel(key), label) << key.toStdString();
}

TEST(CashReportFormatTest, TheScreenHidesZeroFiguresButTheFourKeyOnesInKeyOrder)
{
    const Json figures = json::member(cashReportTestAnswer()["data"], "reconciliation");
    const QList<CashReconciliationRow> rows =
        cashReconciliationRows(CashDrawerFigures::fromJson(figures), u"MVR"_s);
    const QList<CashReconciliationRow> expected = {
        {u"opening_amount"_s, u"Starting float"_s, u"MVR 0.00"_s},
        {u"cash_sales"_s, u"Cash collected (including tips)"_s, u"MVR 1,234.50"_s},
        {u"paid_out"_s, u"Paid out"_s, u"MVR 120.00"_s},
        {u"expected_amount"_s, u"Expected in drawer"_s, u"MVR 1,114.50"_s},
        {u"actual_amount"_s, u"Counted cash"_s, u"MVR 1,112.00"_s},
        {u"variance"_s, u"Over / short"_s, u"MVR -2.50"_s},
    };
    EXPECT_EQ(rows, expected) << "paid in 0 hidden, adjustments null and the rest absent";

    // A key figure that is null or absent shows no row; not an object shows none at all.
    const Json open{{"opening_amount", 0}, {"actual_amount", nullptr}, {"variance", "x"}};
    QStringList keys;
    for (const CashReconciliationRow &row :
         cashReconciliationRows(CashDrawerFigures::fromJson(open), u"MVR"_s))
        keys << row.key;
    EXPECT_EQ(keys, (QStringList{u"opening_amount"_s, u"variance"_s}));
    EXPECT_TRUE(cashReconciliationRows(CashDrawerFigures::fromJson(Json::array({1, 2})), u"MVR"_s)
                    .isEmpty());
}

TEST(CashReportDocumentTest, AnAnswerWithoutAReconciliationMapIsRefused)
{
    const Json refused[] = {
        Json{{"data", Json::array({{{"reconciliation", Json::object()}}})}},
        Json{{"data", {{"currency", "MVR"}}}},
        Json{{"data", {{"reconciliation", Json::array()}}}},
        Json{{"data", {{"reconciliation", "0"}}}},
        Json{{"message", "ok"}},
        Json::array(),
        // Figures without the session or its currency count nobody's cash.
        Json{{"data", {{"reconciliation", Json::object()}, {"currency", "MVR"}}}},
        Json{{"data",
              {{"reconciliation", Json::object()},
               {"currency", "MVR"},
               {"session", Json::array()}}}},
        Json{
            {"data",
             {{"reconciliation", Json::object()}, {"currency", 462}, {"session", Json::object()}}}},
    };
    for (const Json &answer : refused) {
        SCOPED_TRACE(answer.dump());
        try {
            readCashReport(answer, false, u"cds-1"_s);
            ADD_FAILURE() << "read";
        } catch (const AppException &error) {
            EXPECT_EQ(error.message(), u"Invalid cash reconciliation report."_s);
        }
    }

    // The timezone and the audit trail are read leniently.
    const Json odd{{"data",
                    {{"reconciliation", {{"opening_amount", 10}}},
                     {"currency", "MVR"},
                     {"timezone", 5},
                     {"session", {{"id", "cds-1"}, {"opened_at_local", "2026-01-05T09:00:00"}}},
                     {"transactions", Json::array({"cash_in", {{"type", "paid_in"}}, 7})}}}};
    const CashReport report = readCashReport(odd, true, u"cds-1"_s);
    EXPECT_EQ(report.currency, u"MVR"_s);
    EXPECT_EQ(report.timezone, QString());
    EXPECT_EQ(report.openedAt, u"2026-01-05T09:00:00"_s);
    EXPECT_EQ(report.closedAt, QString());
    EXPECT_EQ(report.reconciliation.cents(u"opening_amount"_s), 1000);
    ASSERT_EQ(report.transactions.size(), 1) << "entries that are no movement are dropped";
    EXPECT_EQ(report.transactions.first().type(), u"paid_in"_s);

    // A figure beyond the shop's range is no report.
    Json huge = odd;
    huge["data"]["reconciliation"]["expected_amount"] = 5e9;
    EXPECT_THROW(readCashReport(huge, true, u"cds-1"_s), AppException);
    const Json noList{{"data",
                       {{"reconciliation", Json::object()},
                        {"currency", "MVR"},
                        {"session", Json::object()},
                        {"transactions", "none"}}}};
    EXPECT_TRUE(readCashReport(noList, false, u"cds-1"_s).transactions.isEmpty());
}

TEST(CashReportDocumentTest, TheFileNameIsOneCleanBaseNameWhateverTheId)
{
    struct Case {
        bool final;
        QString id;
        QString name;
    };
    const Case cases[] = {
        {true, u"cds-bistro-0c"_s, u"cash-z-cds-bistro-0c.pdf"_s},
        {false, u"cds-bistro-1"_s, u"cash-x-cds-bistro-1.pdf"_s},
        {false, u"../../.config/autostart/run"_s, u"cash-x-.._.._.config_autostart_run.pdf"_s},
        {true, u"C:\\Windows\\evil"_s, u"cash-z-C__Windows_evil.pdf"_s},
        {true, u"a?b*c|d\n"_s, u"cash-z-a_b_c_d_.pdf"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const QString name = cashReportFileName(c.final, c.id);
        EXPECT_EQ(name, c.name);
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\'));
    }
}

TEST(CashReportDocumentTest, TheLinesListEveryFigureSentAndEachMovement)
{
    using Kind = CashReportLine::Kind;
    const CashReport z = readCashReport(cashReportTestAnswer(), true, u"cds-9"_s);
    const QList<CashReportLine> expected = {
        {Kind::heading, u"End-of-session cash report (Z)"_s, {}},
        {Kind::text, u"Session: cds-9"_s, {}},
        {Kind::text, u"Currency: MVR | Timezone: Indian/Maldives"_s, {}},
        {Kind::text, u"Opened: 5 Jan 2026, 09:00"_s, {}},
        {Kind::text, u"Closed: 5 Jan 2026, 23:40"_s, {}},
        {Kind::gap, {}, {}},
        {Kind::figure, u"Starting float"_s, u"MVR 0.00"_s},
        {Kind::figure, u"Cash collected (including tips)"_s, u"MVR 1,234.50"_s},
        {Kind::figure, u"Paid in"_s, u"MVR 0.00"_s},
        {Kind::figure, u"Paid out"_s, u"MVR 120.00"_s},
        {Kind::figure, u"Expected in drawer"_s, u"MVR 1,114.50"_s},
        {Kind::figure, u"Counted cash"_s, u"MVR 1,112.00"_s},
        {Kind::figure, u"Over / short"_s, u"MVR -2.50"_s},
        {Kind::gap, {}, {}},
        {Kind::section, u"Audit activity"_s, {}},
        {Kind::movement, u"Paid out | MVR 1,000.00 | Movement number 0 | Fathimath Zahir"_s, {}},
        {Kind::movement, u"Cash sale (including tips) | MVR 1,001.00 |  | Fathimath Zahir"_s, {}},
        {Kind::movement, u"petty cash | MVR 1,002.00 | Movement number 2 | "_s, {}},
    };
    EXPECT_EQ(cashReportLines(z), expected);

    CashReport x = z;
    x.final = false;
    const QList<CashReportLine> lines = cashReportLines(x);
    EXPECT_EQ(lines.first().text, u"Mid-shift cash report (X)"_s);
    EXPECT_EQ(lines.size(), expected.size() - 1);
    for (const CashReportLine &line : lines)
        EXPECT_FALSE(line.text.startsWith(u"Closed: "_s)) << "an open session has no close";
}

TEST(CashReportDocumentTest, ThePdfCarriesTheReportOnPagesOfTheChosenFormat)
{
    const CashReport z = readCashReport(cashReportTestAnswer(), true, u"cds-9"_s);
    struct Case {
        CashReportPageFormat format;
        QString name;
        QSizeF points;
    };
    const Case cases[] = {
        {CashReportPageFormat::a4, u"A4"_s, QSizeF(595, 842)},
        {CashReportPageFormat::letter, u"Letter"_s, QSizeF(612, 792)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(cashReportPageFormatName(c.format), c.name);
        const CashReportPdf pdf = cashReportPdf(z, c.format);
        const CashReportReadBack read(pdf.bytes);
        ASSERT_EQ(read.document->status(), QPdfDocument::Status::Ready);
        ASSERT_EQ(read.pages(), 1);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_EQ(read.document->pagePointSize(0).toSize(), c.points.toSize());
        const QString text = read.text(0);
        for (const QString &shown :
             {u"End-of-session cash report (Z)"_s, u"Session: cds-9"_s,
              u"Currency: MVR | Timezone: Indian/Maldives"_s, u"Closed: 5 Jan 2026, 23:40"_s,
              u"Paid in"_s, u"Audit activity"_s, u"Over / short"_s, u"MVR -2.50"_s,
              u"petty cash | MVR 1,002.00 | Movement number 2 |"_s})
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in\n"
                                              << text.toStdString();
        EXPECT_GE(text.count(u"MVR 0.00"_s), 2) << "the zero float and the zero paid in";
        EXPECT_FALSE(text.contains(u"Legacy adjustments"_s)) << "a null figure is not sent";
    }
}

TEST(CashReportDocumentTest, ALongAuditFlowsOverPagesAndNeverCrossesTheBottomMargin)
{
    const CashReport z = readCashReport(cashReportTestAnswer(5000), true, u"cds-9"_s);
    for (const CashReportPageFormat format :
         {CashReportPageFormat::a4, CashReportPageFormat::letter}) {
        SCOPED_TRACE(cashReportPageFormatName(format).toStdString());
        const CashReportPage page = cashReportPage(format);
        const CashReportPdf pdf = cashReportPdf(z, format);
        const CashReportReadBack read(pdf.bytes);
        ASSERT_GT(read.pages(), 20);
        EXPECT_EQ(pdf.pages, read.pages());
        EXPECT_TRUE(read.text(0).contains(u"End-of-session cash report (Z)"_s));
        EXPECT_FALSE(read.text(0).contains(u"Movement number 4997"_s));
        EXPECT_TRUE(read.text(read.pages() - 1).contains(u"Movement number 4997"_s));
        EXPECT_EQ(read.allText().count(u"Movement number "_s), 3333) << "each movement once";
        for (const int at : {0, read.pages() / 2, read.pages() - 1}) {
            double lowest = 0;
            for (const QPolygonF &box : read.document->getAllText(at).bounds())
                lowest = std::max(lowest, box.boundingRect().bottom());
            EXPECT_GT(lowest, 0);
            EXPECT_LE(lowest, page.size.height() - page.margin + 0.5) << "page " << at;
        }
    }
}
