#include "features/register/ui/payment_order_card.h"

#include "data/images/product_image_loader.h"
#include "data/models/sale/cart_state.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/checkout_address_picker.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPaymentWideLinesMaxHeight = 300;

QLabel *paymentIconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

void paymentBold(QLabel *label, bool bold = true)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

QString paymentInitial(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? u"?"_s : trimmed.left(1).toUpper();
}

} // namespace

QLabel *paymentText(const QString &text, const char *role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QString::fromLatin1(role));
    return label;
}

void clearPaymentLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        else if (QLayout *inner = item->layout())
            clearPaymentLayout(inner);
        delete item;
    }
}

QString paymentCss(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

void setPaymentStyleSheet(QWidget *widget, const QString &sheet)
{
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// ---- order card ----------------------------------------------------------------------------

PaymentOrderCard::PaymentOrderCard(ProviderContainer &container, bool compact, QWidget *parent)
    : QFrame(parent)
    , m_compact(compact)
{
    setObjectName(compact ? u"paymentCompactOrderCard"_s : u"paymentOrderCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 16 : 20, 16, compact ? 16 : 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(paymentIconLabel(LineIcon::longReceipt, colors.primary, 24, this));
    QLabel *title = paymentText(u"Order Summary"_s, compact ? "titleMedium" : "titleLarge", this);
    paymentBold(title);
    m_count = paymentText(QString(), "bodyMedium", this);
    m_count->setObjectName(u"paymentItemCount"_s);
    m_count->setProperty("muted", true);
    if (compact) {
        header->addWidget(title, 1);
        header->addWidget(m_count);
    } else {
        auto *titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(title);
        titles->addWidget(m_count);
        header->addLayout(titles, 1);
    }
    column->addLayout(header);

    m_customer = new QWidget(this);
    m_customer->setObjectName(u"paymentCustomerStrip"_s);
    m_customerLayout = new QVBoxLayout(m_customer);
    m_customerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_customer);

    m_address = new CheckoutAddressSection(container, this);
    column->addWidget(m_address);

    m_lines = new PaymentLinesView(compact, this);
    m_lines->setObjectName(u"paymentLines"_s);
    connect(m_lines, &PaymentLinesView::rowsAdded, this, [this] { fitLinesScroll(); });
    if (compact) {
        column->addWidget(m_lines);
    } else {
        m_linesScroll = new QScrollArea(this);
        m_linesScroll->setObjectName(u"paymentLinesScroll"_s);
        m_linesScroll->setFrameShape(QFrame::NoFrame);
        m_linesScroll->setWidgetResizable(true);
        m_linesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_linesScroll->setWidget(m_lines);
        m_linesScroll->setMaximumHeight(kPaymentWideLinesMaxHeight);
        m_linesScroll->viewport()->installEventFilter(this);
        column->addWidget(m_linesScroll);
    }

    m_summary = new QWidget(this);
    m_summary->setObjectName(u"paymentSummary"_s);
    m_summaryLayout = new QVBoxLayout(m_summary);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(8);
    column->addWidget(m_summary);
}

void PaymentOrderCard::refresh(const PaymentSummaryInput &input)
{
    m_count->setText(QString::number(input.cart.totalItems()) + u" items"_s);
    rebuildCustomer(input.cart);
    rebuildLines(input.cart, input.currency);
    rebuildSummary(input);
}

void PaymentOrderCard::rebuildCustomer(const CartState &cart)
{
    clearPaymentLayout(m_customerLayout);
    const std::optional<CustomerModel> &customer = cart.customer();
    m_customer->setVisible(customer.has_value());
    if (!customer)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    auto *strip = new QFrame(m_customer);
    strip->setObjectName(u"paymentCustomer"_s);
    strip->setStyleSheet(
        u"QFrame#paymentCustomer { background-color: %1; border-radius: 10px; }"
        u" QLabel { background: transparent; }"_s.arg(paymentCss(colors.surfaceContainerHighest)));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const int avatarSize = m_compact ? 28 : 36;
    QLabel *avatar = paymentText(paymentInitial(customer->displayName()), "titleSmall", strip);
    avatar->setObjectName(u"paymentCustomerAvatar"_s);
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(
        u"QLabel#paymentCustomerAvatar { background-color: %1; color: %2; "
        u"border-radius: %3px; }"_s
            .arg(paymentCss(colors.primaryContainer), paymentCss(colors.onPrimaryContainer))
            .arg(avatarSize / 2));
    row->addWidget(avatar);
    QLabel *name = paymentText(customer->displayName(), "titleSmall", strip);
    name->setObjectName(u"paymentCustomerName"_s);
    paymentBold(name);
    if (m_compact) {
        row->addWidget(name, 1);
    } else {
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(name);
        const std::optional<QString> contact = customer->email() && !customer->email()->isEmpty()
                                                   ? customer->email()
                                                   : customer->phone();
        if (contact && !contact->isEmpty()) {
            QLabel *line = paymentText(*contact, "bodySmall", strip);
            line->setObjectName(u"paymentCustomerContact"_s);
            line->setProperty("muted", true);
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
        QLabel *orders = paymentText(QString::number(customer->ordersCount()) + u" orders"_s,
                                     "labelSmall", strip);
        orders->setObjectName(u"paymentCustomerOrders"_s);
        orders->setStyleSheet(
            u"QLabel#paymentCustomerOrders { background-color: %1; color: %2; "
            u"border-radius: 10px; padding: 2px 8px; }"_s.arg(
                paymentCss(colors.secondaryContainer), paymentCss(colors.onSecondaryContainer)));
        row->addWidget(orders);
    }
    m_customerLayout->addWidget(strip);
}

void PaymentOrderCard::rebuildLines(const CartState &cart, const QString &currency)
{
    m_lines->setLines(cart, currency);
    fitLinesScroll();
}

void PaymentOrderCard::fitLinesScroll()
{
    if (!m_linesScroll)
        return;
    // As tall as the lines up to the cap; beyond it the list scrolls inside the card.
    const int width = m_linesScroll->viewport()->width();
    const int height =
        std::min(kPaymentWideLinesMaxHeight,
                 width > 0 ? m_lines->heightForWidth(width) : m_lines->sizeHint().height());
    if (m_linesScroll->height() != height || m_linesScroll->minimumHeight() != height)
        m_linesScroll->setFixedHeight(height);
}

bool PaymentOrderCard::eventFilter(QObject *watched, QEvent *event)
{
    // A title that wraps or not changes the rows' heights with the width.
    if (m_linesScroll && watched == m_linesScroll->viewport() && event->type() == QEvent::Resize)
        fitLinesScroll();
    return QFrame::eventFilter(watched, event);
}

QWidget *PaymentOrderCard::summaryRow(const PaymentSummaryRow &row, const char *role,
                                      bool emphasised, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *widget = new QWidget(parent);
    widget->setObjectName(u"paymentRow_"_s + row.key);
    auto *line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (row.key == u"discount"_s)
        line->addWidget(paymentIconLabel(LineIcon::offer, material::green700(), 16, widget));
    else if (row.key == u"shipping"_s)
        line->addWidget(
            paymentIconLabel(LineIcon::localShipping, colors.onSurfaceVariant, 16, widget));
    QLabel *label = paymentText(row.label, role, widget);
    label->setObjectName(u"label"_s);
    line->addWidget(label, 1);
    QLabel *value = paymentText(row.value, role, widget);
    value->setObjectName(u"value"_s);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (row.tone == PaymentRowTone::discount)
        value->setStyleSheet(u"color: %1;"_s.arg(paymentCss(material::green700())));
    if (emphasised)
        paymentBold(value);
    line->addWidget(value);
    return widget;
}

void PaymentOrderCard::rebuildSummary(const PaymentSummaryInput &input)
{
    clearPaymentLayout(m_summaryLayout);
    const ColorScheme &colors = appliedTheme().colors();
    m_summaryLayout->addWidget(divider(m_summary));
    for (const PaymentSummaryRow &row : paymentSummaryRows(input, m_compact))
        m_summaryLayout->addWidget(summaryRow(row, "bodyMedium", false, m_summary));
    if (m_compact) {
        m_summaryLayout->addWidget(divider(m_summary));
        QWidget *total =
            summaryRow({u"total"_s, u"Total"_s,
                        paymentMoney(paymentCompactTotalCents(input.model), input.currency)},
                       "titleMedium", true, m_summary);
        total->findChild<QLabel *>(u"value"_s)
            ->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.primary)));
        m_summaryLayout->addWidget(total);
        return;
    }
    auto *box = new QFrame(m_summary);
    box->setObjectName(u"paymentTotals"_s);
    QColor tint = colors.primary;
    tint.setAlpha(20);
    box->setStyleSheet(u"QFrame#paymentTotals { background-color: %1; border-radius: 12px; }"
                       u" QLabel { background: transparent; }"_s.arg(paymentCss(tint)));
    auto *totals = new QVBoxLayout(box);
    totals->setContentsMargins(16, 12, 16, 12);
    totals->setSpacing(6);
    bool first = true;
    for (const PaymentSummaryRow &row : paymentWideTotals(input)) {
        QWidget *widget = summaryRow(row, first ? "titleLarge" : "bodyMedium", first, box);
        if (first) {
            for (QLabel *label : widget->findChildren<QLabel *>())
                label->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.primary)));
        }
        first = false;
        totals->addWidget(widget);
    }
    m_summaryLayout->addWidget(box);
}

