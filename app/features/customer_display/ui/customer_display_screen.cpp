#include "features/customer_display/ui/customer_display_screen.h"

#include "foundation/utils/clock.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"

#include <QtCore/QLocale>

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace kelvra {
namespace {

const QColor kDisplayNavy(0x0F, 0x17, 0x2A);
const QColor kDisplayPanel(0x1E, 0x29, 0x3B);
const QColor kDisplayText(0xF1, 0xF5, 0xF9);
const QColor kDisplayMuted(0x94, 0xA3, 0xB8);
const QColor kDisplayGreen(0x22, 0xC5, 0x5E);
const QColor kDisplayRed(0xEF, 0x44, 0x44);
const QColor kDisplayBlue(0x60, 0xA5, 0xFA);
const QColor kDisplayOrange(0xF9, 0x73, 0x16);
const QColor kDisplayAccent(0x38, 0xBD, 0xF8);

QLocale displayLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QLabel *displayLabel(const QString &text, int pointSize, bool bold, const QColor &color,
                     QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

QLabel *displayIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// An icon on a filled disc or rounded square.
QLabel *displayBadgeIcon(LineIcon icon, const QColor &fill, const QColor &stroke, int size,
                         bool round, QWidget *parent)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    if (round)
        painter.drawEllipse(QRectF(0, 0, size, size));
    else
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
    const qreal inset = size * 0.25;
    paintLineIcon(painter, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), icon, stroke);
    painter.end();
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// An icon on a filled disc that can be drawn at a fraction of its size (the views' entrance).
class CustomerDisplayBadge final : public QWidget {
public:
    CustomerDisplayBadge(LineIcon icon, const QColor &fill, const QColor &stroke, int size,
                         QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_fill(fill)
        , m_stroke(stroke)
    {
        setFixedSize(size, size);
    }
    void setScale(double scale)
    {
        m_scale = scale;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double side = width() * std::max(m_scale, 0.0);
        const QRectF disc((width() - side) / 2, (height() - side) / 2, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(disc);
        const qreal inset = side * 0.25;
        if (side > 4)
            paintLineIcon(painter, disc.adjusted(inset, inset, -inset, -inset), m_icon, m_stroke);
    }

private:
    LineIcon m_icon;
    QColor m_fill;
    QColor m_stroke;
    double m_scale = 1.0;
};

class CustomerDisplayLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), 72);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(4, 4, -4, -4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kDisplayPanel);
        painter->drawRoundedRect(row, 10, 10);
        const QRectF icon(row.left() + 12, row.center().y() - 18, 36, 36);
        painter->setBrush(kDisplayNavy);
        painter->drawRoundedRect(icon, 8, 8);
        paintLineIcon(*painter, icon.adjusted(7, 7, -7, -7), LineIcon::productBox, kDisplayMuted);

        QFont titleFont = option.font;
        titleFont.setPointSize(13);
        titleFont.setBold(true);
        QFont detailFont = option.font;
        detailFont.setPointSize(11);
        const QString total = index.data(CustomerDisplayCartModel::totalRole).toString();
        const int totalWidth = QFontMetrics(titleFont).horizontalAdvance(total) + 16;
        const QRectF text(icon.right() + 14, row.top() + 10,
                          row.width() - icon.width() - 40 - totalWidth, row.height() - 20);

        painter->setFont(titleFont);
        painter->setPen(kDisplayText);
        const QString title = QFontMetrics(titleFont).elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideRight, static_cast<int>(text.width()));
        painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->setFont(detailFont);
        painter->setPen(kDisplayMuted);
        painter->drawText(text.adjusted(0, text.height() / 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(CustomerDisplayCartModel::priceLineRole).toString());
        painter->setFont(titleFont);
        painter->setPen(kDisplayGreen);
        painter->drawText(row.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, total);
        painter->restore();
    }
};

