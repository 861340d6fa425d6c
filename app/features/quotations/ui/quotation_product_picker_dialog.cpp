#include "features/quotations/ui/quotation_product_picker_dialog.h"

#include "data/models/product_image_url.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kQuotationPickerMaxWidth = 520;
constexpr int kQuotationPickerMaxHeight = 600;

QSize quotationPickerSize(const QWidget *anchor)
{
    const QScreen *screen = anchor && anchor->screen() ? anchor->screen() : nullptr;
    const QSize available = screen ? screen->availableSize() : QSize(1280, 800);
    return {std::min(kQuotationPickerMaxWidth, available.width() - 32),
            std::min(kQuotationPickerMaxHeight, available.height() - 32)};
}

} // namespace

// ---- row ------------------------------------------------------------------------------------

ProductPickerRow::ProductPickerRow(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"quotationPickerRow"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

bool ProductPickerRow::isExpanded() const
{
    return m_variants && !m_variants->isHidden();
}

void ProductPickerRow::click()
{
    if (isEnabled())
        Q_EMIT clicked();
}

void ProductPickerRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void ProductPickerRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        click();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---- dialog ---------------------------------------------------------------------------------

ProductPickerDialog::ProductPickerDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_search(container)
{
    const ColorScheme &colors = appliedTheme().colors();
    setObjectName(u"quotationProductPicker"_s);
    setWindowTitle(u"Pick product"_s);
    const QSize size = quotationPickerSize(parent);
    setMaximumSize(kQuotationPickerMaxWidth, kQuotationPickerMaxHeight);
    resize(size);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topRow = new QVBoxLayout(top);
    topRow->setContentsMargins(12, 12, 12, 12);
    m_field = new QLineEdit(top);
    m_field->setObjectName(u"quotationPickerSearch"_s);
    m_field->setPlaceholderText(u"Search products by name, SKU, barcode…"_s);
    m_field->setAccessibleName(u"Search products"_s);
    m_field->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                       QLineEdit::LeadingPosition);
    topRow->addWidget(m_field);
    layout->addWidget(top);
    layout->addWidget(divider(this));

    m_area = new QStackedWidget(this);
    m_progress = new QWidget(m_area);
    m_progress->setObjectName(u"quotationPickerProgress"_s);
    auto *ringColumn = new QVBoxLayout(m_progress);
    ringColumn->addWidget(new ProgressRing(28, 3.0, QColor(), m_progress), 0, Qt::AlignCenter);
    m_area->addWidget(m_progress);
    m_empty = plainLabel(u"No products"_s, m_area);
    m_empty->setObjectName(u"quotationPickerEmpty"_s);
    m_empty->setProperty("muted", true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_area->addWidget(m_empty);
    m_scroll = new QScrollArea(m_area);
    m_scroll->setObjectName(u"quotationPickerResults"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->addWidget(m_scroll);
    layout->addWidget(m_area, 1);

    m_search.onChanged = [this] { showResults(); };
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_search.setText(text); });
    showResults();
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
}

ProductPickerDialog::~ProductPickerDialog()
{
    m_search.onChanged = nullptr;
}

