#include "features/register/ui/payment_tender_column.h"

#include "features/register/ui/payment_method_icon.h"

#include "features/register/state/checkout_model.h"
#include "features/register/ui/gift_card_dialogs.h"
#include "features/register/ui/order_custom_fields_widget.h"
#include "features/register/ui/payment_figures.h"
#include "features/register/ui/payment_order_card.h"
#include "features/register/ui/sale_outcome_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/order_custom_fields_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPaymentMethodBadgesFrom = 400;
constexpr int kPaymentWideQuickAmountsFrom = 600;

const QList<SplitPaymentMethod> kPaymentMethodsInOrder{
    SplitPaymentMethod::cash, SplitPaymentMethod::card, SplitPaymentMethod::bankTransfer,
    SplitPaymentMethod::credit};

QLabel *tenderColumnIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel *tenderColumnBold(QLabel *label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QHBoxLayout *tenderHeading(LineIcon icon, const QString &text, QWidget *parent,
                           QLabel **iconOut = nullptr, QLabel **textOut = nullptr)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel *iconLabel = tenderColumnIcon(icon, colors.primary, 20, parent);
    row->addWidget(iconLabel);
    QLabel *title = tenderColumnBold(paymentText(text, "titleSmall", parent));
    row->addWidget(title, 1);
    if (iconOut)
        *iconOut = iconLabel;
    if (textOut)
        *textOut = title;
    return row;
}

// A green box with an upward arrow, "Change Due" and the amount.
QFrame *tenderChangeBox(const QString &name, QLabel **amountOut, QWidget *parent)
{
    const QColor green = material::green700();
    QColor tint = green;
    tint.setAlpha(28);
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(u"QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: "
                       u"12px; } QLabel { background: transparent; color: %3; }"_s.arg(
                           name, paymentCss(tint), paymentCss(green)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    row->addWidget(tenderColumnIcon(LineIcon::arrowUpward, green, 22, box));
    row->addWidget(tenderColumnBold(paymentText(u"Change Due"_s, "titleSmall", box)), 1);
    *amountOut = tenderColumnBold(paymentText(QString(), "titleLarge", box));
    (*amountOut)->setObjectName(name + u"Amount"_s);
    row->addWidget(*amountOut);
    return box;
}

// Layout items go without deleting a widget inside its own signal (a tapped quick amount).
void dropTenderItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            dropTenderItems(inner);
        }
        delete item;
    }
}

QString tenderButtonCss(const QString &selector, const QColor &background, const QColor &text,
                        const QColor &border)
{
    return u"%1 { background-color: %2; color: %3; border: 1px solid %4; border-radius: 12px; "
           u"padding: 0 12px; }"_s.arg(selector, paymentCss(background), paymentCss(text),
                                       paymentCss(border));
}

QString tenderStateCss(const QString &selector, const QColor &background, const QColor &text,
                       const QColor &border)
{
    return u" %1 { background-color: %2; color: %3; border: 1px solid %4; }"_s.arg(
        selector, paymentCss(background), paymentCss(text), paymentCss(border));
}

// The column's buttons in all their states, in one sheet on the column: a sheet of each
// button's own would polish it and what it holds apart, again at every change of state. The
// states are the buttons' enabled state and the properties "selected" (a method), "chosen"
// and "scrolls" (a quick amount).
QString tenderColumnCss(const ColorScheme &colors)
{
    const QColor white(Qt::white);
    const QColor green = material::green700();
    QColor plain = colors.primary;
    plain.setAlpha(0);
    QColor chosen = colors.primary;
    chosen.setAlpha(26);
    QColor pill = white;
    pill.setAlpha(40);
    QColor mutedPill = colors.onSurfaceVariant;
    mutedPill.setAlpha(40);
    const QString method = u"QPushButton[paymentMethod=\"true\"]"_s;
    const QString quick = u"QPushButton#paymentQuickAmount"_s;
    QString css;
    css += tenderButtonCss(method, colors.surface, colors.onSurface, colors.outlineVariant) +
           u" %1 { padding: 0 4px; font-size: 13px; font-weight: 600; }"_s.arg(method) +
           tenderStateCss(method + u"[selected=\"true\"]"_s, colors.primary, white, colors.primary);
    css += u" %1 { background-color: %2; color: %3; border: 1px solid %4; border-radius: 10px; "
           u"padding: 6px 14px; font-size: 15px; font-weight: 500; }"
           u" %1[scrolls=\"true\"] { padding: 0 10px; font-size: 12px; }"
           u" %1[chosen=\"true\"] { background-color: %5; border: 2px solid %6; "
           u"font-weight: 700; }"_s.arg(quick, paymentCss(plain), paymentCss(colors.onSurface),
                                        paymentCss(colors.outlineVariant), paymentCss(chosen),
                                        paymentCss(colors.primary));
    css += u" "_s +
           tenderButtonCss(u"QPushButton#paymentPay"_s, colors.primary, white, colors.primary) +
           tenderStateCss(u"QPushButton#paymentPay:disabled"_s, colors.surfaceContainerHighest,
                          colors.onSurfaceVariant, colors.surfaceContainerHighest);
    // A label in a disabled button is disabled too; the pill outranks the button's labels.
    css += u" QPushButton#paymentPay QLabel { background: transparent; color: %1; }"
           u" QPushButton#paymentPay QLabel:disabled { color: %2; }"
           u" QPushButton#paymentPay QLabel#paymentPayPill { background-color: %3; color: %1; "
           u"border-radius: 10px; padding: 4px 10px; }"
           u" QPushButton#paymentPay QLabel#paymentPayPill:disabled { background-color: %4; "
           u"color: %2; }"_s.arg(paymentCss(white), paymentCss(colors.onSurfaceVariant),
                                 paymentCss(pill), paymentCss(mutedPill));
    css += u" "_s +
           tenderButtonCss(u"QPushButton#paymentAdd"_s, colors.surface, colors.primary,
                           colors.primary) +
           tenderStateCss(u"QPushButton#paymentAdd:disabled"_s, colors.surface,
                          colors.onSurfaceVariant, colors.outlineVariant);
    css += u" "_s + tenderButtonCss(u"QPushButton#paymentComplete"_s, green, white, green) +
           tenderStateCss(u"QPushButton#paymentComplete:disabled"_s, colors.surfaceContainerHighest,
                          colors.onSurfaceVariant, colors.surfaceContainerHighest);
    return css;
}

} // namespace