QWidget *centredColumn(QWidget *parent, QVBoxLayout *&column)
{
    auto *page = new QWidget(parent);
    column = new QVBoxLayout(page);
    // Centred vertically; texts take the whole width and centre themselves.
    column->setAlignment(Qt::AlignVCenter);
    column->setContentsMargins(48, 24, 48, 24);
    column->setSpacing(16);
    return page;
}

} // namespace

CustomerDisplayCartModel::CustomerDisplayCartModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void CustomerDisplayCartModel::setCart(const CustomerDisplayCartData &cart)
{
    if (cart.items == m_items && cart.currency == m_currency)
        return;
    beginResetModel();
    m_items = cart.items;
    m_currency = cart.currency;
    endResetModel();
}

int CustomerDisplayCartModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant CustomerDisplayCartModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const CustomerDisplayCartItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.displayTitle;
    case priceLineRole:
        return formatDisplayMoney(item.price, m_currency) + QStringLiteral(" \u00D7 ") +
               QString::number(item.quantity);
    case totalRole:
        return formatDisplayMoney(item.total, m_currency);
    default:
        return {};
    }
}

CustomerDisplayContent::CustomerDisplayContent(Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("customerDisplayContent"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildIdleView());
    m_pages->addWidget(buildCartView());
    m_pages->addWidget(buildPaymentView());
    m_pages->addWidget(buildSuccessView());
    layout->addWidget(m_pages);

    showClock();
    m_ticker = m_clock.createTimer();
    m_ticker->start(std::chrono::seconds(1), true, [this] { showClock(); });
    setDisplayState(CustomerDisplayAppState{});
}

CustomerDisplayContent::~CustomerDisplayContent() = default;

QWidget *CustomerDisplayContent::buildIdleView()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = centredColumn(this, column);
    page->setObjectName(QStringLiteral("customerDisplayIdleView"));
    column->addWidget(
        displayBadgeIcon(LineIcon::storefront, kDisplayPanel, kDisplayAccent, 120, false, page));
    m_welcome = displayLabel(QString(), 40, true, kDisplayText, page);
    m_welcome->setObjectName(QStringLiteral("customerDisplayWelcome"));
    m_welcome->setAlignment(Qt::AlignCenter);
    m_welcome->setWordWrap(true);
    column->addWidget(m_welcome);
    // The date is taken when the view is built.
    m_date = displayLabel(
        displayLocale().toString(m_clock.now().date(), QStringLiteral("dddd, MMMM d, yyyy")), 18,
        false, kDisplayMuted, page);
    m_date->setAlignment(Qt::AlignCenter);
    column->addWidget(m_date);
    m_time = displayLabel(QString(), 32, true, kDisplayAccent, page);
    m_time->setObjectName(QStringLiteral("customerDisplayClock"));
    m_time->setAlignment(Qt::AlignCenter);
    // Even-width digits so the clock does not jitter (this Qt has no font-feature switch).
    QFont tabular = m_time->font();
    tabular.setFamily(QStringLiteral("DejaVu Sans Mono"));
    tabular.setStyleHint(QFont::Monospace);
    m_time->setFont(tabular);
    column->addWidget(m_time);
    return page;
}

