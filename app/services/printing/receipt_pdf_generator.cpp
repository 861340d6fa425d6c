#include "services/printing/receipt_pdf_generator.h"

#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/text_utils.h"
#include "services/printing/pdf_exact_page.h"
#include "services/printing/receipt_codes.h"
#include "services/printing/receipt_fonts.h"
#include "services/printing/receipt_formatters.h"
#include "services/printing/receipt_logo_loader.h"

#include <QtCore/QBuffer>
#include <QtCore/QLoggingCategory>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelvra {

Q_LOGGING_CATEGORY(lcReceiptPdf, "kelvra.ReceiptPdf")

namespace {

const QColor kReceiptLightGrey(189, 189, 189);
const QColor kReceiptMidGrey(117, 117, 117);
constexpr double kReceiptPairSpacing = 8;
constexpr double kReceiptPairRunSpacing = 2;
constexpr double kReceiptQtyColumn = 30;
constexpr double kReceiptLogoHeight = 60;
constexpr double kReceiptBarcodeWidth = 120;
constexpr double kReceiptBarcodeHeight = 30;
constexpr double kReceiptQrSize = 60;

struct ReceiptTextStyle {
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool strike = false;
};

constexpr ReceiptTextStyle receiptRegular(double size)
{
    return ReceiptTextStyle{size, false, false, false};
}
constexpr ReceiptTextStyle receiptBold(double size)
{
    return ReceiptTextStyle{size, true, false, false};
}

double receiptFontScale(const QString &fontSize)
{
    if (fontSize == QLatin1String("small"))
        return 0.85;
    if (fontSize == QLatin1String("medium"))
        return 1.0;
    if (fontSize == QLatin1String("large"))
        return 1.2;
    throw std::invalid_argument(
        QStringLiteral("Unsupported receipt font size: %1").arg(fontSize).toStdString());
}

QString receiptText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

bool receiptAbove0(const std::optional<Money> &value)
{
    return value && value->cents() > 0;
}

// One text laid out for a width: its lines, their height and the widest line.
struct ReceiptLaidText {
    std::shared_ptr<QTextLayout> layout;
    double height = 0;
    double width = 0;
};

// The texts the measuring pass laid out, handed to the drawing pass in the same order: both
// passes take the same steps, so the n-th text asked for is the same text.
struct ReceiptLaidTexts {
    std::vector<ReceiptLaidText> texts;
    size_t next = 0;
    bool replaying = false;
};

// Draws the receipt column top to bottom, or, without a painter, only measures it: the same
// steps run twice, once to learn the roll's height and once on a page of that height. On a
// sheet a block that would cross the page's foot starts the next page; both runs break alike.
class ReceiptCanvas {
public:
    ReceiptCanvas(QPaintDevice *metrics, QPainter *painter, ReceiptLaidTexts &laidTexts,
                  QString family, double scale, double left, double top, double width)
        : m_metrics(metrics)
        , m_painter(painter)
        , m_laidTexts(laidTexts)
        , m_family(std::move(family))
        , m_scale(scale)
        , m_left(left)
        , m_top(top)
        , m_y(top)
        , m_width(width)
    {}

    double y() const { return m_y; }
    double width() const { return m_width; }
    void gap(double points) { m_y += points; }

    // Pages end at `bottom`; `newPage` turns to the next (none while only measuring).
    void paginate(double bottom, std::function<void()> newPage)
    {
        m_bottom = bottom;
        m_newPage = std::move(newPage);
    }

    // What `content` draws, on one page: measured first, and moved on to the next page when it
    // would not fit below.
    void together(const std::function<void(ReceiptCanvas &)> &content)
    {
        room(measured(content));
        content(*this);
    }

    ReceiptLaidText lay(const QString &text, const ReceiptTextStyle &style, double width,
                        Qt::Alignment align, int maxLines = 0) const
    {
        if (m_laidTexts.replaying && m_laidTexts.next < m_laidTexts.texts.size())
            return m_laidTexts.texts[m_laidTexts.next++];
        ReceiptLaidText laid = layNew(text, style, width, align, maxLines);
        if (!m_laidTexts.replaying)
            m_laidTexts.texts.push_back(laid);
        return laid;
    }