QLabel *PaymentOrderCard::rowValue(const QString &key) const
{
    auto *row = m_summary->findChild<QWidget *>(u"paymentRow_"_s + key);
    return row ? row->findChild<QLabel *>(u"value"_s) : nullptr;
}

QLabel *PaymentOrderCard::rowLabel(const QString &key) const
{
    auto *row = m_summary->findChild<QWidget *>(u"paymentRow_"_s + key);
    return row ? row->findChild<QLabel *>(u"label"_s) : nullptr;
}

QStringList PaymentOrderCard::rowKeys() const
{
    QStringList keys;
    for (QWidget *child : m_summary->findChildren<QWidget *>()) {
        if (child->objectName().startsWith(u"paymentRow_"_s))
            keys << child->objectName().mid(11);
    }
    return keys;
}

int PaymentOrderCard::lineCount() const
{
    return int(m_lines->lines().size());
}

// ---- lines ---------------------------------------------------------------------------------

namespace {

constexpr int kPaymentLinePadding = 4;
constexpr int kPaymentLineGap = 12;
constexpr int kPaymentLineSpacing = 8;
// Rows added per turn of the event loop past the first screenful.
constexpr qsizetype kPaymentLinesPerSlice = 40;

QFont paymentLineFont(TextStyleRole role, bool bold)
{
    QFont font = appliedTheme().font(role);
    font.setBold(bold);
    return font;
}

} // namespace

