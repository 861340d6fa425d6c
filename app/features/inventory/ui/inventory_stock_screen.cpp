#include "features/inventory/ui/inventory_stock_screen.h"

#include "data/api/failure_sentence.h"
#include "data/models/product_image_url.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/inventory_adjust_sheet.h"
#include "features/inventory/ui/inventory_batch_rows.h"
#include "features/inventory/ui/inventory_batches_tab.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/flow_layout.h"
#include "ui_common/keyed_host.h"
#include "ui_common/line_icon.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

// The wide table: one column per visible stock column, the level's own figures.
class LevelsTableModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void present(const InventoryLevelsModel *levels, QList<qsizetype> rows,
                 QList<InventoryStockColumn> columns)
    {
        beginResetModel();
        m_levels = levels;
        m_rows = std::move(rows);
        m_columns = std::move(columns);
        endResetModel();
    }
    const QList<InventoryStockColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    // The visible columns, then "Actions" with the row's edit button.
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size()) + 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_levels || !index.isValid())
            return {};
        if (index.column() == m_columns.size())
            return role == Qt::ToolTipRole ? QVariant(u"Adjust available stock"_s) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        return InventoryStockColumn::text(m_columns[index.column()],
                                          m_levels->levels()[m_rows[index.row()]]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section > m_columns.size())
            return {};
        return section == m_columns.size() ? u"Actions"_s : m_columns[section].label();
    }

private:
    const InventoryLevelsModel *m_levels = nullptr;
    QList<qsizetype> m_rows;
    QList<InventoryStockColumn> m_columns;
};

namespace {

enum LevelsRole { subtitleRole = Qt::UserRole + 1, figureRole, emptyRole, imageRole, galleryRole };

} // namespace

// The narrow list: the title, a subtitle of the visible columns and the shown figure.
class LevelsListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void present(const InventoryLevelsModel *levels, QList<qsizetype> rows,
                 QList<InventoryStockColumn> columns)
    {
        beginResetModel();
        m_levels = levels;
        m_rows = std::move(rows);
        m_columns = std::move(columns);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_levels || !index.isValid())
            return {};
        const qsizetype row = m_rows[index.row()];
        const InventoryLevel &level = m_levels->levels()[row];
        switch (role) {
        case Qt::DisplayRole:
            return level.productTitle();
        case subtitleRole: {
            QStringList parts{level.variantTitle()};
            for (const InventoryStockColumn &column : m_columns) {
                if (column == InventoryStockColumn::product)
                    continue;
                if (column == InventoryStockColumn::available)
                    parts << m_levels->availableText(row);
                else
                    parts << column.label() + u": "_s + InventoryStockColumn::text(column, level);
            }
            return parts.join(u" · "_s);
        }
        case figureRole:
            return inventoryFigureText(m_levels->displayAvailable(row));
        case emptyRole:
            return m_levels->displayAvailable(row) <= 0;
        case imageRole:
            return QVariant::fromValue(imageOf(row));
        case galleryRole: {
            QStringList gallery;
            if (const ProductModel *product = m_levels->productOf(row))
                for (const ProductImage &image : product->images())
                    gallery << image.src();
            return gallery;
        }
        default:
            return {};
        }
    }

private:
    // The product's photo for the variant, else the catalogue variant's own.
    std::optional<QString> imageOf(qsizetype row) const
    {
        const VariantModel *variant = m_levels->variantOf(row);
        if (const ProductModel *product = m_levels->productOf(row))
            return resolveVariantImageUrl(*product, variant ? std::optional<VariantModel>(*variant)
                                                            : std::nullopt);
        if (variant && variant->image())
            return variant->image()->src();
        return variant ? variant->imageUrl() : std::nullopt;
    }

    const InventoryLevelsModel *m_levels = nullptr;
    QList<qsizetype> m_rows;
    QList<InventoryStockColumn> m_columns;
};

