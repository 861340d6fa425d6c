#include "features/restaurant/orders/ui/order_entry_menu_pane.h"

#include "data/images/product_image_loader.h"
#include "features/restaurant/common/state/menu_item_card_model.h"
#include "features/restaurant/common/ui/menu_item_card_painter.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_tile.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Tiles at most this wide and exactly this high (times the text scale), these gaps between
// them and this margin around them.
constexpr int kOrderEntryMenuTileMaxWidth = 200;
constexpr int kOrderEntryMenuTileHeight = 220;
constexpr int kOrderEntryMenuGap = 12;
constexpr int kOrderEntryMenuMargin = 16;
constexpr int kOrderEntryMenuChipRowHeight = 48;
constexpr int kOrderEntryMenuChipHeight = 32;

QString orderEntryMenuImageUrl(const MenuItemModel &item)
{
    return menuItemCardImageUrl(item).value_or(QString());
}

struct OrderEntryMenuTiles {
    int columns = 1;
    int width = 1;
    int height = 1;
};

// As a grid of tiles with a largest width lays them out: as many columns as the largest
// width allows, widened to fill the row. The view wraps a row once its last tile would touch
// the right edge, so a pixel is left.
OrderEntryMenuTiles orderEntryMenuTiles(int viewportWidth, double scale)
{
    OrderEntryMenuTiles tiles;
    // The list keeps one gap at its own edges; the viewport margins make up the rest.
    const int usable =
        std::max(1, viewportWidth + 2 * (kOrderEntryMenuMargin - kOrderEntryMenuGap) -
                        2 * kOrderEntryMenuMargin);
    const double maxWidth = kOrderEntryMenuTileMaxWidth * scale;
    tiles.columns = std::max(1, int(std::ceil(usable / (maxWidth + kOrderEntryMenuGap))));
    tiles.width =
        std::max(1, (usable - kOrderEntryMenuGap * (tiles.columns - 1) - 1) / tiles.columns);
    tiles.height = int(std::lround(kOrderEntryMenuTileHeight * scale));
    return tiles;
}

// Paints each item as its menu card: the whole card is drawn once into a pixmap and then
// only copied, at whole pixels.
class OrderEntryMenuDelegate : public QStyledItemDelegate {
public:
    explicit OrderEntryMenuDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
    {}

    void setTileSize(QSize size) { m_tileSize = size; }
    QSize tileSize() const { return m_tileSize; }
    void setPressed(const QModelIndex &index) { m_pressed = index; }
    const QPersistentModelIndex &pressed() const { return m_pressed; }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return m_tileSize;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const OrderEntryMenuModel *>(index.model());
        if (!model || index.row() >= model->rowCount())
            return;
        MenuItemCardFace face = menuItemCardFace(model->items().at(index.row()), model->currency());
        face.pressed = m_pressed.isValid() && m_pressed == index;
        face.picture = index.data(OrderEntryMenuModel::kPictureRole).value<QPixmap>();
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap card = cardPixmap(face, option.rect.size(), ratio, option.font);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawPixmap(option.rect.topLeft(), card);
        if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
            // Where Enter would tap.
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(appliedTheme().colors().primary, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(menuItemCardShape(QRectF(option.rect).adjusted(1, 1, -1, -1)));
        }
        painter->restore();
    }

private:
    QPixmap cardPixmap(const MenuItemCardFace &face, QSize size, qreal ratio,
                       const QFont &font) const
    {
        const QSize pixels(int(std::ceil(size.width() * ratio)),
                           int(std::ceil(size.height() * ratio)));
        if (pixels.isEmpty())
            return {};
        const ColorScheme &colors = appliedTheme().colors();
        const size_t themeKey =
            qHashMulti(0, colors.surface.rgba(), colors.onSurface.rgba(), colors.primary.rgba(),
                       colors.outline.rgba(), colors.outlineVariant.rgba(),
                       colors.surfaceContainerHighest.rgba(), menuItemCardNameColour().rgba());
        QString marks;
        for (const MenuDietaryMark mark : face.marks)
            marks += QChar(u'0' + int(mark));
        const QString key =
            u"%1\x1f%2\x1f%3\x1f%4x%5\x1f%6\x1f%7\x1f%8\x1f%9"_s.arg(face.name, face.price, marks)
                .arg(pixels.width())
                .arg(pixels.height())
                .arg(face.picture.isNull() ? -1 : face.picture.cacheKey())
                .arg(int(face.soldOut) + 2 * int(face.pressed))
                .arg(themeKey)
                .arg(font.key());
        if (const QPixmap *cached = m_cards.object(key))
            return *cached;
        QPixmap pixmap(pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintMenuItemCard(painter, QRect(QPoint(0, 0), size), face, font);
        painter.end();
        m_cards.insert(key, new QPixmap(pixmap),
                       std::max<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() / 256));
        return pixmap;
    }

    QSize m_tileSize{kOrderEntryMenuTileMaxWidth, kOrderEntryMenuTileHeight};
    QPersistentModelIndex m_pressed;
    // Painted cards, with room for every tile in view on a large high-density screen.
    mutable QCache<QString, QPixmap> m_cards{48 * 1024}; // KiB
};