PaymentLinesView::PaymentLinesView(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fill.setInterval(0);
    connect(&m_fill, &QTimer::timeout, this, [this] { addSlice(); });
}

void PaymentLinesView::setLines(const CartState &cart, const QString &currency)
{
    m_items = cart.items();
    m_currency = currency;
    m_next = 0;
    m_lines.clear();
    m_shownTitles.clear();
    m_pressedRow = -1;
    addRows(rowsCoveringWindow());
    if (isFilling())
        m_fill.start();
    else
        m_fill.stop();
}

int PaymentLinesView::rowsCoveringWindow() const
{
    // Rows at their shortest: enough of them reach below the window whatever the titles.
    const QFontMetrics title(paymentLineFont(TextStyleRole::bodyMedium, true));
    const QFontMetrics detail(paymentLineFont(TextStyleRole::bodySmall, false));
    const int thumb = m_compact ? 40 : 48;
    const int between = m_compact ? kPaymentLineSpacing
                                  : 2 * kPaymentLineSpacing + appliedTheme().divider().thickness;
    const int row = 2 * kPaymentLinePadding +
                    std::max(thumb, title.lineSpacing() + 2 + detail.lineSpacing()) + between;
    const QWidget *shown = window();
    int reach = shown ? shown->height() : 0;
    if (const QScreen *display = screen(); reach <= 0 && display)
        reach = display->availableGeometry().height();
    return std::max(1, reach / std::max(1, row) + 1);
}