namespace {

// One row of the narrow list, bound again to the next row that scrolls into view.
class LevelTile final : public QWidget {
public:
    explicit LevelTile(QWidget *parent)
        : QWidget(parent)
        , m_themeRedraw(this, [this] { restyle(); })
    {
        setObjectName(u"levelRow"_s);
        setMinimumHeight(64);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(16);
        m_thumb = new ProductImageThumb({.size = 44, .round = true}, this);
        row->addWidget(m_thumb, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = new ElidedLabel(QString(), 1, this);
        m_title->setObjectName(u"levelTitle"_s);
        m_subtitle = new ElidedLabel(QString(), 1, this);
        m_subtitle->setObjectName(u"levelSubtitle"_s);
        texts->addWidget(m_title);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
        m_figure = new QLabel(this);
        m_figure->setObjectName(u"levelFigure"_s);
        row->addWidget(m_figure, 0, Qt::AlignVCenter);
        m_batches = new QToolButton(this);
        m_batches->setObjectName(u"levelBatches"_s);
        m_batches->setToolTip(u"View batches (FEFO)"_s);
        m_batches->setAccessibleName(u"View batches (FEFO)"_s);
        m_batches->setAutoRaise(true);
        m_batches->setIconSize(QSize(20, 20));
        connect(m_batches, &QToolButton::clicked, this, [this] {
            if (m_onBatches)
                m_onBatches();
        });
        row->addWidget(m_batches, 0, Qt::AlignVCenter);
        restyle();
    }

    void bind(const QModelIndex &index, std::function<void()> onTap,
              std::function<void()> onBatches)
    {
        const ColorScheme &colors = appliedTheme().colors();
        QColor back = colors.primaryContainer;
        if (index.data(emptyRole).toBool()) {
            back = colors.error;
            back.setAlpha(60);
        }
        m_thumb->setConfig({.imageUrl = index.data(imageRole).value<std::optional<QString>>(),
                            .size = 44,
                            .title = index.data().toString(),
                            .moreUrls = index.data(galleryRole).toStringList(),
                            .background = back,
                            .round = true});
        m_title->setText(index.data().toString());
        m_subtitle->setText(index.data(subtitleRole).toString());
        m_figure->setText(index.data(figureRole).toString());
        m_onTap = std::move(onTap);
        m_onBatches = std::move(onBatches);
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            m_onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1),
                         appliedTheme().colors().outlineVariant);
    }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        m_themeRedraw.changed(event);
    }

private:
    void restyle()
    {
        const AppTheme &theme = appliedTheme();
        m_title->setFont(theme.font(TextStyleRole::bodyLarge));
        m_subtitle->setFont(theme.font(TextStyleRole::bodySmall));
        QPalette muted = m_subtitle->palette();
        muted.setColor(QPalette::WindowText, theme.colors().onSurfaceVariant);
        m_subtitle->setPalette(muted);
        m_figure->setFont(theme.font(TextStyleRole::titleMedium));
        m_batches->setIcon(lineIcon(LineIcon::flask, theme.colors().onSurfaceVariant));
        m_themeRedraw.drawn();
        update();
    }

    ProductImageThumb *m_thumb = nullptr;
    ElidedLabel *m_title = nullptr;
    ElidedLabel *m_subtitle = nullptr;
    QLabel *m_figure = nullptr;
    QToolButton *m_batches = nullptr;
    std::function<void()> m_onTap;
    std::function<void()> m_onBatches;
    ThemeRedraw m_themeRedraw;
};

// The "Actions" cell: an edit button, greyed out while writes are not allowed.
class LevelsActionDelegate final : public QStyledItemDelegate {
public:
    LevelsActionDelegate(std::function<bool()> enabled, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_enabled(std::move(enabled))
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &) const override
    {
        const ColorScheme &colors = appliedTheme().colors();
        const QRect icon(option.rect.left() + 8, option.rect.center().y() - 10, 20, 20);
        paintLineIcon(*painter, icon, LineIcon::edit,
                      m_enabled() ? colors.primary : colors.outlineVariant);
    }

private:
    std::function<bool()> m_enabled;
};

} // namespace