    ReceiptLaidText layNew(const QString &text, const ReceiptTextStyle &style, double width,
                           Qt::Alignment align, int maxLines) const
    {
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QFont font = receipt_fonts::font(m_family, style.size * m_scale, style.bold, style.italic);
        font.setStrikeOut(style.strike);
        ReceiptLaidText laid;
        laid.layout = std::make_shared<QTextLayout>(shown, font, m_metrics);
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laid.layout->setTextOption(option);
        laid.layout->beginLayout();
        for (int count = 0; maxLines <= 0 || count < maxLines; ++count) {
            QTextLine line = laid.layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(qMax(1.0, width));
            line.setPosition(QPointF(0, laid.height));
            laid.height += line.height();
            laid.width = qMax(laid.width, line.naturalTextWidth());
        }
        laid.layout->endLayout();
        return laid;
    }

    double naturalWidth(const QString &text, const ReceiptTextStyle &style) const
    {
        return lay(text, style, 1e6, Qt::AlignLeft, 1).width;
    }

    void draw(const ReceiptLaidText &laid, double x, double y) const
    {
        if (!m_painter)
            return;
        m_painter->setPen(Qt::black);
        laid.layout->draw(m_painter, QPointF(x, y));
    }

    // A paragraph over the full width (less an indent), wrapped.
    void text(const QString &text, const ReceiptTextStyle &style, Qt::Alignment align,
              double indent = 0)
    {
        const ReceiptLaidText laid = lay(text, style, m_width - indent, align);
        room(laid.height);
        draw(laid, m_left + indent, m_y);
        m_y += laid.height;
    }

    void fill(const QRectF &rect, const QColor &colour) const
    {
        if (m_painter)
            m_painter->fillRect(rect, colour);
    }

    // 40 segments, grey and white by turns: a dashed line of 20 dashes.
    void divider()
    {
        const double segment = m_width / 40.0;
        room(1);
        for (int i = 0; i < 40; i += 2)
            fill(QRectF(m_left + i * segment, m_y, segment, 1), kReceiptLightGrey);
        m_y += 1;
    }

    void rule(const QColor &colour)
    {
        room(1);
        fill(QRectF(m_left, m_y, m_width, 1), colour);
        m_y += 1;
    }

    // Label and value side by side, 8 points apart, the pair centred; a pair wider than the
    // column puts its value on a second line 2 points lower.
    void pair(const QString &label, const ReceiptTextStyle &labelStyle, const QString &value,
              const ReceiptTextStyle &valueStyle)
    {
        const bool singleLines =
            !label.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\n'));
        // Laid out once on one unbounded line: measured and, when the pair fits, drawn.
        const ReceiptLaidText first = lay(label, labelStyle, 1e6, Qt::AlignLeft, 1);
        const ReceiptLaidText second = lay(value, valueStyle, 1e6, Qt::AlignLeft, 1);
        if (singleLines && first.width + kReceiptPairSpacing + second.width <= m_width) {
            room(qMax(first.height, second.height));
            const double x =
                m_left + (m_width - first.width - kReceiptPairSpacing - second.width) / 2;
            draw(first, x, m_y);
            draw(second, x + first.width + kReceiptPairSpacing, m_y);
            m_y += qMax(first.height, second.height);
            return;
        }
        text(label, labelStyle, Qt::AlignHCenter);
        m_y += kReceiptPairRunSpacing;
        text(value, valueStyle, Qt::AlignHCenter);
    }

    // Text on the left, an amount on the right (compact item lines).
    void spread(const QString &left, const ReceiptTextStyle &leftStyle, const QString &right,
                const ReceiptTextStyle &rightStyle)
    {
        const double rightWidth = qMin(naturalWidth(right, rightStyle), m_width);
        const double leftWidth = qMax(1.0, m_width - rightWidth - kReceiptPairSpacing);
        const ReceiptLaidText first = lay(left, leftStyle, leftWidth, Qt::AlignLeft);
        const ReceiptLaidText second = lay(right, rightStyle, rightWidth + 1, Qt::AlignRight);
        room(qMax(first.height, second.height));
        draw(first, m_left, m_y);
        draw(second, m_left + m_width - rightWidth - 1, m_y);
        m_y += qMax(first.height, second.height);
    }