QColor paymentMethodColor(SplitPaymentMethod method)
{
    switch (method) {
    case SplitPaymentMethod::cash:
        return QColor::fromRgba(0xFF43A047);
    case SplitPaymentMethod::card:
        return QColor::fromRgba(0xFF1E88E5);
    case SplitPaymentMethod::bankTransfer:
        return QColor::fromRgba(0xFF8E24AA);
    case SplitPaymentMethod::credit:
        break;
    }
    return QColor::fromRgba(0xFFF57C00);
}

// ---- flow ----------------------------------------------------------------------------------

namespace {

QSize paymentFlowItemSize(const QWidget *item)
{
    return item->sizeHint().expandedTo(item->minimumSize());
}

} // namespace

PaymentFlow::PaymentFlow(int spacing, int equalFrom, bool centred, QWidget *parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_equalFrom(equalFrom)
    , m_centred(centred)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PaymentFlow::setItems(const QList<QWidget *> &items)
{
    m_items = items;
    for (QWidget *item : m_items) {
        item->setParent(this);
        // Style sheets change the size hints; measure the polished items.
        item->ensurePolished();
        item->show();
    }
    place(width(), true);
    fitHeight();
}

void PaymentFlow::relayout()
{
    place(width(), true);
    fitHeight();
}

void PaymentFlow::fitHeight()
{
    // Scroll areas do not pass heights for widths down, so the flow asks for its own.
    const int height = place(std::max(width(), 1), false);
    if (height != minimumHeight())
        setMinimumHeight(height);
    updateGeometry();
}

int PaymentFlow::place(int width, bool apply) const
{
    if (m_items.isEmpty())
        return 0;
    const bool equal = m_equalFrom > 0 && width >= m_equalFrom;
    if (equal) {
        int height = 0;
        for (QWidget *item : m_items)
            height = std::max(height, paymentFlowItemSize(item).height());
        if (apply) {
            const int n = int(m_items.size());
            const int part = (width - (n - 1) * m_spacing) / n;
            for (int i = 0; i < n; ++i)
                m_items[i]->setGeometry(i * (part + m_spacing), 0, part, height);
        }
        return height;
    }
    // Rows at natural widths; each row is centred when asked.
    struct Line {
        QList<QWidget *> items;
        int width = 0;
        int height = 0;
    };
    QList<Line> lines(1);
    for (QWidget *item : m_items) {
        const QSize hint = paymentFlowItemSize(item);
        Line &line = lines.last();
        const int needed =
            line.items.isEmpty() ? hint.width() : line.width + m_spacing + hint.width();
        if (!line.items.isEmpty() && needed > width) {
            lines.append(Line{});
            lines.last().items.append(item);
            lines.last().width = hint.width();
            lines.last().height = hint.height();
            continue;
        }
        line.items.append(item);
        line.width = needed;
        line.height = std::max(line.height, hint.height());
    }
    int y = 0;
    for (const Line &line : lines) {
        int x = m_centred ? std::max(0, (width - line.width) / 2) : 0;
        for (QWidget *item : line.items) {
            const QSize hint = paymentFlowItemSize(item);
            if (apply)
                item->setGeometry(x, y, std::min(hint.width(), width), line.height);
            x += hint.width() + m_spacing;
        }
        y += line.height + m_spacing;
    }
    return y - m_spacing;
}

int PaymentFlow::heightForWidth(int width) const
{
    return place(width, false);
}

QSize PaymentFlow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (QWidget *item : m_items) {
        width += paymentFlowItemSize(item).width() + m_spacing;
        height = std::max(height, paymentFlowItemSize(item).height());
    }
    return {std::max(0, width - m_spacing), height};
}

QSize PaymentFlow::minimumSizeHint() const
{
    int width = 0;
    int height = 0;
    for (QWidget *item : m_items) {
        width = std::max(width, item->minimumSizeHint().width());
        height = std::max(height, paymentFlowItemSize(item).height());
    }
    return {width, height};
}

void PaymentFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool equal = m_equalFrom > 0 && width() >= m_equalFrom;
    if (equal != m_equal) {
        m_equal = equal;
        if (m_onModeChanged)
            m_onModeChanged(equal);
    }
    place(width(), true);
    fitHeight();
}

// ---- method button -------------------------------------------------------------------------

PaymentMethodButton::PaymentMethodButton(SplitPaymentMethod method, QString hint, QWidget *parent)
    : QPushButton(splitPaymentLabel(method), parent)
    , m_method(method)
    , m_hint(std::move(hint))
{
    setObjectName(u"paymentMethod_"_s + splitPaymentGateway(method));
    // Drawn by the column's sheet, which selects on these.
    setProperty("paymentMethod", true);
    setProperty("selected", false);
    setMinimumHeight(48);
    setIconSize(QSize(18, 18));
    QFont font = this->font();
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    restyle();
}

void PaymentMethodButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setStyleProperty(this, "selected", selected);
    restyle();
}

void PaymentMethodButton::setShowHint(bool show)
{
    if (show == m_showHint)
        return;
    m_showHint = show;
    update();
}

void PaymentMethodButton::restyle()
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor text = m_selected ? QColor(Qt::white) : colors.onSurface;
    setIcon(m_showIcon ? lineIcon(paymentMethodIcon(m_method), text) : QIcon());
    if (m_selected) {
        // The selected method lifts a little off the card.
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 2);
        QColor glow = colors.primary;
        glow.setAlpha(90);
        shadow->setColor(glow);
        setGraphicsEffect(shadow);
    } else {
        setGraphicsEffect(nullptr);
    }
}

QSize PaymentMethodButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    return {base.width() + 8, std::max(48, base.height())};
}

void PaymentMethodButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitLabel();
}

// A tender's name is worth more than its icon: a narrow button drops the icon before it cuts
// the name, and cuts only what still does not fit.
void PaymentMethodButton::fitLabel()
{
    constexpr int kChrome = 2 * 4 + 2 * 1 + 2; // padding, border, a little air
    constexpr int kIconGap = 4;                // the style's gap between icon and text
    const QString label = splitPaymentLabel(m_method);
    const int room = std::max(width() - kChrome, 0);
    const int needed = fontMetrics().horizontalAdvance(label);
    const bool showIcon = needed + iconSize().width() + kIconGap <= room;
    setText(showIcon || needed <= room ? label
                                       : fontMetrics().elidedText(label, Qt::ElideRight, room));
    if (showIcon != m_showIcon) {
        m_showIcon = showIcon;
        restyle();
    }
}

void PaymentMethodButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_showHint)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_hint);
    const QRectF badge(width() - textWidth - 14, 4, textWidth + 8, 14);
    QColor fill = m_selected ? QColor(255, 255, 255, 60) : colors.surfaceContainerHighest;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(badge, 4, 4);
    painter.setPen(m_selected ? QColor(Qt::white) : colors.onSurfaceVariant);
    painter.drawText(badge, Qt::AlignCenter, m_hint);
}

// ---- column --------------------------------------------------------------------------------

PaymentTenderColumn::PaymentTenderColumn(ProviderContainer &container, CheckoutModel &model,
                                         PaymentTenderActions actions, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_model(model)
    , m_actions(std::move(actions))
{
    setObjectName(u"paymentTenderColumn"_s);
    // Before the children come, so each is polished once, under it.
    setStyleSheet(tenderColumnCss(appliedTheme().colors()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_progress = new PaymentProgressCard(this);
    column->addWidget(m_progress);

    m_insuranceSlot = new QWidget(this);
    m_insuranceSlot->setObjectName(u"paymentInsuranceSlot"_s);
    m_insuranceLayout = new QVBoxLayout(m_insuranceSlot);
    m_insuranceLayout->setContentsMargins(0, 0, 0, 0);
    m_insuranceSlot->hide();
    column->addWidget(m_insuranceSlot);

    column->addWidget(buildMethodSection());
    m_amountSection = buildAmountSection();
    column->addWidget(m_amountSection);

    // The change preview comes with the first change, the reference with the first card or
    // transfer, the legs, the change of a split payment and its buttons with the first split,
    // the options panel with the first section, the error banner with the first error: most
    // sales need few of them.

    m_customFieldsWatch =
        container.listen(orderCustomFieldsProvider,
                         [this](const OrderCustomFieldsState *, const OrderCustomFieldsState &) {
                             refreshCustomFields();
                         });

    m_actionsSection = buildActionButtons();
    column->addWidget(m_actionsSection);
    refreshCustomFields();
}

PaymentTenderColumn::~PaymentTenderColumn()
{
    m_customFieldsWatch.close();
}

QWidget *PaymentTenderColumn::buildMethodSection()
{
    auto *section = new QWidget(this);
    section->setObjectName(u"paymentMethodSection"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(tenderHeading(LineIcon::payments, u"Payment Method"_s, section));
    m_methodRow = new PaymentFlow(8, kPaymentMethodBadgesFrom, false, section);
    m_methodRow->setObjectName(u"paymentMethodRow"_s);
    QList<QWidget *> items;
    int index = 0;
    for (const SplitPaymentMethod method : kPaymentMethodsInOrder) {
        auto *button = new PaymentMethodButton(method, u"F%1"_s.arg(++index), m_methodRow);
        connect(button, &QPushButton::clicked, this, [this, method] {
            // Credit also puts the whole amount due in the field, selected, as F4 does;
            // both forms send the figures to the display.
            if (method == SplitPaymentMethod::credit)
                m_model.handleKey(Qt::Key_F4, false);
            else
                m_model.selectMethod(method);
        });
        m_methodButtons.append(button);
        items.append(button);
    }
    m_methodRow->setItems(items);
    m_methodRow->setOnModeChanged([this](bool equal) {
        for (PaymentMethodButton *button : m_methodButtons)
            button->setShowHint(equal);
    });
    column->addWidget(m_methodRow);
    return section;
}

QWidget *PaymentTenderColumn::buildAmountSection()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *section = new QWidget(this);
    section->setObjectName(u"paymentAmountSection"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(tenderHeading(LineIcon::payments, u"Amount Tendered"_s, section,
                                    &m_amountIcon, &m_amountHeading));
    m_amountHeading->setObjectName(u"paymentAmountHeading"_s);

    auto *fieldBox = new QFrame(section);
    fieldBox->setObjectName(u"paymentAmountBox"_s);
    fieldBox->setStyleSheet(
        u"QFrame#paymentAmountBox { background-color: %1; border: 2px solid %2; border-radius: "
        u"12px; } QFrame#paymentAmountBox QLabel, QFrame#paymentAmountBox QLineEdit { "
        u"background: transparent; border: none; }"_s.arg(paymentCss(colors.surface),
                                                          paymentCss(colors.primary)));
    auto *fieldRow = new QHBoxLayout(fieldBox);
    fieldRow->setContentsMargins(16, 6, 16, 6);
    m_amountPrefix = tenderColumnBold(paymentText(QString(), "headlineSmall", fieldBox));
    m_amountPrefix->setProperty("muted", true);
    fieldRow->addWidget(m_amountPrefix);
    m_amount = new QLineEdit(fieldBox);
    m_amount->setObjectName(u"paymentAmountField"_s);
    m_amount->setProperty("textStyle", u"headlineMedium"_s);
    QFont big = m_amount->font();
    big.setPixelSize(28);
    big.setBold(true);
    m_amount->setFont(big);
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setValidator(new TenderAmountFilter(m_amount));
    m_amount->setMinimumWidth(120);
    m_amount->setMinimumHeight(48);
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.setAmountText(text); });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { submitAmount(); });
    fieldRow->addWidget(m_amount, 1);
    // Smaller digits rather than a scrolled field that hides the first ones.
    fitLineEditText(m_amount, 28, 16);
    // Balances the prefix so the amount sits in the middle of the box.
    fieldRow->addSpacing(64);
    column->addWidget(fieldBox);

    m_quickHost = new QWidget(section);
    m_quickHost->setObjectName(u"paymentQuickAmounts"_s);
    m_quickLayout = new QVBoxLayout(m_quickHost);
    m_quickLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_quickHost);

    return section;
}

