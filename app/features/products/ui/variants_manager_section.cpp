#include "features/products/ui/variants_manager_section.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_editor_lookup.h"
#include "features/products/state/variant_stock_form.h"
#include "features/products/ui/adjust_stock_sheet.h"
#include "features/products/ui/variant_editor_dialog.h"
#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QMimeData>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QVariantAnimation>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

VariantEditorDialog *VariantsManagerSection::openDialog() const
{
    return m_dialog;
}

namespace {

QString variantsSectionFailure(std::exception_ptr failure)
{
    return failureSentence(std::move(failure));
}

QLabel *variantsSectionMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

} // namespace

StockChip::StockChip(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(u"stockChip"_s);
    setTextFormat(Qt::PlainText);
}

void StockChip::show(std::optional<double> total, bool loading, bool failed)
{
    const StockChipLook look = stockChipLook(total, loading, failed);
    const ColorScheme &colors = appliedTheme().colors();
    QColor fill = colors.surfaceContainerHighest;
    QColor ink = colors.onSurface;
    QString mark;
    switch (look.kind) {
    case StockChipKind::outOfStock:
        fill = colors.error;
        ink = colors.onError;
        mark = u"⨯ "_s;
        break;
    case StockChipKind::low:
        fill = colors.tertiary;
        ink = colors.onTertiary;
        mark = u"⚠ "_s;
        break;
    case StockChipKind::inStock:
        fill = colors.secondaryContainer;
        ink = colors.onSecondaryContainer;
        mark = u"✓ "_s;
        break;
    case StockChipKind::unavailable:
        mark = u"ⓘ "_s;
        break;
    case StockChipKind::checking:
        break;
    }
    setProperty("stockKind", int(look.kind));
    setText(mark + look.text);
    setStyleSheet(u"background: %1; color: %2; border-radius: 11px; padding: 2px 10px; "
                  u"font-weight: 600;"_s.arg(fill.name(), ink.name()));
}

// ---- stock by location