// The grid of cards: the list's spacing is the gap between tiles and, with the viewport's
// margins, the margin around them. A press on a card that takes taps shows on it; releasing
// on the same card taps it, as Enter or Space on the current card does.
class OrderEntryMenuGrid : public QListView {
public:
    OrderEntryMenuGrid(OrderEntryMenuModel *model, QWidget *parent)
        : QListView(parent)
        , m_model(model)
    {
        m_model->setParent(this);
        setObjectName(u"orderEntryMenuGrid"_s);
        setUpTileGridView(*this);
        setSpacing(kOrderEntryMenuGap);
        setViewportMargins(
            kOrderEntryMenuMargin - kOrderEntryMenuGap, kOrderEntryMenuMargin - kOrderEntryMenuGap,
            kOrderEntryMenuMargin - kOrderEntryMenuGap, kOrderEntryMenuMargin - kOrderEntryMenuGap);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        m_delegate = new OrderEntryMenuDelegate(this);
        setModel(m_model);
        setItemDelegate(m_delegate);
        relayoutTiles();
    }

    void setOnTap(std::function<void(const MenuItemModel &)> onTap) { m_onTap = std::move(onTap); }
    void relayoutTiles(bool force = false)
    {
        const int width = viewport()->width();
        const double scale = menuItemCardTextScale(font());
        if (!force && width == m_laidOutWidth && scale == m_laidOutScale)
            return;
        m_laidOutWidth = width;
        m_laidOutScale = scale;
        const OrderEntryMenuTiles tiles = orderEntryMenuTiles(width, scale);
        m_delegate->setTileSize(QSize(tiles.width, tiles.height));
        // Decoded once at the largest tile, so a resize decodes nothing again.
        const double ratio = devicePixelRatioF();
        m_model->setImageDecodeSize(
            QSize(int(std::lround(kOrderEntryMenuTileMaxWidth * scale * ratio)),
                  int(std::lround(kOrderEntryMenuTileHeight * scale * ratio))));
        doItemsLayout();
    }
    QSize tileSize() const { return m_delegate->tileSize(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QListView::resizeEvent(event);
        relayoutTiles();
    }
    void changeEvent(QEvent *event) override
    {
        QListView::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            relayoutTiles(true);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        QListView::mousePressEvent(event);
        const QModelIndex at = indexAt(event->position().toPoint());
        const bool takes =
            event->button() == Qt::LeftButton && at.isValid() && m_model->takesTap(at.row());
        press(takes ? at : QModelIndex());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QListView::mouseMoveEvent(event);
        const QModelIndex at = indexAt(event->position().toPoint());
        // Sliding off a tile lets it go, as a button does.
        if (m_delegate->pressed().isValid() && at != m_delegate->pressed())
            press(QModelIndex());
        viewport()->setCursor(at.isValid() && m_model->takesTap(at.row()) ? Qt::PointingHandCursor
                                                                          : Qt::ArrowCursor);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPersistentModelIndex pressed = m_delegate->pressed();
        press(QModelIndex());
        QListView::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || !pressed.isValid())
            return;
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at == pressed)
            tap(at.row());
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // The second press of a double click is a press like the first.
        mousePressEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        press(QModelIndex());
        QListView::leaveEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            currentIndex().isValid()) {
            event->accept();
            tap(currentIndex().row());
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    void press(const QModelIndex &index)
    {
        const QPersistentModelIndex before = m_delegate->pressed();
        if (before == index)
            return;
        m_delegate->setPressed(index);
        if (before.isValid())
            update(before);
        if (index.isValid())
            update(index);
    }
    void tap(int row)
    {
        if (row < 0 || row >= m_model->rowCount() || !m_model->takesTap(row) || !m_onTap)
            return;
        // The action may replace the list and this view's rows with it.
        const MenuItemModel item = m_model->items().at(row);
        const std::function<void(const MenuItemModel &)> onTap = m_onTap;
        onTap(item);
    }

    OrderEntryMenuModel *m_model;
    OrderEntryMenuDelegate *m_delegate = nullptr;
    std::function<void(const MenuItemModel &)> m_onTap;
    int m_laidOutWidth = -1;
    double m_laidOutScale = 0;
};