QWidget *PaymentTenderColumn::buildPaymentsSection()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_payments = new QFrame(this);
    m_payments->setObjectName(u"paymentLegs"_s);
    m_payments->setProperty("card", true);
    auto *outer = new QVBoxLayout(m_payments);
    outer->setContentsMargins(0, 8, 0, 0);
    auto *box = new QFrame(m_payments);
    box->setProperty("card", true);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *header = tenderHeading(LineIcon::longReceipt, u"Payments Added"_s, box);
    m_clearAll = makeButton(ButtonKind::text, u"Clear All"_s, box);
    m_clearAll->setObjectName(u"paymentClearAll"_s);
    m_clearAll->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.error)));
    m_clearAll->setFocusPolicy(Qt::NoFocus);
    connect(m_clearAll, &QPushButton::clicked, this, [this] { m_model.clearAllPayments(); });
    header->addWidget(m_clearAll);
    column->addLayout(header);
    m_legsLayout = new QVBoxLayout;
    m_legsLayout->setSpacing(6);
    column->addLayout(m_legsLayout);
    column->addWidget(divider(box));
    auto *total = new QHBoxLayout;
    total->addWidget(tenderColumnBold(paymentText(u"Total Paid"_s, "titleSmall", box)), 1);
    m_totalPaid = tenderColumnBold(paymentText(QString(), "titleMedium", box));
    m_totalPaid->setObjectName(u"paymentTotalPaid"_s);
    m_totalPaid->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.primary)));
    total->addWidget(m_totalPaid);
    column->addLayout(total);
    outer->addWidget(box);
    m_payments->setStyleSheet(u"QFrame#paymentLegs { background: transparent; border: none; }"_s);
    return m_payments;
}

QWidget *PaymentTenderColumn::buildOptionsPanel()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_options = new QFrame(this);
    m_options->setObjectName(u"paymentOptions"_s);
    auto *column = new QVBoxLayout(m_options);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_optionsHeader = new QPushButton(m_options);
    m_optionsHeader->setObjectName(u"paymentOptionsHeader"_s);
    m_optionsHeader->setFocusPolicy(Qt::NoFocus);
    m_optionsHeader->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(m_optionsHeader);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    m_optionsIcon = tenderColumnIcon(LineIcon::plus, colors.primary, 20, m_optionsHeader);
    row->addWidget(m_optionsIcon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_optionsTitle =
        tenderColumnBold(paymentText(u"More Options"_s, "titleSmall", m_optionsHeader));
    m_optionsTitle->setObjectName(u"paymentOptionsTitle"_s);
    m_optionsTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_optionsTitle);
    m_optionsSubtitle = paymentText(QString(), "bodySmall", m_optionsHeader);
    m_optionsSubtitle->setObjectName(u"paymentOptionsSubtitle"_s);
    m_optionsSubtitle->setProperty("muted", true);
    m_optionsSubtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_optionsSubtitle);
    row->addLayout(texts, 1);
    m_optionsChevron =
        tenderColumnIcon(LineIcon::dropDown, colors.onSurfaceVariant, 22, m_optionsHeader);
    row->addWidget(m_optionsChevron);
    m_optionsHeader->setMinimumHeight(56);
    connect(m_optionsHeader, &QPushButton::clicked, this, [this] {
        const bool open = !m_model.sections().showMoreOptions;
        m_model.updateSections([open](CheckoutModel::Sections &s) { s.showMoreOptions = open; });
    });
    column->addWidget(m_optionsHeader);

    m_optionsContent = new QWidget(m_options);
    m_optionsContent->setObjectName(u"paymentOptionsContent"_s);
    auto *content = new QVBoxLayout(m_optionsContent);
    content->setContentsMargins(0, 0, 0, 0);
    m_optionSlot = new QWidget(m_optionsContent);
    m_optionSlot->setObjectName(u"paymentOptionSectionsSlot"_s);
    m_optionLayout = new QVBoxLayout(m_optionSlot);
    m_optionLayout->setContentsMargins(0, 0, 0, 0);
    m_optionLayout->setSpacing(12);
    content->addWidget(m_optionSlot);
    column->addWidget(m_optionsContent);
    return m_options;
}

QWidget *PaymentTenderColumn::buildActionButtons()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *section = new QWidget(this);
    section->setObjectName(u"paymentActions"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_simpleActions = new QWidget(section);
    auto *simple = new QVBoxLayout(m_simpleActions);
    simple->setContentsMargins(0, 0, 0, 0);
    simple->setSpacing(10);
    m_split = makeButton(ButtonKind::outlined, u"Split Payment"_s, m_simpleActions);
    m_split->setObjectName(u"paymentSplit"_s);
    m_split->setIcon(lineIcon(LineIcon::swap, colors.primary));
    m_split->setMinimumHeight(48);
    m_split->setFocusPolicy(Qt::NoFocus);
    connect(m_split, &QPushButton::clicked, this, [this] { m_model.setSplitMode(true); });
    simple->addWidget(m_split);

    m_pay = new QPushButton(m_simpleActions);
    m_pay->setObjectName(u"paymentPay"_s);
    m_pay->setFixedHeight(64);
    m_pay->setFocusPolicy(Qt::NoFocus);
    auto *payRow = new QHBoxLayout(m_pay);
    payRow->setContentsMargins(20, 0, 20, 0);
    payRow->setSpacing(10);
    payRow->addStretch(1);
    m_payRing = new ProgressRing(22, 2.5, Qt::white, m_pay);
    m_payRing->hide();
    payRow->addWidget(m_payRing);
    m_payIcon = tenderColumnIcon(LineIcon::payments, Qt::white, 24, m_pay);
    payRow->addWidget(m_payIcon);
    auto *payText = new FittedLabel(QString(), m_pay);
    payText->setProperty("textStyle", u"titleMedium"_s);
    m_payText = tenderColumnBold(payText);
    m_payText->setObjectName(u"paymentPayText"_s);
    m_payText->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Text and amount side by side, or the amount under the text when the button is too
    // narrow for both on one line (a phone).
    m_payBlock = new QBoxLayout(QBoxLayout::LeftToRight);
    m_payBlock->setSpacing(10);
    m_payBlock->addWidget(m_payText);
    m_payPill = tenderColumnBold(paymentText(QString(), "titleSmall", m_pay));
    m_payPill->setObjectName(u"paymentPayPill"_s);
    m_payPill->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_payBlock->addWidget(m_payPill, 0, Qt::AlignCenter);
    payRow->addLayout(m_payBlock, 0);
    payRow->addStretch(1);
    m_pay->installEventFilter(this);
    connect(m_pay, &QPushButton::clicked, this, [this] { pressPay(); });
    simple->addWidget(m_pay);
    m_enterHint = paymentText(u"Press Enter to complete payment"_s, "bodySmall", m_simpleActions);
    m_enterHint->setProperty("muted", true);
    m_enterHint->setAlignment(Qt::AlignCenter);
    simple->addWidget(m_enterHint);
    column->addWidget(m_simpleActions);

    m_sendForPayment =
        makeButton(ButtonKind::outlined, u"Create Order & Send for Payment"_s, section);
    m_sendForPayment->setObjectName(u"paymentSendForPayment"_s);
    m_sendForPayment->setIcon(lineIcon(LineIcon::send, colors.primary, colors.outline));
    m_sendForPayment->setFixedHeight(64);
    m_sendForPayment->setFocusPolicy(Qt::NoFocus);
    connect(m_sendForPayment, &QPushButton::clicked, this, [this] {
        if (!m_model.isProcessing() && m_actions.sendForPayment)
            m_actions.sendForPayment();
    });
    column->addWidget(m_sendForPayment);
    return section;
}