LevelsList::LevelsList(LevelsListModel *model, QWidget *parent)
    : PooledListView(model, {.objectName = u"levelsList"_s, .margin = 0, .gap = 0}, parent)
    , m_levels(model)
{}

void LevelsList::setOnTap(std::function<void(int)> onTap)
{
    m_onTap = std::move(onTap);
    rebindTiles();
}

void LevelsList::setOnBatches(std::function<void(int)> onBatches)
{
    m_onBatches = std::move(onBatches);
    rebindTiles();
}

QWidget *LevelsList::createTile(int row)
{
    auto *tile = new LevelTile(column());
    bindTile(tile, row);
    return tile;
}

void LevelsList::bindTile(QWidget *tile, int row)
{
    std::function<void()> tap;
    if (m_onTap)
        tap = [this, row] { m_onTap(row); };
    std::function<void()> batches;
    if (m_onBatches)
        batches = [this, row] { m_onBatches(row); };
    static_cast<LevelTile *>(tile)->bind(m_levels->index(row, 0), std::move(tap),
                                         std::move(batches));
}

namespace {

QString locationKey(const std::optional<QString> &locationId)
{
    return locationId.value_or(QString::fromLatin1(kAllInventoryLocations));
}

QToolButton *iconButton(LineIcon icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    const ColorScheme &colors = appliedTheme().colors();
    button->setIcon(lineIcon(icon, colors.onSurfaceVariant, colors.outline));
    return button;
}

} // namespace

InventoryLevelsTab::InventoryLevelsTab(ProviderContainer &container, QWidget *parent,
                                       Router *router)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryLevelsTab"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbarHost = new QWidget(this);
    auto *toolbar = new FlowLayout(toolbarHost, 8, 8);
    toolbar->setContentsMargins(12, 8, 12, 8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"levelsSearch"_s);
    m_search->setPlaceholderText(u"Search SKU or product…"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchText = text.trimmed().toLower();
        showRows();
    });
    toolbar->addWidget(m_search);

    const auto chip = [this](const QString &text, InventoryStockView view) {
        QPushButton *button = makeButton(ButtonKind::outlined, text, this);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, view](bool checked) {
            m_container.notifier(inventoryStockViewProvider)
                ->select(checked ? view : InventoryStockView::all);
        });
        return button;
    };
    m_lowStock = chip(u"Low stock"_s, InventoryStockView::lowStock);
    m_outOfStock = chip(u"Out of stock"_s, InventoryStockView::outOfStock);
    toolbar->addWidget(m_lowStock);
    toolbar->addWidget(m_outOfStock);

    m_columnsButton = new QToolButton(this);
    m_columnsButton->setText(u"Columns"_s);
    m_columnsButton->setIcon(lineIcon(LineIcon::tune, colors.onSurfaceVariant));
    m_columnsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_columnsButton->setPopupMode(QToolButton::InstantPopup);
    m_columnsMenu = new QMenu(m_columnsButton);
    for (const InventoryStockColumn &stockColumn : InventoryStockColumn::values()) {
        QAction *action = m_columnsMenu->addAction(stockColumn.label());
        action->setCheckable(true);
        action->setEnabled(stockColumn != InventoryStockColumn::product);
        connect(action, &QAction::triggered, this, [this, stockColumn] {
            m_container.notifier(inventoryStockColumnsProvider)->toggle(stockColumn);
        });
    }
    m_columnsButton->setMenu(m_columnsMenu);
    toolbar->addWidget(m_columnsButton);

    m_export = new ListingExportButton(
        m_container, [this](QString format) { return exportFile(std::move(format)); }, u"Export"_s,
        true, this);
    toolbar->addWidget(m_export);
    column->addWidget(toolbarHost);
    column->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    m_loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);
    m_message = plainLabel(QString(), m_body);
    m_message->setObjectName(u"levelsMessage"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_message->setContentsMargins(16, 80, 16, 0);
    m_body->addWidget(m_message);

    m_tableModel = new LevelsTableModel(this);
    m_table = new QTableView(m_body);
    m_table->setObjectName(u"levelsTable"_s);
    m_table->setModel(m_tableModel);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &InventoryLevelsTab::tapHeader);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == m_tableModel->columns().size())
            openAdjustSheet(index.row());
    });
    m_body->addWidget(m_table);

    m_actionDelegate = new LevelsActionDelegate([this] { return writesAllowed(); }, m_table);
    m_listModel = new LevelsListModel(this);
    m_list = new LevelsList(m_listModel, m_body);
    m_list->setOnTap([this](int row) { openAdjustSheet(row); });
    m_list->setOnBatches([this](int row) { openVariantBatches(row); });
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    for (QAbstractScrollArea *area : {static_cast<QAbstractScrollArea *>(m_table),
                                      static_cast<QAbstractScrollArea *>(m_list)}) {
        auto *pull = new PullToRefreshWatcher(area);
        connect(pull, &PullToRefreshWatcher::refreshRequested, this,
                [this] { invalidateInventoryStock(m_container); });
    }

    m_levelsWatch =
        m_container.listen(inventoryWorkspaceLevelsProvider, [this](auto, auto) { readLevels(); });
    m_catalogueWatch =
        m_container.listen(inventoryCatalogueProvider, [this](auto, auto) { readLevels(); });
    m_locationWatch =
        m_container.listen(inventoryLocationIdProvider, [this](auto, auto) { readLevels(); });
    m_viewWatch =
        m_container.listen(inventoryStockViewProvider, [this](auto, auto) { viewChanged(); });
    m_columnsWatch =
        m_container.listen(inventoryStockColumnsProvider, [this](auto, auto) { columnsChanged(); });
    m_rightsWatch = m_container.listen(canWriteInventoryProvider,
                                       [this](auto, auto) { m_table->viewport()->update(); });
    viewChanged();
    columnsChanged();
    readLevels();
}