    struct Cell {
        QString text;
        ReceiptTextStyle style;
        Qt::Alignment align;
        int maxLines = 0;
    };
    // Item (3 shares), Qty (30 points), Price and Total (1 share each).
    void columns(const Cell &item, const Cell &qty, const Cell &price, const Cell &total)
    {
        const double share = qMax(1.0, (m_width - kReceiptQtyColumn) / 5.0);
        const double widths[] = {3 * share, kReceiptQtyColumn, share, share};
        const Cell *cells[] = {&item, &qty, &price, &total};
        ReceiptLaidText laid[4];
        double height = 0;
        for (int i = 0; i < 4; ++i) {
            laid[i] = lay(cells[i]->text, cells[i]->style, widths[i], cells[i]->align,
                          cells[i]->maxLines);
            height = qMax(height, laid[i].height);
        }
        room(height);
        double x = m_left;
        for (int i = 0; i < 4; ++i) {
            draw(laid[i], x, m_y);
            x += widths[i];
        }
        m_y += height;
    }

    void image(const QImage &picture, double height)
    {
        QSizeF size(picture.width(), picture.height());
        size.scale(QSizeF(m_width, height), Qt::KeepAspectRatio);
        room(size.height());
        if (m_painter) {
            const QRectF target(m_left + (m_width - size.width()) / 2, m_y, size.width(),
                                size.height());
            m_painter->save();
            m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
            m_painter->drawImage(target, picture);
            m_painter->restore();
        }
        m_y += size.height();
    }

    // Bars above their human-readable text, the whole 120 by 30 points.
    void barcode(const std::vector<bool> &modules, const QString &caption,
                 const ReceiptTextStyle &style)
    {
        const ReceiptLaidText laid = lay(caption, style, kReceiptBarcodeWidth, Qt::AlignHCenter);
        const double barsHeight = qMax(10.0, kReceiptBarcodeHeight - laid.height);
        room(qMax(kReceiptBarcodeHeight, barsHeight + laid.height));
        const double left = m_left + (m_width - kReceiptBarcodeWidth) / 2;
        const double module = kReceiptBarcodeWidth / double(modules.size());
        for (size_t i = 0; i < modules.size();) {
            if (!modules[i]) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < modules.size() && modules[end])
                ++end;
            fill(QRectF(left + i * module, m_y, (end - i) * module, barsHeight), Qt::black);
            i = end;
        }
        draw(laid, left, m_y + barsHeight);
        m_y += qMax(kReceiptBarcodeHeight, barsHeight + laid.height);
    }

    void qr(const receipt_codes::QrModules &code)
    {
        const double left = m_left + (m_width - kReceiptQrSize) / 2;
        const double module = kReceiptQrSize / code.size;
        room(kReceiptQrSize);
        for (int y = 0; y < code.size; ++y) {
            for (int x = 0; x < code.size;) {
                if (!code.at(x, y)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < code.size && code.at(end, y))
                    ++end;
                fill(QRectF(left + x * module, m_y + y * module, (end - x) * module, module),
                     Qt::black);
                x = end;
            }
        }
        m_y += kReceiptQrSize;
    }

    // A full-width box with a 1-point border and 8 points of padding around `content`.
    void box(const QColor &border, const std::function<void(ReceiptCanvas &)> &content)
    {
        constexpr double padding = 8;
        // A box is never split: its content is measured first.
        room(measured(content) + 2 * (1 + padding));
        ReceiptCanvas inner(m_metrics, m_painter, m_laidTexts, m_family, m_scale,
                            m_left + 1 + padding, m_y + 1 + padding, m_width - 2 * (1 + padding));
        content(inner);
        const double height = inner.y() + padding + 1 - m_y;
        fill(QRectF(m_left, m_y, m_width, 1), border);
        fill(QRectF(m_left, m_y + height - 1, m_width, 1), border);
        fill(QRectF(m_left, m_y, 1, height), border);
        fill(QRectF(m_left + m_width - 1, m_y, 1, height), border);
        m_y += height;
    }

private:
    // Starts the next page when `height` more would cross this one's foot; a block taller than
    // a page is drawn at the top of one all the same.
    void room(double height)
    {
        if (m_bottom <= 0 || m_y + height <= m_bottom || m_y <= m_top)
            return;
        if (m_newPage)
            m_newPage();
        m_y = m_top;
    }

    // How tall `content` is in this column, drawn nowhere. Both runs measure it at the same
    // step, so the texts it lays out stay in the order the drawing run replays them.
    double measured(const std::function<void(ReceiptCanvas &)> &content) const
    {
        ReceiptCanvas dry(m_metrics, nullptr, m_laidTexts, m_family, m_scale, m_left, 0, m_width);
        content(dry);
        return dry.y();
    }

