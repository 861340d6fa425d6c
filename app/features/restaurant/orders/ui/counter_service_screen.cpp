#include "features/restaurant/orders/ui/counter_service_screen.h"

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/orders/state/walk_in_orders.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCounterTileIconSize = 40;
constexpr int kCounterTileRadius = 16;
constexpr int kCounterTileSpacing = 12;
constexpr int kWalkInOptionIconSize = 24;

const QString kCounterServiceEmptyText =
    u"No walk-in order types are switched on. Enable takeout, delivery or counter service in "
    "Management \u2192 Settings."_s;
const QString kWalkInPickerEmptyText =
    u"No walk-in order types are switched on. Enable takeout, delivery or counter service in "
    "restaurant settings."_s;

// One option of the type picker: a list row with the type's icon, its label and description.
class WalkInOrderOption : public QAbstractButton {
public:
    WalkInOrderOption(RestaurantOrderType type, QWidget *parent)
        : QAbstractButton(parent)
    {
        setObjectName(u"walkInOption-"_s + restaurantOrderTypeWireValue(type));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setText(walkInOrderLabel(type));
        const ColorScheme &colors = appliedTheme().colors();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(24, 10, 24, 10);
        row->setSpacing(16);
        auto *icon = plainLabel(QString(), this);
        icon->setPixmap(lineIconPixmap(walkInOrderIcon(type), colors.onSurfaceVariant,
                                       kWalkInOptionIconSize, devicePixelRatioF()));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new ElidedLabel(walkInOrderLabel(type), 1, this);
        title->setProperty("textStyle", u"bodyLarge"_s);
        texts->addWidget(title);
        auto *subtitle = new ElidedLabel(walkInOrderDescription(type), 2, this);
        subtitle->setProperty("textStyle", u"bodyMedium"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!underMouse() && !hasFocus() && !isDown())
            return;
        QPainter painter(this);
        QColor wash = appliedTheme().colors().onSurface;
        wash.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillRect(rect(), wash);
    }
};

} // namespace

LineIcon walkInOrderIcon(RestaurantOrderType type)
{
    switch (type) {
    case RestaurantOrderType::dineIn:
        return LineIcon::restaurant;
    case RestaurantOrderType::takeout:
        return LineIcon::shoppingBag;
    case RestaurantOrderType::pickup:
        return LineIcon::storefront;
    case RestaurantOrderType::delivery:
        return LineIcon::localShipping;
    default:
        return LineIcon::longReceipt;
    }
}

void startWalkInOrder(Router &router, RestaurantOrderType type)
{
    router.pushNamed(QString::fromLatin1(kWalkInOrderEntryRoute),
                     {{u"tableId"_s, QString::fromLatin1(kWalkInOrderEntryTableId)}}, {},
                     walkInOrderEntryArgs(type));
}

WalkInOrderTypeDialog::WalkInOrderTypeDialog(QList<RestaurantOrderType> types, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"walkInOrderTypeDialog"_s);
    setWindowTitle(u"Choose order type"_s);
    setMinimumWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(4);
    auto *title = plainLabel(u"Choose order type"_s, this);
    title->setObjectName(u"walkInOrderTypeTitle"_s);
    title->setProperty("textStyle", u"headlineSmall"_s);
    title->setContentsMargins(24, 0, 24, 8);
    column->addWidget(title);
    if (types.isEmpty()) {
        m_empty = plainLabel(kWalkInPickerEmptyText, this);
        m_empty->setObjectName(u"walkInOrderTypeEmpty"_s);
        m_empty->setProperty("textStyle", u"bodyMedium"_s);
        m_empty->setWordWrap(true);
        m_empty->setContentsMargins(24, 0, 24, 8);
        column->addWidget(m_empty);
        return;
    }
    for (const RestaurantOrderType type : types) {
        auto *option = new WalkInOrderOption(type, this);
        connect(option, &QAbstractButton::clicked, this, [this, type] {
            m_chosen = type;
            accept();
        });
        m_options << option;
        column->addWidget(option);
    }
}

QAbstractButton *WalkInOrderTypeDialog::option(RestaurantOrderType type) const
{
    const QString name = u"walkInOption-"_s + restaurantOrderTypeWireValue(type);
    for (QAbstractButton *candidate : m_options) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

QCoro::Task<std::optional<RestaurantOrderType>>
pickWalkInOrderType(QWidget *parent, QList<RestaurantOrderType> types)
{
    if (types.size() == 1)
        co_return types.first();
    QPointer<WalkInOrderTypeDialog> dialog = new WalkInOrderTypeDialog(std::move(types), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<RestaurantOrderType> chosen;
    // The parent may have taken the dialog with it while it was open.
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->chosen();
        dialog->deleteLater();
    }
    co_return chosen;
}

CounterServiceTile::CounterServiceTile(RestaurantOrderType type, QWidget *parent)
    : QAbstractButton(parent)
    , m_type(type)
    , m_themeRedraw(this, [this] { present(); })
{
    setObjectName(counterServiceTileKey(type));
    setText(walkInOrderLabel(type));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Ignored: the grid, not the texts, decides the width, so the columns come out equal.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);
    m_icon = plainLabel(QString(), this);
    m_icon->setObjectName(u"counterTileIcon"_s);
    m_icon->setFixedSize(kCounterTileIconSize, kCounterTileIconSize);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new ElidedLabel(walkInOrderLabel(type), 1, this);
    m_title->setObjectName(u"counterTileTitle"_s);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    texts->addWidget(m_title);
    m_description = new ElidedLabel(walkInOrderDescription(type), 2, this);
    m_description->setObjectName(u"counterTileDescription"_s);
    m_description->setProperty("textStyle", u"bodyMedium"_s);
    texts->addWidget(m_description);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    present();
}