void PaymentTenderColumn::buildSplitParts()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = static_cast<QVBoxLayout *>(layout());
    // After the simple change preview, in the order legs, change.
    const int at = column->indexOf(m_simpleChange ? m_simpleChange : m_amountSection) + 1;
    QWidget *payments = buildPaymentsSection();
    payments->hide();
    column->insertWidget(at, payments);
    m_changeCard = tenderChangeBox(u"paymentChangeCard"_s, &m_changeAmount, this);
    m_changeCard->hide();
    column->insertWidget(at + 1, m_changeCard);

    QWidget *actions = m_simpleActions->parentWidget();
    auto *actionsLayout = static_cast<QVBoxLayout *>(actions->layout());
    m_splitActions = new QWidget(actions);
    auto *split = new QVBoxLayout(m_splitActions);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_add = new QPushButton(m_splitActions);
    m_add->setObjectName(u"paymentAdd"_s);
    m_add->setIcon(lineIcon(LineIcon::plus, colors.primary, colors.outline));
    m_add->setFixedHeight(56);
    m_add->setFocusPolicy(Qt::NoFocus);
    connect(m_add, &QPushButton::clicked, this, [this] { m_model.addPayment(); });
    row->addWidget(m_add, 1);
    m_complete = new QPushButton(m_splitActions);
    m_complete->setObjectName(u"paymentComplete"_s);
    m_complete->setFixedHeight(56);
    m_complete->setFocusPolicy(Qt::NoFocus);
    auto *completeRow = new QHBoxLayout(m_complete);
    completeRow->setContentsMargins(0, 0, 0, 0);
    completeRow->addStretch(1);
    m_completeRing = new ProgressRing(22, 2.5, Qt::white, m_complete);
    m_completeRing->hide();
    completeRow->addWidget(m_completeRing);
    completeRow->addStretch(1);
    connect(m_complete, &QPushButton::clicked, this, [this] {
        if (m_model.canComplete() && m_actions.processPayment)
            m_actions.processPayment();
    });
    row->addWidget(m_complete, 2);
    split->addLayout(row);
    m_cancelSplit = makeButton(ButtonKind::text, u"Cancel Split Payment"_s, m_splitActions);
    m_cancelSplit->setObjectName(u"paymentCancelSplit"_s);
    m_cancelSplit->setStyleSheet(u"color: %1;"_s.arg(paymentCss(colors.error)));
    m_cancelSplit->setFocusPolicy(Qt::NoFocus);
    connect(m_cancelSplit, &QPushButton::clicked, this, [this] { m_model.setSplitMode(false); });
    split->addWidget(m_cancelSplit, 0, Qt::AlignHCenter);
    m_splitActions->hide();
    actionsLayout->insertWidget(actionsLayout->indexOf(m_simpleActions) + 1, m_splitActions);
}

void PaymentTenderColumn::ensureReference()
{
    if (m_referenceBox)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    m_referenceBox = new QWidget(m_amountSection);
    m_referenceBox->setObjectName(u"paymentReferenceBox"_s);
    auto *reference = new QVBoxLayout(m_referenceBox);
    reference->setContentsMargins(0, 0, 0, 0);
    reference->setSpacing(4);
    m_referenceLabel = paymentText(u"Reference (optional)"_s, "labelMedium", m_referenceBox);
    m_referenceLabel->setObjectName(u"paymentReferenceLabel"_s);
    reference->addWidget(m_referenceLabel);
    m_reference = new QLineEdit(m_referenceBox);
    m_reference->setObjectName(u"paymentReferenceField"_s);
    m_reference->setPlaceholderText(u"Transaction ID or reference"_s);
    m_reference->addAction(lineIcon(LineIcon::offer, colors.onSurfaceVariant),
                           QLineEdit::LeadingPosition);
    connect(m_reference, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.setReferenceText(text); });
    reference->addWidget(m_reference);
    m_referenceError = paymentText(QString(), "bodySmall", m_referenceBox);
    m_referenceError->setObjectName(u"paymentReferenceError"_s);
    m_referenceError->setProperty("error", true);
    m_referenceError->setWordWrap(true);
    m_referenceError->hide();
    reference->addWidget(m_referenceError);
    static_cast<QVBoxLayout *>(m_amountSection->layout())->addWidget(m_referenceBox);
    // Next after the amount field for Tab, where it was before it was made late.
    setTabOrder(m_amount, m_reference);
    refreshReference();
}

void PaymentTenderColumn::refreshReference()
{
    if (!m_referenceBox)
        return;
    const bool reference = m_model.selectedMethod() == SplitPaymentMethod::card ||
                           m_model.selectedMethod() == SplitPaymentMethod::bankTransfer;
    const std::optional<QString> refusal = m_model.referenceRefusal();
    // A refused reference stays in sight whatever the method, as it holds the sale up.
    m_referenceBox->setVisible(reference || refusal);
    if (m_reference->text() != m_model.referenceText())
        m_reference->setText(m_model.referenceText());
    m_referenceError->setText(refusal.value_or(QString()));
    m_referenceError->setVisible(refusal.has_value());
    setStyleProperty(m_reference, "error", refusal.has_value());
}

void PaymentTenderColumn::ensureSimpleChange()
{
    if (m_simpleChange)
        return;
    auto *column = static_cast<QVBoxLayout *>(layout());
    m_simpleChange = tenderChangeBox(u"paymentSimpleChange"_s, &m_simpleChangeAmount, this);
    m_simpleChange->hide();
    // Under the amount, above the legs of a split payment.
    column->insertWidget(column->indexOf(m_amountSection) + 1, m_simpleChange);
    refreshSimpleChange();
}

