#include "features/orders/ui/order_line_item_tile.h"

#include "features/navigation/state/router_provider.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The location when the router would end on a built screen, else empty.
QString orderLineBuiltLocation(ProviderContainer &container, const QString &location)
{
    const std::shared_ptr<Router> router = container.read(routerProvider);
    if (!router || !container.read(builtScreensProvider).offers(*router, location))
        return {};
    return location;
}

} // namespace

// ---- batch chip -------------------------------------------------------------------------

BatchAllocationChip::BatchAllocationChip(const LineItemBatchAllocation &allocation, bool opensBatch,
                                         QWidget *parent)
    : QFrame(parent)
    , m_batchId(allocation.batchId())
    , m_flagged(batchAllocationFlagged(allocation))
    , m_opens(opensBatch && !allocation.batchId().isEmpty())
{
    setObjectName(u"batchAllocationChip"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor fore = m_flagged ? colors.error : colors.onSecondaryContainer;
    const QColor back = m_flagged ? orderSheetTint(colors.error, 40) : colors.secondaryContainer;
    setStyleSheet(u"#batchAllocationChip { background: %1; border-radius: 8px; }"_s.arg(
        back.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::flask, fore, 14, devicePixelRatioF()));
    row->addWidget(icon);
    m_text = plainLabel(batchAllocationText(allocation), this);
    m_text->setProperty("textStyle", u"labelSmall"_s);
    m_text->setStyleSheet(u"color: %1;"_s.arg(fore.name()));
    row->addWidget(m_text);
    setToolTip(batchAllocationTooltip(allocation, m_opens));
    if (m_opens)
        setCursor(Qt::PointingHandCursor);
}

QString BatchAllocationChip::text() const
{
    return m_text->text();
}

void BatchAllocationChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_opens && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT openRequested(m_batchId);
    event->accept();
}

// ---- line tile --------------------------------------------------------------------------

OrderLineItemTile::OrderLineItemTile(ProviderContainer &container, const LineItemModel &line,
                                     OrderMoneyFormat money, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_line(line)
{
    setObjectName(u"orderLineItemTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    if (hasText(line.productId()))
        m_editorLocation =
            orderLineBuiltLocation(container, AppRoutes::productEditor(*line.productId()));
    if (isTappable())
        setCursor(Qt::PointingHandCursor);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);

    m_picture = new CachedProductImage;
    m_picture->setBoxSize(48, 48);
    m_picture->setCornerRadius(8);
    m_zoom = nullptr;
    m_pictureSlot = new QVBoxLayout;
    m_pictureSlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_pictureSlot);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = plainLabel(line.title(), this);
    title->setObjectName(u"orderLineTitle"_s);
    title->setWordWrap(true);
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 3 + 2);
    texts->addWidget(title);
    m_variant =
        orderSheetText(line.variantTitle().value_or(QString()), u"bodySmall"_s, false, this);
    texts->addWidget(m_variant);
    m_meta = orderSheetText(QString(), u"bodySmall"_s, true, this);
    texts->addWidget(m_meta);
    if (!line.batchAllocations().isEmpty()) {
        auto *chips = new QWidget(this);
        auto *flow = new OrderFlowLayout(chips, 4);
        const bool batchPages =
            !orderLineBuiltLocation(container, AppRoutes::inventoryBatchDetail(u"batch"_s))
                 .isEmpty();
        for (const LineItemBatchAllocation &allocation : line.batchAllocations()) {
            auto *chip = new BatchAllocationChip(allocation, batchPages, chips);
            connect(chip, &BatchAllocationChip::openRequested, this,
                    [this](const QString &id) { push(AppRoutes::inventoryBatchDetail(id)); });
            flow->addWidget(chip);
            m_chips << chip;
        }
        texts->addWidget(chips);
    }
    row->addLayout(texts, 1);

    auto *trailing = new QVBoxLayout;
    trailing->setSpacing(4);
    trailing->addStretch(1);
    m_quantity = plainLabel(line.displayQuantity(), this);
    m_quantity->setObjectName(u"orderLineQuantity"_s);
    m_quantity->setProperty("textStyle", u"labelSmall"_s);
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 1px 8px; "
        u"font-weight: bold; }"_s.arg(colors.primaryContainer.name(),
                                      colors.onPrimaryContainer.name()));
    m_quantity->setMaximumWidth(120);
    trailing->addWidget(m_quantity, 0, Qt::AlignRight);
    m_total = plainLabel(money(Money::fromCents(line.displayLineTotalCents())), this);
    m_total->setObjectName(u"orderLineTotal"_s);
    QFont bold = m_total->font();
    bold.setWeight(QFont::DemiBold);
    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight);
    trailing->addWidget(m_total, 0, Qt::AlignRight);
    trailing->addStretch(1);
    row->addLayout(trailing);

    // The picture frame is made once; only its address changes when the catalogue answers.
    m_picture->setImageUrl(std::nullopt);
    apply(std::nullopt);
    m_zoom = new TapToZoomImage(
        m_picture, hasText(m_view.picture) ? QStringList{*m_view.picture} : QStringList{},
        line.title(), 8, this);
    m_pictureSlot->addWidget(m_zoom);
    m_pictureSlot->addStretch(1);

    if (orderLineNeedsLookup(line)) {
        m_watching = true;
        m_product = container.listen(
            lineItemProductProvider(*line.productId()),
            [this](const AsyncValue<std::optional<ProductModel>> *,
                   const AsyncValue<std::optional<ProductModel>> &next) {
                if (const auto *product = next.valueOrNull())
                    apply(*product);
            },
            true);
    }
}

OrderLineItemTile::~OrderLineItemTile()
{
    m_product.close();
}

void OrderLineItemTile::apply(const std::optional<ProductModel> &product)
{
    const std::optional<QString> before = m_view.picture;
    m_view = orderLineView(m_line, product);
    m_variant->setVisible(m_view.showVariant);
    m_meta->setText(m_view.metaLine);
    m_meta->setVisible(!m_view.metaLine.isEmpty());
    m_picture->setImageUrl(m_view.picture);
    if (m_zoom && m_view.picture != before) {
        // The viewer's addresses are fixed when it is made: remake it around the same picture.
        const int at = m_pictureSlot->indexOf(m_zoom);
        m_picture->setParent(nullptr);
        m_zoom->deleteLater();
        m_zoom = new TapToZoomImage(
            m_picture, hasText(m_view.picture) ? QStringList{*m_view.picture} : QStringList{},
            m_line.title(), 8, this);
        m_pictureSlot->insertWidget(at, m_zoom);
    }
}

void OrderLineItemTile::push(const QString &location)
{
    if (const std::shared_ptr<Router> router = m_container.read(routerProvider))
        router->push(location);
}

void OrderLineItemTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (isTappable() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        push(m_editorLocation);
    QFrame::mouseReleaseEvent(event);
}

} // namespace kelvra

#include "moc_order_line_item_tile.cpp"