void CounterServiceTile::present()
{
    m_themeRedraw.drawn();
    const ColorScheme &colors = appliedTheme().colors();
    m_icon->setPixmap(lineIconPixmap(walkInOrderIcon(m_type), colors.onPrimaryContainer,
                                     kCounterTileIconSize, devicePixelRatioF()));
    setStyleSheet(u"QLabel { color: %1; }"_s.arg(colors.onPrimaryContainer.name()));
    update();
}

void CounterServiceTile::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCounterTileRadius,
                        kCounterTileRadius);
    painter.fillPath(card, colors.primaryContainer);
    if (underMouse() || hasFocus() || isDown()) {
        QColor wash = colors.onPrimaryContainer;
        wash.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(card, wash);
    }
}

void CounterServiceTile::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    m_themeRedraw.changed(event);
}

CounterServiceScreen::CounterServiceScreen(ProviderContainer &container, Router &router,
                                           std::function<void()> onOpenOrders, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_onOpenOrders(std::move(onOpenOrders))
    , m_themeRedraw(this, [this] { paintIcons(); })
{
    setObjectName(u"counterServiceScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"counterServiceScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *page = new QWidget;
    page->setObjectName(u"counterServicePage"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_headerIcon = plainLabel(QString(), page);
    m_headerIcon->setObjectName(u"counterServiceIcon"_s);
    header->addWidget(m_headerIcon);
    auto *title = plainLabel(u"Counter"_s, page);
    title->setObjectName(u"counterServiceTitle"_s);
    title->setProperty("textStyle", u"headlineSmall"_s);
    header->addWidget(title, 1);
    m_openOrders = makeButton(ButtonKind::text, u"Open orders"_s, page);
    m_openOrders->setObjectName(u"counterServiceOpenOrders"_s);
    connect(m_openOrders, &QPushButton::clicked, this, [this] {
        if (m_onOpenOrders)
            m_onOpenOrders();
    });
    m_openOrders->setVisible(bool(m_onOpenOrders));
    header->addWidget(m_openOrders);
    column->addLayout(header);

    auto *intro = plainLabel(
        u"Start a new order. Items go to the kitchen and bar, then take payment."_s, page);
    intro->setObjectName(u"counterServiceIntro"_s);
    intro->setProperty("textStyle", u"bodyMedium"_s);
    intro->setProperty("muted", true);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_tileArea = new QWidget(page);
    m_tileArea->setObjectName(u"counterServiceTiles"_s);
    m_grid = new QGridLayout(m_tileArea);
    m_grid->setContentsMargins(0, 4, 0, 0);
    m_grid->setSpacing(kCounterTileSpacing);
    column->addWidget(m_tileArea);

    m_emptyCard = new QFrame(page);
    m_emptyCard->setObjectName(u"counterServiceEmpty"_s);
    m_emptyCard->setProperty("card", true);
    auto *cardRow = new QVBoxLayout(m_emptyCard);
    cardRow->setContentsMargins(16, 16, 16, 16);
    auto *emptyText = plainLabel(kCounterServiceEmptyText, m_emptyCard);
    emptyText->setObjectName(u"counterServiceEmptyText"_s);
    emptyText->setProperty("textStyle", u"bodyMedium"_s);
    emptyText->setWordWrap(true);
    cardRow->addWidget(emptyText);
    column->addWidget(m_emptyCard);
    column->addStretch(1);
    scroll->setWidget(page);

    paintIcons();
    m_profile = m_container.listen(
        restaurantServiceProfileProvider,
        [this](const RestaurantServiceProfile *, const RestaurantServiceProfile &) { present(); });
    present();
}

CounterServiceScreen::~CounterServiceScreen()
{
    m_profile.close();
}

void CounterServiceScreen::present()
{
    const QList<RestaurantOrderType> types =
        m_container.read(restaurantServiceProfileProvider).walkInOrderTypes();
    m_emptyCard->setVisible(types.isEmpty());
    m_tileArea->setVisible(!types.isEmpty());
    if (types == m_types && m_tiles.size() == types.size())
        return;
    m_types = types;
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const RestaurantOrderType type : types) {
        auto *tile = new CounterServiceTile(type, m_tileArea);
        connect(tile, &QAbstractButton::clicked, this, [this, type] {
            if (m_router)
                startWalkInOrder(*m_router, type);
        });
        m_tiles << tile;
    }
    m_columns = 0;
    placeTiles();
}

void CounterServiceScreen::placeTiles()
{
    const int columns = counterServiceColumns(width());
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (CounterServiceTile *tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    // Every column as wide as the others, whatever a tile would like.
    for (int c = 0; c < 3; ++c) {
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        m_grid->setColumnMinimumWidth(c, 0);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles.at(i), int(i / columns), int(i % columns));
}

void CounterServiceScreen::paintIcons()
{
    m_themeRedraw.drawn();
    const ColorScheme &colors = appliedTheme().colors();
    m_headerIcon->setPixmap(
        lineIconPixmap(LineIcon::pointOfSale, colors.primary, 28, devicePixelRatioF()));
    m_openOrders->setIcon(lineIcon(LineIcon::longReceipt, colors.primary));
}

void CounterServiceScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void CounterServiceScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

} // namespace kelvra

#include "moc_counter_service_screen.cpp"