    QPaintDevice *m_metrics;
    QPainter *m_painter;
    ReceiptLaidTexts &m_laidTexts;
    QString m_family;
    double m_scale;
    double m_left;
    double m_top;
    double m_y;
    double m_width;
    double m_bottom = 0; // none: a roll
    std::function<void()> m_newPage;
};

QString receiptPaymentMethodText(const QString &method)
{
    const QString lower = method.toLower();
    if (lower == QLatin1String("cash"))
        return QStringLiteral("Cash");
    if (lower == QLatin1String("card"))
        return QStringLiteral("Card");
    if (lower == QLatin1String("bank_transfer"))
        return QStringLiteral("Bank Transfer");
    return method;
}

QString receiptQrPayload(const ReceiptData &data, const ReceiptSettingsModel &settings)
{
    const QString kind = settings.qrCodeContent();
    if (kind == QLatin1String("custom")) {
        const QString custom = receiptText(settings.qrCodeCustomUrl());
        return custom.isEmpty() ? data.orderNumber() : custom;
    }
    if (kind == QLatin1String("loyalty")) {
        const QString email = receiptText(data.customerEmail());
        return QStringLiteral("loyalty:") + (email.isEmpty() ? data.orderNumber() : email);
    }
    return QStringLiteral("order:") + data.orderNumber();
}

QString receiptSocialLine(const ReceiptSocialHandles &handles)
{
    QStringList parts;
    const std::pair<const char *, std::optional<QString>> entries[] = {
        {"FB: ", handles.facebook()},
        {"IG: ", handles.instagram()},
        {"X: ", handles.twitter()},
        {"TT: ", handles.tiktok()},
    };
    for (const auto &[prefix, handle] : entries) {
        if (handle && !handle->isEmpty())
            parts << QLatin1String(prefix) + *handle;
    }
    return parts.join(QStringLiteral("   "));
}

// The receipt column: every block in its order, on a painting or a measuring canvas.
class ReceiptColumn {
public:
    ReceiptColumn(const ReceiptData &data, const ReceiptSettingsModel &settings,
                  const ReceiptResolvedBranding &branding, const QImage &logo)
        : m_data(data)
        , m_settings(settings)
        , m_branding(branding)
        , m_logo(logo)
    {}

    void build(ReceiptCanvas &canvas) const
    {
        header(canvas);
        section(canvas);
        orderInfo(canvas);
        section(canvas);
        items(canvas);
        section(canvas);
        // The totals are read together: never split over two pages.
        canvas.together([this](ReceiptCanvas &page) { totals(page); });
        section(canvas);
        paymentInfo(canvas);
        if (m_settings.showCustomerCredit())
            creditSection(canvas);
        if (m_settings.showCustomerInfo() && !receiptText(m_data.customerName()).isEmpty()) {
            section(canvas);
            customerInfo(canvas);
        }
        const QString note = receiptText(m_data.note());
        if (!note.isEmpty()) {
            canvas.gap(8);
            canvas.box(kReceiptLightGrey, [&note](ReceiptCanvas &inner) {
                inner.text(QStringLiteral("Note:"), receiptBold(8), Qt::AlignLeft);
                inner.text(note, receiptRegular(8), Qt::AlignLeft);
            });
        }
        canvas.gap(16);
        footer(canvas);
    }

private:
    QString money(const Money &amount) const
    {
        return ReceiptFormatters::currency(m_data.currency(), m_settings, amount);
    }
    // "MVR 120.00/kg" for a line priced per unit.
    QString unitPrice(const ReceiptItem &item) const
    {
        QString text = money(item.unitPrice());
        if (item.priceUnit() && !item.priceUnit()->isEmpty())
            text += QLatin1Char('/') + *item.priceUnit();
        return text;
    }

    static void section(ReceiptCanvas &canvas)
    {
        canvas.gap(8);
        canvas.divider();
        canvas.gap(8);
    }