InventoryLevelsTab::~InventoryLevelsTab() = default;

bool InventoryLevelsTab::isTableShown() const
{
    return m_body->currentWidget() == m_table;
}

bool InventoryLevelsTab::isListShown() const
{
    return m_body->currentWidget() == m_list;
}

bool InventoryLevelsTab::writesAllowed() const
{
    return m_container.read(canWriteInventoryProvider) &&
           m_container.read(inventoryLocationIdProvider).has_value();
}

QWidget *InventoryLevelsTab::openAdjustSheet(int row)
{
    if (!writesAllowed() || row < 0 || row >= m_shown.size())
        return nullptr;
    return showAdjustSheet(this, m_container, m_model.levels()[m_shown[row]]);
}

QWidget *InventoryLevelsTab::openVariantBatches(int row)
{
    if (row < 0 || row >= m_shown.size())
        return nullptr;
    const InventoryLevel &level = m_model.levels()[m_shown[row]];
    QPointer<InventoryLevelsTab> self(this);
    auto *dialog = new VariantBatchesDialog(
        m_container, level.variantId(), level.productTitle(),
        m_container.read(inventoryLocationIdProvider),
        [self](const QString &id) {
            if (self)
                pushBatchPage(self->m_router, id);
        },
        window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void InventoryLevelsTab::readLevels()
{
    const AsyncValue<QList<InventoryLevel>> value =
        m_container.read(inventoryWorkspaceLevelsProvider);
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    if (!value.isLoading()) {
        m_hasSettled = true;
        m_settledFor = location;
    }
    // Another location's levels are never shown while this one's load runs.
    const bool current = m_hasSettled && m_settledFor == location;
    if (value.hasError() && current) {
        m_ready = false;
        m_message->setText(u"Error: "_s + failureSentence(value.error()));
        m_body->setCurrentWidget(m_message);
        return;
    }
    if (!value.valueOrNull() || !current) {
        m_ready = false;
        m_body->setCurrentWidget(m_loading);
        return;
    }
    m_ready = true;
    m_model =
        InventoryLevelsModel(*value.valueOrNull(), m_container.read(inventoryCatalogueProvider));
    showRows();
}

void InventoryLevelsTab::showRows()
{
    if (!m_ready)
        return;
    const InventoryStockView view = m_container.read(inventoryStockViewProvider);
    const QList<InventoryStockColumn> columns = m_container.read(inventoryStockColumnsProvider);
    QList<qsizetype> rows = m_model.filtered(view, m_searchText);
    if (rows.isEmpty()) {
        m_shown.clear();
        m_message->setText(u"No inventory matches."_s);
        m_body->setCurrentWidget(m_message);
        return;
    }
    const bool wide = window()->width() >= kInventoryTableBreakpoint;
    if (wide) {
        rows = m_model.sorted(std::move(rows), m_sortColumn, m_ascending);
        m_shown = rows;
        m_tableModel->present(&m_model, rows, columns);
        m_table->setItemDelegateForColumn(int(columns.size()), m_actionDelegate);
        // The product column holds two lines of names.
        m_table->setColumnWidth(0, 240);
        m_table->horizontalHeader()->setSortIndicator(int(columns.indexOf(m_sortColumn)),
                                                      m_ascending ? Qt::AscendingOrder
                                                                  : Qt::DescendingOrder);
        m_body->setCurrentWidget(m_table);
    } else {
        m_shown = rows;
        m_listModel->present(&m_model, rows, columns);
        m_body->setCurrentWidget(m_list);
    }
}

void InventoryLevelsTab::tapHeader(int section)
{
    const QList<InventoryStockColumn> columns = m_container.read(inventoryStockColumnsProvider);
    if (section < 0 || section >= columns.size())
        return;
    const InventoryStockColumn tapped = columns[section];
    if (tapped == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = tapped;
        m_ascending = true;
    }
    showRows();
}

void InventoryLevelsTab::columnsChanged()
{
    const QList<InventoryStockColumn> columns = m_container.read(inventoryStockColumnsProvider);
    const QList<QAction *> actions = m_columnsMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(columns.contains(InventoryStockColumn::values()[i]));
    if (!columns.contains(m_sortColumn)) {
        m_sortColumn = InventoryStockColumn::product;
        m_ascending = true;
    }
    showRows();
}

void InventoryLevelsTab::viewChanged()
{
    const InventoryStockView view = m_container.read(inventoryStockViewProvider);
    m_lowStock->setChecked(view == InventoryStockView::lowStock);
    m_outOfStock->setChecked(view == InventoryStockView::outOfStock);
    showRows();
}

void InventoryLevelsTab::fitSearchWidth()
{
    m_search->setFixedWidth(std::clamp(window()->width() - 400, 180, 800));
}

void InventoryLevelsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSearchWidth();
    const bool wide = window()->width() >= kInventoryTableBreakpoint;
    if ((wide && isListShown()) || (!wide && isTableShown()))
        showRows();
}

QCoro::Task<ReportExportBytes> InventoryLevelsTab::exportFile(QString format)
{
    auto exporting = exportInventoryLevels(
        m_container, m_container.read(inventoryStockColumnsProvider),
        m_container.read(inventoryStockViewProvider), m_container.read(inventoryLocationIdProvider),
        m_searchText, std::move(format));
    co_return co_await std::move(exporting);
}

namespace {

// Every row of a page shows the same icon: it is drawn once per colour and pixel ratio.
QPixmap adjustmentRowIcon(const QColor &color, qreal ratio)
{
    static QPixmap drawn;
    static QRgb drawnColor = 0;
    static qreal drawnRatio = 0;
    if (drawn.isNull() || drawnColor != color.rgba() || drawnRatio != ratio) {
        drawn = lineIconPixmap(LineIcon::history, color, 24, ratio);
        drawnColor = color.rgba();
        drawnRatio = ratio;
    }
    return drawn;
}

} // namespace

QWidget *inventoryAdjustmentRow(QWidget *parent, const InventoryAdjustment &adjustment,
                                std::function<void()> onTap)
{
    auto *frame = new TapFrame({}, parent);
    frame->setObjectName(u"adjustmentRow"_s);
    frame->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(16, 8, 16, 8);
    auto *icon = new QLabel(frame);
    icon->setObjectName(u"adjustmentIcon"_s);
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    QLabel *title = plainLabel(QString(), frame);
    title->setObjectName(u"adjustmentTitle"_s);
    texts->addWidget(title);
    QLabel *subtitle = styledPlainLabel(QString(), u"bodySmall"_s, frame);
    subtitle->setObjectName(u"adjustmentSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    QLabel *when = styledPlainLabel(QString(), u"bodySmall"_s, frame);
    when->setObjectName(u"adjustmentTime"_s);
    line->addWidget(when);
    refillInventoryAdjustmentRow(frame, adjustment, std::move(onTap));
    return frame;
}

bool refillInventoryAdjustmentRow(QWidget *row, const InventoryAdjustment &adjustment,
                                  std::function<void()> onTap)
{
    auto *frame = dynamic_cast<TapFrame *>(row);
    if (!frame || frame->objectName() != u"adjustmentRow"_s)
        return false;
    auto *icon = frame->findChild<QLabel *>(u"adjustmentIcon"_s, Qt::FindDirectChildrenOnly);
    auto *title = frame->findChild<QLabel *>(u"adjustmentTitle"_s, Qt::FindDirectChildrenOnly);
    auto *subtitle =
        frame->findChild<QLabel *>(u"adjustmentSubtitle"_s, Qt::FindDirectChildrenOnly);
    auto *when = frame->findChild<QLabel *>(u"adjustmentTime"_s, Qt::FindDirectChildrenOnly);
    if (!icon || !title || !subtitle || !when)
        return false;
    // The theme may have changed since the row was made.
    const QPixmap pixmap =
        adjustmentRowIcon(appliedTheme().colors().onSurfaceVariant, frame->devicePixelRatioF());
    if (icon->pixmap().cacheKey() != pixmap.cacheKey())
        icon->setPixmap(pixmap);
    title->setText(adjustmentRowTitle(adjustment));
    subtitle->setText(adjustmentHistorySubtitle(adjustment));
    when->setText(adjustment.createdAt().value_or(QString()));
    frame->setOnTap(std::move(onTap));
    return true;
}

InventoryAdjustmentsTab::InventoryAdjustmentsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"inventoryAdjustmentsTab"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto pages = [](std::optional<QString> locationId) {
        return
            [locationId](int page) -> const FutureProvider<PaginatedResult<InventoryAdjustment>> & {
                return adjustmentsProvider(AdjustmentsFilter{locationId, page, 50});
            };
    };
    const auto tapOf = [this](const InventoryAdjustment &adjustment) {
        QPointer<InventoryAdjustmentsTab> self(this);
        return [self, adjustment] {
            if (!self)
                return;
            QDialog *dialog = makeDetailDialog(adjustment, self);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            showModal(dialog);
        };
    };
    const auto row = [tapOf](QWidget *parent, const InventoryAdjustment &adjustment) -> QWidget * {
        return inventoryAdjustmentRow(parent, adjustment, tapOf(adjustment));
    };
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    m_list = new InventoryPagedList<InventoryAdjustment>(
        m_container, locationKey(location), pages(location), row, u"No adjustments"_s, this);
    m_list->setItemRefill([tapOf](QWidget *shown, const InventoryAdjustment &adjustment) {
        return refillInventoryAdjustmentRow(shown, adjustment, tapOf(adjustment));
    });
    m_list->setTurnBudget(kAdjustmentRowsTurnBudget);
    column->addWidget(m_list);
    m_locationWatch = m_container.listen(inventoryLocationIdProvider, [this, pages](auto, auto) {
        const std::optional<QString> now = m_container.read(inventoryLocationIdProvider);
        m_list->setFilter(locationKey(now), pages(now));
    });
}

QDialog *InventoryAdjustmentsTab::makeDetailDialog(const InventoryAdjustment &adjustment,
                                                   QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"adjustmentDetail"_s);
    dialog->setWindowTitle(adjustmentDetailTitle(adjustment));
    auto *column = new QVBoxLayout(dialog);
    QLabel *title = styledPlainLabel(adjustmentDetailTitle(adjustment), u"titleLarge"_s, dialog);
    title->setObjectName(u"adjustmentDetailTitle"_s);
    column->addWidget(title);
    for (const QString &text : adjustmentDetailLines(adjustment)) {
        QLabel *line = plainLabel(text, dialog);
        line->setObjectName(u"adjustmentDetailLine"_s);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, dialog);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    return dialog;
}