void PaymentLinesView::addSlice()
{
    addRows(kPaymentLinesPerSlice);
    if (!isFilling())
        m_fill.stop();
    Q_EMIT rowsAdded();
}

void PaymentLinesView::addRows(qsizetype count)
{
    const qsizetype first = m_next;
    const qsizetype end = std::min(m_items.size(), m_next + std::max<qsizetype>(count, 0));
    if (first == end && first > 0)
        return;
    const QFontMetrics title(paymentLineFont(TextStyleRole::bodyMedium, true));
    m_lines.reserve(m_items.size());
    bool photos = false;
    for (qsizetype at = first; at < end; ++at) {
        const CartItem &item = m_items.at(at);
        Line line;
        line.title = item.displayTitle();
        qint64 amount = 0;
        if (m_compact) {
            if (item.soldByWeight() && item.weight().value_or(0) > 0)
                line.detail =
                    item.displayQuantity() + u" × "_s +
                    paymentMoney(item.unitPriceCents().value_or(item.priceCents()), m_currency);
            else
                line.detail = QString::number(item.quantity()) + u" × "_s +
                              paymentMoney(item.priceCents(), m_currency);
            amount = item.subtotalCents();
        } else {
            line.detail = paymentMoney(item.priceCents(), m_currency) + u" × "_s +
                          QString::number(item.quantity());
            amount = item.totalCents();
        }
        line.amount = paymentMoney(amount, m_currency);
        if (item.imageUrl() && !item.imageUrl()->trimmed().isEmpty()) {
            line.imageUrl = *item.imageUrl();
            photos = true;
        }
        line.titleWidth = line.title.contains(u'\n') ? std::numeric_limits<int>::max()
                                                     : title.horizontalAdvance(line.title);
        line.amountWidth = title.horizontalAdvance(line.amount);
        m_lines.append(std::move(line));
    }
    m_next = end;
    if (photos && !m_watchingPhotos) {
        // A photo another view decoded is drawn here too.
        m_watchingPhotos = true;
        connect(&ProductImageLoader::shared(), &ProductImageLoader::imageReady, this,
                [this](const QString &url) {
                    for (const Line &line : std::as_const(m_lines))
                        if (line.imageUrl == url) {
                            update();
                            return;
                        }
                });
    }
    m_geometries.clear();
    updateGeometry();
    if (first == 0) {
        update();
        return;
    }
    // The rows above stay as drawn; only where the new ones go is painted, if it shows.
    const QRect added = rowRect(int(first));
    if (!added.isNull())
        update(QRect(0, added.top(), width(), height() - added.top()));
}

const PaymentLinesView::Geometry &PaymentLinesView::geometryFor(int width) const
{
    // A layout asks for a few widths in turn (its hint, then the width it gives): each is
    // worked out once per set of lines, from the widths measured in setLines alone.
    for (const Geometry &known : m_geometries)
        if (known.width == width)
            return known;
    if (m_geometries.size() >= 4)
        m_geometries.erase(m_geometries.begin());
    Geometry geometry;
    geometry.width = width;
    const int thumb = m_compact ? 40 : 48;
    const QFontMetrics title(paymentLineFont(TextStyleRole::bodyMedium, true));
    const QFontMetrics detail(paymentLineFont(TextStyleRole::bodySmall, false));
    const int between = m_compact ? kPaymentLineSpacing
                                  : 2 * kPaymentLineSpacing + appliedTheme().divider().thickness;
    geometry.tops.reserve(std::size_t(m_lines.size()));
    geometry.heights.reserve(std::size_t(m_lines.size()));
    int y = 0;
    for (const Line &line : std::as_const(m_lines)) {
        // The wide form gives a title that does not fit its line a second one.
        const int lines = !m_compact && line.titleWidth > titleWidth(line, width) ? 2 : 1;
        const int texts = title.lineSpacing() * lines + 2 + detail.lineSpacing();
        const int height = 2 * kPaymentLinePadding + std::max({thumb, texts, title.lineSpacing()});
        if (!geometry.tops.empty())
            y += between;
        geometry.tops.push_back(y);
        geometry.heights.push_back(height);
        y += height;
    }
    geometry.total = y;
    m_geometries.push_back(std::move(geometry));
    return m_geometries.back();
}