void PaymentTenderColumn::refreshSimpleChange()
{
    if (!m_simpleChange)
        return;
    m_simpleChange->setVisible(!splitShown() &&
                               m_model.selectedMethod() == SplitPaymentMethod::cash &&
                               m_model.simplePaymentChangeCents() > 0);
    m_simpleChangeAmount->setText(paymentMoney(m_model.simplePaymentChangeCents(), m_currency));
}

void PaymentTenderColumn::ensureCustomFields()
{
    if (m_customFields)
        return;
    auto *column = static_cast<QVBoxLayout *>(layout());
    m_customFields = new QFrame(this);
    m_customFields->setObjectName(u"paymentCustomFields"_s);
    m_customFields->hide();
    auto *fields = new QVBoxLayout(m_customFields);
    fields->setContentsMargins(16, 12, 16, 12);
    m_customFieldsForm = new OrderCustomFieldsWidget(m_container, m_customFields);
    fields->addWidget(m_customFieldsForm);
    // After the options panel, above the error banner and the buttons.
    column->insertWidget(
        column->indexOf(m_error ? static_cast<QWidget *>(m_error) : m_actionsSection),
        m_customFields);
    refreshCustomFields();
}

void PaymentTenderColumn::ensureErrorBanner()
{
    if (m_error)
        return;
    auto *column = static_cast<QVBoxLayout *>(layout());
    m_error = new PaymentErrorBanner(this);
    connect(m_error, &PaymentErrorBanner::closeRequested, this,
            [this] { m_model.setErrorMessage(std::nullopt); });
    m_error->setMessage(m_model.errorMessage());
    column->insertWidget(column->indexOf(m_actionsSection), m_error);
    // Before the action buttons for Tab, where it was before it was made late.
    if (QWidget *before = m_actionsSection->previousInFocusChain())
        setTabOrder(before, m_error);
}

void PaymentTenderColumn::ensureSplitParts()
{
    if (m_payments)
        return;
    buildSplitParts();
    if (!m_currency.isNull())
        refreshSplitParts(m_currency);
}

void PaymentTenderColumn::ensureOptionsPanel()
{
    if (m_options)
        return;
    auto *column = static_cast<QVBoxLayout *>(layout());
    QWidget *options = buildOptionsPanel();
    options->hide();
    QWidget *after = m_customFields ? static_cast<QWidget *>(m_customFields)
                     : m_error      ? static_cast<QWidget *>(m_error)
                                    : m_actionsSection;
    column->insertWidget(column->indexOf(after), options);
    refreshOptions();
}

void PaymentTenderColumn::addInsuranceSection(QWidget *section)
{
    m_insuranceLayout->addWidget(section);
    m_insuranceSlot->show();
}

void PaymentTenderColumn::addOptionSection(QWidget *section)
{
    ensureOptionsPanel();
    m_optionLayout->addWidget(section);
    refreshOptions();
}

bool PaymentTenderColumn::splitShown() const
{
    return m_model.isSplitMode() || !m_model.splitPaymentState().payments().isEmpty();
}

void PaymentTenderColumn::submitAmount()
{
    if (m_model.canCompleteSimple() && !m_model.isSplitMode()) {
        if (m_actions.processSimplePayment)
            m_actions.processSimplePayment();
    } else if (m_model.canAddPayment() && m_model.isSplitMode()) {
        m_model.addPayment();
    } else if (m_model.canComplete()) {
        if (m_actions.processPayment)
            m_actions.processPayment();
    }
}

void PaymentTenderColumn::pressPay()
{
    const bool creditsApplied =
        (m_model.appliedGiftCard() && m_model.appliedGiftCard()->amount.cents() > 0) ||
        (m_model.appliedStoreCredit() && m_model.appliedStoreCredit()->amount.cents() > 0) ||
        m_model.loyaltyRedemptionCents() > 0;
    if (m_model.amountDueAfterCreditsCents() > 0 || !creditsApplied) {
        if (m_actions.processSimplePayment)
            m_actions.processSimplePayment();
    } else if (m_actions.processPayment) {
        m_actions.processPayment();
    }
}

void PaymentTenderColumn::refresh(const QString &currency, int windowWidth)
{
    // A theme switched since the last redraw.
    setPaymentStyleSheet(this, tenderColumnCss(appliedTheme().colors()));
    m_progress->refresh(paymentProgress(m_model), currency);
    refreshMethods();
    refreshAmount(currency, windowWidth);
    const bool split = splitShown();
    m_currency = currency;
    if (!m_simpleChange && !split && m_model.selectedMethod() == SplitPaymentMethod::cash &&
        m_model.simplePaymentChangeCents() > 0)
        ensureSimpleChange();
    else
        refreshSimpleChange();
    if (split)
        ensureSplitParts();
    refreshOptions();
    if (!m_error && m_model.errorMessage())
        ensureErrorBanner();
    else if (m_error)
        m_error->setMessage(m_model.errorMessage());
    refreshActions(currency);
    if (m_payments)
        refreshSplitParts(currency);
}

void PaymentTenderColumn::refreshSplitParts(const QString &currency)
{
    const bool split = splitShown();
    refreshPayments(currency);
    m_changeCard->setVisible(split && m_model.changeCents() > 0);
    m_changeAmount->setText(paymentMoney(m_model.changeCents(), currency));
    const bool processing = m_model.isProcessing();
    const SplitPaymentMethod method = m_model.selectedMethod();
    const ColorScheme &colors = appliedTheme().colors();
    m_splitActions->setVisible(split);
    // The colours follow the enabled state in the column's sheet.
    const bool addEnabled = m_model.canAddPayment() && m_model.remainingCents() > 0;
    m_add->setEnabled(addEnabled);
    m_add->setText(u"Add "_s + splitPaymentLabel(method));
    const bool completeEnabled = m_model.canComplete();
    m_complete->setEnabled(completeEnabled);
    m_complete->setText(processing ? QString() : u"Complete"_s);
    m_complete->setIcon(processing
                            ? QIcon()
                            : lineIcon(LineIcon::check, completeEnabled ? QColor(Qt::white)
                                                                        : colors.onSurfaceVariant));
    m_completeRing->setVisible(processing);
    m_cancelSplit->setVisible(m_model.splitPaymentState().payments().isEmpty());
}

void PaymentTenderColumn::refreshMethods()
{
    for (PaymentMethodButton *button : m_methodButtons)
        button->setSelected(button->method() == m_model.selectedMethod());
}