QPushButton *orderEntryMenuChip(const QString &text, double scale, QWidget *parent)
{
    // A name is shown as the server sent it: an ampersand is no shortcut mark.
    auto *chip = new QPushButton(QString(text).replace(u'&', u"&&"_s), parent);
    chip->setObjectName(u"orderEntryMenuChip"_s);
    chip->setAccessibleName(text);
    chip->setCheckable(true);
    chip->setAutoExclusive(false);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFocusPolicy(Qt::TabFocus);
    chip->setProperty("filterChip", true);
    chip->setFixedHeight(int(std::lround(kOrderEntryMenuChipHeight * scale)));
    // The row scrolls sideways instead: a chip is never squeezed below its label.
    chip->setMinimumWidth(chip->fontMetrics().horizontalAdvance(text) + 32);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// A wheel over the chip row scrolls it sideways.
class OrderEntryMenuChipWheel : public QObject {
public:
    explicit OrderEntryMenuChipWheel(QScrollArea *row)
        : QObject(row)
        , m_row(row)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta =
            wheel->pixelDelta().isNull() ? wheel->angleDelta() / 8 * 3 : wheel->pixelDelta();
        const int step = delta.y() != 0 ? delta.y() : delta.x();
        QScrollBar *bar = m_row->horizontalScrollBar();
        bar->setValue(std::clamp(bar->value() - step, bar->minimum(), bar->maximum()));
        return true;
    }

private:
    QScrollArea *m_row;
};

} // namespace

// --- OrderEntryMenuModel --------------------------------------------------------------------

struct OrderEntryMenuModel::Images {
    QPointer<ProductImageLoader> loader;
    QSize decodeSize;
    QSet<QString> requested;
    QSet<QString> failed;
    QCache<QString, QPixmap> pixmaps{32 * 1024}; // by address, cost in KiB
    // Rows by address, made when a picture arrives.
    QHash<QString, QList<int>> rowsByUrl;
    TaskScope tasks;

    void forget()
    {
        requested.clear();
        failed.clear();
        pixmaps.clear();
    }
};

OrderEntryMenuModel::OrderEntryMenuModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_images(std::make_unique<Images>())
{
    setImageLoader(&ProductImageLoader::shared());
}

OrderEntryMenuModel::~OrderEntryMenuModel()
{
    m_images->tasks.end();
}

void OrderEntryMenuModel::setItems(QList<MenuItemModel> items)
{
    if (items == m_items)
        return;
    beginResetModel();
    m_items = std::move(items);
    m_images->rowsByUrl.clear();
    endResetModel();
}

void OrderEntryMenuModel::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1));
}

void OrderEntryMenuModel::setTapsEnabled(bool enabled)
{
    m_tapsEnabled = enabled;
}

void OrderEntryMenuModel::setImageLoader(ProductImageLoader *loader)
{
    if (m_images->loader == loader)
        return;
    if (m_images->loader)
        disconnect(m_images->loader, nullptr, this, nullptr);
    m_images->loader = loader;
    m_images->forget();
    if (!loader)
        return;
    connect(loader, &ProductImageLoader::imageReady, this, [this](const QString &url, QSize size) {
        if (size != m_images->decodeSize)
            return;
        if (m_images->rowsByUrl.isEmpty()) {
            for (int row = 0; row < m_items.size(); ++row) {
                const QString address = orderEntryMenuImageUrl(m_items.at(row));
                if (!address.isEmpty())
                    m_images->rowsByUrl[address].append(row);
            }
        }
        for (const int row : m_images->rowsByUrl.value(url)) {
            const QModelIndex changed = index(row);
            Q_EMIT dataChanged(changed, changed, {kPictureRole});
        }
    });
}