int PaymentLinesView::titleWidth(const Line &line, int width) const
{
    const int thumb = m_compact ? 40 : 48;
    return std::max(24, width - thumb - 2 * kPaymentLineGap - line.amountWidth);
}

QStringList PaymentLinesView::shownTitle(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return {};
    const Line &line = m_lines.at(row);
    const int width = titleWidth(line, this->width());
    if (line.titleWidth <= width)
        return {line.title};
    // Cut at a word, worked out for the rows that are drawn only.
    const QString key = QString::number(row) + u':' + QString::number(width);
    auto known = m_shownTitles.constFind(key);
    if (known == m_shownTitles.cend()) {
        QStringList shown = elidedLines(
            line.title, paymentLineFont(TextStyleRole::bodyMedium, true), width, m_compact ? 1 : 2);
        if (shown.isEmpty())
            shown << QString();
        known = m_shownTitles.insert(key, shown);
    }
    return *known;
}

QRect PaymentLinesView::rowRect(int row) const
{
    const Geometry &geometry = geometryFor(width());
    if (row < 0 || row >= int(geometry.tops.size()))
        return {};
    return QRect(0, geometry.tops[std::size_t(row)], width(), geometry.heights[std::size_t(row)]);
}

QRect PaymentLinesView::thumbnailRect(int row) const
{
    const QRect box = rowRect(row);
    const int thumb = m_compact ? 40 : 48;
    return box.isNull() ? QRect() : QRect(0, box.top() + kPaymentLinePadding, thumb, thumb);
}

QSize PaymentLinesView::sizeHint() const
{
    return QSize(320, heightForWidth(width() > 0 ? width() : 320));
}

QSize PaymentLinesView::minimumSizeHint() const
{
    return QSize(120, 0);
}

int PaymentLinesView::heightForWidth(int width) const
{
    return geometryFor(width).total;
}

int PaymentLinesView::rowAt(const QPoint &point) const
{
    const Geometry &geometry = geometryFor(width());
    const auto after = std::upper_bound(geometry.tops.begin(), geometry.tops.end(), point.y());
    if (after == geometry.tops.begin())
        return -1;
    const int row = int(after - geometry.tops.begin()) - 1;
    return point.y() < geometry.tops[std::size_t(row)] + geometry.heights[std::size_t(row)] ? row
                                                                                            : -1;
}

void PaymentLinesView::loadImage(const QString &url)
{
    if (m_requested.contains(url))
        return;
    m_requested.insert(url);
    const int thumb = m_compact ? 40 : 48;
    const int side = int(std::floor(thumb * devicePixelRatioF()));
    m_tasks.start(
        [](QPointer<PaymentLinesView> self, QString address, QSize decode) -> QCoro::Task<> {
            const QImage image = co_await ProductImageLoader::shared().load(address, decode);
            if (self && !image.isNull())
                self->update();
        }(QPointer<PaymentLinesView>(this), url, QSize(side, side)),
        u"[PaymentLines] photo"_s);
}

