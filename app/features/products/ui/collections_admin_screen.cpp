#include "features/products/ui/collections_admin_screen.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/collections_admin_provider.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCollectionsNewLocation = u"/backoffice/products/collections/new"_s;

QString collectionsPillSheet(const QColor &color)
{
    return u"color: %1; border: 1px solid %1; border-radius: 10px; padding: 2px 8px;"_s.arg(
        color.name());
}

} // namespace

// ---- tile

CollectionTile::CollectionTile(const CollectionAdminModel &collection, bool canManage,
                               QWidget *parent)
    : QFrame(parent)
    , m_id(collection.id())
    , m_canManage(canManage)
{
    setObjectName(u"collectionTile"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    m_image = new CachedProductImage(this);
    m_image->setBoxSize(52, 52);
    m_image->setCornerRadius(8);
    m_image->setPlaceholderIcon(LineIcon::collections);
    m_image->setIconSize(22);
    m_image->setImageUrl(collection.webImageUrl());
    row->addWidget(m_image);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = plainLabel(collection.title(), this);
    m_title->setObjectName(u"collectionTileTitle"_s);
    m_title->setProperty("textStyle", u"titleSmall"_s);
    m_title->setMinimumWidth(0);
    titleRow->addWidget(m_title);
    m_status = plainLabel(QString(), this);
    m_status->setObjectName(u"collectionTileStatus"_s);
    if (collection.isArchived()) {
        m_status->setText(u"Archived"_s);
        m_status->setStyleSheet(collectionsPillSheet(colors.error));
    } else if (!collection.isPublished()) {
        m_status->setText(u"Draft"_s);
        m_status->setStyleSheet(collectionsPillSheet(colors.onSurfaceVariant));
    }
    m_status->setVisible(!m_status->text().isEmpty());
    titleRow->addWidget(m_status);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    m_subtitle = plainLabel(collectionTileSubtitle(collection), this);
    m_subtitle->setObjectName(u"collectionTileSubtitle"_s);
    m_subtitle->setProperty("muted", true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    const bool smart = collection.isAutomated();
    const QColor typeColor = smart ? colors.primary : colors.onSurfaceVariant;
    auto *typePill = new QFrame(this);
    typePill->setObjectName(u"collectionTileTypePill"_s);
    typePill->setStyleSheet(
        u"#collectionTileTypePill { border: 1px solid %1; border-radius: 10px; }"_s.arg(
            typeColor.name()));
    auto *typeRow = new QHBoxLayout(typePill);
    typeRow->setContentsMargins(8, 2, 8, 2);
    typeRow->setSpacing(4);
    auto *typeIcon = new QLabel(typePill);
    typeIcon->setPixmap(
        lineIcon(smart ? LineIcon::sync : LineIcon::edit, typeColor).pixmap(14, 14));
    typeRow->addWidget(typeIcon);
    m_type = plainLabel(CollectionTypeX::label(collection.collectionType()), typePill);
    m_type->setObjectName(u"collectionTileType"_s);
    m_type->setStyleSheet(u"color: %1;"_s.arg(typeColor.name()));
    typeRow->addWidget(m_type);
    row->addWidget(typePill, 0, Qt::AlignVCenter);

    if (canManage) {
        m_more = new QToolButton(this);
        m_more->setObjectName(u"collectionTileMore"_s);
        m_more->setToolTip(u"More"_s);
        m_more->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
        m_more->setAutoRaise(true);
        connect(m_more, &QToolButton::clicked, this, [this] {
            if (onMore)
                onMore(m_more);
        });
        row->addWidget(m_more);
        setCursor(Qt::PointingHandCursor);
    }
}

void CollectionTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_canManage && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && onTap)
        onTap();
}

// ---- screen

