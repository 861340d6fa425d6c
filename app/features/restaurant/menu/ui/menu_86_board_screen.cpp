#include "features/restaurant/menu/ui/menu_86_board_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/menu/state/menu_86_board_model.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/pooled_list_view.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenu86ListMargin = 16;
constexpr int kMenu86TileGap = 8;
constexpr int kMenu86HeadingHeight = 40;

// One line of the list: a section heading, or up to one section's column count of its tiles.
struct Menu86BoardRow {
    QString rowId;
    bool heading = false;
    QString title;
    QList<Menu86BoardTile> tiles;

    const QString &id() const { return rowId; }
    bool operator==(const Menu86BoardRow &) const = default;
};

QList<Menu86BoardRow> menu86BoardRowsOf(const QList<Menu86BoardSection> &sections, int columns)
{
    QList<Menu86BoardRow> rows;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const Menu86BoardSection &section = sections.at(s);
        // Two sections may share a key's heading but never a row id.
        const QString prefix = QString::number(s) + u'|' + section.key + u'|';
        rows.append({prefix + u'h', true, section.title, {}});
        for (qsizetype first = 0; first < section.tiles.size(); first += columns)
            rows.append({prefix + QString::number(first), false, QString(),
                         section.tiles.mid(first, columns)});
    }
    return rows;
}

// A flat card that is one tap target: the name (two lines at most), the price without a
// currency and the sold-out or available mark, painted.
class Menu86BoardTileButton : public QAbstractButton {
public:
    explicit Menu86BoardTileButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setObjectName(u"menu86Tile"_s);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    void setTile(const Menu86BoardTile &tile)
    {
        m_tile = tile;
        setText(tile.name);
        setAccessibleName(tile.name + (tile.soldOut ? u", 86'd"_s : u", available"_s));
        update();
    }
    const Menu86BoardTile &tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = appliedTheme();
        const ColorScheme &colors = theme.colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, 12, 12);
        // The theme has no error container: a sold-out tile is the error colour itself.
        const QColor background = m_tile.soldOut ? colors.error : colors.surfaceContainerHighest;
        painter.fillPath(shape, background);
        if (isDown() || hasFocus()) {
            QColor highlight = m_tile.soldOut ? colors.onError : colors.onSurface;
            highlight.setAlphaF(isDown() ? 0.16 : 0.08);
            painter.fillPath(shape, highlight);
        }

        const int iconSide = 24;
        const QRect inner = rect().adjusted(12, 8, -12, -8);
        const QRect iconBox(inner.right() - iconSide + 1, inner.center().y() - iconSide / 2,
                            iconSide, iconSide);
        // On the error colour an error-coloured mark would vanish: it takes the text colour.
        paintLineIcon(painter, iconBox, m_tile.soldOut ? LineIcon::blocked : LineIcon::checkCircle,
                      m_tile.soldOut ? colors.onError : colors.primary);

        QFont nameFont = theme.font(TextStyleRole::titleSmall);
        nameFont.setWeight(QFont::DemiBold);
        nameFont.setStrikeOut(m_tile.soldOut);
        const QFont priceFont = theme.font(TextStyleRole::bodySmall);
        const int textWidth = std::max(0, inner.width() - iconSide - 8);
        const QStringList lines = elidedLines(m_tile.name, nameFont, textWidth, 2);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics priceMetrics(priceFont);
        const int textHeight = int(lines.size()) * nameMetrics.height() + 2 + priceMetrics.height();
        int y = inner.center().y() - textHeight / 2;
        painter.setFont(nameFont);
        painter.setPen(m_tile.soldOut ? colors.onError : colors.onSurface);
        for (const QString &line : lines) {
            painter.drawText(QRect(inner.left(), y, textWidth, nameMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
            y += nameMetrics.height();
        }
        y += 2;
        QColor priceColour = m_tile.soldOut ? colors.onError : colors.onSurfaceVariant;
        if (m_tile.soldOut)
            priceColour.setAlphaF(0.8);
        painter.setFont(priceFont);
        painter.setPen(priceColour);
        painter.drawText(QRect(inner.left(), y, textWidth, priceMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_tile.price.amountText());
    }

private:
    Menu86BoardTile m_tile;
};

// A heading row or a row of tiles; a widget scrolled away shows the next row in either form.
class Menu86BoardRowWidget : public QWidget {
public:
    Menu86BoardRowWidget(QWidget *parent, std::function<void(const Menu86BoardTile &)> onTap)
        : QWidget(parent)
    {
        m_heading = plainLabel(QString(), this);
        m_heading->setObjectName(u"menu86SectionTitle"_s);
        m_heading->setProperty("textStyle", u"titleMedium"_s);
        // The theme's title size, semi-bold.
        m_heading->setStyleSheet(u"font-weight: 600;"_s);
        m_heading->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        for (Menu86BoardTileButton *&tile : m_tiles) {
            tile = new Menu86BoardTileButton(this);
            tile->hide();
            QObject::connect(tile, &QAbstractButton::clicked, this,
                             [tile, onTap] { onTap(tile->tile()); });
        }
    }

    void bind(const Menu86BoardRow &row, int columns)
    {
        m_isHeading = row.heading;
        m_columns = std::max(1, columns);
        m_heading->setVisible(row.heading);
        m_heading->setText(row.title);
        for (qsizetype i = 0; i < qsizetype(m_tiles.size()); ++i) {
            Menu86BoardTileButton *tile = m_tiles.at(std::size_t(i));
            const bool shown = !row.heading && i < row.tiles.size();
            if (shown) {
                tile->setTile(row.tiles.at(i));
                tile->setProperty("itemId", row.tiles.at(i).id);
            }
            tile->setVisible(shown);
        }
        place();
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        return {kMenu86ColumnWidth, m_isHeading ? kMenu86HeadingHeight : kMenu86TileHeight};
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        m_heading->setGeometry(0, 0, width(), height() - 4);
        const int tileWidth = (width() - (m_columns - 1) * kMenu86TileGap) / m_columns;
        for (std::size_t i = 0; i < m_tiles.size(); ++i)
            m_tiles[i]->setGeometry(int(i) * (tileWidth + kMenu86TileGap), 0, tileWidth,
                                    kMenu86TileHeight);
    }

    QLabel *m_heading = nullptr;
    std::array<Menu86BoardTileButton *, kMenu86MaxColumns> m_tiles{};
    bool m_isHeading = false;
    int m_columns = 1;
};

} // namespace

