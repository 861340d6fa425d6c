#include "features/restaurant/payments/state/cash_report_document.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "features/restaurant/payments/state/cash_report.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/file_save.h"
#include "services/printing/receipt_fonts.h"
#include "session/entries/cash_drawer_api_provider.h"

#include <QtCore/QBuffer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextLayout>

#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr double kCashReportHeadingPoints = 18;
constexpr double kCashReportTextPoints = 10.5;
// Above and below the heading, a figure and a movement.
constexpr double kCashReportHeadingPad = 6;
constexpr double kCashReportRowPad = 4;
constexpr double kCashReportTextPad = 2;
constexpr double kCashReportGap = 16;
// Kept between a figure's label and its amount.
constexpr double kCashReportAmountRoom = 12;
constexpr double kCashReportPointsPerCm = 72.0 / 2.54;

QString cashReportText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// A stamp as cashDate reads it: null is none, anything else its text.
QString cashReportStamp(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

// Draws the lines top to bottom, starting a new page before a line would cross the bottom
// margin.
class CashReportCanvas {
public:
    CashReportCanvas(QPdfWriter &writer, QPainter &painter, const CashReportPage &page)
        : m_writer(writer)
        , m_painter(painter)
        , m_left(page.margin)
        , m_top(page.margin)
        , m_width(page.size.width() - 2 * page.margin)
        , m_bottom(page.size.height() - page.margin)
        , m_y(page.margin)
    {
        const QString family = receipt_fonts::familyFor(u"sans"_s);
        m_regular = receipt_fonts::font(family, kCashReportTextPoints, false);
        m_bold = receipt_fonts::font(family, kCashReportTextPoints, true);
        m_heading = receipt_fonts::font(family, kCashReportHeadingPoints, true);
    }

    int pages() const { return m_pages; }

    void draw(const CashReportLine &line)
    {
        using Kind = CashReportLine::Kind;
        switch (line.kind) {
        case Kind::heading:
            paragraph(line.text, m_heading, kCashReportHeadingPad);
            break;
        case Kind::text:
            paragraph(line.text, m_regular, kCashReportTextPad);
            break;
        case Kind::section:
            paragraph(line.text, m_bold, kCashReportTextPad);
            break;
        case Kind::movement:
            paragraph(line.text, m_regular, kCashReportRowPad);
            break;
        case Kind::figure:
            figure(line.text, line.amount);
            break;
        case Kind::gap:
            // A gap at the foot of a page is the page break itself.
            m_y = std::min(m_y + kCashReportGap, m_bottom);
            break;
        }
    }

private:
    // Room for `height` more points on this page, else the next page.
    void makeRoom(double height)
    {
        if (m_y + height <= m_bottom || m_y == m_top)
            return;
        m_writer.newPage();
        ++m_pages;
        m_y = m_top;
    }

    // Wrapped to the width; a long one continues on the next page line by line.
    void paragraph(const QString &text, const QFont &font, double pad)
    {
        QTextLayout layout(text, font, &m_writer);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        const int count = layout.lineCount();
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout.lineAt(i);
            const double above = i == 0 ? pad : 0;
            const double below = i == count - 1 ? pad : 0;
            makeRoom(above + line.height() + below);
            m_y += above;
            line.draw(&m_painter, QPointF(m_left, m_y - line.y()));
            m_y += line.height() + below;
        }
    }

    void figure(const QString &label, const QString &amount)
    {
        const QFontMetricsF metrics(m_regular, &m_writer);
        const double height = metrics.height();
        makeRoom(2 * kCashReportRowPad + height);
        m_y += kCashReportRowPad;
        const double amountWidth = std::min(metrics.horizontalAdvance(amount), m_width);
        const double labelWidth = std::max(0.0, m_width - amountWidth - kCashReportAmountRoom);
        m_painter.setFont(m_regular);
        m_painter.drawText(QRectF(m_left, m_y, labelWidth, height), Qt::AlignLeft | Qt::AlignTop,
                           metrics.elidedText(label, Qt::ElideRight, labelWidth));
        m_painter.drawText(QRectF(m_left + m_width - amountWidth, m_y, amountWidth, height),
                           Qt::AlignRight | Qt::AlignTop, amount);
        m_y += height + kCashReportRowPad;
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    QFont m_regular;
    QFont m_bold;
    QFont m_heading;
    double m_left;
    double m_top;
    double m_width;
    double m_bottom;
    double m_y;
    int m_pages = 1;
};

} // namespace