    void header(ReceiptCanvas &canvas) const
    {
        QString title = receiptText(m_settings.headerText());
        if (title.isEmpty())
            title = receiptText(m_branding.headerText());
        if (title.isEmpty())
            title = m_data.storeName();
        QStringList address = m_branding.address();
        if (address.isEmpty() && !receiptText(m_data.storeAddress()).isEmpty())
            address << *m_data.storeAddress();
        QString phone = receiptText(m_branding.phone());
        if (phone.isEmpty())
            phone = receiptText(m_data.storePhone());
        QString email = receiptText(m_branding.email());
        if (email.isEmpty())
            email = receiptText(m_data.storeEmail());

        const auto line = [&canvas](const QString &text) {
            canvas.text(text, receiptRegular(8), Qt::AlignHCenter);
        };
        if (!m_logo.isNull()) {
            canvas.image(m_logo, kReceiptLogoHeight);
            canvas.gap(6);
        }
        canvas.text(title, receiptBold(16), Qt::AlignHCenter);
        if (const QString subtext = receiptText(m_settings.headerSubtext()); !subtext.isEmpty())
            line(subtext);
        if (m_settings.showAddress()) {
            for (const QString &addressLine : address)
                line(addressLine);
        }
        if (m_settings.showPhone() && !phone.isEmpty())
            line(QStringLiteral("Tel: ") + phone);
        if (m_settings.showEmail() && !email.isEmpty())
            line(email);
        if (const QString website = receiptText(m_branding.website());
            m_settings.showWebsite() && !website.isEmpty()) {
            line(website);
        }
        if (const QString taxId = receiptText(m_branding.taxId());
            m_settings.showTaxId() && !taxId.isEmpty()) {
            line(m_settings.taxIdLabel() + QStringLiteral(": ") + taxId);
        }
        for (const QString &custom : m_settings.customHeaderLines())
            line(custom);
    }

    void orderInfo(ReceiptCanvas &canvas) const
    {
        if (m_settings.showOrderNumber())
            canvas.pair(QStringLiteral("Order:"), receiptRegular(9), m_data.orderNumber(),
                        receiptBold(9));
        if (m_settings.showDateTime()) {
            canvas.pair(QStringLiteral("Date:"), receiptRegular(9),
                        ReceiptFormatters::dateTime(m_data.date(), m_settings), receiptRegular(9));
        }
        if (const QString staff = receiptText(m_data.staffName());
            m_settings.showCashierName() && !staff.isEmpty()) {
            canvas.pair(QStringLiteral("Served by:"), receiptRegular(9), staff, receiptRegular(9));
        }
    }

    void itemDetails(ReceiptCanvas &canvas, const ReceiptItem &item) const
    {
        const ReceiptTextStyle detail = receiptRegular(7);
        if (const QString sku = receiptText(item.sku());
            m_settings.showItemSku() && !sku.isEmpty()) {
            canvas.text(QStringLiteral("SKU: ") + sku, detail, Qt::AlignLeft, 4);
        }
        if (m_settings.showModifiers()) {
            for (const QString &modifier : item.modifiers())
                canvas.text(QStringLiteral("+ ") + modifier, detail, Qt::AlignLeft, 8);
        }
        if (m_settings.showOriginalPrice() && item.originalPrice() &&
            *item.originalPrice() > item.unitPrice()) {
            ReceiptTextStyle struck = detail;
            struck.strike = true;
            canvas.text(QStringLiteral("Was: ") + money(*item.originalPrice()), struck,
                        Qt::AlignLeft, 4);
        }
        if (m_settings.showItemDiscount() && receiptAbove0(item.discount())) {
            canvas.text(QStringLiteral("Discount: -") + money(*item.discount()), detail,
                        Qt::AlignLeft, 4);
        }
        if (const QString note = receiptText(item.note());
            m_settings.showItemNotes() && !note.isEmpty()) {
            ReceiptTextStyle italic = detail;
            italic.italic = true;
            canvas.text(QStringLiteral("Note: ") + note, italic, Qt::AlignLeft, 4);
        }
    }

    void items(ReceiptCanvas &canvas) const
    {
        const bool compact = m_settings.paperSize() == QLatin1String("58mm") ||
                             m_settings.fontSize() == QLatin1String("large");
        if (compact) {
            canvas.text(QStringLiteral("Items"), receiptBold(8), Qt::AlignLeft);
        } else {
            canvas.columns({QStringLiteral("Item"), receiptBold(8), Qt::AlignLeft},
                           {QStringLiteral("Qty"), receiptBold(8), Qt::AlignHCenter},
                           {QStringLiteral("Price"), receiptBold(8), Qt::AlignRight},
                           {QStringLiteral("Total"), receiptBold(8), Qt::AlignRight});
        }
        canvas.gap(4);
        for (const ReceiptItem &item : m_data.items()) {
            canvas.gap(2);
            if (compact) {
                canvas.text(item.displayName(), receiptBold(8), Qt::AlignLeft);
                canvas.spread(item.quantityDisplay() + QStringLiteral(" x ") + unitPrice(item),
                              receiptRegular(8), money(item.lineTotal()), receiptBold(8));
            } else {
                canvas.columns({item.displayName(), receiptRegular(8), Qt::AlignLeft, 2},
                               {item.quantityDisplay(), receiptRegular(8), Qt::AlignHCenter},
                               {unitPrice(item), receiptRegular(8), Qt::AlignRight},
                               {money(item.lineTotal()), receiptRegular(8), Qt::AlignRight});
            }
            itemDetails(canvas, item);
            canvas.gap(2);
        }
    }