class Menu86BoardRows : public PagedRowsModel<Menu86BoardRow> {
public:
    using PagedRowsModel::PagedRowsModel;

    void show(const QList<Menu86BoardRow> &rows) { setRows(rows); }
    const Menu86BoardRow *rowAt(int row) const { return recordAt(index(row)); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const Menu86BoardRow *row = recordAt(index);
        if (!row)
            return {};
        if (role == IdRole)
            return row->rowId;
        if (role == Qt::DisplayRole)
            return row->title;
        return {};
    }
};

class Menu86BoardList : public PooledListView {
public:
    Menu86BoardList(Menu86BoardRows *rows, QWidget *parent,
                    std::function<void(const Menu86BoardTile &)> onTap,
                    std::function<void(int)> onColumns)
        : PooledListView(rows, options(), parent)
        , m_rows(rows)
        , m_onTap(std::move(onTap))
        , m_onColumns(std::move(onColumns))
    {}

    int columns() const { return m_columns; }
    void setColumns(int columns) { m_columns = columns; }

    QList<Menu86BoardRowWidget *> rowWidgets() const
    {
        QList<Menu86BoardRowWidget *> out;
        for (int i = 0; i < m_rows->rowCount(); ++i) {
            if (auto *widget = static_cast<Menu86BoardRowWidget *>(tileWidgetAt(i)))
                out.append(widget);
        }
        return out;
    }

protected:
    QWidget *createTile(int row) override
    {
        auto *widget = new Menu86BoardRowWidget(column(), m_onTap);
        bindTile(widget, row);
        return widget;
    }
    void bindTile(QWidget *tile, int row) override
    {
        if (const Menu86BoardRow *shown = m_rows->rowAt(row))
            static_cast<Menu86BoardRowWidget *>(tile)->bind(*shown, m_columns);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        // A section spans the rows' width; its column count follows it.
        const int columns = menu86BoardColumns(viewport()->width() - 2 * kMenu86ListMargin);
        if (columns != m_columns && m_onColumns)
            m_onColumns(columns);
        PooledListView::resizeEvent(event);
    }

private:
    static PooledListOptions options()
    {
        PooledListOptions options;
        options.objectName = u"menu86List"_s;
        options.margin = kMenu86ListMargin;
        options.gap = kMenu86TileGap;
        options.estimate = kMenu86TileHeight;
        return options;
    }