QWidget *CustomerDisplayContent::buildCartView()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("customerDisplayCartView"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(24);

    auto *items = new QWidget(page);
    auto *itemsColumn = new QVBoxLayout(items);
    itemsColumn->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout();
    header->addWidget(displayIcon(LineIcon::cart, kDisplayAccent, 28, items));
    m_itemsHeader = displayLabel(QString(), 20, true, kDisplayText, items);
    m_itemsHeader->setObjectName(QStringLiteral("customerDisplayItemsHeader"));
    header->addWidget(m_itemsHeader, 1);
    itemsColumn->addLayout(header);

    m_itemsArea = new QStackedWidget(items);
    QVBoxLayout *emptyColumn = nullptr;
    QWidget *empty = centredColumn(m_itemsArea, emptyColumn);
    emptyColumn->addWidget(displayIcon(LineIcon::shoppingBag, kDisplayMuted, 72, empty));
    QLabel *emptyText =
        displayLabel(QStringLiteral("Cart is empty"), 18, false, kDisplayMuted, empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    m_itemsArea->addWidget(empty);
    m_model = new CustomerDisplayCartModel(this);
    m_lines = new QListView(m_itemsArea);
    m_lines->setObjectName(QStringLiteral("customerDisplayLines"));
    m_lines->setModel(m_model);
    m_lines->setItemDelegate(new CustomerDisplayLineDelegate(m_lines));
    m_lines->setFrameShape(QFrame::NoFrame);
    m_lines->setSelectionMode(QAbstractItemView::NoSelection);
    m_lines->setFocusPolicy(Qt::NoFocus);
    m_lines->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lines->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_itemsArea->addWidget(m_lines);
    itemsColumn->addWidget(m_itemsArea, 1);
    row->addWidget(items, 2);

    auto *scroll = new QScrollArea(page);
    scroll->setFixedWidth(350);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border-radius: 16px; }")
                              .arg(kDisplayPanel.name()));
    auto *summary = new QWidget(scroll);
    summary->setObjectName(QStringLiteral("customerDisplaySummary"));
    summary->setStyleSheet(
        QStringLiteral("#customerDisplaySummary { background: %1; }").arg(kDisplayPanel.name()));
    auto *summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(20, 20, 20, 20);
    summaryColumn->setSpacing(12);
    summaryColumn->addWidget(
        displayLabel(QStringLiteral("Order Summary"), 18, true, kDisplayText, summary));
    m_summaryRows = new QVBoxLayout();
    m_summaryRows->setSpacing(8);
    summaryColumn->addLayout(m_summaryRows);
    addSummaryRow(SummaryRow::subtotal, QStringLiteral("Subtotal"), kDisplayText);
    addSummaryRow(SummaryRow::discount, QStringLiteral("Discount"), kDisplayRed);
    addSummaryRow(SummaryRow::serviceCharge, QStringLiteral("Service charge"), kDisplayText);
    addSummaryRow(SummaryRow::tax, QStringLiteral("Tax"), kDisplayText);
    addSummaryRow(SummaryRow::tip, QStringLiteral("Tip"), kDisplayBlue);
    addSummaryRow(SummaryRow::giftCard, QStringLiteral("Gift Card"), kDisplayOrange);
    auto *divider = new QFrame(summary);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(kDisplayMuted.name()));
    summaryColumn->addWidget(divider);
    m_amountLabel = displayLabel(QString(), 14, true, kDisplayMuted, summary);
    m_amountLabel->setObjectName(QStringLiteral("customerDisplayAmountLabel"));
    summaryColumn->addWidget(m_amountLabel);
    m_amount = displayLabel(QString(), 32, true, kDisplayGreen, summary);
    m_amount->setObjectName(QStringLiteral("customerDisplayAmount"));
    // One line, scaled down to fit the panel (see setDisplayState).
    m_amount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    summaryColumn->addWidget(m_amount);
    m_changeBadge = new QWidget(summary);
    m_changeBadge->setObjectName(QStringLiteral("customerDisplayChangeBadge"));
    m_changeBadge->setStyleSheet(QStringLiteral("#customerDisplayChangeBadge { background: %1; "
                                                "border-radius: 10px; }")
                                     .arg(QColor(0x14, 0x53, 0x2D).name()));
    auto *badge = new QHBoxLayout(m_changeBadge);
    badge->addWidget(displayIcon(LineIcon::payments, kDisplayGreen, 22, m_changeBadge));
    m_change = displayLabel(QString(), 15, true, kDisplayGreen, m_changeBadge);
    badge->addWidget(m_change, 1);
    summaryColumn->addWidget(m_changeBadge);
    summaryColumn->addStretch(1);
    summaryColumn->addWidget(displayLabel(QStringLiteral("Powered by Kelvra POS"), 9, false,
                                          kDisplayMuted.darker(130), summary));
    scroll->setWidget(summary);
    row->addWidget(scroll);
    return page;
}

