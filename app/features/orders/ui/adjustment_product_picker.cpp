#include "features/orders/ui/adjustment_product_picker.h"

#include "features/orders/ui/order_sheet_parts.h"

#include "features/orders/state/preview_commit_controller.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QWidget *adjustmentPickerRowWidget(const AdjustmentPickerRow &row, const QString &currency,
                                   QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *widget = new QWidget(parent);
    widget->setObjectName(u"adjustmentPickerRow"_s);
    widget->setEnabled(row.selectable);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    QStringList urls;
    for (const ProductImage &image : row.product.images())
        urls << image.src();
    auto *thumb = new ProductImageThumb({.imageUrl = row.choice().imageUrl,
                                         .size = 40,
                                         .title = row.product.title(),
                                         .moreUrls = urls},
                                        widget);
    layout->addWidget(thumb);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *title = plainLabel(row.product.title(), widget);
    title->setObjectName(u"pickerRowTitle"_s);
    title->setProperty("textStyle", u"bodyMedium"_s);
    title->setWordWrap(false);
    texts->addWidget(title);
    QLabel *subtitle = plainLabel(row.subtitle, widget);
    subtitle->setObjectName(u"pickerRowSubtitle"_s);
    subtitle->setProperty("textStyle", u"bodySmall"_s);
    subtitle->setProperty("muted", true);
    subtitle->setWordWrap(true);
    subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto *trailing = new QHBoxLayout;
    trailing->setSpacing(6);
    QLabel *price = plainLabel(row.variant.formatPrice(currency + u' '), widget);
    price->setObjectName(u"pickerRowPrice"_s);
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    trailing->addWidget(price, 1);
    auto *mark = new QLabel(widget);
    mark->setObjectName(row.selectable ? u"pickerRowAdd"_s : u"pickerRowBlocked"_s);
    mark->setPixmap(lineIconPixmap(row.selectable ? LineIcon::plus : LineIcon::lock,
                                   row.selectable ? colors.primary : colors.onSurfaceVariant, 20,
                                   widget->devicePixelRatioF()));
    trailing->addWidget(mark);
    auto *trailingBox = new QWidget(widget);
    trailingBox->setFixedWidth(120);
    trailingBox->setLayout(trailing);
    trailing->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trailingBox);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

QSize adjustmentPickerContentSize(const QWidget *anchor)
{
    const QScreen *screen = anchor && anchor->screen() ? anchor->screen() : nullptr;
    const QSize available = screen ? screen->availableSize() : QSize(1280, 800);
    return {std::clamp(available.width() - 40, 280, 520),
            std::clamp(available.height() - 220, 240, 440)};
}

} // namespace

AdjustmentProductPicker::AdjustmentProductPicker(AdjustmentPickerInputs inputs, QWidget *parent)
    : QDialog(parent)
    , m_inputs(std::move(inputs))
{
    const ColorScheme &colors = appliedTheme().colors();
    setObjectName(u"adjustmentProductPicker"_s);
    setWindowTitle(u"Add product"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);
    QLabel *heading = plainLabel(u"Add product"_s, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(heading);

    auto *content = new QWidget(this);
    content->setFixedSize(adjustmentPickerContentSize(parent));
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);

    QLabel *caption = plainLabel(u"Search products"_s, content);
    caption->setProperty("textStyle", u"labelMedium"_s);
    body->addWidget(caption);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    m_search = new QLineEdit(content);
    m_search->setObjectName(u"pickerSearchField"_s);
    m_search->setAccessibleName(u"Search products"_s);
    m_search->setPlaceholderText(u"Name, SKU or barcode"_s);
    m_search->setMaxLength(200);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_clear = new QToolButton(content);
    m_clear->setObjectName(u"pickerClearSearch"_s);
    m_clear->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_clear->setToolTip(u"Clear search"_s);
    m_clear->setAccessibleName(u"Clear search"_s);
    searchRow->addWidget(m_clear);
    m_searchButton = new QToolButton(content);
    m_searchButton->setObjectName(u"pickerSearchButton"_s);
    m_searchButton->setIcon(lineIcon(LineIcon::chevronRight, colors.primary));
    m_searchButton->setToolTip(u"Search products"_s);
    m_searchButton->setAccessibleName(u"Search products"_s);
    searchRow->addWidget(m_searchButton);
    body->addLayout(searchRow);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto *location = new QPushButton(lineIcon(LineIcon::storefront, colors.onSurfaceVariant),
                                     m_inputs.locationName, content);
    location->setObjectName(u"pickerLocationChip"_s);
    location->setProperty("filterChip", true);
    location->setFocusPolicy(Qt::NoFocus);
    location->setAttribute(Qt::WA_TransparentForMouseEvents);
    chips->addWidget(location);
    m_inStock = new QPushButton(u"In stock"_s, content);
    m_inStock->setObjectName(u"pickerInStockChip"_s);
    m_inStock->setProperty("filterChip", true);
    m_inStock->setCheckable(true);
    m_inStock->setChecked(true);
    chips->addWidget(m_inStock);
    chips->addStretch(1);
    body->addLayout(chips);

    m_progress = new QProgressBar(content);
    m_progress->setObjectName(u"pickerProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    body->addWidget(m_progress);
    m_errorLabel = plainLabel(QString(), content);
    m_errorLabel->setObjectName(u"pickerError"_s);
    m_errorLabel->setProperty("error", true);
    m_errorLabel->setWordWrap(true);
    body->addWidget(m_errorLabel);

    m_area = new QStackedWidget(content);
    auto *ringPage = new QWidget(m_area);
    auto *ringLayout = new QVBoxLayout(ringPage);
    ringLayout->addWidget(new ProgressRing(28, 3.0, QColor(), ringPage), 0, Qt::AlignCenter);
    m_area->addWidget(ringPage);
    m_list = new QListWidget(m_area);
    m_list->setObjectName(u"pickerList"_s);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_area->addWidget(m_list);
    m_empty = plainLabel(QString(), m_area);
    m_empty->setObjectName(u"pickerEmpty"_s);
    m_empty->setProperty("muted", true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_area->addWidget(m_empty);
    body->addWidget(m_area, 1);

    auto *pager = new QHBoxLayout;
    pager->addStretch(1);
    m_previous = makeButton(ButtonKind::text, lineIcon(LineIcon::chevronLeft, colors.primary),
                            QString(), content);
    m_previous->setObjectName(u"pickerPreviousPage"_s);
    m_previous->setToolTip(u"Previous page"_s);
    m_previous->setAccessibleName(u"Previous page"_s);
    m_previous->setAutoDefault(false);
    pager->addWidget(m_previous);
    m_pageLabel = plainLabel(QString(), content);
    m_pageLabel->setObjectName(u"pickerPageNumber"_s);
    pager->addWidget(m_pageLabel);
    m_next = makeButton(ButtonKind::text, lineIcon(LineIcon::chevronRight, colors.primary),
                        QString(), content);
    m_next->setObjectName(u"pickerNextPage"_s);
    m_next->setToolTip(u"Next page"_s);
    m_next->setAccessibleName(u"Next page"_s);
    m_next->setAutoDefault(false);
    pager->addWidget(m_next);
    body->addLayout(pager);
    layout->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    layout->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(1); });
    connect(m_searchButton, &QToolButton::clicked, this, [this] { search(1); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_search->clear();
        search(1);
    });
    connect(m_inStock, &QPushButton::toggled, this, [this] {
        rebuildRows();
        search(1);
    });
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_page > 1)
            search(m_page - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] { search(m_page + 1); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QVariant index = item->data(Qt::UserRole);
        if (index.isValid())
            chooseRow(index.toInt());
    });
    rebuildRows();
    search(1);
}