void PaymentLinesView::paintEvent(QPaintEvent *event)
{
    const Geometry &geometry = geometryFor(width());
    if (geometry.tops.empty())
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const QColor text = palette().color(QPalette::WindowText);
    const QFont titleFont = paymentLineFont(TextStyleRole::bodyMedium, true);
    const QFont detailFont = paymentLineFont(TextStyleRole::bodySmall, false);
    const QFontMetrics title(titleFont);
    const QFontMetrics detail(detailFont);
    const int thumb = m_compact ? 40 : 48;
    const int side = int(std::floor(thumb * devicePixelRatioF()));
    const DividerStyle &rule = appliedTheme().divider();
    QPainter painter(this);
    const QRect exposed = event->rect();
    // Only the rows the exposed area meets: a search, not a walk over the sale.
    auto first = std::upper_bound(geometry.tops.begin(), geometry.tops.end(), exposed.top());
    int row = first == geometry.tops.begin() ? 0 : int(first - geometry.tops.begin()) - 1;
    for (; row < int(geometry.tops.size()); ++row) {
        const int top = geometry.tops[std::size_t(row)];
        if (top > exposed.bottom())
            break;
        const Line &line = m_lines.at(row);
        if (!m_compact && row > 0) {
            painter.fillRect(
                QRect(0, top - kPaymentLineSpacing - rule.thickness, width(), rule.thickness),
                rule.color);
        }
        // The photo, or the shopping bag while there is none.
        const QRect box(0, top + kPaymentLinePadding, thumb, thumb);
        std::optional<QImage> photo;
        if (!line.imageUrl.isEmpty()) {
            photo = ProductImageLoader::shared().cached(line.imageUrl, QSize(side, side));
            if (!photo)
                loadImage(line.imageUrl);
        }
        if (photo && !photo->isNull()) {
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(box, 8, 8);
            painter.setClipPath(clip);
            const QSize scaled = photo->size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(
                box.center() - QPoint(scaled.width(), scaled.height()) / 2 + QPoint(1, 1), scaled);
            painter.drawImage(target, *photo);
            painter.restore();
        } else {
            const int icon = thumb / 2;
            paintLineIcon(painter,
                          QRectF(box.center() - QPointF(icon, icon) / 2 + QPointF(0.5, 0.5),
                                 QSizeF(icon, icon)),
                          LineIcon::shoppingBag, colors.onSurfaceVariant);
        }
        // Title and detail beside it, the amount on the right.
        const int amountWidth = line.amountWidth;
        const int textLeft = thumb + kPaymentLineGap;
        const int textWidth = titleWidth(line, width());
        // The texts in the middle of the row, beside the photo; the amount on the title's line.
        const QStringList titleLines = shownTitle(row);
        const int texts = title.lineSpacing() * int(titleLines.size()) + 2 + detail.lineSpacing();
        const int content = geometry.heights[std::size_t(row)] - 2 * kPaymentLinePadding;
        int y = top + kPaymentLinePadding + std::max(0, content - texts) / 2;
        painter.setPen(text);
        painter.setFont(titleFont);
        painter.drawText(QRect(width() - amountWidth, y, amountWidth, title.lineSpacing()),
                         Qt::AlignRight | Qt::AlignVCenter, line.amount);
        for (const QString &shown : titleLines) {
            painter.drawText(QRect(textLeft, y, textWidth, title.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter, shown);
            y += title.lineSpacing();
        }
        painter.setPen(colors.onSurfaceVariant);
        painter.setFont(detailFont);
        painter.drawText(QRect(textLeft, y + 2, textWidth, detail.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         detail.elidedText(line.detail, Qt::ElideRight, textWidth));
    }
}

void PaymentLinesView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void PaymentLinesView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::PaletteChange) {
        m_geometries.clear();
        m_shownTitles.clear();
        updateGeometry();
        update();
    }
}

void PaymentLinesView::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    m_pressedRow = row >= 0 && !m_lines.at(row).imageUrl.isEmpty() &&
                           event->button() == Qt::LeftButton &&
                           thumbnailRect(row).contains(event->position().toPoint())
                       ? row
                       : -1;
    if (m_pressedRow < 0)
        QWidget::mousePressEvent(event);
}