CashReport readCashReport(const Json &answer, bool final, const QString &sessionId)
{
    const Json &data = json::member(answer, "data");
    const Json &reconciliation = json::member(data, "reconciliation");
    // A report without its session or currency cannot say whose cash it counts.
    if (!data.is_object() || !reconciliation.is_object() ||
        !json::member(data, "session").is_object() || !json::member(data, "currency").is_string())
        throw AppException(QString::fromLatin1(kCashReportInvalidMessage));
    CashReport report;
    report.final = final;
    report.sessionId = sessionId;
    report.reconciliation = CashDrawerFigures::fromJson(reconciliation);
    report.currency = cashReportText(json::member(data, "currency"));
    report.timezone = cashReportText(json::member(data, "timezone"));
    const Json &session = json::member(data, "session");
    report.openedAt = cashReportStamp(json::member(session, "opened_at_local"));
    report.closedAt = cashReportStamp(json::member(session, "closed_at_local"));
    if (const Json &movements = json::member(data, "transactions"); movements.is_array()) {
        for (const Json &movement : movements) {
            if (movement.is_object())
                report.transactions.append(CashDrawerMovement::fromJson(movement));
        }
    }
    return report;
}

QCoro::Task<std::optional<CashReport>> loadCashReport(ProviderContainer &container, bool final,
                                                      QString sessionId,
                                                      std::function<bool()> wanted)
{
    const std::shared_ptr<CashDrawerApi> api = container.read(cashDrawerApiProvider);
    auto fetching = final ? api->zReport(sessionId) : api->xReport(sessionId);
    const Json answer = co_await std::move(fetching);
    CashReport report = readCashReport(answer, final, sessionId);
    // A caller gone meanwhile hears nothing more, and its container may be gone with it.
    if (!wanted())
        co_return std::nullopt;
    if (container.read(cashDrawerApiProvider) != api)
        throw AppException(u"Restaurant changed while loading the cash report. Reopen it "
                           "for the selected restaurant."_s);
    co_return report;
}

QString cashReportHeading(bool final)
{
    return final ? u"End-of-session cash report (Z)"_s : u"Mid-shift cash report (X)"_s;
}

QString cashReportFileName(bool final, const QString &sessionId)
{
    // Separators inside the id stay part of the one name rather than cutting it.
    QString id = sessionId;
    id.replace(u'/', u'_').replace(u'\\', u'_');
    const QString name = (final ? u"cash-z-"_s : u"cash-x-"_s) + id + u".pdf"_s;
    return cleanFileName(name, u"pdf"_s, u"cash-report"_s);
}

QString cashReportPageFormatName(CashReportPageFormat format)
{
    return format == CashReportPageFormat::letter ? u"Letter"_s : u"A4"_s;
}

CashReportPage cashReportPage(CashReportPageFormat format)
{
    if (format == CashReportPageFormat::letter)
        return {QSizeF(612, 792), 72};
    return {QSizeF(595.28, 841.89), 2 * kCashReportPointsPerCm};
}

QList<CashReportLine> cashReportLines(const CashReport &report)
{
    using Kind = CashReportLine::Kind;
    QList<CashReportLine> lines;
    lines.reserve(report.transactions.size() + 24);
    lines.append({Kind::heading, cashReportHeading(report.final), {}});
    lines.append({Kind::text, u"Session: "_s + report.sessionId, {}});
    lines.append(
        {Kind::text, u"Currency: "_s + report.currency + u" | Timezone: "_s + report.timezone, {}});
    lines.append({Kind::text, u"Opened: "_s + cashDate(report.openedAt), {}});
    if (report.final)
        lines.append({Kind::text, u"Closed: "_s + cashDate(report.closedAt), {}});
    lines.append({Kind::gap, {}, {}});
    // Every figure the server sent, zeros included: the paper is the full record.
    for (const QString &key : cashReconciliationKeys()) {
        const std::optional<qint64> cents = report.reconciliation.cents(key);
        if (!cents)
            continue;
        lines.append({Kind::figure, cashLabel(key), cashMoneyCents(report.currency, *cents)});
    }
    lines.append({Kind::gap, {}, {}});
    lines.append({Kind::section, u"Audit activity"_s, {}});
    for (const CashDrawerMovement &movement : report.transactions) {
        lines.append({Kind::movement,
                      cashLabel(movement.type()) + u" | "_s +
                          cashMoneyCents(report.currency, movement.amountCents()) + u" | "_s +
                          movement.reason() + u" | "_s + movement.performerName(),
                      {}});
    }
    return lines;
}

CashReportPdf cashReportPdf(const CashReport &report, CashReportPageFormat format)
{
    const CashReportPage page = cashReportPage(format);
    const QList<CashReportLine> lines = cashReportLines(report);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit is one point
        writer.setCreator(u"Kelvra POS"_s);
        writer.setTitle(cashReportHeading(report.final));
        const QPageSize size(format == CashReportPageFormat::letter ? QPageSize::Letter
                                                                    : QPageSize::A4);
        writer.setPageLayout(
            QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter(&writer);
        painter.setPen(Qt::black);
        CashReportCanvas canvas(writer, painter, page);
        for (const CashReportLine &line : lines)
            canvas.draw(line);
        painter.end();
        pages = canvas.pages();
    }
    return {buffer.data(), pages};
}

} // namespace kelvra
