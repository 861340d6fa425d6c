#include "features/products/ui/collection_products_tab.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/products_admin_rules.h"
#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

CachedProductImage *collectionProductThumb(const ProductModel &product, int size, QWidget *parent)
{
    auto *thumb = new CachedProductImage(parent);
    thumb->setBoxSize(size, size);
    thumb->setCornerRadius(6);
    thumb->setPlaceholderIcon(LineIcon::productBox);
    thumb->setImageUrl(productPictureUrl(product));
    return thumb;
}

QList<ProductModel> collectionCatalogue(const PagedRows<ProductModel> &rows)
{
    QList<ProductModel> products;
    products.reserve(rows.size());
    for (const ProductModel &product : rows)
        products.append(product);
    return products;
}

} // namespace

// ---- row

CollectionProductRow::CollectionProductRow(const ProductModel &product, bool removable,
                                           QWidget *parent)
    : QWidget(parent)
    , m_id(product.id())
{
    setObjectName(u"collectionProductRow"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(12);
    row->addWidget(collectionProductThumb(product, 44, this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(product.title(), this);
    m_title->setObjectName(u"collectionProductTitle"_s);
    m_title->setMinimumWidth(0);
    texts->addWidget(m_title);
    const std::optional<VariantModel> variant = product.defaultVariant();
    m_sku = plainLabel(QString(), this);
    m_sku->setProperty("muted", true);
    if (variant && variant->sku() && !variant->sku()->isEmpty())
        m_sku->setText(u"SKU "_s + *variant->sku());
    m_sku->setVisible(!m_sku->text().isEmpty());
    texts->addWidget(m_sku);
    row->addLayout(texts, 1);
    if (removable) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName(u"collectionProductRemove"_s);
        m_remove->setToolTip(u"Remove"_s);
        m_remove->setAutoRaise(true);
        m_remove->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurfaceVariant));
        row->addWidget(m_remove);
    }
}

// ---- tab