void OrderEntryMenuModel::setImageDecodeSize(QSize size)
{
    if (size == m_images->decodeSize)
        return;
    m_images->decodeSize = size;
    m_images->forget();
}

bool OrderEntryMenuModel::takesTap(int row) const
{
    return m_tapsEnabled && row >= 0 && row < m_items.size() &&
           menuItemCardTakesTaps(m_items.at(row), true);
}

int OrderEntryMenuModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

Qt::ItemFlags OrderEntryMenuModel::flags(const QModelIndex &index) const
{
    // Sold-out cards stay enabled: they are drawn as cards with their veil, and ignore taps.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant OrderEntryMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const MenuItemModel &item = m_items.at(index.row());
    switch (role) {
    case kMenuItemRole:
        return QVariant::fromValue(item);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item.name();
    case kPictureRole: {
        Images &images = *m_images;
        const QString url = orderEntryMenuImageUrl(item);
        if (url.isEmpty() || !images.loader || images.decodeSize.isEmpty() ||
            images.failed.contains(url) || !ProductImageLoader::isFetchable(QUrl(url)))
            return {};
        if (const QPixmap *pixmap = images.pixmaps.object(url))
            return *pixmap;
        if (const std::optional<QImage> image = images.loader->cached(url, images.decodeSize)) {
            const QPixmap pixmap = QPixmap::fromImage(*image);
            images.pixmaps.insert(url, new QPixmap(pixmap),
                                  std::max<int>(1, int(image->sizeInBytes() / 1024)));
            return pixmap;
        }
        if (!images.requested.contains(url)) {
            images.requested.insert(url);
            // A decoded picture arrives through imageReady; a failed one is marked here.
            images.tasks.start(
                [](QPointer<OrderEntryMenuModel> self, QPointer<ProductImageLoader> loader,
                   QString address, QSize size, TaskScope::Token open) -> QCoro::Task<> {
                    if (!loader)
                        co_return;
                    auto load = loader->load(address, size);
                    const QImage image = co_await std::move(load);
                    if (open && self && image.isNull() && self->m_images->decodeSize == size)
                        self->m_images->failed.insert(address);
                }(QPointer<OrderEntryMenuModel>(const_cast<OrderEntryMenuModel *>(this)),
                                                                       images.loader, url,
                                                                       images.decodeSize,
                                                                       images.tasks.token()),
                u"[OrderEntryMenu] picture"_s);
        }
        return {};
    }
    default:
        return {};
    }
}

// --- OrderEntryMenuPane ---------------------------------------------------------------------

struct OrderEntryMenuPane::Parts {
    Parts(OrderEntryMenuPane *pane, ProviderContainer &c, Hooks h)
        : container(c)
        , hooks(std::move(h))
        , redraw(pane, [this] { paintIcons(); })
    {}

    void paintIcons();
    void apply();
    void applyChips(const RestaurantMenuState &state);
    void choose(int index);
    void reload();

    ProviderContainer &container;
    Hooks hooks;
    QLineEdit *search = nullptr;
    QAction *searchMark = nullptr;
    QAction *clear = nullptr;
    QWidget *errorRow = nullptr;
    QLabel *errorLabel = nullptr;
    QPushButton *retry = nullptr;
    QScrollArea *chipRow = nullptr;
    QWidget *chipContent = nullptr;
    QHBoxLayout *chipLayout = nullptr;
    QList<QAbstractButton *> chips;
    // The categories the chips stand for: ids and names, in chip order after "All items".
    QList<std::pair<QString, QString>> chipCategories;
    std::optional<QString> selectedCategory;
    QStackedWidget *content = nullptr;
    QWidget *loadingPage = nullptr;
    ProgressRing *progress = nullptr;
    OrderEntryMenuGrid *grid = nullptr;
    OrderEntryMenuModel *model = nullptr;
    QWidget *emptyPage = nullptr;
    QLabel *emptyIcon = nullptr;
    QLabel *emptyText = nullptr;
    QLabel *emptyHint = nullptr;
    std::optional<QString> query;
    bool settingText = false;
    ThemeRedraw redraw;
    std::vector<Subscription> subscriptions;
    TaskScope tasks;
};