void PaymentLinesView::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = std::exchange(m_pressedRow, -1);
    if (row < 0 || row >= m_lines.size() ||
        !thumbnailRect(row).contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QStringList urls{m_lines.at(row).imageUrl};
    const QString title = m_lines.at(row).title;
    Q_EMIT viewerRequested(urls, title);
    // The viewer belongs to the window, not to the list that opened it.
    startDetached(showProductImageViewer(this, urls, title), u"[PaymentLines] viewer"_s);
}

// ---- progress card -------------------------------------------------------------------------

PaymentProgressCard::PaymentProgressCard(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"paymentProgress"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    m_title = paymentText(QString(), "labelLarge", this);
    m_title->setObjectName(u"paymentProgressTitle"_s);
    left->addWidget(m_title);
    // Amounts are drawn smaller rather than cut on a narrow screen.
    m_remaining = new FittedLabel(QString(), this);
    m_remaining->setProperty("textStyle", u"headlineMedium"_s);
    m_remaining->setObjectName(u"paymentProgressRemaining"_s);
    paymentBold(m_remaining);
    left->addWidget(m_remaining);
    row->addLayout(left, 1);
    m_check = paymentIconLabel(LineIcon::checkCircle, material::green700(), 36, this);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_totalBox = new QWidget(this);
    auto *right = new QVBoxLayout(m_totalBox);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    QLabel *caption = paymentText(u"Total"_s, "labelMedium", m_totalBox);
    caption->setProperty("muted", true);
    caption->setAlignment(Qt::AlignRight);
    right->addWidget(caption);
    m_total = new FittedLabel(QString(), m_totalBox);
    m_total->setProperty("textStyle", u"titleMedium"_s);
    m_total->setObjectName(u"paymentProgressTotal"_s);
    m_total->setAlignment(Qt::AlignRight);
    right->addWidget(m_total);
    row->addWidget(m_totalBox, 0, Qt::AlignVCenter);
    column->addLayout(row);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"paymentProgressBar"_s);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    column->addWidget(m_bar);
    m_paid = paymentText(QString(), "bodySmall", this);
    m_paid->setObjectName(u"paymentProgressPaid"_s);
    m_paid->setProperty("muted", true);
    column->addWidget(m_paid);
    // In the tone of a sale not yet paid, as the card first shows: not styled again then.
    restyle(false);
}

void PaymentProgressCard::restyle(bool ready)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor tone = ready ? material::green700() : colors.primary;
    QColor tint = tone;
    tint.setAlpha(24);
    QColor edge = tone;
    edge.setAlpha(80);
    // Set again only when the tone changes: each setting restyles the whole card.
    setPaymentStyleSheet(
        this, u"QFrame#paymentProgress { background-color: %1; border: 1px solid %2; "
              u"border-radius: 12px; } QLabel { background: transparent; }"
              u" QProgressBar { background-color: %3; border: none; border-radius: 3px; }"
              u" QProgressBar::chunk { background-color: %4; border-radius: 3px; }"_s.arg(
                  paymentCss(tint), paymentCss(edge), paymentCss(colors.surfaceContainerHighest),
                  paymentCss(tone)));
    setPaymentStyleSheet(m_remaining, u"color: %1;"_s.arg(paymentCss(tone)));
}

void PaymentProgressCard::refresh(const PaymentProgress &progress, const QString &currency)
{
    m_ready = progress.ready;
    restyle(progress.ready);
    m_title->setText(progress.ready ? u"Ready to Complete"_s : u"Amount Due"_s);
    m_remaining->setText(paymentMoney(progress.remainingCents, currency));
    m_check->setVisible(progress.ready);
    m_totalBox->setVisible(!progress.ready);
    m_total->setText(paymentMoney(progress.totalWithTipCents, currency));
    m_bar->setVisible(progress.hasLegs);
    m_bar->setValue(int(progress.fraction * 1000));
    m_paid->setVisible(progress.hasLegs);
    m_paid->setText(u"Paid: "_s + paymentMoney(progress.paidCents, currency) + u" of "_s +
                    paymentMoney(progress.dueCents, currency));
}

} // namespace kelvra

#include "moc_payment_order_card.cpp"
