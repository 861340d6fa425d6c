#include "features/register/ui/variant_selection_sheet.h"

#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/quantity_stepper.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace kelvra {

namespace {

constexpr int kVariantSheetSidePaneWidth = 220;

QLabel *variantSheetText(const QString &text, const char *style, QWidget *parent)
{
    auto *label = plainLabel(text, parent);
    if (style)
        label->setProperty("textStyle", QString::fromLatin1(style));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame *variantSheetLine(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QFrame(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    line->setStyleSheet(
        QStringLiteral("background: %1;").arg(appliedTheme().colors().outlineVariant.name()));
    return line;
}

QString variantSheetCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency())
        return *store->currency();
    return {};
}

} // namespace

VariantSelectionSheet::VariantSelectionSheet(VariantSelectionForm form, VariantSheetShape shape,
                                             QWidget *parent)
    : BottomSheet(parent)
    , m_form(std::move(form))
    , m_shape(shape)
{
    setObjectName(QStringLiteral("variantSelectionSheet"));
    setWindowTitle(QStringLiteral("Select Variant"));
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(QStringLiteral("QPushButton[variantTile=\"true\"] { text-align: left; "
                                 "border: 1px solid %1; border-radius: 12px; background: %4; }"
                                 "QPushButton[variantTile=\"true\"][selected=\"true\"] { "
                                 "border: 2px solid %2; background: %3; }"
                                 "QPushButton[variantTile=\"true\"]:disabled { background: %5; }"
                                 "QLabel[badge=\"in\"] { color: #2e7d32; }"
                                 "QLabel[badge=\"out\"] { color: %6; }")
                      .arg(colors.outlineVariant.name(), colors.primary.name(),
                           colors.primaryContainer.name(), colors.surface.name(),
                           colors.surfaceContainerHighest.name(), colors.error.name()));

    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("variantSheetClose"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    auto *content = new QWidget;
    if (m_shape.landscape) {
        setMaxSheetWidth(1100);
        if (parent && parent->window())
            // Nearly the whole height; the sheet caps itself at 90 % with its handle on top.
            content->setMinimumHeight(static_cast<int>(parent->window()->height() * 0.9) - 72);
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        auto *side = new QWidget(content);
        side->setFixedWidth(kVariantSheetSidePaneWidth);
        auto *sideLayout = new QVBoxLayout(side);
        sideLayout->setContentsMargins(0, 0, 12, 0);
        sideLayout->addWidget(buildHeader(true, side));
        sideLayout->addStretch(1);
        sideLayout->addWidget(buildFooter(side));
        row->addWidget(side);
        row->addWidget(variantSheetLine(Qt::Vertical, content));
        auto *right = new QVBoxLayout;
        auto *heading = new QHBoxLayout;
        heading->addWidget(
            variantSheetText(QStringLiteral("Select Variant"), "titleMedium", content), 1);
        m_close->setParent(content);
        heading->addWidget(m_close);
        right->addLayout(heading);
        right->addWidget(buildList(content), 1);
        row->addLayout(right, 1);
    } else {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(buildHeader(m_shape.compact, content));
        column->addWidget(variantSheetLine(Qt::Horizontal, content));
        column->addWidget(
            variantSheetText(QStringLiteral("Select Variant"), "titleMedium", content));
        column->addWidget(buildList(content), 1);
        column->addWidget(buildFooter(content));
    }
    setContent(content);
    refresh();
}

QWidget *VariantSelectionSheet::buildHeader(bool compactHeader, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const ProductModel &product = m_form.product();
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The product's first photo from the image cache; the package glyph while it loads or
    // when there is none.
    const int pictureSize = m_shape.landscape ? 48 : (m_shape.compact ? 56 : 80);
    auto *picture = new CachedProductImage(header);
    picture->setObjectName(QStringLiteral("variantSheetPicture"));
    picture->setBoxSize(pictureSize, pictureSize);
    picture->setCornerRadius(8);
    picture->setPlaceholderIcon(LineIcon::productBox);
    picture->setIconSize(pictureSize / 2);
    if (!product.images().isEmpty())
        picture->setImageUrl(product.images().front().src());
    row->addWidget(picture, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = variantSheetText(product.title(), "titleMedium", header);
    title->setObjectName(QStringLiteral("variantSheetTitle"));
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    if (!compactHeader && product.vendor() && !product.vendor()->isEmpty())
        texts->addWidget(variantSheetText(*product.vendor(), nullptr, header));
    auto *chip = variantSheetText(m_form.variantCountText(), "labelSmall", header);
    chip->setObjectName(QStringLiteral("variantSheetCount"));
    chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                            .arg(colors.secondaryContainer.name()));
    texts->addWidget(chip, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    if (!m_shape.landscape) {
        m_close->setParent(header);
        row->addWidget(m_close, 0, Qt::AlignTop);
    }
    return header;
}

QWidget *VariantSelectionSheet::buildList(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("variantSheetList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    m_tileLayout = new QVBoxLayout(inner);
    m_tileLayout->setContentsMargins(0, 0, 0, 0);
    m_tileLayout->setSpacing(8);
    m_tileLayout->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

QWidget *VariantSelectionSheet::buildFooter(QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *footer = new QWidget(parent);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 8, 0, 0);
    auto *row = new QHBoxLayout;
    m_stepper = new QuantityStepper(footer);
    m_stepper->setCompact(m_shape.landscape || m_shape.compact);
    row->addWidget(m_stepper);
    row->addStretch(1);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(variantSheetText(QStringLiteral("Total"), "labelSmall", footer), 0,
                      Qt::AlignRight);
    m_total = variantSheetText(QString(), "titleMedium", footer);
    m_total->setObjectName(QStringLiteral("variantSheetTotal"));
    totals->addWidget(m_total, 0, Qt::AlignRight);
    row->addLayout(totals);
    layout->addLayout(row);
    m_add = makeButton(ButtonKind::filled, QString(), footer);
    m_add->setObjectName(QStringLiteral("variantSheetAdd"));
    m_add->setIcon(lineIcon(LineIcon::cart, colors.onPrimary));
    m_add->setAutoDefault(false);
    m_add->setFixedHeight(m_shape.landscape ? 40 : (m_shape.compact ? 48 : 56));
    layout->addWidget(m_add);

    connect(m_stepper, &QuantityStepper::valueChanged, this, [this](int value) {
        m_form.setQuantity(value);
        refresh();
    });
    connect(m_add, &QPushButton::clicked, this, &VariantSelectionSheet::add);
    return footer;
}

void VariantSelectionSheet::setStock(VariantStockLevels stock)
{
    m_form.setStock(std::move(stock));
    refresh();
}

void VariantSelectionSheet::refresh()
{
    const bool smallTile = m_shape.compact;
    for (QPushButton *tile : std::as_const(m_tiles))
        tile->deleteLater();
    m_tiles.clear();
    const QList<VariantTileView> views = m_form.tiles();
    const ColorScheme &colors = appliedTheme().colors();
    for (const VariantTileView &view : views) {
        auto *tile = new QPushButton(m_tileLayout->parentWidget());
        tile->setProperty("variantTile", true);
        tile->setProperty("selected", view.selected);
        tile->setAccessibleName(view.title);
        tile->setEnabled(!view.outOfStock);
        tile->setAutoDefault(false);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        const int markSize = smallTile ? 20 : 24;
        auto *mark = new QLabel(tile);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setFixedSize(markSize, markSize);
        if (view.selected)
            mark->setPixmap(lineIconPixmap(LineIcon::checkCircle, colors.primary, markSize,
                                           devicePixelRatioF()));
        else
            mark->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: %2px;")
                                    .arg(colors.outline.name())
                                    .arg(markSize / 2));
        row->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = variantSheetText(view.title, "titleSmall", tile);
        title->setProperty("muted", view.outOfStock);
        texts->addWidget(title);
        auto *details = new QHBoxLayout;
        if (!view.skuLine.isEmpty())
            details->addWidget(variantSheetText(view.skuLine, "labelSmall", tile));
        auto *badge = variantSheetText(view.badge, "labelSmall", tile);
        badge->setObjectName(QStringLiteral("variantTileBadge"));
        badge->setProperty("badge", view.badgeTone == VariantTileView::BadgeTone::outOfStock
                                        ? QStringLiteral("out")
                                        : QStringLiteral("in"));
        details->addWidget(badge);
        details->addStretch(1);
        texts->addLayout(details);
        row->addLayout(texts, 1);
        auto *prices = new QVBoxLayout;
        auto *price = variantSheetText(view.price, "titleSmall", tile);
        QFont bold = price->font();
        bold.setBold(true);
        price->setFont(bold);
        price->setProperty("muted", view.outOfStock);
        prices->addWidget(price, 0, Qt::AlignRight);
        if (!view.compareAtPrice.isEmpty()) {
            auto *was = variantSheetText(view.compareAtPrice, "labelSmall", tile);
            QFont struck = was->font();
            struck.setStrikeOut(true);
            was->setFont(struck);
            prices->addWidget(was, 0, Qt::AlignRight);
        }
        row->addLayout(prices);
        tile->setMinimumHeight(smallTile ? 56 : 64);
        const QString id = view.variantId;
        connect(tile, &QPushButton::clicked, this, [this, id] {
            if (m_form.select(id))
                refresh();
        });
        m_tileLayout->insertWidget(m_tileLayout->count() - 1, tile);
        m_tiles.append(tile);
    }
    m_stepper->setValue(static_cast<int>(m_form.quantity()));
    m_total->setText(m_form.totalText());
    m_add->setText(m_form.addLabel(m_shape.landscape));
    m_add->setEnabled(m_form.canAdd());
}

void VariantSelectionSheet::add()
{
    if (m_answer)
        return;
    m_answer = m_form.result();
    if (m_answer)
        accept();
}

QCoro::Task<std::optional<VariantSelectionResult>>
showVariantSelectionDialog(QWidget *parent, ProviderContainer &container, ProductModel product,
                           VariantStockLevels stock)
{
    QSize screen(1280, 800);
    if (parent && parent->screen())
        screen = parent->screen()->size();
    VariantSelectionForm form(std::move(product),
                              variantSheetCurrency(container.read(sessionContextProvider)),
                              std::move(stock));
    QPointer<VariantSelectionSheet> sheet =
        new VariantSelectionSheet(std::move(form), variantSheetShape(screen), parent);
    const int code = co_await showModal(sheet);
    std::optional<VariantSelectionResult> answer;
    if (sheet) {
        if (code == QDialog::Accepted)
            answer = sheet->answer();
        sheet->deleteLater();
    }
    co_return answer;
}

} // namespace kelvra

#include "moc_variant_selection_sheet.cpp"