void OrderEntryMenuPane::Parts::paintIcons()
{
    const ColorScheme &colors = appliedTheme().colors();
    searchMark->setIcon(lineIcon(LineIcon::search, colors.onSurfaceVariant));
    clear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    retry->setIcon(lineIcon(LineIcon::refresh, colors.primary));
    emptyIcon->setPixmap(lineIconPixmap(LineIcon::restaurant, colors.onSurfaceVariant, 64,
                                        emptyIcon->devicePixelRatioF()));
    // The cards are painted with the theme's colours; their cache is keyed by them.
    grid->viewport()->update();
    redraw.drawn();
}

OrderEntryMenuPane::OrderEntryMenuPane(ProviderContainer &container, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_parts(std::make_unique<Parts>(this, container, std::move(hooks)))
{
    setObjectName(u"orderEntryMenuPane"_s);
    Parts &p = *m_parts;
    const double scale = menuItemCardTextScale(font());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kOrderEntryMenuMargin, 12, kOrderEntryMenuMargin, 4);
    p.search = new QLineEdit(this);
    p.search->setObjectName(u"orderEntryMenuSearch"_s);
    p.search->setPlaceholderText(u"Search menu items…"_s);
    p.searchMark = p.search->addAction(QIcon(), QLineEdit::LeadingPosition);
    p.clear = p.search->addAction(QIcon(), QLineEdit::TrailingPosition);
    p.clear->setObjectName(u"orderEntryMenuSearchClear"_s);
    p.clear->setToolTip(u"Clear search"_s);
    p.clear->setVisible(false);
    searchRow->addWidget(p.search);
    column->addLayout(searchRow);
    connect(p.search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_parts->settingText && m_parts->hooks.onSearchChanged)
            m_parts->hooks.onSearchChanged(text);
    });
    connect(p.clear, &QAction::triggered, this, [this] {
        if (m_parts->hooks.onClearSearch)
            m_parts->hooks.onClearSearch();
    });

    p.errorRow = new QWidget(this);
    p.errorRow->setObjectName(u"orderEntryMenuError"_s);
    auto *errorLine = new QHBoxLayout(p.errorRow);
    errorLine->setContentsMargins(kOrderEntryMenuMargin, 0, 8, 0);
    p.errorLabel = plainLabel(RestaurantMenuNotifier::unavailableMessage(), p.errorRow);
    p.errorLabel->setObjectName(u"orderEntryMenuErrorText"_s);
    p.errorLabel->setProperty("error", true);
    p.errorLabel->setWordWrap(true);
    errorLine->addWidget(p.errorLabel, 1);
    p.retry = makeButton(ButtonKind::text, QIcon(), u"Retry"_s, p.errorRow);
    p.retry->setObjectName(u"orderEntryMenuRetry"_s);
    errorLine->addWidget(p.retry);
    p.errorRow->hide();
    column->addWidget(p.errorRow);
    connect(p.retry, &QPushButton::clicked, this, [this] { m_parts->reload(); });

    p.chipRow = new QScrollArea(this);
    p.chipRow->setObjectName(u"orderEntryMenuChips"_s);
    p.chipRow->setFrameShape(QFrame::NoFrame);
    p.chipRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.chipRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.chipRow->setWidgetResizable(true);
    p.chipRow->setFixedHeight(int(std::lround(kOrderEntryMenuChipRowHeight * scale)));
    p.chipRow->viewport()->setAutoFillBackground(false);
    p.chipContent = new QWidget(p.chipRow);
    p.chipContent->setAutoFillBackground(false);
    p.chipLayout = new QHBoxLayout(p.chipContent);
    p.chipLayout->setContentsMargins(kOrderEntryMenuMargin, 0, kOrderEntryMenuMargin, 0);
    p.chipLayout->setSpacing(8);
    p.chipLayout->addStretch();
    p.chipRow->setWidget(p.chipContent);
    auto *wheel = new OrderEntryMenuChipWheel(p.chipRow);
    p.chipRow->viewport()->installEventFilter(wheel);
    p.chipRow->hide();
    column->addWidget(p.chipRow);

    p.content = new QStackedWidget(this);
    p.loadingPage = new QWidget(p.content);
    auto *loadingColumn = new QVBoxLayout(p.loadingPage);
    p.progress = new ProgressRing(32, 3.0, QColor(), p.loadingPage);
    p.progress->setObjectName(u"orderEntryMenuLoading"_s);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(p.progress, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    p.content->addWidget(p.loadingPage);

    p.model = new OrderEntryMenuModel;
    p.grid = new OrderEntryMenuGrid(p.model, p.content);
    p.grid->setOnTap([this](const MenuItemModel &item) {
        if (m_parts->hooks.onItemTapped)
            m_parts->hooks.onItemTapped(item);
    });
    p.content->addWidget(p.grid);

    p.emptyPage = new QWidget(p.content);
    p.emptyPage->setObjectName(u"orderEntryMenuEmpty"_s);
    auto *emptyColumn = new QVBoxLayout(p.emptyPage);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(8);
    p.emptyIcon = new QLabel(p.emptyPage);
    p.emptyIcon->setAlignment(Qt::AlignCenter);
    p.emptyText = plainLabel(QString(), p.emptyPage);
    p.emptyText->setObjectName(u"orderEntryMenuEmptyText"_s);
    p.emptyText->setProperty("textStyle", u"titleMedium"_s);
    p.emptyText->setProperty("muted", true);
    p.emptyText->setAlignment(Qt::AlignCenter);
    p.emptyText->setWordWrap(true);
    p.emptyHint = plainLabel(u"Use the search bar above to find items directly."_s, p.emptyPage);
    p.emptyHint->setObjectName(u"orderEntryMenuEmptyHint"_s);
    p.emptyHint->setProperty("textStyle", u"bodySmall"_s);
    p.emptyHint->setProperty("muted", true);
    p.emptyHint->setAlignment(Qt::AlignCenter);
    p.emptyHint->setWordWrap(true);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(p.emptyIcon);
    emptyColumn->addWidget(p.emptyText);
    emptyColumn->addWidget(p.emptyHint);
    emptyColumn->addStretch(1);
    p.content->addWidget(p.emptyPage);
    column->addWidget(p.content, 1);

    p.paintIcons();

    // The item list follows the menu state: either change shows both as they are now.
    p.subscriptions.push_back(container.listen(
        restaurantMenuProvider,
        [this](const RestaurantMenuState *, const RestaurantMenuState &) { m_parts->apply(); }));
    p.subscriptions.push_back(container.listen(
        categoryItemsProvider,
        [this](const QList<MenuItemModel> *, const QList<MenuItemModel> &) { m_parts->apply(); }));
    p.apply();
}