    void totalsRow(ReceiptCanvas &canvas, const QString &label, const Money &amount) const
    {
        canvas.gap(1);
        canvas.pair(label, receiptRegular(9), money(amount), receiptRegular(9));
        canvas.gap(1);
    }

    void totals(ReceiptCanvas &canvas) const
    {
        if (m_settings.showSubtotal())
            totalsRow(canvas, QStringLiteral("Subtotal"), m_data.subtotal());
        if (m_settings.showDiscountTotal() && receiptAbove0(m_data.discountAmount())) {
            const QString code = receiptText(m_data.discountCode());
            totalsRow(canvas,
                      code.isEmpty() ? QStringLiteral("Discount")
                                     : QStringLiteral("Discount (%1)").arg(code),
                      -*m_data.discountAmount());
            if (m_settings.showSavings())
                totalsRow(canvas, QStringLiteral("You saved"), *m_data.discountAmount());
        }
        if (m_settings.showServiceCharge() && receiptAbove0(m_data.serviceCharge()))
            totalsRow(canvas, QStringLiteral("Service"), *m_data.serviceCharge());
        if (m_settings.showTaxBreakdown() && m_data.taxAmount().cents() > 0) {
            QString label = receiptText(m_data.taxLabel());
            if (label.isEmpty())
                label = QStringLiteral("Tax (%1%)").arg(QString::number(m_data.taxRate(), 'f', 0));
            totalsRow(canvas, label, m_data.taxAmount());
            if (m_settings.showTaxInclusiveNote() && m_data.pricesIncludeTax()) {
                canvas.gap(1);
                canvas.text(QStringLiteral("(prices include tax)"),
                            ReceiptTextStyle{7, false, true, false}, Qt::AlignHCenter);
                canvas.gap(1);
            }
        }
        if (receiptAbove0(m_data.tipAmount())) {
            totalsRow(canvas,
                      m_data.tipPercent() ? QStringLiteral("Tip (%1%)").arg(*m_data.tipPercent())
                                          : QStringLiteral("Tip"),
                      *m_data.tipAmount());
        }
        if (receiptAbove0(m_data.giftCardAmount())) {
            // The code is a bearer secret: paper shows its last four characters only.
            const QString code = receiptText(m_data.giftCardCode());
            totalsRow(canvas,
                      code.isEmpty() ? QStringLiteral("Gift Card")
                                     : QStringLiteral("Gift Card (%1)").arg(maskGiftCardCode(code)),
                      -*m_data.giftCardAmount());
        }
        if (receiptAbove0(m_data.storeCreditAmount()))
            totalsRow(canvas, QStringLiteral("Store Credit"), -*m_data.storeCreditAmount());
        canvas.gap(4);
        canvas.rule(kReceiptMidGrey);
        canvas.gap(4);
        canvas.pair(QStringLiteral("TOTAL"), receiptBold(12), money(m_data.total()),
                    receiptBold(12));
        canvas.gap(4);
        canvas.rule(kReceiptMidGrey);
    }

    void paymentInfo(ReceiptCanvas &canvas) const
    {
        if (m_settings.showPaymentMethod()) {
            canvas.pair(QStringLiteral("Payment Method:"), receiptRegular(9),
                        receiptPaymentMethodText(m_data.paymentMethod()), receiptBold(9));
        }
        if (m_settings.showAmountDue()) {
            canvas.pair(QStringLiteral("Amount Paid:"), receiptRegular(9),
                        money(m_data.amountPaid()), receiptRegular(9));
        }
        if (receiptAbove0(m_data.creditAmount())) {
            canvas.pair(QStringLiteral("Charged to Account:"), receiptRegular(9),
                        money(*m_data.creditAmount()), receiptBold(9));
        }
        if (m_settings.showChangeDue() && receiptAbove0(m_data.changeAmount())) {
            canvas.pair(QStringLiteral("Change:"), receiptRegular(9), money(*m_data.changeAmount()),
                        receiptBold(9));
        }
    }