    Menu86BoardRows *m_rows;
    std::function<void(const Menu86BoardTile &)> m_onTap;
    std::function<void(int)> m_onColumns;
    int m_columns = 1;
};

Menu86BoardScreen::Menu86BoardScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"menu86BoardScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"86 Board"_s, {.stretch = 0});
    bar->addSpacing(12);
    m_pill = new QLabel(bar);
    m_pill->setObjectName(u"menu86CountPill"_s);
    m_pill->setTextFormat(Qt::PlainText);
    m_pill->setStyleSheet(
        u"QLabel#menu86CountPill { background-color: %1; color: %2; border-radius: 10px; "
        "padding: 2px 8px; font-weight: 600; }"_s.arg(colors.error.name(), colors.onError.name()));
    m_pill->hide();
    bar->addWidget(m_pill);
    bar->addStretch(1);
    m_soldOutOnly = new QPushButton(u"86 only"_s, bar);
    m_soldOutOnly->setObjectName(u"menu86SoldOutOnly"_s);
    m_soldOutOnly->setProperty("filterChip", true);
    m_soldOutOnly->setCheckable(true);
    m_soldOutOnly->setMinimumHeight(32);
    bar->addWidget(m_soldOutOnly);
    m_refresh = addRefreshButton(bar, u"menu86Refresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"menu86Refreshing"_s);
    outer->addWidget(bar);

    m_banner = new RestaurantErrorBand(u"menu86"_s, this);
    outer->addWidget(m_banner);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 8, 16, 0);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"menu86Search"_s);
    m_search->setPlaceholderText(u"Search items…"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search);
    outer->addLayout(searchRow);

    m_content = new QStackedWidget(this);
    m_loading = makeLoadingPage(m_content, u"menu86Loading"_s);
    m_content->addWidget(m_loading);

    m_rows = new Menu86BoardRows(this);
    m_list = new Menu86BoardList(
        m_rows, m_content, [this](const Menu86BoardTile &tile) { toggle(tile); },
        [this](int columns) {
            m_columns = columns;
            // After the resize: the rows are laid out again for the new width.
            QTimer::singleShot(0, this, &Menu86BoardScreen::showRows);
        });
    m_content->addWidget(m_list);

    m_emptyPage = new QWidget(m_content);
    auto *emptyColumn = new QVBoxLayout(m_emptyPage);
    m_empty = plainLabel(QString(), m_emptyPage);
    m_empty->setObjectName(u"menu86Empty"_s);
    m_empty->setProperty("textStyle", u"titleMedium"_s);
    m_empty->setProperty("muted", true);
    m_empty->setAlignment(Qt::AlignCenter);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_content->addWidget(m_emptyPage);
    outer->addWidget(m_content, 1);

    connect(m_refresh, &QToolButton::clicked, this, &Menu86BoardScreen::load);
    connect(m_banner->closeButton(), &QToolButton::clicked, this,
            [this] { m_container.notifier(menuAdminProvider)->clearError(); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchText = text;
        showRows();
    });
    connect(m_soldOutOnly, &QPushButton::toggled, this, [this](bool on) {
        m_soldOutOnlyOn = on;
        showRows();
    });

    m_adminWatch =
        m_container.listen(menuAdminProvider, [this](const auto *, const auto &) { showState(); });
    // Items of the restaurant left behind would be flipped through the new one's client.
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *previous, const std::optional<QString> &next) {
            if (previous && *previous == next)
                return;
            m_container.notifier(menuAdminProvider)->changeRestaurant(next.has_value());
        });
    showState();
    // After the first frame.
    QTimer::singleShot(0, this, &Menu86BoardScreen::load);
}