CollectionProductsTab::CollectionProductsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"collectionProductsTab"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *headerRow = new QHBoxLayout;
    m_header = plainLabel(QString(), this);
    m_header->setObjectName(u"collectionProductsHeader"_s);
    m_header->setProperty("textStyle", u"titleMedium"_s);
    headerRow->addWidget(m_header, 1);
    m_sync = makeButton(ButtonKind::filled, lineIcon(LineIcon::sync, colors.onPrimary),
                        u"Sync now"_s, this);
    m_sync->setObjectName(u"collectionProductsSync"_s);
    connect(m_sync, &QPushButton::clicked, this,
            [this] { m_tasks.start(syncNow(), u"collection products sync"_s); });
    headerRow->addWidget(m_sync);
    m_add = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                       u"Add products"_s, this);
    m_add->setObjectName(u"collectionProductsAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(addProducts(), u"collection products add"_s); });
    headerRow->addWidget(m_add);
    column->addLayout(headerRow);
    m_info = plainLabel(
        u"This collection is automated. Products are added automatically based on the rules."_s,
        this);
    m_info->setObjectName(u"collectionProductsInfo"_s);
    m_info->setWordWrap(true);
    m_info->setStyleSheet(u"background: %1; border-radius: 8px; padding: 10px;"_s.arg(
        colors.surfaceContainerHighest.name()));
    column->addWidget(m_info);
    m_empty = plainLabel(QString(), this);
    m_empty->setObjectName(u"collectionProductsEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_listColumn->addStretch(1);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
    m_right = m_container.listen(canManageCollectionsProvider,
                                 [this](const bool *, const bool &) { show(); });
}

CollectionProductsTab::~CollectionProductsTab()
{
    m_right.close();
    m_tasks.end();
}

void CollectionProductsTab::setDetail(const CollectionDetail &detail)
{
    m_detail = detail;
    show();
}

void CollectionProductsTab::show()
{
    if (!m_detail)
        return;
    const bool manage = m_container.read(canManageCollectionsProvider);
    // The saved type decides, not the one chosen in the form.
    const bool automated = m_detail->collection.isAutomated();
    m_header->setText(collectionProductsHeader(*m_detail));
    m_sync->setVisible(automated);
    m_sync->setEnabled(manage);
    m_add->setVisible(!automated && manage);
    m_info->setVisible(automated);
    const bool empty = m_detail->products.isEmpty();
    m_empty->setText(automated ? u"No products match the current rules."_s
                               : u"No products yet. Add some to get started."_s);
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);

    for (CollectionProductRow *row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    while (m_listColumn->count() > 1) {
        QLayoutItem *item = m_listColumn->takeAt(0);
        if (item->widget() && !qobject_cast<CollectionProductRow *>(item->widget()))
            item->widget()->deleteLater();
        delete item;
    }
    const bool removable = !automated && manage;
    for (const ProductModel &product : std::as_const(m_detail->products)) {
        if (!m_rows.isEmpty())
            m_listColumn->insertWidget(m_listColumn->count() - 1, divider(m_list));
        auto *row = new CollectionProductRow(product, removable, m_list);
        if (QToolButton *remove = row->removeButton()) {
            connect(remove, &QToolButton::clicked, this,
                    [this, id = product.id(), title = product.title()] {
                        m_tasks.start(removeProduct(id, title), u"collection product remove"_s);
                    });
        }
        m_listColumn->insertWidget(m_listColumn->count() - 1, row);
        m_rows.append(row);
    }
}

void CollectionProductsTab::snack(const QString &text)
{
    SnackBar::show(this, text);
}

QCoro::Task<> CollectionProductsTab::removeProduct(QString productId, QString title)
{
    if (!m_detail)
        co_return;
    QPointer<CollectionProductsTab> self = this;
    ProviderContainer *container = &m_container;
    const QString id = m_detail->collection.id();
    auto controller = container->notifier(collectionCrudControllerProvider);
    try {
        co_await controller->removeProducts(id, QStringList{productId});
    } catch (...) {
        if (self)
            self->snack(u"Failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    container->invalidate(collectionDetailProvider(id));
    if (self)
        self->snack(u"Removed \""_s + title + u"\""_s);
}

QCoro::Task<> CollectionProductsTab::syncNow()
{
    if (!m_detail)
        co_return;
    QPointer<CollectionProductsTab> self = this;
    ProviderContainer *container = &m_container;
    const QString id = m_detail->collection.id();
    auto controller = container->notifier(collectionCrudControllerProvider);
    std::int64_t matched = 0;
    try {
        matched = co_await controller->sync(id);
    } catch (...) {
        if (self)
            self->snack(u"Failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    container->invalidate(collectionDetailProvider(id));
    if (self)
        self->snack(u"Synced — "_s + QString::number(matched) + u" match"_s);
}

QCoro::Task<> CollectionProductsTab::addProducts()
{
    if (!m_detail)
        co_return;
    QPointer<CollectionProductsTab> self = this;
    QSet<QString> inCollection;
    for (const ProductModel &product : std::as_const(m_detail->products))
        inCollection.insert(product.id());
    const QString id = m_detail->collection.id();
    auto *sheet = new CollectionProductPickerSheet(m_container, inCollection, this);
    QPointer<CollectionProductPickerSheet> picker = sheet;
    auto opening = sheet->execAsync();
    const int result = co_await std::move(opening);
    const QStringList chosen =
        picker && result == QDialog::Accepted ? picker->selection() : QStringList();
    if (picker)
        picker->deleteLater();
    if (!self || chosen.isEmpty())
        co_return;
    ProviderContainer *container = &m_container;
    auto controller = container->notifier(collectionCrudControllerProvider);
    std::int64_t added = 0;
    try {
        added = co_await controller->addProducts(id, chosen);
    } catch (...) {
        if (self)
            self->snack(u"Failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    container->invalidate(collectionDetailProvider(id));
    if (self)
        self->snack(u"Added "_s + QString::number(added) +
                    (added == 1 ? u" product"_s : u" products"_s));
}

// ---- picker sheet

CollectionProductPickerSheet::CollectionProductPickerSheet(ProviderContainer &container,
                                                           QSet<QString> leaveOut, QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
    , m_leaveOut(std::move(leaveOut))
    , m_picker({}, {})
{
    setObjectName(u"collectionProductPicker"_s);
    setHeightShares(SheetHeightShares{.initial = 0.85, .least = 0.5, .most = 0.95});
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    QLabel *title = plainLabel(u"Add products"_s, content);
    title->setProperty("textStyle", u"titleMedium"_s);
    header->addWidget(title, 1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, content);
    m_cancel->setObjectName(u"collectionPickerCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    header->addWidget(m_cancel);
    m_add = makeButton(ButtonKind::filled, QString(), content);
    m_add->setObjectName(u"collectionPickerAdd"_s);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!m_picker.selection().isEmpty())
            accept();
    });
    header->addWidget(m_add);
    column->addLayout(header);
    m_search = new QLineEdit(content);
    m_search->setObjectName(u"collectionPickerSearch"_s);
    m_search->setPlaceholderText(u"Search products"_s);
    m_search->addAction(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this] { showListed(); });
    column->addWidget(m_search);
    m_nothing = plainLabel(QString(), content);
    m_nothing->setObjectName(u"collectionPickerNothing"_s);
    m_nothing->setAlignment(Qt::AlignCenter);
    column->addWidget(m_nothing, 1);
    m_scroll = new QScrollArea(content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_listColumn->addStretch(1);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
    setContent(content);
    takeCatalogue();
    m_catalogue = m_container.listen(productsProvider,
                                     [this](const PagedRows<ProductModel> *,
                                            const PagedRows<ProductModel> &) { takeCatalogue(); });
}

CollectionProductPickerSheet::~CollectionProductPickerSheet()
{
    m_catalogue.close();
}

void CollectionProductPickerSheet::takeCatalogue()
{
    // The catalogue moved on: its products as they are now, the choices kept.
    const QStringList chosen = m_picker.selection();
    m_picker = CollectionProductPicker(collectionCatalogue(m_container.read(productsProvider)),
                                       m_leaveOut);
    for (const QString &id : chosen)
        m_picker.toggle(id);
    for (QWidget *line : std::as_const(m_lines))
        line->deleteLater();
    m_lines.clear();
    m_boxes.clear();
    for (const ProductModel &product : m_picker.candidates()) {
        auto *line = new QWidget(m_list);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(12);
        auto *box = new QCheckBox(line);
        box->setObjectName(u"collectionPickerBox"_s);
        box->setChecked(m_picker.isSelected(product.id()));
        connect(box, &QCheckBox::toggled, this, [this, id = product.id()](bool checked) {
            if (checked != m_picker.isSelected(id))
                m_picker.toggle(id);
            m_add->setText(m_picker.addLabel());
            m_add->setEnabled(!m_picker.selection().isEmpty());
        });
        row->addWidget(box);
        row->addWidget(collectionProductThumb(product, 40, line));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = plainLabel(product.title(), line);
        title->setMinimumWidth(0);
        texts->addWidget(title);
        if (product.vendor()) {
            QLabel *vendor = plainLabel(*product.vendor(), line);
            vendor->setProperty("muted", true);
            vendor->setMinimumWidth(0);
            texts->addWidget(vendor);
        }
        row->addLayout(texts, 1);
        m_listColumn->insertWidget(m_listColumn->count() - 1, line);
        m_lines.append(line);
        m_boxes.append(box);
    }
    showListed();
}

void CollectionProductPickerSheet::showListed()
{
    const QString query = m_search->text();
    const QList<int> listed = m_picker.listed(query);
    QList<bool> shown(m_lines.size(), false);
    for (const int at : listed)
        shown[at] = true;
    for (int at = 0; at < m_lines.size(); ++at)
        m_lines[at]->setVisible(shown[at]);
    m_nothing->setText(CollectionProductPicker::nothingListedText(query));
    m_nothing->setVisible(listed.isEmpty());
    m_scroll->setVisible(!listed.isEmpty());
    m_add->setText(m_picker.addLabel());
    m_add->setEnabled(!m_picker.selection().isEmpty());
}

QCheckBox *CollectionProductPickerSheet::boxFor(const QString &productId) const
{
    const QList<ProductModel> &candidates = m_picker.candidates();
    for (int at = 0; at < candidates.size(); ++at) {
        if (candidates[at].id() == productId)
            return m_lines[at]->isVisibleTo(m_list) ? m_boxes[at] : nullptr;
    }
    return nullptr;
}

QStringList CollectionProductPickerSheet::listedTitles() const
{
    QStringList titles;
    for (const int at : m_picker.listed(m_search->text()))
        titles << m_picker.candidates()[at].title();
    return titles;
}

} // namespace kelvra

#include "moc_collection_products_tab.cpp"