    void creditSection(ReceiptCanvas &canvas) const
    {
        struct Row {
            QString label;
            Money amount;
            bool bold;
        };
        QList<Row> rows;
        if (m_settings.showCreditAmountOnReceipt() && receiptAbove0(m_data.storeCreditAmount()))
            rows.append({QStringLiteral("Credit Used"), *m_data.storeCreditAmount(), false});
        if (m_settings.showCreditBalance() && m_data.creditBalance())
            rows.append({QStringLiteral("Balance"), *m_data.creditBalance(), true});
        if (m_settings.showCreditLimit() && m_data.creditLimit())
            rows.append({QStringLiteral("Credit Limit"), *m_data.creditLimit(), false});
        if (m_settings.showAvailableCredit() && m_data.availableCredit())
            rows.append({QStringLiteral("Available"), *m_data.availableCredit(), false});
        if (rows.isEmpty())
            return;
        section(canvas);
        canvas.text(m_settings.creditSectionTitle(), receiptBold(10), Qt::AlignHCenter);
        canvas.gap(4);
        for (const Row &row : rows) {
            canvas.pair(row.label, receiptRegular(9), money(row.amount),
                        row.bold ? receiptBold(9) : receiptRegular(9));
        }
        if (!m_settings.creditFooterNote().isEmpty()) {
            canvas.gap(4);
            canvas.text(m_settings.creditFooterNote(), receiptRegular(8), Qt::AlignHCenter);
        }
    }

    void customerInfo(ReceiptCanvas &canvas) const
    {
        canvas.text(QStringLiteral("Customer:"), receiptBold(9), Qt::AlignLeft);
        canvas.text(*m_data.customerName(), receiptRegular(8), Qt::AlignLeft);
        if (const QString email = receiptText(m_data.customerEmail()); !email.isEmpty())
            canvas.text(email, receiptRegular(8), Qt::AlignLeft);
        if (const QString phone = receiptText(m_data.customerPhone()); !phone.isEmpty())
            canvas.text(phone, receiptRegular(8), Qt::AlignLeft);
    }

    void footer(ReceiptCanvas &canvas) const
    {
        QString footerText = m_settings.footerText();
        if (footerText.isEmpty())
            footerText = receiptText(m_data.thankYouMessage());
        if (!footerText.isEmpty())
            canvas.text(footerText, receiptRegular(9), Qt::AlignHCenter);
        for (const QString &line : m_settings.customFooterLines())
            canvas.text(line, receiptRegular(8), Qt::AlignHCenter);
        if (const QString policy = receiptText(m_settings.returnPolicyText()); !policy.isEmpty()) {
            canvas.gap(6);
            canvas.text(policy, receiptRegular(7), Qt::AlignHCenter);
        }
        if (m_settings.showSignatureLine()) {
            canvas.gap(24);
            canvas.rule(kReceiptMidGrey);
            canvas.gap(2);
            canvas.text(QStringLiteral("Signature"), receiptRegular(7), Qt::AlignHCenter);
        }
        if (m_settings.showBarcode()) {
            const QString content = QString(m_data.orderNumber()).remove(QLatin1Char('#'));
            if (const auto modules = receipt_codes::code128Modules(content)) {
                canvas.gap(8);
                canvas.barcode(*modules, content, receiptRegular(8));
            } else {
                qCWarning(lcReceiptPdf).noquote()
                    << "ReceiptPdfGenerator: order number cannot be a barcode:" << content;
            }
        }
        if (m_settings.showQrCode()) {
            if (const auto code = receipt_codes::qrModules(receiptQrPayload(m_data, m_settings))) {
                canvas.gap(8);
                canvas.qr(*code);
            }
        }
        if (m_settings.socialHandles().hasAny()) {
            canvas.gap(6);
            canvas.text(receiptSocialLine(m_settings.socialHandles()), receiptRegular(7),
                        Qt::AlignHCenter);
        }
        if (const QString survey = receiptText(m_settings.surveyUrl());
            m_settings.showSurveyUrl() && !survey.isEmpty()) {
            canvas.gap(6);
            canvas.text(QStringLiteral("Tell us how we did:"), receiptRegular(7), Qt::AlignHCenter);
            canvas.text(survey, receiptRegular(7), Qt::AlignHCenter);
        }
    }

