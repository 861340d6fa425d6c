#include "features/register/ui/quick_pick_widget.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kQuickPickMaxTileWidth = 160;
constexpr int kQuickPickTileGap = 10;
constexpr int kQuickPickGridMargin = 12;
constexpr double kQuickPickTileAspect = 0.85; // width : height

// One best seller: picture, title, price line, sold badge and the cover while it is sold.
class QuickPickTile final : public QFrame {
public:
    QuickPickTile(const QuickPickTileView &view, std::function<void()> onTap, QWidget *parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        const ColorScheme &colors = appliedTheme().colors();
        setObjectName(QStringLiteral("quickPickTile"));
        setProperty("card", true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(view.title);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(4);

        if (view.imageUrl.isEmpty()) {
            // A plain tile with the package mark.
            auto *mark = new QLabel(this);
            mark->setObjectName(QStringLiteral("quickPickPicture"));
            mark->setAlignment(Qt::AlignCenter);
            mark->setPixmap(lineIconPixmap(LineIcon::productBox, colors.onSurfaceVariant, 40,
                                           devicePixelRatioF()));
            mark->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
            layout->addWidget(mark, 1);
        } else {
            auto *picture = new CachedProductImage(this);
            picture->setObjectName(QStringLiteral("quickPickPicture"));
            picture->setImageUrl(view.imageUrl);
            picture->setCornerRadius(8);
            picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
            layout->addWidget(picture, 1);
            m_zoom = new QToolButton(this);
            m_zoom->setObjectName(QStringLiteral("quickPickZoom"));
            m_zoom->setToolTip(QStringLiteral("View photos"));
            m_zoom->setIcon(lineIcon(LineIcon::search, colors.onSurface));
            m_zoom->setIconSize(QSize(14, 14));
            m_zoom->setFixedSize(24, 24);
            m_zoom->setStyleSheet(
                QStringLiteral("QToolButton { background: %1; border-radius: 12px; }")
                    .arg(colors.surface.name()));
            const QStringList urls = view.imageUrls;
            const QString title = view.title;
            connect(m_zoom, &QToolButton::clicked, this, [this, urls, title] {
                m_tasks.start(showProductImageViewer(this, urls, title),
                              QStringLiteral("[POS] quick pick photos"));
            });
        }

        m_title = plainLabel(view.title, this);
        m_title->setObjectName(QStringLiteral("quickPickTitle"));
        m_title->setWordWrap(true);
        m_title->setProperty("textStyle", QStringLiteral("titleSmall"));
        layout->addWidget(m_title);

        auto *priceRow = new QHBoxLayout;
        priceRow->setSpacing(4);
        m_price = plainLabel(view.priceText, this);
        m_price->setObjectName(QStringLiteral("quickPickPrice"));
        m_price->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 600;").arg(colors.primary.name()));
        priceRow->addWidget(m_price);
        if (view.pricedPerUnit) {
            auto *scale = new QLabel(this);
            scale->setObjectName(QStringLiteral("quickPickScaleMark"));
            scale->setPixmap(lineIconPixmap(LineIcon::speedometer, colors.onSurfaceVariant, 14,
                                            devicePixelRatioF()));
            priceRow->addWidget(scale);
        }
        priceRow->addStretch(1);
        layout->addLayout(priceRow);

        if (!view.badge.isEmpty()) {
            m_badge = plainLabel(view.badge, this);
            m_badge->setObjectName(QStringLiteral("quickPickSoldBadge"));
            m_badge->setAlignment(Qt::AlignCenter);
            m_badge->setStyleSheet(
                QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 1px 6px;"
                               " font-size: 11px; font-weight: 600;")
                    .arg(colors.primary.name(), colors.onPrimary.name()));
            m_badge->adjustSize();
        }

        m_cover = new QWidget(this);
        m_cover->setObjectName(QStringLiteral("quickPickCover"));
        m_cover->setAttribute(Qt::WA_StyledBackground);
        m_cover->setStyleSheet(
            QStringLiteral("background: rgba(0, 0, 0, 60); border-radius: 8px;"));
        auto *coverLayout = new QVBoxLayout(m_cover);
        coverLayout->addWidget(new ProgressRing(28, 3.0, QColor(), m_cover), 0, Qt::AlignCenter);
        m_cover->setVisible(view.processing);
        m_processing = view.processing;
    }

    void setTileSize(int width, int height)
    {
        setFixedSize(width, height);
        // Two lines of title at most.
        m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 2 + 2);
        m_title->setText(m_title->fontMetrics().elidedText(
            accessibleName(), Qt::ElideRight,
            std::max(1, (width - 16) * 2 - m_title->fontMetrics().averageCharWidth() * 2)));
    }

    bool isProcessing() const { return m_processing; }
    void setProcessing(bool processing)
    {
        m_processing = processing;
        m_cover->setVisible(processing);
        setCursor(processing ? Qt::BusyCursor : Qt::PointingHandCursor);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        m_cover->setGeometry(rect());
        m_cover->raise();
        // The zoom button in the picture's corner, the sold badge at the tile's.
        if (m_zoom) {
            m_zoom->move(width() - m_zoom->width() - 12, m_badge ? 30 : 12);
            m_zoom->raise();
        }
        if (m_badge) {
            m_badge->move(width() - m_badge->width() - 6, 6);
            m_badge->raise();
        }
        m_cover->raise();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            !m_processing && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QToolButton *m_zoom = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_badge = nullptr;
    QWidget *m_cover = nullptr;
    bool m_processing = false;
    TaskScope m_tasks;
};

