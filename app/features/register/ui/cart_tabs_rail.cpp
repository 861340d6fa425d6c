#include "features/register/ui/cart_tabs_rail.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCartTabsRailWidth = 52;
constexpr int kCartTabTileHeight = 140;
constexpr int kCartTabTooltipDelayMs = 400;

QString cartTabsCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    return store && store->currency() ? *store->currency() : QString();
}

} // namespace

// ---- one tab --------------------------------------------------------------------------------

CartTabTile::CartTabTile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"cartTabTile"_s);
    setFixedHeight(kCartTabTileHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"cartTabClose"_s);
    m_close->setAutoRaise(true);
    m_close->setIconSize(QSize(14, 14));
    m_close->setFixedSize(20, 20);
    m_close->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurfaceVariant));
    m_close->setToolTip(u"Close cart"_s);
    m_close->hide();
    connect(m_close, &QToolButton::clicked, this, &CartTabTile::closeRequested);
    m_tooltipDelay = new QTimer(this);
    m_tooltipDelay->setSingleShot(true);
    m_tooltipDelay->setInterval(kCartTabTooltipDelayMs);
    connect(m_tooltipDelay, &QTimer::timeout, this, [this] {
        if (underMouse())
            QToolTip::showText(QCursor::pos(), m_tooltip, this);
    });
}

void CartTabTile::setTab(const CartTabData &tab, const QString &currency, bool closable)
{
    m_tab = tab;
    m_tooltip = tab.tooltip(currency);
    m_closable = closable;
    m_close->setVisible(closable);
    setAccessibleName(tab.label());
    update();
}

QSize CartTabTile::sizeHint() const
{
    return {kCartTabsRailWidth - 8, kCartTabTileHeight};
}