InventoryStockScreen::InventoryStockScreen(ProviderContainer &container, QWidget *parent,
                                           Router *router)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryStockScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(8, 0, 8, 0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"stockTabs"_s);
    m_tabs->setExpanding(true);
    m_tabs->addTab(lineIcon(LineIcon::productBox, colors.onSurfaceVariant), u"Levels"_s);
    m_tabIndices << 0;
    if (m_container.read(builtScreensProvider).contains(u"InventoryBatchesTab"_s)) {
        m_tabs->addTab(lineIcon(LineIcon::flask, colors.onSurfaceVariant), u"Batches"_s);
        m_tabIndices << 1;
    }
    m_tabs->addTab(lineIcon(LineIcon::history, colors.onSurfaceVariant), u"Adjustments"_s);
    m_tabIndices << 2;
    strip->addWidget(m_tabs, 1);
    m_refresh = iconButton(LineIcon::refresh, u"Refresh"_s, this);
    m_refresh->setObjectName(u"stockRefresh"_s);
    connect(m_refresh, &QToolButton::clicked, this, &InventoryStockScreen::refresh);
    strip->addWidget(m_refresh);
    column->addLayout(strip);

    const auto tabPage = [this](const QString &key, QWidget *parent) -> QWidget * {
        if (key == u"2"_s)
            return new InventoryAdjustmentsTab(m_container, parent);
        if (key == u"1"_s) {
            QPointer<InventoryStockScreen> self(this);
            return new InventoryBatchesTab(
                m_container,
                [self](const QString &id) {
                    if (self)
                        pushBatchPage(self->m_router, id);
                },
                parent);
        }
        return new InventoryLevelsTab(m_container, parent, m_router);
    };
    m_host = new KeyedHost(tabPage, u"0"_s, this);
    column->addWidget(m_host, 1);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int position) {
        if (position >= 0 && position < m_tabIndices.size())
            m_container.notifier(inventoryStockTabProvider)->select(m_tabIndices[position]);
    });
    m_tabWatch = m_container.listen(inventoryStockTabProvider, [this](auto, auto) { followTab(); });
    followTab();
}

QWidget *InventoryStockScreen::currentTab() const
{
    return m_host->child();
}

void InventoryStockScreen::followTab()
{
    const int tab = m_container.read(inventoryStockTabProvider);
    const qsizetype position = std::max<qsizetype>(0, m_tabIndices.indexOf(tab));
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(int(position));
    m_host->setKey(QString::number(m_tabIndices[position]));
}

void InventoryStockScreen::refresh()
{
    invalidateInventoryStock(m_container);
    m_container.invalidate(batchesProvider);
    m_container.invalidate(unbatchedStockProvider);
    m_container.invalidate(adjustmentsProvider);
}

} // namespace kelvra

#include "moc_inventory_stock_screen.cpp"