// A message box of the empty and failed views: icon, title, lines.
QWidget *quickPickNotice(LineIcon icon, const QColor &iconColor, const QString &title,
                         QLabel *detail, QWidget *extra)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto *mark = new QLabel(page);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(lineIconPixmap(icon, iconColor, 56));
    layout->addWidget(mark);
    auto *heading = plainLabel(title, page);
    heading->setAlignment(Qt::AlignCenter);
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    layout->addWidget(heading);
    if (detail) {
        detail->setParent(page);
        detail->setAlignment(Qt::AlignCenter);
        detail->setWordWrap(true);
        detail->setProperty("muted", true);
        layout->addWidget(detail);
    }
    if (extra)
        layout->addWidget(extra, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

} // namespace

QuickPickWidget::QuickPickWidget(ProviderContainer &container,
                                 std::shared_ptr<RegisterDialogs> dialogs, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_dialogs(std::move(dialogs))
{
    setObjectName(QStringLiteral("quickPickWidget"));
    const ColorScheme &colors = appliedTheme().colors();

    QPointer<QuickPickWidget> self(this);
    std::shared_ptr<RegisterDialogs> shownDialogs = m_dialogs;
    std::shared_ptr<CartNotifier> cart = container.notifier(cartProvider);
    QuickPickController::Actions actions;
    actions.chooseVariant = [self, shownDialogs](ProductModel product) {
        return shownDialogs->chooseVariant(self, std::move(product), VariantStockLevels{});
    };
    actions.enterWeight = [self, shownDialogs](WeightEntryProductInfo info, VariantModel variant) {
        return shownDialogs->enterWeight(self, std::move(info), std::move(variant));
    };
    actions.addVariant = [cart](const std::optional<QString> &image, const QString &title,
                                const VariantModel &variant, std::int64_t quantity) {
        return cart->addVariant(variant, title, image, quantity);
    };
    actions.message = [self](const QString &text, QuickPickMessage kind) {
        if (!self)
            return;
        if (kind == QuickPickMessage::warning)
            SnackBar::show(self, text,
                           liftedSnackOptions(SnackBarTone::warning, LineIcon::warning,
                                              snack_duration::brief));
        else
            SnackBar::show(
                self, text,
                liftedSnackOptions(SnackBarTone::plain, std::nullopt, snack_duration::glance));
    };
    m_controller = std::make_unique<QuickPickController>(
        quickPickCurrency(container.read(sessionContextProvider)), std::move(actions));
    m_controller->setOnChanged([this] { rebuildTiles(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 8, 8);
    headerLayout->setSpacing(8);
    auto *bolt = new QLabel(header);
    bolt->setPixmap(lineIconPixmap(LineIcon::rocket, colors.primary, 20, devicePixelRatioF()));
    headerLayout->addWidget(bolt);
    auto *title = plainLabel(QStringLiteral("Quick Pick - Popular Items"), header);
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    headerLayout->addWidget(title);
    headerLayout->addStretch(1);
    m_spinner = new ProgressRing(18, 2.0, QColor(), header);
    headerLayout->addWidget(m_spinner);
    m_refresh = new QToolButton(header);
    m_refresh->setObjectName(QStringLiteral("quickPickRefresh"));
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    m_refresh->setAutoRaise(true);
    headerLayout->addWidget(m_refresh);
    m_allProducts = makeButton(ButtonKind::text, QStringLiteral("All Products"), header);
    m_allProducts->setObjectName(QStringLiteral("quickPickAllProducts"));
    m_allProducts->setIcon(lineIcon(LineIcon::dashboard, colors.primary));
    m_allProducts->setVisible(false);
    headerLayout->addWidget(m_allProducts);
    layout->addWidget(header);
    layout->addWidget(divider(this));

    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    // Pages in QuickPickContent order.
    auto *loadingPage = new QWidget(body);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new ProgressRing(36, 3.0, QColor(), loadingPage), 0, Qt::AlignCenter);
    m_stack->addWidget(loadingPage);

    m_errorText = plainLabel(QString());
    m_errorText->setObjectName(QStringLiteral("quickPickError"));
    m_retry = makeButton(ButtonKind::filled, QStringLiteral("Retry"));
    m_retry->setObjectName(QStringLiteral("quickPickRetry"));
    m_retry->setIcon(lineIcon(LineIcon::refresh, colors.onPrimary));
    m_stack->addWidget(quickPickNotice(LineIcon::error, colors.error,
                                       QStringLiteral("Failed to load popular items"), m_errorText,
                                       m_retry));
    m_stack->addWidget(quickPickNotice(
        LineIcon::trendingUp, colors.onSurfaceVariant, QStringLiteral("No sales data yet"),
        plainLabel(QStringLiteral("Popular items will appear here\nafter you start selling")),
        nullptr));

    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("quickPickScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridHost = new QWidget;
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setContentsMargins(kQuickPickGridMargin, kQuickPickGridMargin, kQuickPickGridMargin,
                               kQuickPickGridMargin);
    m_grid->setSpacing(kQuickPickTileGap);
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_scroll->setWidget(m_gridHost);
    m_stack->addWidget(m_scroll);
    layout->addWidget(body, 1);

    auto frequent = container.notifier(frequentProductsProvider);
    auto refresh = [this, frequent] {
        m_tasks.start(frequent->refresh(), QStringLiteral("[POS] quick pick refresh"));
    };
    connect(m_refresh, &QToolButton::clicked, this, refresh);
    connect(m_retry, &QPushButton::clicked, this, refresh);
    connect(m_allProducts, &QPushButton::clicked, this, [this] {
        if (m_showAllProducts)
            m_showAllProducts();
    });

    m_productsWatch = container.listen(
        frequentProductsProvider,
        [this](const FrequentProductsState *, const FrequentProductsState &) { rebuild(); });
    m_authWatch =
        container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &next) {
            const QString currency = quickPickCurrency(next);
            if (currency == m_controller->currency())
                return;
            m_controller->setCurrency(currency);
            rebuildTiles();
        });
    rebuild();
}

QuickPickWidget::~QuickPickWidget()
{
    m_controller->close();
    m_tasks.end();
    m_productsWatch.close();
    m_authWatch.close();
}

void QuickPickWidget::setShowAllProducts(std::function<void()> action)
{
    m_showAllProducts = std::move(action);
    m_allProducts->setVisible(bool(m_showAllProducts));
}

void QuickPickWidget::rebuild()
{
    const FrequentProductsState state = m_container.read(frequentProductsProvider);
    m_spinner->setVisible(state.isLoading);
    m_refresh->setVisible(!state.isLoading);
    m_shown = quickPickContent(state);
    m_errorText->setText(state.error.value_or(QString()));
    m_stack->setCurrentIndex(int(m_shown));
    rebuildTiles();
}

void QuickPickWidget::rebuildTiles()
{
    const FrequentProductsState state = m_container.read(frequentProductsProvider);
    QList<QuickPickTileView> views = m_controller->tiles(state);
    if (views.size() == m_views.size() && views.size() == m_tiles.size()) {
        // Only the processing cover changed: keep the tiles (and their loaded photos).
        bool sameTiles = true;
        for (qsizetype i = 0; i < views.size() && sameTiles; ++i) {
            QuickPickTileView shown = m_views.at(i);
            shown.processing = views.at(i).processing;
            sameTiles = shown == views.at(i);
        }
        if (sameTiles) {
            for (qsizetype i = 0; i < views.size(); ++i)
                static_cast<QuickPickTile *>(m_tiles.at(i))->setProcessing(views.at(i).processing);
            m_views = std::move(views);
            return;
        }
    }
    m_views = std::move(views);
    for (QWidget *tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    for (const QuickPickTileView &view : std::as_const(m_views)) {
        const QString id = view.productId;
        auto *tile = new QuickPickTile(
            view, [this, id] { tapTile(id); }, m_gridHost);
        m_tiles.append(tile);
    }
    m_columns = 0;
    layoutTiles();
}

void QuickPickWidget::layoutTiles()
{
    const int available = std::max(1, m_scroll->viewport()->width() - 2 * kQuickPickGridMargin);
    const int columns = std::max(
        1, int(std::ceil(double(available) / double(kQuickPickMaxTileWidth + kQuickPickTileGap))));
    const int tileWidth = std::max(40, (available - (columns - 1) * kQuickPickTileGap) / columns);
    const int tileHeight = int(std::lround(tileWidth / kQuickPickTileAspect));
    const bool regrid = columns != m_columns;
    if (regrid) {
        for (QWidget *tile : std::as_const(m_tiles))
            m_grid->removeWidget(tile);
    }
    for (int i = 0; i < m_tiles.size(); ++i) {
        auto *tile = static_cast<QuickPickTile *>(m_tiles[i]);
        tile->setTileSize(tileWidth, tileHeight);
        if (regrid)
            m_grid->addWidget(tile, i / columns, i % columns);
        tile->show();
    }
    m_columns = columns;
}

void QuickPickWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
}

void QuickPickWidget::tapTile(const QString &productId)
{
    if (m_controller->processing())
        return;
    const FrequentProductsState state = m_container.read(frequentProductsProvider);
    for (const FrequentProduct &product : state.products) {
        if (product.model.id() == productId) {
            m_tasks.start(m_controller->tap(product), QStringLiteral("[POS] quick pick"));
            return;
        }
    }
}

} // namespace kelvra

#include "moc_quick_pick_widget.cpp"