void PaymentTenderColumn::refreshAmount(const QString &currency, int windowWidth)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool split = splitShown();
    const bool credit = m_model.selectedMethod() == SplitPaymentMethod::credit;
    m_amountHeading->setText(credit  ? u"Amount On Credit"_s
                             : split ? u"Add Payment Amount"_s
                                     : u"Amount Tendered"_s);
    m_amountIcon->setPixmap(lineIconPixmap(split ? LineIcon::creditCard : LineIcon::payments,
                                           colors.primary, 20, devicePixelRatioF()));
    m_amountPrefix->setText(
        (currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency) + u' ');
    if (m_amount->text() != m_model.amountText()) {
        const int cursor = m_amount->cursorPosition();
        m_amount->setText(m_model.amountText());
        m_amount->setCursorPosition(std::min<int>(cursor, int(m_amount->text().size())));
    }
    if (m_model.takeAmountSelectAll())
        m_amount->selectAll();
    m_amount->setReadOnly(credit);
    m_quickHost->setVisible(!credit);
    if (!credit)
        refreshQuickAmounts(currency, windowWidth < kPaymentWideQuickAmountsFrom);
    const bool reference = m_model.selectedMethod() == SplitPaymentMethod::card ||
                           m_model.selectedMethod() == SplitPaymentMethod::bankTransfer;
    if (!m_referenceBox && (reference || m_model.referenceRefusal()))
        ensureReference();
    else
        refreshReference();
}

void PaymentTenderColumn::refreshQuickAmounts(const QString &currency, bool scrolls)
{
    const qint64 base =
        splitShown() ? m_model.remainingCents() : m_model.amountDueAfterCreditsCents();
    // The buttons are made again only for other amounts; a typed amount moves the highlight.
    const QString key = u"%1|%2|%3"_s.arg(base).arg(scrolls ? 1 : 0).arg(currency);
    if (key != m_quickKey) {
        m_quickKey = key;
        rebuildQuickAmounts(base, currency, scrolls);
    }
    const qint64 entered = m_model.enteredCents();
    bool moved = false;
    for (QPushButton *button : std::as_const(m_quickButtons)) {
        const bool chosen = button->property("amountCents").toLongLong() == entered;
        if (button->property("chosen").toBool() == chosen)
            continue;
        setStyleProperty(button, "chosen", chosen);
        moved = true;
    }
    // A chosen amount is drawn bolder, so wider: the row places its buttons again.
    if (moved && m_quickFlow)
        m_quickFlow->relayout();
}

void PaymentTenderColumn::rebuildQuickAmounts(qint64 base, const QString &currency, bool scrolls)
{
    m_quickScrolls = scrolls;
    m_quickButtons.clear();
    m_quickFlow = nullptr;
    dropTenderItems(m_quickLayout);
    const qint64 entered = m_model.enteredCents();
    QList<QWidget *> buttons;
    for (const qint64 amount : quickAmountsCents(base)) {
        const bool exact = amount == base;
        const QString label = quickAmountLabel(amount, currency);
        auto *button = new QPushButton;
        button->setObjectName(u"paymentQuickAmount"_s);
        button->setProperty("amountCents", amount);
        button->setProperty("exact", exact);
        button->setProperty("chosen", amount == entered);
        button->setProperty("scrolls", scrolls);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        if (scrolls) {
            button->setText(exact ? label + u" · Exact"_s : label);
            button->setFixedHeight(40);
        } else {
            button->setText(exact ? label + u"\nExact"_s : label);
            button->setMinimumHeight(48);
        }
        connect(button, &QPushButton::clicked, this,
                [this, amount] { m_model.setAmountText(formatAmountCents(amount)); });
        m_quickButtons.append(button);
        buttons.append(button);
    }
    // Made in the host, so the buttons are polished once, under the column's sheet.
    if (scrolls) {
        auto *scroll = new QScrollArea(m_quickHost);
        scroll->setObjectName(u"paymentQuickAmountsScroll"_s);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFixedHeight(40 + scroll->horizontalScrollBar()->sizeHint().height());
        auto *strip = new QWidget;
        auto *line = new QHBoxLayout(strip);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        for (QWidget *button : buttons)
            line->addWidget(button);
        line->addStretch(1);
        scroll->setWidget(strip);
        scroll->setWidgetResizable(true);
        m_quickLayout->addWidget(scroll);
    } else {
        auto *flow = new PaymentFlow(8, 0, true, m_quickHost);
        flow->setItems(buttons);
        m_quickLayout->addWidget(flow);
        m_quickFlow = flow;
    }
}

QList<QPushButton *> PaymentTenderColumn::quickAmountButtons() const
{
    return m_quickButtons;
}

void PaymentTenderColumn::refreshPayments(const QString &currency)
{
    const QList<SplitPaymentEntry> &legs = m_model.splitPaymentState().payments();
    m_payments->setVisible(splitShown() && !legs.isEmpty());
    m_clearAll->setVisible(legs.size() >= 2);
    dropTenderItems(m_legsLayout);
    const ColorScheme &colors = appliedTheme().colors();
    for (qsizetype index = 0; index < legs.size(); ++index) {
        const SplitPaymentEntry &leg = legs[index];
        const QColor tone = paymentMethodColor(leg.method());
        auto *row = new QWidget;
        row->setObjectName(u"paymentLeg"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(10);
        auto *badge = new QLabel(row);
        badge->setObjectName(u"paymentLegIcon"_s);
        badge->setFixedSize(36, 36);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(
            lineIconPixmap(paymentMethodIcon(leg.method()), tone, 20, devicePixelRatioF()));
        QColor tint = tone;
        tint.setAlpha(30);
        badge->setStyleSheet(
            u"QLabel#paymentLegIcon { background-color: %1; border-radius: 8px; }"_s.arg(
                paymentCss(tint)));
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            tenderColumnBold(paymentText(splitPaymentLabel(leg.method()), "bodyMedium", row)));
        if (leg.reference() && !leg.reference()->isEmpty()) {
            QLabel *ref = paymentText(u"Ref: "_s + *leg.reference(), "bodySmall", row);
            ref->setObjectName(u"paymentLegReference"_s);
            ref->setProperty("muted", true);
            texts->addWidget(ref);
        }
        line->addLayout(texts, 1);
        QLabel *amount = tenderColumnBold(
            paymentText(paymentMoney(leg.amount().cents(), currency), "titleSmall", row));
        amount->setObjectName(u"paymentLegAmount"_s);
        amount->setStyleSheet(u"color: %1;"_s.arg(paymentCss(tone)));
        line->addWidget(amount);
        auto *remove = new QToolButton(row);
        remove->setObjectName(u"paymentLegRemove"_s);
        remove->setToolTip(u"Remove"_s);
        remove->setIcon(lineIcon(LineIcon::close, colors.error));
        remove->setAutoRaise(true);
        remove->setFixedSize(32, 32);
        remove->setFocusPolicy(Qt::NoFocus);
        connect(remove, &QToolButton::clicked, this, [this, index] {
            if (index < m_model.splitPaymentState().payments().size())
                m_model.removePayment(index);
        });
        line->addWidget(remove);
        m_legsLayout->addWidget(row);
    }
    m_totalPaid->setText(
        paymentMoney(m_model.splitPaymentState().totalSplitPaymentsCents(), currency));
}

