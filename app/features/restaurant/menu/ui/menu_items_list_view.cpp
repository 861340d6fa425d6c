#include "features/restaurant/menu/ui/menu_items_list_view.h"

#include "data/images/product_image_loader.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kMenuItemsCardMargin = 12;
constexpr int kMenuItemsAvatar = 40;
constexpr int kMenuItemsButton = 36;
constexpr int kMenuItemsIcon = 20;

// The action that stands for the overflow button among a row's trailing entries.
const QString &menuItemsOverflowAction()
{
    static const QString action = u"menu"_s;
    return action;
}

QColor menuItemsBlend(const QColor &top, const QColor &bottom, double share)
{
    return QColor::fromRgbF(top.redF() * share + bottom.redF() * (1 - share),
                            top.greenF() * share + bottom.greenF() * (1 - share),
                            top.blueF() * share + bottom.blueF() * (1 - share));
}

// The error container colour the theme does not name: the error colour faint on the surface.
QColor menuItemsErrorContainer(const ColorScheme &colors)
{
    return menuItemsBlend(colors.error, colors.surface, 0.22);
}

// Antialiased shapes drawn once per look and kept; the rows paint them at whole pixels.
QPixmap menuItemsCardPixmap(const QSize &size, bool highlighted, qreal ratio)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor fill =
        highlighted ? menuItemsBlend(colors.primary, colors.surface, 0.10) : colors.surface;
    const QString key = u"menuItemCard|%1x%2|%3|%4|%5"_s.arg(size.width())
                            .arg(size.height())
                            .arg(fill.rgba())
                            .arg(colors.outlineVariant.rgba())
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.outlineVariant, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 12, 12);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap menuItemsAvatarPixmap(const QColor &fill, LineIcon icon, const QColor &ink, qreal ratio)
{
    const QString key =
        u"menuItemAvatar|%1|%2|%3|%4"_s.arg(fill.rgba()).arg(int(icon)).arg(ink.rgba()).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(QSize(kMenuItemsAvatar, kMenuItemsAvatar) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0.5, 0.5, kMenuItemsAvatar - 1, kMenuItemsAvatar - 1));
    const int inset = (kMenuItemsAvatar - kMenuItemsIcon) / 2;
    paintLineIcon(painter, QRectF(inset, inset, kMenuItemsIcon, kMenuItemsIcon), icon, ink);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap menuItemsIconPixmap(LineIcon icon, const QColor &color, qreal ratio)
{
    const QString key = u"menuItemIcon|%1|%2|%3"_s.arg(int(icon)).arg(color.rgba()).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = lineIconPixmap(icon, color, kMenuItemsIcon, ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

struct MenuItemsButtonLook {
    LineIcon icon;
    QColor color;
};

MenuItemsButtonLook menuItemsButtonLook(const QString &action, const MenuItemModel &item)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (action == u"availability"_s)
        return item.isSoldOut() ? MenuItemsButtonLook{LineIcon::checkCircle, colors.primary}
                                : MenuItemsButtonLook{LineIcon::blocked, colors.error};
    if (action == u"duplicate"_s)
        return {LineIcon::collections, colors.onSurfaceVariant};
    if (action == u"edit"_s)
        return {LineIcon::edit, colors.onSurfaceVariant};
    if (action == u"stock"_s)
        return {LineIcon::tune, colors.onSurfaceVariant};
    if (action == u"delete"_s)
        return {LineIcon::bin, colors.error};
    return {LineIcon::moreVertical, colors.onSurfaceVariant};
}

} // namespace

// ---- models --------------------------------------------------------------------------------

MenuItemsModel::MenuItemsModel(QObject *parent)
    : PagedRowsModel(parent)
{}