Menu86BoardScreen::~Menu86BoardScreen()
{
    m_tasks.end();
}

QWidget *Menu86BoardScreen::list() const
{
    return m_list;
}

QStringList Menu86BoardScreen::sectionTitles() const
{
    QStringList out;
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        const Menu86BoardRow *row = m_rows->rowAt(i);
        if (row && row->heading)
            out.append(row->title);
    }
    return out;
}

QAbstractButton *Menu86BoardScreen::tileButton(const QString &itemId) const
{
    if (m_content->currentWidget() != m_list)
        return nullptr;
    for (Menu86BoardRowWidget *row : m_list->rowWidgets()) {
        if (row->isHidden())
            continue;
        for (QAbstractButton *tile : row->findChildren<QAbstractButton *>(u"menu86Tile"_s)) {
            if (!tile->isHidden() && tile->property("itemId").toString() == itemId)
                return tile;
        }
    }
    return nullptr;
}

void Menu86BoardScreen::load()
{
    m_tasks.start(
        [](std::shared_ptr<MenuAdminNotifier> holder) -> QCoro::Task<> {
            co_await holder->loadAll();
        }(m_container.notifier(menuAdminProvider)),
        u"[Menu86Board] load"_s);
}

void Menu86BoardScreen::showState()
{
    const MenuAdminState state = m_container.read(menuAdminProvider);
    const QString pill = menu86CountPillText(menu86SoldOutCount(state.items));
    m_pill->setText(pill);
    m_pill->setVisible(!pill.isEmpty());

    m_banner->showError(state.error);

    m_refresh->setEnabled(!state.isLoading);
    // The ring stands in for the icon while a load runs.
    m_refresh->setIcon(state.isLoading
                           ? QIcon()
                           : lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface,
                                      appliedTheme().colors().outline));
    m_refreshRing->move((m_refresh->width() - m_refreshRing->width()) / 2,
                        (m_refresh->height() - m_refreshRing->height()) / 2);
    m_refreshRing->setVisible(state.isLoading);
    showRows();
}

void Menu86BoardScreen::showRows()
{
    const MenuAdminState state = m_container.read(menuAdminProvider);
    if (state.isLoading && state.items.isEmpty()) {
        m_content->setCurrentWidget(m_loading);
        return;
    }
    const QList<Menu86BoardSection> sections =
        menu86BoardSections(state.items, state.categories, {m_searchText, m_soldOutOnlyOn});
    if (sections.isEmpty()) {
        m_empty->setText(menu86EmptyMessage(m_soldOutOnlyOn));
        m_content->setCurrentWidget(m_emptyPage);
        m_rows->show({});
        return;
    }
    if (m_list->columns() != m_columns) {
        // Every row changes its tiles: start the list over.
        m_list->setColumns(m_columns);
        m_rows->show({});
    }
    m_rows->show(menu86BoardRowsOf(sections, m_columns));
    m_content->setCurrentWidget(m_list);
}

void Menu86BoardScreen::toggle(const Menu86BoardTile &tile)
{
    // Decided from the tile as last shown; taps are not held back while one is under way.
    m_tasks.start(runToggle(tile.id, tile.name, tile.soldOut), u"[Menu86Board] toggle"_s);
}

QCoro::Task<> Menu86BoardScreen::runToggle(QString itemId, QString name, bool wasSoldOut)
{
    const TaskScope::Token open = m_tasks.token();
    const std::shared_ptr<MenuAdminNotifier> holder = m_container.notifier(menuAdminProvider);
    auto changing = wasSoldOut ? holder->markAvailable(itemId) : holder->mark86(itemId);
    const bool changed = co_await std::move(changing);
    if (!open || !changed || !isVisible())
        co_return;
    SnackBarOptions options;
    options.duration = snack_duration::brief;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(this, menu86ToggledMessage(name, wasSoldOut), std::move(options));
}

} // namespace kelvra

#include "moc_menu_86_board_screen.cpp"