CollectionsAdminScreen::CollectionsAdminScreen(ProviderContainer &container, Router &router,
                                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"collectionsAdminScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Collections"_s,
                  AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s, .stretch = 0});
    m_count = plainLabel(QString(), bar);
    m_count->setObjectName(u"collectionsCount"_s);
    m_count->setStyleSheet(collectionsPillSheet(colors.primary));
    bar->addSpacing(8);
    bar->addWidget(m_count);
    bar->addStretch(1);
    m_syncAll =
        makeButton(ButtonKind::text, lineIcon(LineIcon::sync, colors.primary), u"Sync all"_s, bar);
    m_syncAll->setObjectName(u"collectionsSyncAll"_s);
    connect(m_syncAll, &QPushButton::clicked, this,
            [this] { m_tasks.start(syncAll(), u"collections sync all"_s); });
    bar->addWidget(m_syncAll);
    m_refresh = bar->addButton(AppBarButton{.objectName = u"collectionsRefresh"_s,
                                            .icon = LineIcon::refresh,
                                            .toolTip = u"Refresh"_s,
                                            .mutedWhenDisabled = true});
    m_refreshRing = addRefreshRing(m_refresh, u"collectionsRefreshing"_s);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(collectionsAdminProvider)->refresh(),
                      u"collections refresh"_s);
    });
    layout->addWidget(bar);

    auto *filters = new QWidget(this);
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(12, 4, 12, 8);
    filterColumn->setSpacing(8);
    m_search = new QLineEdit(filters);
    m_search->setObjectName(u"collectionsSearch"_s);
    m_search->setPlaceholderText(u"Search collections"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(u"collectionsSearchClear"_s);
    m_clear->setToolTip(u"Clear"_s);
    m_clear->setVisible(false);
    filterColumn->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        m_container.notifier(collectionsAdminProvider)->setSearch(text);
    });
    connect(m_clear, &QAction::triggered, this, [this] { m_search->clear(); });

    auto *chipArea = new QScrollArea(filters);
    chipArea->setFrameShape(QFrame::NoFrame);
    chipArea->setWidgetResizable(true);
    chipArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *chipRow = new QWidget;
    auto *chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    const std::pair<QString, std::optional<CollectionType>> chipTypes[] = {
        {u"All"_s, std::nullopt},
        {u"Manual"_s, CollectionType::manual},
        {u"Smart"_s, CollectionType::automated}};
    for (const auto &chipType : chipTypes) {
        const QString &label = chipType.first;
        const std::optional<CollectionType> type = chipType.second;
        auto *chip = new QPushButton(label, chipRow);
        chip->setObjectName(u"collectionsTypeChip"_s);
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        chips->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, type] {
            m_container.notifier(collectionsAdminProvider)->setTypeFilter(type);
            sync();
        });
    }
    chips->addStretch(1);
    chipArea->setWidget(chipRow);
    chipArea->setFixedHeight(chipRow->sizeHint().height() + 4);
    filterColumn->addWidget(chipArea);
    layout->addWidget(filters);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"collectionsBody"_s);
    const ListMessagePage message = addLoadingAndMessagePages(m_body);
    m_messageIcon = message.icon;
    m_messageTitle = message.title;
    m_messageTitle->setObjectName(u"collectionsMessageTitle"_s);
    m_messageLine = message.line;
    m_messageLine->setObjectName(u"collectionsMessageLine"_s);
    auto *messageColumn = static_cast<QVBoxLayout *>(message.page->layout());
    m_retry = makeButton(ButtonKind::filled, lineIcon(LineIcon::refresh, colors.onPrimary),
                         u"Retry"_s, message.page);
    m_retry->setObjectName(u"collectionsRetry"_s);
    messageColumn->insertWidget(messageColumn->count() - 1, m_retry, 0, Qt::AlignHCenter);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(collectionsAdminProvider)->refresh(),
                      u"collections retry"_s);
    });
    m_createFirst = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                               u"Create first collection"_s, message.page);
    m_createFirst->setObjectName(u"collectionsCreateFirst"_s);
    messageColumn->insertWidget(messageColumn->count() - 1, m_createFirst, 0, Qt::AlignHCenter);
    connect(m_createFirst, &QPushButton::clicked, this, [this] { openNew(); });

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(u"collectionsList"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    m_rows = new QVBoxLayout(list);
    // Room under the last tile for the floating button.
    m_rows->setContentsMargins(12, 0, 12, 96);
    m_rows->setSpacing(8);
    m_rows->addStretch(1);
    m_scroll->setWidget(list);
    m_body->addWidget(m_scroll);
    layout->addWidget(m_body, 1);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        m_tasks.start(m_container.notifier(collectionsAdminProvider)->refresh(),
                      u"collections pull"_s);
    });

    m_new = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                       u"New collection"_s, this);
    m_new->setObjectName(u"collectionsNew"_s);
    connect(m_new, &QPushButton::clicked, this, [this] { openNew(); });

    m_state = m_container.listen(
        collectionsAdminProvider,
        [this](const CollectionsAdminState *, const CollectionsAdminState &) { sync(); });
    m_controller = m_container.listen(
        collectionCrudControllerProvider,
        [this](const CollectionCrudState *, const CollectionCrudState &) { sync(); });
    m_right = m_container.listen(canManageCollectionsProvider,
                                 [this](const bool *, const bool &) { sync(); });
    sync();
}