OrderEntryMenuPane::~OrderEntryMenuPane()
{
    m_parts->tasks.end();
    m_parts->subscriptions.clear();
}

void OrderEntryMenuPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_parts->redraw.changed(event);
}

void OrderEntryMenuPane::Parts::reload()
{
    tasks.start(
        [](std::shared_ptr<RestaurantMenuNotifier> holder) -> QCoro::Task<> {
            co_await holder->loadMenus();
        }(container.notifier(restaurantMenuProvider)),
        u"[OrderEntryMenu] reload"_s);
}

void OrderEntryMenuPane::Parts::apply()
{
    const RestaurantMenuState state = container.read(restaurantMenuProvider);
    const QList<MenuItemModel> items = container.read(categoryItemsProvider);

    errorRow->setVisible(state.error.has_value());
    retry->setEnabled(!state.isLoading);
    applyChips(state);
    model->setItems(items);

    if (state.isLoading) {
        content->setCurrentWidget(loadingPage);
        return;
    }
    if (!items.isEmpty()) {
        content->setCurrentWidget(grid);
        return;
    }
    bool hint = false;
    if (query)
        emptyText->setText(u"No items found for \"%1\""_s.arg(*query));
    else if (state.menus.isEmpty()) {
        emptyText->setText(u"No menus configured yet"_s);
        hint = true;
    } else
        emptyText->setText(u"No items in this category"_s);
    emptyHint->setVisible(hint);
    content->setCurrentWidget(emptyPage);
}