QList<QToolButton *> PaymentTenderColumn::removeLegButtons()
{
    ensureSplitParts();
    QList<QToolButton *> buttons;
    for (int i = 0; i < m_legsLayout->count(); ++i) {
        if (QWidget *row = m_legsLayout->itemAt(i)->widget())
            buttons << row->findChild<QToolButton *>(u"paymentLegRemove"_s);
    }
    return buttons;
}

void PaymentTenderColumn::refreshOptions()
{
    if (!m_options)
        return;
    // Without a section there is nothing behind the header: no panel at all.
    const bool hasSections = m_optionLayout->count() > 0;
    m_options->setVisible(hasSections);
    if (!hasSections)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    QStringList applied;
    if (m_model.appliedGiftCard())
        applied << u"Gift Card"_s;
    if (m_model.appliedStoreCredit())
        applied << u"Store Credit"_s;
    if (m_model.loyaltyRedemption())
        applied << u"Loyalty Reward"_s;
    if (m_model.tipCents() > 0)
        applied << u"Tip"_s;
    const bool any = !applied.isEmpty();
    const bool open = m_model.sections().showMoreOptions;
    m_optionsTitle->setText(any ? u"Payment Options Applied"_s : u"More Options"_s);
    setPaymentStyleSheet(m_optionsTitle,
                         any ? u"color: %1;"_s.arg(paymentCss(colors.primary)) : QString());
    m_optionsIcon->setPixmap(lineIconPixmap(any ? LineIcon::settings : LineIcon::plus,
                                            colors.primary, 20, devicePixelRatioF()));
    m_optionsSubtitle->setVisible(!open);
    m_optionsSubtitle->setText(any ? applied.join(u" • "_s)
                                   : u"Gift Card, Store Credit, Loyalty, Tips"_s);
    QPixmap chevron =
        lineIconPixmap(LineIcon::dropDown, colors.onSurfaceVariant, 22, devicePixelRatioF());
    if (open)
        chevron = chevron.transformed(QTransform().rotate(180));
    m_optionsChevron->setPixmap(chevron);
    QColor tint = colors.primary;
    tint.setAlpha(open || any ? 22 : 0);
    setPaymentStyleSheet(
        m_optionsHeader,
        u"QPushButton#paymentOptionsHeader { background-color: %1; border: 1px solid %2; "
        u"border-radius: 12px; text-align: left; } QLabel { background: transparent; }"_s.arg(
            paymentCss(tint), paymentCss(colors.outlineVariant)));
    m_optionsContent->setVisible(open);
}

void PaymentTenderColumn::refreshCustomFields()
{
    const OrderCustomFieldsState state = m_container.read(orderCustomFieldsProvider);
    // The card comes with the order's first field; most shops have none.
    if (!m_customFields) {
        if (state.hasFields())
            ensureCustomFields();
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    m_customFields->setVisible(state.hasFields());
    setPaymentStyleSheet(
        m_customFields,
        u"QFrame#paymentCustomFields { background-color: %1; border: 1px solid %2; "
        u"border-radius: 12px; }"_s.arg(
            paymentCss(colors.surface),
            paymentCss(state.errors.isEmpty() ? colors.outlineVariant : colors.error)));
}

void PaymentTenderColumn::refreshActions(const QString &currency)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool split = splitShown();
    const bool processing = m_model.isProcessing();
    const SplitPaymentMethod method = m_model.selectedMethod();
    m_simpleActions->setVisible(!split);

    const bool creditsApplied =
        (m_model.appliedGiftCard() && m_model.appliedGiftCard()->amount.cents() > 0) ||
        (m_model.appliedStoreCredit() && m_model.appliedStoreCredit()->amount.cents() > 0) ||
        m_model.loyaltyRedemptionCents() > 0;
    const bool payEnabled =
        !processing && (m_model.canCompleteSimple() ||
                        (creditsApplied && m_model.amountDueAfterCreditsCents() <= 0));
    // The colours follow the enabled state in the column's sheet.
    m_pay->setEnabled(payEnabled);
    const QColor payText = payEnabled ? QColor(Qt::white) : colors.onSurfaceVariant;
    m_payRing->setVisible(processing);
    m_payIcon->setVisible(!processing);
    m_payPill->setVisible(!processing);
    m_payIcon->setPixmap(
        lineIconPixmap(paymentMethodIcon(method), payText, 24, devicePixelRatioF()));
    if (processing)
        m_payText->setText(u"Processing..."_s);
    else
        m_payText->setText(method == SplitPaymentMethod::credit
                               ? u"Record as Credit"_s
                               : u"Pay Now with "_s + splitPaymentLabel(method));
    m_payPill->setText(paymentMoney(m_model.enteredCents(), currency));
    placePayBlock();
    m_sendForPayment->setEnabled(!processing);
}

bool PaymentTenderColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pay && event->type() == QEvent::Resize)
        placePayBlock();
    return QWidget::eventFilter(watched, event);
}

void PaymentTenderColumn::placePayBlock()
{
    if (!m_pay || !m_payBlock)
        return;
    // Side by side needs the margins, the icon, the text, the amount and the gaps.
    const int sideBySide =
        40 + 24 + 10 + m_payText->sizeHint().width() + 10 + m_payPill->sizeHint().width();
    const auto direction =
        m_pay->width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_payBlock->direction() != direction) {
        m_payBlock->setDirection(direction);
        m_payBlock->setSpacing(direction == QBoxLayout::LeftToRight ? 10 : 2);
    }
}

} // namespace kelvra

#include "moc_payment_tender_column.cpp"