CollectionsAdminScreen::~CollectionsAdminScreen()
{
    m_state.close();
    m_controller.close();
    m_right.close();
    m_tasks.end();
}

bool CollectionsAdminScreen::canManage() const
{
    return m_container.read(canManageCollectionsProvider);
}

bool CollectionsAdminScreen::busy() const
{
    return m_container.notifier(collectionsAdminProvider)->state().isLoading ||
           m_container.notifier(collectionCrudControllerProvider)->state().isLoading();
}

CollectionsAdminScreen::Body CollectionsAdminScreen::body() const
{
    if (m_body->currentIndex() == 0)
        return Body::loading;
    if (m_body->currentIndex() == 2)
        return Body::list;
    return m_retry->isVisibleTo(m_body) ? Body::error : Body::empty;
}

void CollectionsAdminScreen::sync()
{
    const CollectionsAdminState &state = m_container.notifier(collectionsAdminProvider)->state();
    const bool manage = canManage();
    const bool isBusy = busy();
    const ColorScheme &colors = appliedTheme().colors();

    m_count->setText(QString::number(state.collections.size()));
    m_count->setVisible(!state.collections.isEmpty());
    m_syncAll->setVisible(manage);
    m_syncAll->setEnabled(!isBusy);
    showRefreshing(m_refresh, m_refreshRing, isBusy);
    for (int at = 0; at < m_chips.size(); ++at) {
        const std::optional<CollectionType> type =
            at == 0 ? std::nullopt
                    : std::optional<CollectionType>(at == 1 ? CollectionType::manual
                                                            : CollectionType::automated);
        m_chips[at]->setChecked(type == state.typeFilter);
    }

    showTiles(state.collections, manage);
    if (state.isLoading && state.collections.isEmpty()) {
        m_body->setCurrentIndex(0);
    } else if (state.error && state.collections.isEmpty()) {
        m_messageIcon->setPixmap(lineIcon(LineIcon::error, colors.error).pixmap(48, 48));
        m_messageTitle->setText(u"Could not load collections"_s);
        m_messageLine->setText(*state.error);
        m_retry->setVisible(true);
        m_createFirst->setVisible(false);
        m_body->setCurrentIndex(1);
    } else if (!state.collections.isEmpty()) {
        m_body->setCurrentIndex(2);
    } else {
        const bool filtered = !state.search.isEmpty() || state.typeFilter.has_value();
        m_messageIcon->setPixmap(
            lineIcon(LineIcon::collections, colors.onSurfaceVariant).pixmap(48, 48));
        m_messageTitle->setText(filtered ? u"No collections match your filters"_s
                                         : u"No collections yet"_s);
        m_messageLine->setText(filtered ? u"Try clearing the search or type filter."_s
                                        : u"Group products into collections so customers can "
                                          u"browse by category, season, or promotion."_s);
        m_retry->setVisible(false);
        m_createFirst->setVisible(!filtered && manage);
        m_body->setCurrentIndex(1);
    }
    m_new->setVisible(manage);
    placeFloatingButton(m_new);
}

