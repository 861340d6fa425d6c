#include "features/register/ui/mobile_retail_cart_bar.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/ui/cart_panel.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

QString MobileRetailCartBar::itemsText(std::int64_t totalItems)
{
    if (totalItems <= 0)
        return tr("Cart is empty");
    return QString::number(totalItems) + (totalItems >= 2 ? u" items"_s : u" item"_s);
}

MobileRetailCartBar::MobileRetailCartBar(ProviderContainer &container, Router &router,
                                         QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"mobileRetailCartBar"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"#mobileRetailCartBar { background: %1; border-top: 1px solid %2; }"_s.arg(
        colors.surface.name(), colors.outlineVariant.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);

    m_area = new QWidget(this);
    m_area->setObjectName(u"mobileCartBarArea"_s);
    m_area->installEventFilter(this);
    auto *area = new QHBoxLayout(m_area);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(10);
    auto *iconBox = new QWidget(m_area);
    iconBox->setFixedSize(48, 48);
    m_icon = new QLabel(iconBox);
    m_icon->setObjectName(u"mobileCartBarIcon"_s);
    m_icon->setGeometry(0, 4, 44, 44);
    m_icon->setAlignment(Qt::AlignCenter);
    m_badge = new QLabel(iconBox);
    m_badge->setObjectName(u"mobileCartBarBadge"_s);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setGeometry(26, 0, 22, 18);
    m_badge->setStyleSheet(u"#mobileCartBarBadge { background: %1; color: %2; border-radius: 9px;"
                           u" font-size: 11px; font-weight: bold; }"_s.arg(colors.error.name(),
                                                                           colors.onError.name()));
    area->addWidget(iconBox);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    m_count = plainLabel(QString(), m_area);
    m_count->setObjectName(u"mobileCartBarCount"_s);
    m_count->setFont(appliedTheme().font(TextStyleRole::bodySmall));
    text->addWidget(m_count);
    m_total = plainLabel(QString(), m_area);
    m_total->setObjectName(u"mobileCartBarTotal"_s);
    QFont bold = appliedTheme().font(TextStyleRole::titleMedium);
    bold.setBold(true);
    m_total->setFont(bold);
    text->addWidget(m_total);
    area->addLayout(text, 1);
    row->addWidget(m_area, 1);

    if (container.read(builtScreensProvider).offers(router, u"/payment"_s)) {
        m_checkout =
            makeButton(ButtonKind::filled, lineIcon(LineIcon::shoppingBag, colors.onPrimary),
                       tr("Checkout"), this);
        m_checkout->setObjectName(u"mobileCartBarCheckout"_s);
        m_checkout->setMinimumHeight(44);
        connect(m_checkout, &QPushButton::clicked, this,
                [this] { m_tasks.start(openPayment(), u"[POS] payment"_s); });
        row->addWidget(m_checkout);
    }

    m_subscriptions.push_back(container.listen(
        cartProvider,
        [this](const CartState *, const CartState &next) {
            m_cart = next;
            refresh();
        },
        true));
    m_subscriptions.push_back(container.listen(
        taxSummaryProvider,
        [this](const TaxSummary *, const TaxSummary &next) {
            m_totalCents = next.totalCents;
            refresh();
        },
        true));
    m_subscriptions.push_back(container.listen(
        sessionContextProvider, [this](const AuthState *, const AuthState &) { refresh(); }));
}

void MobileRetailCartBar::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool has = m_cart.hasItems();
    m_icon->setPixmap(lineIconPixmap(
        LineIcon::cart, has ? colors.onPrimaryContainer : colors.onSurfaceVariant, 24));
    m_icon->setStyleSheet(u"#mobileCartBarIcon { background: %1; border-radius: 10px; }"_s.arg(
        (has ? colors.primaryContainer : colors.surfaceContainerHighest).name()));
    m_badge->setVisible(has);
    m_badge->setText(QString::number(m_cart.totalItems()));
    m_count->setText(itemsText(has ? m_cart.totalItems() : 0));
    const QString total = formatMoneyCents(m_totalCents, cartCurrency(m_container));
    // Shrunk to fit one line.
    QFont font = m_total->font();
    font.setPixelSize(appliedTheme().font(TextStyleRole::titleMedium).pixelSize());
    const int room = std::max(60, m_area->width() - 70);
    while (font.pixelSize() > 10 && QFontMetrics(font).horizontalAdvance(total) > room)
        font.setPixelSize(font.pixelSize() - 1);
    m_total->setFont(font);
    m_total->setText(total);
    QPalette palette = m_total->palette();
    palette.setColor(QPalette::WindowText, has ? colors.primary : colors.onSurface);
    m_total->setPalette(palette);
    m_area->setCursor(has ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_checkout)
        m_checkout->setEnabled(has);
}

bool MobileRetailCartBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && m_cart.hasItems() &&
                m_area->rect().contains(mouse->position().toPoint()))
                m_router.push(u"/cart"_s);
            return true;
        }
        if (event->type() == QEvent::Resize)
            refresh();
    }
    return QFrame::eventFilter(watched, event);
}

QCoro::Task<void> MobileRetailCartBar::openPayment()
{
    QPointer<MobileRetailCartBar> self(this);
    co_await pushAndWaitUntilClosed(m_router, u"/payment"_s);
    if (self && self->isVisible())
        Q_EMIT self->paymentClosed();
}

} // namespace kelvra

#include "moc_mobile_retail_cart_bar.cpp"