QWidget *CustomerDisplayContent::buildPaymentView()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = centredColumn(this, column);
    page->setObjectName(QStringLiteral("customerDisplayPaymentView"));
    m_paymentBadge =
        new CustomerDisplayBadge(LineIcon::payments, kDisplayPanel, kDisplayAccent, 120, page);
    column->addWidget(m_paymentBadge, 0, Qt::AlignHCenter);
    QLabel *title =
        displayLabel(QStringLiteral("Processing Payment"), 36, true, kDisplayText, page);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *progress = new QProgressBar(page);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(200, 6);
    column->addWidget(progress, 0, Qt::AlignHCenter);
    QLabel *wait = displayLabel(QStringLiteral("Please wait..."), 18, false, kDisplayMuted, page);
    wait->setAlignment(Qt::AlignCenter);
    column->addWidget(wait);
    return page;
}

QWidget *CustomerDisplayContent::buildSuccessView()
{
    QVBoxLayout *column = nullptr;
    QWidget *page = centredColumn(this, column);
    page->setObjectName(QStringLiteral("customerDisplaySuccessView"));
    page->setStyleSheet(QStringLiteral("#customerDisplaySuccessView { background: %1; }")
                            .arg(QColor(0x0F, 0x2A, 0x22).name()));
    m_successBadge =
        new CustomerDisplayBadge(LineIcon::check, kDisplayGreen, kDisplayText, 120, page);
    column->addWidget(m_successBadge, 0, Qt::AlignHCenter);
    m_thankYou = displayLabel(QString(), 36, true, kDisplayText, page);
    m_thankYou->setObjectName(QStringLiteral("customerDisplayThankYou"));
    m_thankYou->setAlignment(Qt::AlignCenter);
    m_thankYou->setWordWrap(true);
    column->addWidget(m_thankYou);
    QLabel *done = displayLabel(QStringLiteral("Your transaction was successful"), 18, false,
                                kDisplayMuted, page);
    done->setAlignment(Qt::AlignCenter);
    column->addWidget(done);
    return page;
}

void CustomerDisplayContent::showClock()
{
    m_time->setText(displayLocale().toString(m_clock.now().time(), QStringLiteral("h:mm:ss AP")));
}

void CustomerDisplayContent::addSummaryRow(SummaryRow row, const QString &label,
                                           const QColor &color)
{
    QWidget *owner = m_summaryRows->parentWidget();
    auto *rowWidget = new QWidget(owner);
    auto *rowLayout = new QHBoxLayout(rowWidget);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(displayLabel(label, 14, false, kDisplayMuted, rowWidget), 1);
    QLabel *value = displayLabel(QString(), 14, true, color, rowWidget);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLayout->addWidget(value);
    m_summaryRows->addWidget(rowWidget);
    m_rows[static_cast<int>(row)] = {rowWidget, value};
}

void CustomerDisplayContent::fillSummary(const CustomerDisplayCartData &cart)
{
    const QString &currency = cart.currency;
    const auto setRow = [&](SummaryRow row, bool shown, double amount) {
        const auto &[widget, value] = m_rows[static_cast<int>(row)];
        widget->setVisible(shown);
        value->setText(formatDisplayMoney(amount, currency));
    };
    setRow(SummaryRow::subtotal, true, cart.subtotal);
    setRow(SummaryRow::discount, cart.totalDiscount > 0, -cart.totalDiscount);
    setRow(SummaryRow::serviceCharge, cart.serviceCharge > 0, cart.serviceCharge);
    setRow(SummaryRow::tax, true, cart.taxAmount);
    setRow(SummaryRow::tip, cart.tipAmount > 0, cart.tipAmount);
    setRow(SummaryRow::giftCard, cart.giftCardAmount > 0, -cart.giftCardAmount);
}