void CollectionsAdminScreen::showTiles(const QList<CollectionAdminModel> &collections, bool manage)
{
    // The holder hands the same list on until a load replaces it.
    if (manage == m_shownManage && collections.size() == m_shown.size() &&
        collections.constData() == m_shown.constData())
        return;
    m_shown = collections;
    m_shownManage = manage;
    for (CollectionTile *tile : std::as_const(m_tiles)) {
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    QWidget *list = m_scroll->widget();
    for (const CollectionAdminModel &collection : collections) {
        auto *tile = new CollectionTile(collection, manage, list);
        const QString id = collection.id();
        tile->onTap = [this, id] { openEditor(id); };
        tile->onMore = [this, collection](QToolButton *anchor) {
            QMenu *menu = menuFor(collection);
            menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
        };
        m_rows->insertWidget(m_rows->count() - 1, tile);
        m_tiles.append(tile);
    }
}

void CollectionsAdminScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

void CollectionsAdminScreen::openEditor(const QString &collectionId)
{
    m_router.push(AppRoutes::backofficeCollectionEditor(collectionId));
}

void CollectionsAdminScreen::openNew()
{
    m_router.push(kCollectionsNewLocation);
}

QMenu *CollectionsAdminScreen::menuFor(const CollectionAdminModel &collection)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"collectionMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = collection.id();
    menu->addAction(u"Edit"_s, this, [this, id] { openEditor(id); });
    if (collection.isAutomated() && !collection.isArchived())
        menu->addAction(u"Sync now"_s, this,
                        [this, id] { m_tasks.start(syncCollection(id), u"collections sync"_s); });
    if (collection.isArchived())
        menu->addAction(u"Restore"_s, this, [this, id] {
            m_tasks.start(restoreCollection(id), u"collections restore"_s);
        });
    else {
        QAction *remove =
            menu->addAction(u"Delete"_s, this, [this, id, title = collection.title()] {
                m_tasks.start(confirmDelete(id, title), u"collections delete"_s);
            });
        remove->setObjectName(u"collectionMenuDelete"_s);
    }
    return menu;
}

// The tile actions report through the screen taken before the request: it is the messenger.
QCoro::Task<> CollectionsAdminScreen::syncCollection(QString collectionId)
{
    QPointer<CollectionsAdminScreen> self = this;
    auto controller = m_container.notifier(collectionCrudControllerProvider);
    QString message;
    try {
        const std::int64_t matched = co_await controller->sync(collectionId);
        message = u"Synced — "_s + QString::number(matched) + u" products match"_s;
    } catch (...) {
        message = u"Sync failed: "_s + failureSentence(std::current_exception());
    }
    if (self)
        self->snack(message);
}

QCoro::Task<> CollectionsAdminScreen::restoreCollection(QString collectionId)
{
    QPointer<CollectionsAdminScreen> self = this;
    auto controller = m_container.notifier(collectionCrudControllerProvider);
    QString message;
    try {
        co_await controller->restore(collectionId);
        message = u"Collection restored"_s;
    } catch (...) {
        message = u"Restore failed: "_s + failureSentence(std::current_exception());
    }
    if (self)
        self->snack(message);
}

QCoro::Task<> CollectionsAdminScreen::confirmDelete(QString collectionId, QString title)
{
    QPointer<CollectionsAdminScreen> self = this;
    auto asking = confirm(this, u"Delete collection?"_s,
                          u"\""_s + title + u"\" will be archived. Products are not deleted."_s,
                          u"Delete"_s, u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    auto controller = m_container.notifier(collectionCrudControllerProvider);
    QString message;
    try {
        co_await controller->remove(collectionId);
        message = u"Collection archived"_s;
    } catch (...) {
        message = u"Delete failed: "_s + failureSentence(std::current_exception());
    }
    if (self)
        self->snack(message);
}

QCoro::Task<> CollectionsAdminScreen::syncAll()
{
    QPointer<CollectionsAdminScreen> self = this;
    auto controller = m_container.notifier(collectionCrudControllerProvider);
    QString message;
    try {
        const std::int64_t synced = co_await controller->syncAll();
        message = u"Synced "_s + QString::number(synced) + u" collections"_s;
    } catch (...) {
        message = u"Sync failed: "_s + failureSentence(std::current_exception());
    }
    if (self)
        self->snack(message);
}

void CollectionsAdminScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFloatingButton(m_new);
}

} // namespace kelvra

#include "moc_collections_admin_screen.cpp"