void MenuItemsModel::setCategories(const QList<MenuCategoryModel> &categories)
{
    m_index = menuCategoryIndex(categories);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QVariant MenuItemsModel::data(const QModelIndex &index, int role) const
{
    const MenuItemModel *item = recordAt(index);
    if (!item)
        return {};
    if (role == Qt::DisplayRole)
        return item->name();
    if (role == IdRole)
        return item->id();
    return {};
}

MenuItemsFilterModel::MenuItemsFilterModel(MenuItemsModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
}

void MenuItemsFilterModel::setFilter(const MenuItemFilter &filter,
                                     const QList<MenuCategoryModel> &categories)
{
    m_filter = filter;
    m_matcher = MenuItemMatcher(filter, categories);
    invalidateFilter();
}

const MenuItemModel &MenuItemsFilterModel::itemAt(int row) const
{
    return m_source->itemAt(mapToSource(index(row, 0)).row());
}

QStringList MenuItemsFilterModel::visibleIds() const
{
    QStringList ids;
    ids.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        ids.append(itemAt(row).id());
    return ids;
}

bool MenuItemsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_matcher.matches(m_source->itemAt(sourceRow));
}

// ---- delegate ------------------------------------------------------------------------------

MenuItemDelegate::MenuItemDelegate(MenuItemsListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{}

QRect MenuItemDelegate::cardRect(const QRect &row)
{
    return row.adjusted(kMenuItemsCardMargin, 4, -kMenuItemsCardMargin, -4);
}

QRect MenuItemDelegate::leadingRect(const QRect &row)
{
    const QRect card = cardRect(row);
    return {card.left() + 14, card.center().y() - kMenuItemsAvatar / 2 + 1, kMenuItemsAvatar,
            kMenuItemsAvatar};
}

QList<QRect> MenuItemDelegate::buttonRects(const QRect &row, int count)
{
    const QRect card = cardRect(row);
    QList<QRect> rects;
    int left = card.right() - 8 - count * kMenuItemsButton;
    for (int i = 0; i < count; ++i, left += kMenuItemsButton)
        rects.append(QRect(left, card.center().y() - kMenuItemsButton / 2 + 1, kMenuItemsButton,
                           kMenuItemsButton));
    return rects;
}

QSize MenuItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}

void MenuItemDelegate::paintAvatar(QPainter *painter, const QRect &box,
                                   const MenuItemModel &item) const
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (const std::optional<QString> url = menuItemPictureUrl(item)) {
        if (const std::optional<QPixmap> picture = m_view->picture(*url, kMenuItemsAvatar)) {
            painter->drawPixmap(box.topLeft(), *picture);
            return;
        }
    }
    const bool soldOut = item.isSoldOut();
    painter->drawPixmap(
        box.topLeft(),
        menuItemsAvatarPixmap(soldOut ? menuItemsErrorContainer(colors) : colors.primaryContainer,
                              soldOut ? LineIcon::blocked : LineIcon::restaurant,
                              soldOut ? colors.error : colors.onPrimaryContainer, ratio));
}

void MenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const auto *filter = qobject_cast<const MenuItemsFilterModel *>(index.model());
    if (!filter)
        return;
    const MenuItemModel &item = filter->itemAt(index.row());
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QRect card = cardRect(option.rect);
    const bool selectionMode = m_view->selectionMode();
    const bool selected = selectionMode && m_view->isSelected(item.id());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(card.topLeft(), menuItemsCardPixmap(card.size(), selected, ratio));

    // Leading: the checkbox in selection mode, else the avatar.
    const QRect leading = leadingRect(option.rect);
    if (selectionMode) {
        QStyleOptionButton box;
        box.rect = QRect(leading.center().x() - 10, leading.center().y() - 10, 20, 20);
        box.state = (selected ? QStyle::State_On : QStyle::State_Off) |
                    (m_view->togglesOpen() ? QStyle::State_Enabled : QStyle::State_None);
        QStyle *style = m_view->style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_view);
    } else {
        paintAvatar(painter, leading, item);
    }

    // Trailing: the buttons, or the overflow button; nothing in selection mode.
    const QList<MenuItemActionEntry> entries =
        selectionMode ? QList<MenuItemActionEntry>{} : m_view->trailingEntries(item);
    const QList<QRect> buttons = buttonRects(option.rect, int(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MenuItemsButtonLook look = menuItemsButtonLook(entries.at(i).action, item);
        const QRect icon(buttons.at(i).center().x() - kMenuItemsIcon / 2 + 1,
                         buttons.at(i).center().y() - kMenuItemsIcon / 2 + 1, kMenuItemsIcon,
                         kMenuItemsIcon);
        painter->drawPixmap(icon.topLeft(), menuItemsIconPixmap(look.icon, look.color, ratio));
    }

    // The texts between them.
    const int textLeft = leading.right() + 14;
    const int textRight = buttons.isEmpty() ? card.right() - 14 : buttons.first().left() - 6;
    const int width = std::max(0, textRight - textLeft);
    QFont title = option.font;
    title.setWeight(QFont::DemiBold);
    title.setStrikeOut(item.isSoldOut());
    QFont small = option.font;
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(1, qRound(small.pixelSize() * 0.9)));
    else if (small.pointSizeF() > 0)
        scaleFont(small, 0.9);
    const QFontMetrics titleMetrics(title);
    const QFontMetrics smallMetrics(small);
    const int block = titleMetrics.height() + 3 + smallMetrics.height();
    const int top = card.center().y() - block / 2 + 1;
    painter->setFont(title);
    painter->setPen(colors.onSurface);
    painter->drawText(QRect(textLeft, top, width, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(item.name(), Qt::ElideRight, width));
    const auto *source = qobject_cast<const MenuItemsModel *>(filter->sourceModel());
    const QString subtitle = menuItemSubtitle(item, source->categoryIndex());
    painter->setFont(small);
    painter->setPen(colors.onSurfaceVariant);
    painter->drawText(
        QRect(textLeft, top + titleMetrics.height() + 3, width, smallMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(subtitle, Qt::ElideRight, width));
    painter->restore();
}

bool MenuItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *filter = qobject_cast<const MenuItemsFilterModel *>(index.model());
    if (event->type() == QEvent::ToolTip && filter && !m_view->selectionMode()) {
        const QList<MenuItemActionEntry> entries =
            m_view->trailingEntries(filter->itemAt(index.row()));
        const QList<QRect> rects = buttonRects(option.rect, int(entries.size()));
        for (qsizetype i = 0; i < rects.size(); ++i) {
            if (rects.at(i).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), entries.at(i).label, view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool MenuItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *filter = qobject_cast<const MenuItemsFilterModel *>(index.model());
    if (event->type() != QEvent::MouseButtonRelease || !filter)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    if (!cardRect(option.rect).contains(at))
        return false;
    const MenuItemModel item = filter->itemAt(index.row());
    if (m_view->selectionMode()) {
        if (m_view->togglesOpen())
            Q_EMIT m_view->toggleRequested(item.id(), !m_view->isSelected(item.id()));
        return true;
    }
    const QList<MenuItemActionEntry> entries = m_view->trailingEntries(item);
    const QList<QRect> rects = buttonRects(option.rect, int(entries.size()));
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (!rects.at(i).contains(at))
            continue;
        if (entries.at(i).action == menuItemsOverflowAction())
            Q_EMIT m_view->menuRequested(item,
                                         m_view->viewport()->mapToGlobal(rects.at(i).bottomLeft()));
        else
            Q_EMIT m_view->actionRequested(entries.at(i).action, item);
        return true;
    }
    // A tap beside the buttons does nothing outside selection mode.
    return true;
}

// ---- view ----------------------------------------------------------------------------------

MenuItemsListView::MenuItemsListView(QWidget *parent)
    : QListView(parent)
    , m_items(new MenuItemsModel(this))
    , m_filter(new MenuItemsFilterModel(m_items, this))
{
    setObjectName(u"menuItemsList"_s);
    setModel(m_filter);
    setItemDelegate(new MenuItemDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

MenuItemsListView::~MenuItemsListView()
{
    m_tasks.end();
}

void MenuItemsListView::setSelectionState(bool selectionMode, const MenuItemSelection *selection,
                                          bool toggles)
{
    m_selectionMode = selectionMode;
    m_selection = selection;
    m_toggles = toggles;
    viewport()->update();
}

bool MenuItemsListView::isSelected(const QString &id) const
{
    return m_selection && m_selection->contains(id);
}

bool MenuItemsListView::isWide() const
{
    return window()->width() >= kWideWindow;
}

QList<MenuItemActionEntry> MenuItemsListView::trailingEntries(const MenuItemModel &item) const
{
    if (isWide())
        return menuItemActions(item, true);
    return {{menuItemsOverflowAction(), u"Item actions"_s}};
}

void MenuItemsListView::setBottomInset(int inset)
{
    m_bottomInset = inset;
    updateGeometries();
}

QRect MenuItemsListView::rowRect(int row) const
{
    if (row < 0 || row >= m_filter->rowCount())
        return {};
    return visualRect(m_filter->index(row, 0));
}

QRect MenuItemsListView::entryRect(int row, const QString &action) const
{
    const QRect rect = rowRect(row);
    if (rect.isEmpty() || m_selectionMode)
        return {};
    const QList<MenuItemActionEntry> entries = trailingEntries(m_filter->itemAt(row));
    const QList<QRect> rects = MenuItemDelegate::buttonRects(rect, int(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).action == action)
            return rects.at(i);
    }
    return {};
}

std::optional<QPixmap> MenuItemsListView::picture(const QString &url, int size) const
{
    if (m_failed.contains(url) || !ProductImageLoader::isFetchable(QUrl(url)))
        return std::nullopt;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = QSize(size, size) * ratio;
    const QString key = u"menuItemPicture|%1|%2|%3|%4"_s.arg(url).arg(size).arg(ratio).arg(
        m_pictureHeaders && !m_pictureHeaders(url).isEmpty() ? 1 : 0);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const std::optional<QImage> image = ProductImageLoader::shared().cached(
        url, pixels, m_pictureHeaders ? m_pictureHeaders(url) : ImageRequestHeaders());
    if (!image || image->isNull()) {
        requestPicture(url, size);
        return std::nullopt;
    }
    pixmap = QPixmap(pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, size, size));
    painter.setClipPath(circle);
    // Covering the circle, the overflow cut evenly.
    const QSizeF scaled =
        QSizeF(image->size()).scaled(QSizeF(size, size), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF((size - scaled.width()) / 2, (size - scaled.height()) / 2,
                             scaled.width(), scaled.height()),
                      *image);
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void MenuItemsListView::setPictureHeaders(
    std::function<QMap<QByteArray, QByteArray>(const QString &)> headersFor)
{
    m_pictureHeaders = std::move(headersFor);
    m_failed.clear();
    m_requested.clear();
    viewport()->update();
}

void MenuItemsListView::requestPicture(const QString &url, int size) const
{
    if (m_requested.contains(url))
        return;
    m_requested.insert(url);
    QPointer<QWidget> port(viewport());
    auto *self = const_cast<MenuItemsListView *>(this);
    m_tasks.start(
        [](QPointer<QWidget> port, QPointer<MenuItemsListView> view, QString url, QSize pixels,
           ImageRequestHeaders headers) -> QCoro::Task<> {
            auto loading = ProductImageLoader::shared().load(url, pixels, std::move(headers));
            const QImage image = co_await std::move(loading);
            if (!view)
                co_return;
            if (image.isNull())
                view->m_failed.insert(url);
            if (port)
                port->update();
        }(port, QPointer<MenuItemsListView>(self), url, QSize(size, size) * devicePixelRatioF(),
                                        m_pictureHeaders ? m_pictureHeaders(url)
                                                         : ImageRequestHeaders()),
        u"[MenuItems] picture"_s);
}

void MenuItemsListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                          event->key() == Qt::Key_Space || event->key() == Qt::Key_Menu;
    if (activate && current.isValid()) {
        const MenuItemModel item = m_filter->itemAt(current.row());
        if (m_selectionMode) {
            if (m_toggles)
                Q_EMIT toggleRequested(item.id(), !isSelected(item.id()));
        } else {
            Q_EMIT menuRequested(item, viewport()->mapToGlobal(visualRect(current).center()));
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void MenuItemsListView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || m_selectionMode) {
        QListView::contextMenuEvent(event);
        return;
    }
    Q_EMIT menuRequested(m_filter->itemAt(index.row()), event->globalPos());
    event->accept();
}

void MenuItemsListView::updateGeometries()
{
    QListView::updateGeometries();
    if (m_bottomInset <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int needed = contentsSize().height() + m_bottomInset - viewport()->height();
    if (needed > bar->maximum())
        bar->setRange(0, needed);
}

} // namespace kelvra

#include "moc_menu_items_list_view.cpp"