    const ReceiptData &m_data;
    const ReceiptSettingsModel &m_settings;
    const ReceiptResolvedBranding &m_branding;
    const QImage &m_logo;
};

} // namespace

ReceiptPdfGenerator::ReceiptPdfGenerator()
    : m_logos(ReceiptLogoLoader::shared())
{}

ReceiptPdfGenerator::ReceiptPdfGenerator(ReceiptLogoLoader &logos)
    : m_logos(logos)
{}

ReceiptPageFormat ReceiptPdfGenerator::pageFormatFor(const ReceiptSettingsModel &settings)
{
    const QString size = settings.paperSize();
    if (size == QLatin1String("58mm"))
        return ReceiptPageFormat{58.0 * 72.0 / 25.4, std::nullopt};
    if (size == QLatin1String("80mm"))
        return ReceiptPageFormat{80.0 * 72.0 / 25.4, std::nullopt};
    if (size == QLatin1String("a4"))
        return ReceiptPageFormat{595.28, 841.89};
    if (size == QLatin1String("letter"))
        return ReceiptPageFormat{612.0, 792.0};
    throw std::invalid_argument(
        QStringLiteral("Unsupported receipt paper size: %1").arg(size).toStdString());
}

ReceiptPdfDocument ReceiptPdfGenerator::layout(const ReceiptData &data,
                                               const ReceiptSettingsModel &settings,
                                               const ReceiptResolvedBranding &branding,
                                               const QImage &logo)
{
    const QString family = receipt_fonts::familyFor(settings.fontFamily());
    const double scale = receiptFontScale(settings.fontSize());
    const ReceiptPageFormat format = pageFormatFor(settings);
    const double contentWidth = format.width - 2 * format.margin;
    const ReceiptColumn column(data, settings, branding, logo);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSizeF pageSize;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit is one point
        writer.setCreator(QStringLiteral("Kelvra POS"));
        writer.setTitle(QStringLiteral("Receipt %1").arg(data.orderNumber()));

        ReceiptLaidTexts laidTexts;
        ReceiptCanvas measure(&writer, nullptr, laidTexts, family, scale, format.margin,
                              format.margin, contentWidth);
        if (format.height)
            measure.paginate(*format.height - format.margin, {});
        column.build(measure);
        // Whole points, as the writer keeps them, so the content sits where it was measured.
        const double height =
            format.height ? *format.height : std::ceil(measure.y() + format.margin);
        pageSize = QSizeF(format.width, height);
        writer.setPageLayout(
            QPageLayout(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));

        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(QRectF(QPointF(0, 0), pageSize));
        laidTexts.replaying = true;
        ReceiptCanvas canvas(&writer, &painter, laidTexts, family, scale, format.margin,
                             format.margin, contentWidth);
        if (format.height)
            canvas.paginate(*format.height - format.margin, [&writer] { writer.newPage(); });
        column.build(canvas);
        painter.end();
    }
    return ReceiptPdfDocument{pdfWithExactPageSize(buffer.data(), pageSize), pageSize};
}

QCoro::Task<ReceiptPdfDocument> ReceiptPdfGenerator::generate(ReceiptData data,
                                                              ReceiptSettingsModel settings,
                                                              ReceiptResolvedBranding branding)
{
    // Settings the layout cannot honour fail before anything is fetched.
    receipt_fonts::familyFor(settings.fontFamily());
    receiptFontScale(settings.fontSize());
    pageFormatFor(settings);

    QImage logo;
    const QString logoAddress = receiptText(branding.logoUrl());
    if (settings.showLogo() && !logoAddress.isEmpty()) {
        const ReceiptLogoLoader::Result result = co_await m_logos.load(logoAddress);
        if (result.ok())
            logo = result.image;
        else
            qCWarning(lcReceiptPdf).noquote()
                << "ReceiptPdfGenerator: failed to load logo: " + result.error;
    }
    // On the pool: laying out and writing a long receipt costs the window tens of milliseconds
    // at the moment a sale completes. The fonts were registered above, on this thread.
    auto laying = runInThreadPool(
        [data = std::move(data), settings = std::move(settings), branding = std::move(branding),
         logo = std::move(logo)] { return layout(data, settings, branding, logo); });
    co_return co_await std::move(laying);
}

} // namespace kelvra