StockByLocationBody::StockByLocationBody(ProviderContainer &container, QString productId,
                                         VariantModel variant, QString displayTitle,
                                         SectionMessage message, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_variant(std::move(variant))
    , m_title(std::move(displayTitle))
    , m_message(std::move(message))
{
    setObjectName(u"stockByLocationBody"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 8);
    m_packNotice = variantsSectionMuted(
        u"Virtual packs share base SKU stock. Adjust the base variant instead."_s, this);
    m_packNotice->setVisible(m_variant.isPackVariant());
    column->addWidget(m_packNotice);
    m_state = variantsSectionMuted(QString(), this);
    m_state->setObjectName(u"stockByLocationState"_s);
    column->addWidget(m_state);
    m_rows = new QWidget(this);
    column->addWidget(m_rows);
    const auto changed = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(m_container.listen(locationsProvider, changed));
    m_watches.push_back(m_container.listen(productLocationInventoryProvider(m_productId), changed));
    m_watches.push_back(m_container.listen(canWriteInventoryProvider, changed));
    rebuild();
}

StockByLocationBody::~StockByLocationBody()
{
    for (Subscription &watch : m_watches)
        watch.close();
    m_tasks.end();
    if (m_sheet)
        m_sheet->deleteLater();
}

AdjustStockSheet *StockByLocationBody::openSheet() const
{
    return m_sheet ? qobject_cast<AdjustStockSheet *>(m_sheet->content()) : nullptr;
}

void StockByLocationBody::rebuild()
{
    delete m_rows->layout();
    for (QWidget *child : m_rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    m_adjust.clear();
    const bool mayAdjust =
        !m_variant.isPackVariant() && m_container.read(canWriteInventoryProvider);
    const AsyncValue<QList<LocationModel>> locations = m_container.read(locationsProvider);
    const AsyncValue<ProductLocationStock> stock =
        m_container.read(productLocationInventoryProvider(m_productId));
    m_state->hide();
    auto *grid = new QGridLayout(m_rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    const QList<QString> headings{u"Location"_s, u"Available"_s, u"On hand"_s};
    for (int column = 0; column < headings.size(); ++column) {
        QLabel *heading = plainLabel(headings[column], m_rows);
        heading->setProperty("textStyle", u"labelMedium"_s);
        grid->addWidget(heading, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    const auto say = [this](const QString &text) {
        m_state->setText(text);
        m_state->show();
    };
    if (locations.isLoading() && !locations.hasValue()) {
        grid->addWidget(new ProgressRing(18, 2.0, QColor(), m_rows), 1, 0);
        return;
    }
    if (locations.hasError() && !locations.hasValue()) {
        say(u"Locations unavailable: "_s + variantsSectionFailure(locations.error()));
        return;
    }
    QList<LocationModel> active;
    for (const LocationModel &location : *locations.valueOrNull()) {
        if (location.isActive())
            active << location;
    }
    if (active.isEmpty()) {
        say(u"No active locations configured."_s);
        return;
    }
    if (stock.isLoading() && !stock.hasValue()) {
        grid->addWidget(new ProgressRing(18, 2.0, QColor(), m_rows), 1, 0);
        return;
    }
    if (stock.hasError() && !stock.hasValue()) {
        say(u"Could not load inventory: "_s + variantsSectionFailure(stock.error()));
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    int row = 1;
    for (const LocationModel &location : active) {
        std::optional<InventoryLevel> level;
        for (const auto &[locationId, levels] : *stock.valueOrNull()) {
            if (locationId == location.id() && levels.contains(m_variant.id()))
                level = levels.value(m_variant.id());
        }
        const double available = level ? level->available().toDouble() : 0;
        const double onHand = level ? level->onHand().toDouble() : 0;
        grid->addWidget(plainLabel(location.name(), m_rows), row, 0);
        QLabel *availableLabel = plainLabel(stockFigureText(available), m_rows);
        availableLabel->setObjectName(u"stockAvailable"_s);
        availableLabel->setStyleSheet(
            available <= 0 ? u"font-weight: 600; color: %1;"_s.arg(colors.error.name())
                           : u"font-weight: 600;"_s);
        grid->addWidget(availableLabel, row, 1, Qt::AlignRight);
        QLabel *onHandLabel = plainLabel(stockFigureText(onHand), m_rows);
        onHandLabel->setProperty("muted", true);
        grid->addWidget(onHandLabel, row, 2, Qt::AlignRight);
        auto *adjust = new QToolButton(m_rows);
        adjust->setObjectName(u"stockAdjust"_s);
        adjust->setIcon(lineIcon(LineIcon::tune, colors.onSurface));
        adjust->setEnabled(mayAdjust);
        adjust->setToolTip(mayAdjust ? u"Adjust stock at "_s + location.name()
                                     : u"Adjust stock (permission required)"_s);
        connect(adjust, &QToolButton::clicked, this,
                [this, id = location.id(), name = location.name()] {
                    m_tasks.start(openAdjust(id, name), u"open stock adjust"_s);
                });
        grid->addWidget(adjust, row, 3);
        m_adjust << adjust;
        ++row;
    }
}

QCoro::Task<> StockByLocationBody::openAdjust(QString locationId, QString locationName)
{
    QPointer<StockByLocationBody> self = this;
    InventorySettings settings;
    try {
        auto reading = currentInventorySettings(m_container);
        settings = co_await std::move(reading);
    } catch (...) {
        if (self)
            m_message(u"Unable to load inventory settings: "_s +
                      variantsSectionFailure(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    if (settings.batchTrackingEnabled()) {
        m_message(u"Batch-tracked stock must be adjusted by batch in Inventory → Stock."_s);
        co_return;
    }
    AdjustStockTarget target{m_productId, m_variant.id(),
                             m_title,     m_variant.sku().value_or(QString()),
                             locationId,  locationName};
    const AsyncValue<ProductLocationStock> stock =
        m_container.read(productLocationInventoryProvider(m_productId));
    if (const ProductLocationStock *byLocation = stock.valueOrNull()) {
        for (const auto &[id, levels] : *byLocation) {
            if (id == locationId && levels.contains(m_variant.id())) {
                target.available = levels.value(m_variant.id()).available().toDouble();
                target.onHand = levels.value(m_variant.id()).onHand().toDouble();
            }
        }
    }
    auto *sheet = new BottomSheet(window());
    sheet->setObjectName(u"adjustStockBottomSheet"_s);
    auto *content = new AdjustStockSheet(m_container, std::move(target));
    sheet->setContent(content);
    m_sheet = sheet;
    QPointer<BottomSheet> guard = sheet;
    m_doneMessage.clear();
    connect(content, &AdjustStockSheet::cancelled, sheet, &QDialog::reject);
    connect(content, &AdjustStockSheet::done, this, [this, guard](const QString &message) {
        m_doneMessage = message;
        if (guard)
            guard->accept();
    });
    auto showing = sheet->execAsync();
    co_await std::move(showing);
    if (guard)
        guard->deleteLater();
    if (!self)
        co_return;
    if (!m_doneMessage.isEmpty())
        m_message(m_doneMessage);
}

// ---- the tile

VariantExpansionTile::VariantExpansionTile(ProviderContainer &container, QString productId,
                                           SectionMessage message, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_message(std::move(message))
{
    setObjectName(u"variantExpansionTile"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    m_handle = new QToolButton(this);
    m_handle->setObjectName(u"variantDragHandle"_s);
    m_handle->setIcon(lineIcon(LineIcon::unfoldMore, colors.onSurface));
    m_handle->setCursor(Qt::OpenHandCursor);
    m_handle->installEventFilter(this);
    header->addWidget(m_handle, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"variantTileTitle"_s);
    m_title->setStyleSheet(u"font-weight: 600;"_s);
    titleRow->addWidget(m_title, 1);
    m_packChip = plainLabel(QString(), this);
    m_packChip->setObjectName(u"variantTilePack"_s);
    m_packChip->setStyleSheet(
        u"border: 1px solid %1; border-radius: 8px; padding: 0 6px;"_s.arg(colors.outline.name()));
    titleRow->addWidget(m_packChip);
    texts->addLayout(titleRow);
    m_meta = plainLabel(QString(), this);
    m_meta->setObjectName(u"variantTileMeta"_s);
    m_meta->setWordWrap(true);
    m_meta->setProperty("muted", true);
    texts->addWidget(m_meta);
    header->addLayout(texts, 1);
    m_chip = new StockChip(this);
    header->addWidget(m_chip, 0, Qt::AlignVCenter);
    m_arrow = new QToolButton(this);
    m_arrow->setObjectName(u"variantTileExpand"_s);
    m_arrow->setIcon(lineIcon(LineIcon::dropDown, colors.onSurface));
    connect(m_arrow, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    header->addWidget(m_arrow);
    m_menu = new QToolButton(this);
    m_menu->setObjectName(u"variantTileMenu"_s);
    m_menu->setToolTip(u"More"_s);
    m_menu->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface));
    m_menu->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_menu);
    connect(menu->addAction(u"Edit"_s), &QAction::triggered, this,
            &VariantExpansionTile::editRequested);
    connect(menu->addAction(u"Delete"_s), &QAction::triggered, this,
            &VariantExpansionTile::deleteRequested);
    m_menu->setMenu(menu);
    header->addWidget(m_menu);
    column->addLayout(header);
    m_bodyHolder = new QWidget(this);
    auto *holder = new QVBoxLayout(m_bodyHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_bodyHolder->hide();
    m_opacity = new QGraphicsOpacityEffect(m_bodyHolder);
    m_opacity->setOpacity(1.0);
    m_bodyHolder->setGraphicsEffect(m_opacity);
    column->addWidget(m_bodyHolder);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(180);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        // Drawn plainly once it has faded in.
        m_opacity->setEnabled(false);
        if (!m_expanded)
            m_bodyHolder->hide();
    });
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(180);
    connect(m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { paintArrow(value.toDouble()); });
    m_stockWatch = m_container.listen(productLocationInventoryProvider(m_productId),
                                      [this](const auto *, const auto &) { syncChip(); });
}

QString VariantExpansionTile::dragMimeType()
{
    return u"application/x-kelvra-variant-index"_s;
}

VariantExpansionTile::~VariantExpansionTile()
{
    m_stockWatch.close();
}

void VariantExpansionTile::setVariant(int index, const VariantModel &variant,
                                      const QString &currency, const QString &displayTitle,
                                      bool busy, bool canReorder)
{
    const bool changed = !m_variant || !(*m_variant == variant) || m_displayTitle != displayTitle;
    m_index = index;
    m_variant = variant;
    m_displayTitle = displayTitle;
    m_canDrag = !busy && canReorder;
    m_handle->setEnabled(m_canDrag);
    m_title->setText(displayTitle);
    m_packChip->setText(u"Pack × "_s + QString::number(variant.packQuantity()));
    m_packChip->setVisible(variant.isPackVariant());
    m_meta->setText(variantMetaLine(variant, currency));
    m_menu->setEnabled(!busy);
    syncChip();
    // The body shows the variant as it is now.
    if (changed && m_body) {
        delete m_body;
        m_body = nullptr;
        if (m_expanded) {
            m_expanded = false;
            setExpanded(true);
        }
    }
}

void VariantExpansionTile::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (expanded && !m_body && m_variant) {
        m_body = new StockByLocationBody(m_container, m_productId, *m_variant, m_displayTitle,
                                         m_message, m_bodyHolder);
        m_bodyHolder->layout()->addWidget(m_body);
    }
    // The arrow turns half a turn and the body fades in or out, both in 180 ms.
    m_turn->stop();
    m_turn->setStartValue(m_turn->currentValue().isValid() ? m_turn->currentValue()
                                                           : QVariant(expanded ? 0.0 : 180.0));
    m_turn->setEndValue(expanded ? 180.0 : 0.0);
    m_turn->start();
    m_fade->stop();
    m_opacity->setEnabled(true);
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(expanded ? 1.0 : 0.0);
    if (expanded) {
        m_opacity->setOpacity(0.0);
        m_fade->setStartValue(0.0);
        m_bodyHolder->show();
    }
    m_fade->start();
}

void VariantExpansionTile::paintArrow(double degrees)
{
    const QPixmap arrow =
        lineIcon(LineIcon::dropDown, appliedTheme().colors().onSurface).pixmap(20, 20);
    QTransform turn;
    turn.rotate(degrees);
    m_arrow->setIcon(QIcon(arrow.transformed(turn, Qt::SmoothTransformation)));
}

void VariantExpansionTile::syncChip()
{
    if (!m_variant)
        return;
    const AsyncValue<ProductLocationStock> stock =
        m_container.read(productLocationInventoryProvider(m_productId));
    const bool loading = stock.isLoading() && !stock.hasValue();
    const bool failed = stock.hasError();
    std::optional<double> total;
    if (const ProductLocationStock *byLocation = stock.valueOrNull(); byLocation && !loading)
        total = variantTotalAvailable(*byLocation, m_variant->id());
    m_chip->show(total, loading, failed);
}

void VariantExpansionTile::mousePressEvent(QMouseEvent *event)
{
    // A tap on the header, not on the stock below it.
    if (event->button() == Qt::LeftButton && event->position().y() < m_bodyHolder->y())
        setExpanded(!m_expanded);
    QFrame::mousePressEvent(event);
}

bool VariantExpansionTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle || !m_canDrag)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && m_pressAt) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if ((at - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressAt.reset();
            auto *drag = new QDrag(this);
            auto *mime = new QMimeData;
            mime->setData(VariantExpansionTile::dragMimeType(), QByteArray::number(m_index));
            drag->setMimeData(mime);
            drag->setPixmap(grab().scaledToWidth(std::min(width(), 320)));
            drag->exec(Qt::MoveAction);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressAt.reset();
    }
    return QFrame::eventFilter(watched, event);
}

// ---- the section

VariantsManagerSection::VariantsManagerSection(ProviderContainer &container, QString productId,
                                               SectionMessage message, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_message(std::move(message))
{
    setObjectName(u"variantsManagerSection"_s);
    setProperty("card", true);
    setAcceptDrops(true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    QLabel *heading = plainLabel(u"Variants"_s, this);
    heading->setProperty("textStyle", u"titleMedium"_s);
    head->addWidget(heading, 1);
    m_add = makeButton(ButtonKind::text, lineIcon(LineIcon::plus, colors.primary), u"Add variant"_s,
                       this);
    m_add->setObjectName(u"variantsAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"add variant"_s); });
    head->addWidget(m_add);
    column->addLayout(head);

    m_empty = new QFrame(this);
    m_empty->setObjectName(u"variantsEmpty"_s);
    m_empty->setProperty("card", true);
    auto *empty = new QHBoxLayout(m_empty);
    auto *warning = new QLabel(m_empty);
    warning->setPixmap(lineIcon(LineIcon::warning, colors.tertiary).pixmap(24, 24));
    empty->addWidget(warning);
    auto *emptyTexts = new QVBoxLayout;
    QLabel *emptyTitle = plainLabel(u"No variants"_s, m_empty);
    emptyTitle->setStyleSheet(u"font-weight: 600;"_s);
    emptyTexts->addWidget(emptyTitle);
    emptyTexts->addWidget(variantsSectionMuted(u"Add at least one to allow sales."_s, m_empty));
    empty->addLayout(emptyTexts, 1);
    column->addWidget(m_empty);

    m_list = new QWidget(this);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(8);
    column->addWidget(m_list);
    // Tiles keep their own height when the section is given more.
    column->addStretch(1);

    const auto changed = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(m_container.listen(adminProductProvider, changed));
    m_watches.push_back(m_container.listen(productProvider, changed));
    m_watches.push_back(m_container.listen(productCrudControllerProvider, changed));
    m_watches.push_back(m_container.listen(sessionContextProvider, changed));
    rebuild();
}

VariantsManagerSection::~VariantsManagerSection()
{
    for (Subscription &watch : m_watches)
        watch.close();
    m_tasks.end();
}

bool VariantsManagerSection::isBusy() const
{
    return m_container.read(productCrudControllerProvider).isLoading();
}

std::optional<ProductModel> VariantsManagerSection::product() const
{
    return findManagedProduct(m_container, m_productId);
}

QList<VariantExpansionTile *> VariantsManagerSection::tiles() const
{
    QList<VariantExpansionTile *> out;
    for (const QString &id : m_order)
        out << m_tiles.value(id);
    return out;
}

void VariantsManagerSection::rebuild()
{
    const std::optional<ProductModel> found = product();
    const QList<VariantModel> variants = found ? found->variants() : QList<VariantModel>();
    const bool busy = isBusy();
    const QString currency = variantCurrencyLabel(m_container.read(sessionContextProvider));
    m_add->setEnabled(!busy);
    m_empty->setVisible(variants.isEmpty());
    m_list->setVisible(!variants.isEmpty());

    QHash<QString, VariantExpansionTile *> kept;
    m_order.clear();
    while (m_listColumn->count() > 0)
        delete m_listColumn->takeAt(0);
    for (int index = 0; index < variants.size(); ++index) {
        const VariantModel &variant = variants[index];
        VariantExpansionTile *tile = m_tiles.take(variant.id());
        if (!tile) {
            tile = new VariantExpansionTile(m_container, m_productId, m_message, m_list);
            const QString id = variant.id();
            connect(tile, &VariantExpansionTile::editRequested, this, [this, tile] {
                m_tasks.start(openEditor(tile->variant()), u"edit variant"_s);
            });
            connect(tile, &VariantExpansionTile::deleteRequested, this, [this, tile] {
                const std::optional<ProductModel> current = product();
                m_tasks.start(
                    confirmDelete(tile->variant(), current ? int(current->variants().size()) : 0),
                    u"delete variant"_s);
            });
        }
        tile->setVariant(index, variant, currency, variantDisplayTitle(variant), busy,
                         variants.size() > 1);
        m_listColumn->addWidget(tile);
        kept.insert(variant.id(), tile);
        m_order << variant.id();
    }
    for (VariantExpansionTile *gone : std::as_const(m_tiles))
        gone->deleteLater();
    m_tiles = std::move(kept);
}

QCoro::Task<> VariantsManagerSection::openEditor(std::optional<VariantModel> variant)
{
    if (m_dialog)
        co_return;
    QPointer<VariantsManagerSection> self = this;
    const std::optional<ProductModel> found = product();
    QList<VariantModel> parents;
    if (found) {
        for (const VariantModel &candidate : found->variants()) {
            if (!candidate.isPackVariant() && (!variant || candidate.id() != variant->id()))
                parents << candidate;
        }
    }
    auto *dialog = new VariantEditorDialog(
        m_container, variant, found ? found->options() : QList<ProductOption>(), parents, this);
    m_dialog = dialog;
    dialog->offerCostCorrections(static_cast<bool>(m_openCostCorrections));
    auto showing = showModal(dialog);
    co_await std::move(showing);
    if (!self || !m_dialog)
        co_return;
    const std::optional<VariantFormResult> result = dialog->result();
    const bool toCostCorrections = dialog->leftForCostCorrections();
    dialog->deleteLater();
    if (toCostCorrections && m_openCostCorrections) {
        m_openCostCorrections();
        co_return;
    }
    if (!result)
        co_return;
    std::optional<ProductUploadFile> image;
    if (result->image && !result->image->bytes.isEmpty())
        image = result->image;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const SectionMessage message = m_message;
    try {
        if (!variant) {
            auto adding = controller->addVariant(m_productId, result->request, image);
            co_await std::move(adding);
        } else {
            auto updating = controller->updateVariant(m_productId, variant->id(),
                                                      result->toUpdateRequest(*variant), image);
            co_await std::move(updating);
        }
    } catch (...) {
        if (self)
            message(u"Failed: "_s + variantsSectionFailure(std::current_exception()));
        co_return;
    }
    if (self)
        message(variant ? u"Variant updated"_s : u"Variant added"_s);
}

QCoro::Task<> VariantsManagerSection::confirmDelete(VariantModel variant, int count)
{
    if (count <= 1) {
        m_message(u"Cannot delete the last variant of a product."_s);
        co_return;
    }
    QPointer<VariantsManagerSection> self = this;
    auto asking = confirm(this, u"Delete variant?"_s,
                          u"Remove \""_s + variant.title() + u"\"? This cannot be undone."_s,
                          u"Delete"_s, u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    auto controller = m_container.notifier(productCrudControllerProvider);
    try {
        auto deleting = controller->deleteVariant(m_productId, variant.id());
        co_await std::move(deleting);
    } catch (...) {
        if (self)
            m_message(u"Failed: "_s + variantsSectionFailure(std::current_exception()));
        co_return;
    }
    if (self)
        m_message(u"Variant deleted"_s);
}

QCoro::Task<> VariantsManagerSection::reorder(int oldIndex, int newIndex)
{
    const QList<VariantPositionWrite> writes =
        variantReorderWrites(oldIndex, newIndex, QStringList(m_order));
    if (writes.isEmpty())
        co_return;
    QPointer<VariantsManagerSection> self = this;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const QString productId = m_productId;
    const SectionMessage message = m_message;
    for (const VariantPositionWrite &write : writes) {
        try {
            auto updating = controller->updateVariant(
                productId, write.variantId, UpdateVariantRequest({.position = write.position}));
            co_await std::move(updating);
        } catch (...) {
            if (self)
                message(u"Failed to reorder: "_s +
                        variantsSectionFailure(std::current_exception()));
            co_return;
        }
    }
}

void VariantsManagerSection::drop(int oldIndex, int newIndex)
{
    if (isBusy())
        return;
    m_tasks.start(reorder(oldIndex, newIndex), u"reorder variants"_s);
}

int VariantsManagerSection::dropIndexAt(int y) const
{
    const QList<VariantExpansionTile *> shown = tiles();
    for (int index = 0; index < shown.size(); ++index) {
        if (y < shown[index]->geometry().center().y())
            return index;
    }
    return int(shown.size());
}

void VariantsManagerSection::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(VariantExpansionTile::dragMimeType()))
        event->acceptProposedAction();
}

void VariantsManagerSection::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(VariantExpansionTile::dragMimeType()))
        event->acceptProposedAction();
}

void VariantsManagerSection::dropEvent(QDropEvent *event)
{
    const QByteArray data = event->mimeData()->data(VariantExpansionTile::dragMimeType());
    bool ok = false;
    const int from = data.toInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    drop(from, dropIndexAt(m_list->mapFrom(this, event->position().toPoint()).y()));
}

} // namespace kelvra

#include "moc_variants_manager_section.cpp"