AdjustmentProductPicker::~AdjustmentProductPicker()
{
    m_tasks.end();
}

void AdjustmentProductPicker::search(int page)
{
    m_tasks.start(searchTask(page, ++m_requestSeq), u"[Orders] adjustment product search"_s);
}

QCoro::Task<> AdjustmentProductPicker::searchTask(int page, int sequence)
{
    const TaskScope::Token open = m_tasks.token();
    m_loading = true;
    m_error.reset();
    refresh();
    const AdjustmentProductSearch call = m_inputs.onSearchProducts;
    std::optional<QList<ProductModel>> found;
    std::exception_ptr failure;
    try {
        auto searching =
            call(m_search->text().trimmed(), page, m_inputs.locationId, m_inStock->isChecked());
        found = co_await std::move(searching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open || sequence != m_requestSeq)
        co_return;
    if (failure) {
        m_error = correctionFailureText(failure);
    } else {
        m_products = std::move(*found);
        m_page = page;
    }
    m_loading = false;
    rebuildRows();
}

void AdjustmentProductPicker::chooseRow(int index)
{
    if (m_loading || index < 0 || index >= m_rows.size() || !m_rows.at(index).selectable)
        return;
    m_choice = m_rows.at(index).choice();
    accept();
}

void AdjustmentProductPicker::rebuildRows()
{
    m_rows = adjustmentPickerRows(m_products, m_inStock->isChecked(), m_inputs.locationId);
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const AdjustmentPickerRow &row = m_rows.at(index);
        auto *item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, static_cast<int>(index));
        QWidget *widget = adjustmentPickerRowWidget(row, m_inputs.currency, m_list);
        item->setSizeHint(widget->sizeHint());
        m_list->setItemWidget(item, widget);
        if (index + 1 < m_rows.size()) {
            auto *gap = new QListWidgetItem(m_list);
            gap->setFlags(Qt::NoItemFlags);
            gap->setSizeHint(QSize(1, 1));
            auto *line = new QFrame(m_list);
            line->setProperty("divider", true);
            line->setFixedHeight(1);
            m_list->setItemWidget(gap, line);
        }
    }
    m_empty->setText(adjustmentPickerEmptyText(m_products, m_inStock->isChecked()));
    refresh();
}

void AdjustmentProductPicker::refresh()
{
    m_clear->setVisible(!m_search->text().isEmpty());
    m_clear->setEnabled(!m_loading);
    m_searchButton->setEnabled(!m_loading);
    m_inStock->setEnabled(!m_loading);
    m_progress->setVisible(m_loading);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    if (m_loading && m_products.isEmpty())
        m_area->setCurrentIndex(0);
    else
        m_area->setCurrentIndex(m_rows.isEmpty() ? 2 : 1);
    m_list->setEnabled(!m_loading);
    m_previous->setEnabled(!m_loading && m_page > 1);
    m_next->setEnabled(!m_loading && adjustmentPickerHasNextPage(m_products.size()));
    m_pageLabel->setText(QString::number(m_page));
}

QCoro::Task<std::optional<AdjustmentProductChoice>>
pickAdjustmentProduct(QWidget *parent, AdjustmentPickerInputs inputs)
{
    QPointer<AdjustmentProductPicker> picker =
        new AdjustmentProductPicker(std::move(inputs), parent);
    auto showing = showModal(picker);
    const int result = co_await std::move(showing);
    std::optional<AdjustmentProductChoice> choice;
    if (picker) {
        if (result == QDialog::Accepted)
            choice = picker->choice();
        picker->deleteLater();
    }
    co_return choice;
}

} // namespace kelvra

#include "moc_adjustment_product_picker.cpp"