void CartTabTile::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal outline = m_tab.isActive ? 2.0 : 1.0;
    const QRectF frame =
        QRectF(rect()).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    painter.setPen(QPen(m_tab.isActive ? colors.primary : colors.outlineVariant, outline));
    painter.setBrush(m_tab.isActive ? colors.primaryContainer : colors.surface);
    painter.drawRoundedRect(frame, 8, 8);

    // The icon near the top, with its count badge.
    const QRectF iconRect((width() - 20) / 2.0, 8, 20, 20);
    paintLineIcon(painter, iconRect, m_tab.hasCustomer() ? LineIcon::person : LineIcon::cart,
                  m_tab.isActive ? colors.primary : colors.onSurfaceVariant);
    const QString badge = m_tab.badgeText();
    if (!badge.isEmpty()) {
        QFont small = font();
        small.setPixelSize(9);
        small.setBold(true);
        painter.setFont(small);
        const int textWidth = QFontMetrics(small).horizontalAdvance(badge);
        const qreal badgeWidth = std::max<qreal>(14, textWidth + 6);
        const QRectF badgeRect(iconRect.right() - badgeWidth / 2 - 2, iconRect.top() - 5,
                               badgeWidth, 14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_tab.isActive ? colors.primary : colors.error);
        painter.drawRoundedRect(badgeRect, 7, 7);
        painter.setPen(m_tab.isActive ? colors.onPrimary : colors.onError);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }

    // The label, turned to read from bottom to top, between the icon and the close mark.
    QFont labelFont = font();
    labelFont.setBold(m_tab.isActive);
    painter.setFont(labelFont);
    painter.setPen(m_tab.isActive ? colors.onPrimaryContainer : colors.onSurface);
    const qreal top = iconRect.bottom() + 6;
    const qreal bottom = height() - (m_closable ? 28 : 8);
    const qreal length = std::max<qreal>(0, bottom - top);
    const QString text =
        QFontMetrics(labelFont).elidedText(m_tab.label(), Qt::ElideRight, int(length));
    painter.save();
    painter.translate(width() / 2.0, bottom);
    painter.rotate(-90);
    painter.drawText(QRectF(0, -10, length, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();

    m_close->move((width() - m_close->width()) / 2, height() - m_close->height() - 4);
}

void CartTabTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

bool CartTabTile::event(QEvent *event)
{
    // The tooltip after 400 ms of hovering, whatever the platform's own delay.
    switch (event->type()) {
    case QEvent::Enter:
        m_tooltipDelay->start();
        break;
    case QEvent::Leave:
        m_tooltipDelay->stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

// ---- the rail -------------------------------------------------------------------------------

CartTabsRail::CartTabsRail(ProviderContainer &container, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
{
    setObjectName(u"cartTabsRail"_s);
    setFixedWidth(kCartTabsRailWidth);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"#cartTabsRail { border: none; border-right: 1px solid %1; }"_s.arg(
        colors.outlineVariant.name()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(6);

    m_newCart = new QToolButton(this);
    m_newCart->setObjectName(u"cartTabsNewCart"_s);
    m_newCart->setIcon(
        lineIcon(LineIcon::plus, colors.onSecondaryContainer, colors.onSurfaceVariant));
    m_newCart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_newCart->setFixedHeight(36);
    column->addWidget(m_newCart);
    m_topRule = divider(this);
    column->addWidget(m_topRule);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    auto *list = new QWidget(m_scroll);
    m_tileLayout = new QVBoxLayout(list);
    m_tileLayout->setContentsMargins(0, 0, 0, 0);
    m_tileLayout->setSpacing(6);
    m_tileLayout->addStretch(1);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll, 1);

    m_bottomRule = divider(this);
    column->addWidget(m_bottomRule);
    m_counter = plainLabel(QString(), this);
    m_counter->setObjectName(u"cartTabsCounter"_s);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setProperty("muted", true);
    QFont small = m_counter->font();
    small.setPixelSize(11);
    m_counter->setFont(small);
    column->addWidget(m_counter);

    connect(m_newCart, &QToolButton::clicked, this, [this] {
        const auto tabs = m_container.notifier(openCartsProvider);
        m_tasks.start(tabs->newCart(), u"[POS] new cart tab"_s);
    });

    const auto changed = [this](const auto *, const auto &) { refresh(); };
    m_tabsSubscription = m_container.listen(openCartsProvider, changed);
    m_cartSubscription = m_container.listen(cartProvider, changed);
    m_totalSubscription = m_container.listen(taxSummaryProvider, changed);
    m_authSubscription = m_container.listen(sessionContextProvider, changed);
    refresh();
}

CartTabsRail::~CartTabsRail()
{
    m_tasks.end();
    m_tabsSubscription.close();
    m_cartSubscription.close();
    m_totalSubscription.close();
    m_authSubscription.close();
}

QList<CartTabTile *> CartTabsRail::tiles() const
{
    return m_tiles;
}

QString CartTabsRail::counterText() const
{
    return m_counter->isHidden() ? QString() : m_counter->text();
}

void CartTabsRail::refresh()
{
    const OpenCartsState &tabs = m_container.notifier(openCartsProvider)->state();
    const bool ready = tabs.initialized();
    m_newCart->setVisible(ready);
    m_topRule->setVisible(ready);
    m_scroll->setVisible(ready);
    m_bottomRule->setVisible(ready);
    m_counter->setVisible(ready);
    if (!ready) {
        m_tabs.clear();
        for (CartTabTile *tile : std::as_const(m_tiles))
            tile->deleteLater();
        m_tiles.clear();
        return;
    }

    const CartState &cart = m_container.notifier(cartProvider)->state();
    const TaxSummary total = m_container.read(taxSummaryProvider);
    const QString currency = cartTabsCurrency(m_container.read(sessionContextProvider));
    m_tabs = buildCartTabs(tabs, cart, total.total(currency).toReal());

    m_newCart->setEnabled(tabs.canAddMore());
    m_newCart->setToolTip(cartTabsNewCartTooltip(tabs.canAddMore()));
    m_counter->setText(cartTabsCounterText(tabs.totalCount()));

    // Tiles are kept and refilled; a tile whose tap caused this refresh lives on.
    while (m_tiles.size() > m_tabs.size()) {
        CartTabTile *gone = m_tiles.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    while (m_tiles.size() < m_tabs.size()) {
        auto *tile = new CartTabTile(m_scroll->widget());
        m_tileLayout->insertWidget(m_tileLayout->count() - 1, tile);
        m_tiles.append(tile);
        connect(tile, &CartTabTile::tapped, this, [this, tile] {
            const CartTabData &tab = tile->tab();
            if (tab.isActive)
                return;
            const auto tabsHolder = m_container.notifier(openCartsProvider);
            m_tasks.start(tabsHolder->switchTo(tab.id), u"[POS] switch cart tab"_s);
        });
        connect(tile, &CartTabTile::closeRequested, this,
                [this, tile] { m_tasks.start(closeTab(tile->tab()), u"[POS] close cart tab"_s); });
    }
    for (qsizetype i = 0; i < m_tabs.size(); ++i)
        m_tiles[i]->setTab(m_tabs[i], currency,
                           cartTabClosable(m_tabs[i], tabs.totalCount(), cart.hasItems()));
}

QCoro::Task<> CartTabsRail::closeTab(CartTabData tab)
{
    QPointer<CartTabsRail> self(this);
    const auto tabs = m_container.notifier(openCartsProvider);
    const bool onlyCart = tabs->state().totalCount() < 2;
    if (const std::optional<CartTabCloseQuestion> question = cartTabCloseQuestion(tab, onlyCart)) {
        const bool yes = co_await confirm(this, question->title, question->text,
                                          question->confirmLabel, u"Cancel"_s, true);
        if (!yes || !self)
            co_return;
    }
    co_await tabs->closeCart(tab.id);
}

} // namespace kelvra

#include "moc_cart_tabs_rail.cpp"