void OrderEntryMenuPane::Parts::applyChips(const RestaurantMenuState &state)
{
    const QList<MenuCategoryModel> categories = state.categories();
    QList<std::pair<QString, QString>> shown;
    shown.reserve(categories.size());
    for (const MenuCategoryModel &category : categories)
        shown.append({category.id(), category.name()});
    if (shown != chipCategories || chips.isEmpty()) {
        chipCategories = std::move(shown);
        for (QAbstractButton *chip : std::as_const(chips))
            delete chip;
        chips.clear();
        const double scale = menuItemCardTextScale(chipRow->font());
        QStringList labels{u"All items"_s};
        for (const auto &category : std::as_const(chipCategories))
            labels.append(category.second);
        for (const QString &label : labels) {
            QPushButton *chip = orderEntryMenuChip(label, scale, chipContent);
            const int index = int(chips.size());
            chipLayout->insertWidget(index, chip, 0, Qt::AlignVCenter);
            QObject::connect(chip, &QPushButton::clicked, chipContent,
                             [this, index] { choose(index); });
            chips.append(chip);
        }
    }
    selectedCategory = state.selectedCategoryId;
    for (int i = 0; i < chips.size(); ++i) {
        const bool selected =
            i == 0 ? !selectedCategory
                   : selectedCategory && *selectedCategory == chipCategories.at(i - 1).first;
        chips.at(i)->setChecked(selected);
    }
    chipRow->setVisible((!categories.isEmpty() || !state.items.isEmpty()) && !query);
}

void OrderEntryMenuPane::Parts::choose(int index)
{
    // A chip shows the state, not its own toggling.
    for (int i = 0; i < chips.size(); ++i) {
        const bool selected =
            i == 0 ? !selectedCategory
                   : selectedCategory && *selectedCategory == chipCategories.at(i - 1).first;
        chips.at(i)->setChecked(selected);
    }
    const std::shared_ptr<RestaurantMenuNotifier> holder =
        container.notifier(restaurantMenuProvider);
    if (index == 0)
        holder->selectAllItems();
    else if (index - 1 < chipCategories.size())
        holder->selectCategory(chipCategories.at(index - 1).first);
}

void OrderEntryMenuPane::setSearchQuery(const std::optional<QString> &query)
{
    Parts &p = *m_parts;
    p.query = query && !query->isEmpty() ? query : std::nullopt;
    p.clear->setVisible(p.query.has_value());
    const QString text = p.query.value_or(QString());
    if (p.search->text() != text) {
        p.settingText = true;
        p.search->setText(text);
        p.settingText = false;
    }
    p.apply();
}

void OrderEntryMenuPane::setCurrency(const QString &currency)
{
    m_parts->model->setCurrency(currency);
}

void OrderEntryMenuPane::setTapsEnabled(bool enabled)
{
    m_parts->model->setTapsEnabled(enabled);
}

OrderEntryMenuModel *OrderEntryMenuPane::model() const
{
    return m_parts->model;
}

QListView *OrderEntryMenuPane::grid() const
{
    return m_parts->grid;
}

QLineEdit *OrderEntryMenuPane::searchField() const
{
    return m_parts->search;
}

QAbstractButton *OrderEntryMenuPane::clearSearchButton() const
{
    for (QObject *shown : m_parts->clear->associatedObjects()) {
        if (auto *button = qobject_cast<QAbstractButton *>(shown))
            return button;
    }
    return nullptr;
}

QLabel *OrderEntryMenuPane::errorLabel() const
{
    return m_parts->errorRow->isHidden() ? nullptr : m_parts->errorLabel;
}

QPushButton *OrderEntryMenuPane::retryButton() const
{
    return m_parts->retry;
}

QList<QAbstractButton *> OrderEntryMenuPane::categoryChips() const
{
    return m_parts->chips;
}

QWidget *OrderEntryMenuPane::categoryRow() const
{
    return m_parts->chipRow;
}

QWidget *OrderEntryMenuPane::progressIndicator() const
{
    return m_parts->progress;
}

QString OrderEntryMenuPane::emptyMessage() const
{
    return m_parts->content->currentWidget() == m_parts->emptyPage ? m_parts->emptyText->text()
                                                                   : QString();
}

} // namespace kelvra

#include "moc_order_entry_menu_pane.cpp"