ProductPickerRow *ProductPickerDialog::makeRow(QWidget *parent, const ProductModel &product,
                                               const std::optional<QString> &imageUrl,
                                               int thumbSize, const QString &title,
                                               const QString &subtitle, const QString &imageLabel)
{
    auto *row = new ProductPickerRow(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(12);
    QStringList urls;
    for (const ProductImage &image : product.images())
        urls << image.src();
    ProductImageThumb::Config config;
    config.imageUrl = imageUrl;
    config.size = thumbSize;
    config.title = imageLabel;
    config.moreUrls = urls;
    auto *thumb = new ProductImageThumb(config, row);
    thumb->image()->setPlaceholderIcon(LineIcon::productBox);
    line->addWidget(thumb, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    row->m_title = plainLabel(title, row);
    row->m_title->setObjectName(u"quotationPickerRowTitle"_s);
    row->m_title->setProperty("textStyle", u"bodyLarge"_s);
    row->m_title->setWordWrap(true);
    texts->addWidget(row->m_title);
    row->m_subtitle = plainLabel(subtitle, row);
    row->m_subtitle->setObjectName(u"quotationPickerRowSubtitle"_s);
    row->m_subtitle->setProperty("textStyle", u"bodySmall"_s);
    row->m_subtitle->setProperty("muted", true);
    row->m_subtitle->setWordWrap(true);
    texts->addWidget(row->m_subtitle);
    line->addLayout(texts, 1);
    return row;
}

void ProductPickerDialog::showResults()
{
    const QList<ProductModel> &products = m_search.results();
    if (m_search.isSearching()) {
        m_area->setCurrentWidget(m_progress);
        return;
    }
    m_rows.clear();
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    if (products.isEmpty()) {
        m_area->setCurrentWidget(m_empty);
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bool first = true;
    for (const ProductModel &product : products) {
        const std::optional<VariantModel> single = product.defaultVariant();
        // Nothing to pick from a product without variants.
        if (!single)
            continue;
        if (!first)
            column->addWidget(divider(content));
        first = false;
        if (product.variants().size() > 1) {
            ProductPickerRow *head = makeRow(
                content, product, resolveVariantImageUrl(product), 44, product.title(),
                QString::number(product.variants().size()) + u" variants"_s, product.title());
            auto *chevron = new QLabel(head);
            chevron->setPixmap(lineIconPixmap(LineIcon::dropDown, colors.onSurfaceVariant, 20,
                                              head->devicePixelRatioF()));
            static_cast<QHBoxLayout *>(head->layout())->addWidget(chevron);
            auto *box = new QWidget(content);
            box->setObjectName(u"quotationPickerVariants"_s);
            auto *variants = new QVBoxLayout(box);
            variants->setContentsMargins(24, 0, 0, 0);
            variants->setSpacing(0);
            for (const VariantModel &variant : product.variants()) {
                ProductPickerRow *row =
                    makeRow(box, product, resolveVariantImageUrl(product, variant), 40,
                            variant.title(), formatAmountCents(variant.priceCents()),
                            quotationPickerVariantLabel(product, variant));
                connect(row, &ProductPickerRow::clicked, this,
                        [this, product, variant] { select(product, variant); });
                variants->addWidget(row);
            }
            box->hide();
            head->m_variants = box;
            connect(head, &ProductPickerRow::clicked, this,
                    [box] { box->setVisible(box->isHidden()); });
            column->addWidget(head);
            column->addWidget(box);
            m_rows << head;
            continue;
        }
        ProductPickerRow *row =
            makeRow(content, product, resolveVariantImageUrl(product, *single), 44, product.title(),
                    quotationPickerSubtitle(*single), product.title());
        connect(row, &ProductPickerRow::clicked, this,
                [this, product, variant = *single] { select(product, variant); });
        column->addWidget(row);
        m_rows << row;
    }
    column->addStretch(1);
    m_scroll->setWidget(content);
    m_area->setCurrentWidget(m_scroll);
}

void ProductPickerDialog::select(const ProductModel &product, const VariantModel &variant)
{
    m_result = quotationPickResult(product, variant);
    accept();
}

QCoro::Task<std::optional<ProductPickResult>> showProductPickerDialog(QWidget *parent,
                                                                      ProviderContainer &container)
{
    QPointer<ProductPickerDialog> dialog = new ProductPickerDialog(container, parent);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<ProductPickResult> result;
    if (dialog) {
        if (code == QDialog::Accepted)
            result = dialog->result();
        dialog->deleteLater();
    }
    co_return result;
}

} // namespace kelvra

#include "moc_quotation_product_picker_dialog.cpp"