void CustomerDisplayContent::setDisplayState(const CustomerDisplayAppState &state)
{
    m_mode = state.mode;
    m_welcome->setText(state.welcomeText);
    m_thankYou->setText(state.thankYouText);
    const CustomerDisplayCartData &cart = state.cart;
    m_itemsHeader->setText(QStringLiteral("Your Items (%1)").arg(cart.totalItems));
    m_model->setCart(cart);
    m_itemsArea->setCurrentIndex(cart.items.isEmpty() ? 0 : 1);
    fillSummary(cart);
    m_amountLabel->setText(cart.amountLabel());
    const QString amount = formatDisplayMoney(cart.amountShown(), cart.currency);
    QFont amountFont = m_amount->font();
    constexpr int kDisplayAmountWidth = 350 - 40;
    for (int size = 32; size >= 12; size -= 2) {
        amountFont.setPointSize(size);
        if (QFontMetrics(amountFont).horizontalAdvance(amount) <= kDisplayAmountWidth)
            break;
    }
    m_amount->setFont(amountFont);
    m_amount->setText(amount);
    m_changeBadge->setVisible(cart.changeAmount > 0);
    m_change->setText(QStringLiteral("Change: ") +
                      formatDisplayMoney(cart.changeAmount, cart.currency));
    const int page = static_cast<int>(state.mode);
    if (page != m_pages->currentIndex()) {
        fadeIn(m_pages->widget(page));
        if (state.mode == CustomerDisplayMode::payment)
            growBadge(m_paymentBadge, 0.8, std::chrono::milliseconds(800), QEasingCurve::InOutQuad);
        else if (state.mode == CustomerDisplayMode::success)
            growBadge(m_successBadge, 0.0, std::chrono::milliseconds(600),
                      QEasingCurve::OutElastic);
    }
    m_pages->setCurrentIndex(page);
}

void CustomerDisplayContent::fadeIn(QWidget *page)
{
    if (m_fading && m_fading != page)
        m_fading->setGraphicsEffect(nullptr);
    m_fading = page;
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    m_fadeStart = m_clock.now();
    if (!m_fade)
        m_fade = m_clock.createTimer();
    // 25 steps, the last one exactly at the end.
    m_fade->start(fadeDuration / 25, true, [this] {
        const qint64 elapsed = m_fadeStart.msecsTo(m_clock.now());
        const double shown =
            std::clamp(static_cast<double>(elapsed) / fadeDuration.count(), 0.0, 1.0);
        if (!m_fading || shown >= 1.0) {
            if (m_fading)
                m_fading->setGraphicsEffect(nullptr);
            m_fading = nullptr;
            m_fade->stop();
            return;
        }
        if (auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_fading->graphicsEffect()))
            opacity->setOpacity(shown);
    });
}

void CustomerDisplayContent::growBadge(QWidget *badge, double from,
                                       std::chrono::milliseconds duration, QEasingCurve::Type curve)
{
    auto *grown = static_cast<CustomerDisplayBadge *>(badge);
    grown->setScale(from);
    const QDateTime start = m_clock.now();
    if (!m_grow)
        m_grow = m_clock.createTimer();
    const QEasingCurve easing(curve);
    // Steps of 20 ms, the last one exactly at the end.
    m_grow->start(
        std::chrono::milliseconds(20), true, [this, grown, from, duration, start, easing] {
            const double progress = std::clamp(
                static_cast<double>(start.msecsTo(m_clock.now())) / duration.count(), 0.0, 1.0);
            grown->setScale(from + (1.0 - from) * easing.valueForProgress(progress));
            if (progress >= 1.0)
                m_grow->stop();
        });
}

} // namespace kelvra

#include "moc_customer_display_screen.cpp"
