#include "features/orders/ui/new_order_line_widgets.h"

#include "data/models/product_image_url.h"
#include "features/orders/state/new_order_pickers.h"
#include "features/orders/ui/new_order_sheet_pick.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Digits and points only, as the number fields of this screen take them.
void newOrderNumberField(QLineEdit *field)
{
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QString newOrderJoined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(u" · "_s);
}

// A two-line row of a picker list: title and subtitle; `muted` for what cannot be sold; a
// product's row leads with its thumbnail, which opens its photos.
QListWidgetItem *newOrderPickerRow(QListWidget *list, const QString &title, const QString &subtitle,
                                   const QString &trailing, bool muted,
                                   const std::optional<ProductImageThumb::Config> &thumb = {})
{
    auto *item = new QListWidgetItem(list);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    if (thumb)
        layout->addWidget(new ProductImageThumb(*thumb, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *titleLabel = plainLabel(title, row);
    titleLabel->setObjectName(u"newOrderPickerTitle"_s);
    QLabel *subtitleLabel = plainLabel(subtitle, row);
    subtitleLabel->setObjectName(u"newOrderPickerSubtitle"_s);
    subtitleLabel->setProperty("textStyle", u"bodySmall"_s);
    subtitleLabel->setProperty("muted", !muted);
    subtitleLabel->setVisible(!subtitle.isEmpty());
    const ColorScheme &colors = appliedTheme().colors();
    if (muted) {
        QColor faded = colors.onSurface;
        faded.setAlphaF(0.5);
        titleLabel->setStyleSheet(u"color: %1;"_s.arg(faded.name(QColor::HexArgb)));
        subtitleLabel->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    }
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    layout->addLayout(texts, 1);
    layout->addWidget(plainLabel(trailing, row));
    item->setSizeHint(row->sizeHint());
    item->setData(Qt::UserRole, title);
    list->setItemWidget(item, row);
    return item;
}

} // namespace

// ---- line card ------------------------------------------------------------------------------

NewOrderLineTile::NewOrderLineTile(const NewOrderLine &line, NewOrderMoney money,
                                   bool priceEditable, QWidget *parent)
    : QFrame(parent)
    , m_money(std::move(money))
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    if (!line.isCustom) {
        ProductImageThumb::Config thumb;
        thumb.imageUrl = line.imageUrl;
        thumb.size = 40;
        thumb.title = line.title;
        thumb.moreUrls = line.imageUrls;
        top->addWidget(new ProductImageThumb(thumb, this));
    }
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    QLabel *title = orderSheetText(line.title, u"bodyLarge"_s, false, this);
    QFont semiBold = title->font();
    semiBold.setWeight(QFont::DemiBold);
    title->setFont(semiBold);
    titles->addWidget(title);
    if (hasText(line.sku))
        titles->addWidget(orderSheetText(*line.sku, u"bodySmall"_s, true, this));
    top->addLayout(titles, 1);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"newOrderLineRemove"_s);
    m_remove->setAutoRaise(true);
    m_remove->setIcon(lineIcon(LineIcon::bin, appliedTheme().colors().onSurfaceVariant));
    m_remove->setToolTip(u"Remove"_s);
    top->addWidget(m_remove);
    column->addLayout(top);

    auto *fields = new QHBoxLayout;
    m_qty = new QLineEdit(newOrderQuantityText(line.qty), this);
    m_qty->setObjectName(u"newOrderLineQty"_s);
    m_qty->setPlaceholderText(u"Qty"_s);
    m_qty->setToolTip(u"Qty"_s);
    m_qty->setMaximumWidth(80);
    newOrderNumberField(m_qty);
    m_price = new QLineEdit(formatAmountCents(line.priceCents), this);
    m_price->setObjectName(u"newOrderLinePrice"_s);
    m_price->setPlaceholderText(u"Price"_s);
    m_price->setToolTip(u"Price"_s);
    m_price->setMaximumWidth(140);
    newOrderNumberField(m_price);
    // A catalogue price is the catalogue's unless its editor may override prices.
    m_price->setReadOnly(!line.isCustom && !priceEditable);
    m_total = orderSheetText(QString(), u"bodyLarge"_s, false, this);
    m_total->setObjectName(u"newOrderLineTotal"_s);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(m_qty);
    fields->addWidget(m_price);
    fields->addWidget(m_total, 1);
    column->addLayout(fields);
    setLine(line);

    connect(m_remove, &QToolButton::clicked, this, &NewOrderLineTile::removeRequested);
    // A figure that does not read marks its field and leaves the line as it was.
    connect(m_qty, &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<qint64> qty = newOrderTypedQuantity(text).scaled;
        setStyleProperty(m_qty, "error", !qty);
        if (qty && *qty > 0)
            Q_EMIT qtyChanged(typedDecimalToReal(*qty, kNewOrderQuantityDecimals));
    });
    connect(m_price, &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<qint64> price = newOrderTypedMoney(text).scaled;
        setStyleProperty(m_price, "error", !price);
        if (price)
            Q_EMIT priceChanged(*price);
    });
}

void NewOrderLineTile::setLine(const NewOrderLine &line)
{
    m_total->setText(m_money(line.amountCents()));
}

// ---- custom item ----------------------------------------------------------------------------

NewOrderCustomLineDialog::NewOrderCustomLineDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"newOrderCustomLineDialog"_s);
    setWindowTitle(u"Custom item"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(orderSheetText(u"Custom item"_s, u"titleLarge"_s, false, this));
    m_description = new QLineEdit(this);
    m_description->setPlaceholderText(u"Description"_s);
    column->addWidget(m_description);
    auto *row = new QHBoxLayout;
    m_price = new QLineEdit(this);
    m_price->setPlaceholderText(u"Price"_s);
    newOrderNumberField(m_price);
    m_qty = new QLineEdit(u"1"_s, this);
    m_qty->setPlaceholderText(u"Qty"_s);
    m_qty->setMaximumWidth(80);
    newOrderNumberField(m_qty);
    m_priceProblem = fieldErrorLabel(this);
    m_priceProblem->setObjectName(u"newOrderCustomLinePriceProblem"_s);
    m_qtyProblem = fieldErrorLabel(this);
    m_qtyProblem->setObjectName(u"newOrderCustomLineQtyProblem"_s);
    auto *priceColumn = new QVBoxLayout;
    priceColumn->addWidget(m_price);
    priceColumn->addWidget(m_priceProblem);
    auto *qtyColumn = new QVBoxLayout;
    qtyColumn->addWidget(m_qty);
    qtyColumn->addWidget(m_qtyProblem);
    row->addLayout(priceColumn, 1);
    row->addLayout(qtyColumn);
    column->addLayout(row);
    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, column, u"Add"_s, u"newOrderCustomLineAdd"_s);
    m_add = buttons.confirm;
    disconnect(m_add, nullptr, this, nullptr);
    connect(m_add, &QPushButton::clicked, this, &NewOrderCustomLineDialog::submit);
    m_description->setFocus();
}

void NewOrderCustomLineDialog::submit()
{
    const QString description = m_description->text().trimmed();
    const TypedDecimal price = newOrderTypedMoney(m_price->text());
    // A blank quantity is one piece.
    const TypedDecimal qty =
        newOrderTypedQuantity(m_qty->text().trimmed().isEmpty() ? u"1"_s : m_qty->text());
    const auto show = [](QLabel *label, QLineEdit *field, const TypedDecimal &read) {
        label->setText(read.problem);
        label->setVisible(!read.scaled);
        setStyleProperty(field, "error", !read.scaled);
    };
    show(m_priceProblem, m_price, price);
    show(m_qtyProblem, m_qty, qty);
    if (description.isEmpty() || !price.scaled || *price.scaled <= 0 || !qty.scaled ||
        *qty.scaled <= 0)
        return;
    m_result = newOrderCustomLine(description, *price.scaled,
                                  typedDecimalToReal(*qty.scaled, kNewOrderQuantityDecimals));
    accept();
}

QCoro::Task<std::optional<NewOrderLine>> NewOrderCustomLineDialog::ask(QWidget *parent)
{
    QPointer<NewOrderCustomLineDialog> dialog = new NewOrderCustomLineDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    co_await showModal(dialog);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<NewOrderLine> result = dialog->result();
    dialog->deleteLater();
    co_return result;
}

QCoro::Task<> confirmNewOrderOversell(QWidget *parent)
{
    QPointer<QMessageBox> box = new QMessageBox(
        QMessageBox::NoIcon, u"Out of stock"_s,
        u"This item is out of stock at the chosen location and its selling policy does not "
        u"allow overselling. You cannot add it to the order."_s,
        QMessageBox::Ok, parent);
    box->setObjectName(u"newOrderOversellDialog"_s);
    box->setTextFormat(Qt::PlainText);
    co_await showModal(box);
    if (box)
        box->deleteLater();
}

// ---- variant picker -------------------------------------------------------------------------

NewOrderVariantPicker::NewOrderVariantPicker(const ProductModel &product, NewOrderMoney money,
                                             std::function<bool(const VariantModel &)> sellable,
                                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"newOrderVariantPicker"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(orderSheetText(product.title(), u"titleMedium"_s, false, this));
    m_list = new QListWidget(this);
    m_list->setObjectName(u"newOrderVariantList"_s);
    for (const VariantModel &variant : product.variants()) {
        const bool ok = sellable(variant);
        QListWidgetItem *item =
            newOrderPickerRow(m_list, variant.title(),
                              newOrderJoined({variant.sku().value_or(QString()),
                                              newOrderStockLabel(variant).value_or(QString())}),
                              money(variant.priceCents()), !ok);
        if (!ok)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    int height = 4;
    for (int i = 0; i < m_list->count(); ++i)
        height += m_list->item(i)->sizeHint().height();
    m_list->setFixedHeight(height);
    column->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item->flags() & Qt::ItemIsEnabled)
            Q_EMIT chosen(m_list->row(item));
    });
}

QCoro::Task<std::optional<VariantModel>>
askNewOrderVariant(QWidget *parent, const ProductModel &product, NewOrderMoney money,
                   std::function<bool(const VariantModel &)> sellable)
{
    auto picking = pickInNewOrderSheet(
        parent, u"newOrderVariantSheet"_s,
        new NewOrderVariantPicker(product, std::move(money), std::move(sellable)),
        &NewOrderVariantPicker::chosen, false);
    const std::optional<int> chosen = co_await std::move(picking);
    if (!chosen || *chosen >= product.variants().size())
        co_return std::nullopt;
    co_return product.variants().at(*chosen);
}

// ---- product picker -------------------------------------------------------------------------

NewOrderProductPicker::NewOrderProductPicker(ProviderContainer &container, Clock &clock,
                                             std::optional<QString> locationId, NewOrderMoney money,
                                             QWidget *parent)
    : QWidget(parent)
    , m_searcher(std::make_unique<NewOrderProductSearch>(container, clock, std::move(locationId)))
    , m_money(std::move(money))
{
    setObjectName(u"newOrderProductPicker"_s);
    auto *column = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"newOrderProductSearch"_s);
    m_search->setPlaceholderText(u"Search by name, SKU or barcode"_s);
    m_search->addAction(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    column->addWidget(m_search);
    m_busy = new QProgressBar(this);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedHeight(3);
    column->addWidget(m_busy);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"newOrderProductList"_s);
    m_empty = orderSheetText(QString(), u"bodyMedium"_s, true, this);
    m_empty->setObjectName(u"newOrderProductEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_list, 1);
    column->addWidget(m_empty, 1);
    m_searcher->onChanged = [this] { sync(); };
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_searcher->setText(text); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_tasks.start(choose(m_list->row(item)), u"new order product choice"_s);
    });
    sync();
    m_search->setFocus();
}

NewOrderProductPicker::~NewOrderProductPicker() = default;

void NewOrderProductPicker::sync()
{
    m_busy->setVisible(m_searcher->isBusy());
    m_list->clear();
    for (const ProductModel &product : m_searcher->results()) {
        const std::optional<VariantModel> first = product.defaultVariant();
        QStringList parts;
        if (first && hasText(first->sku()))
            parts << *first->sku();
        if (product.variants().size() > 1)
            parts << QString::number(product.variants().size()) + u" variants"_s;
        if (const auto label = newOrderStockLabel(first))
            parts << *label;
        ProductImageThumb::Config thumb;
        thumb.imageUrl = resolveVariantImageUrl(product, first);
        thumb.size = 40;
        thumb.title = product.title();
        for (const auto &image : product.images())
            thumb.moreUrls << image.src();
        newOrderPickerRow(m_list, product.title(), newOrderJoined(parts),
                          m_money(product.displayPriceCents()), !newOrderProductSellable(product),
                          thumb);
    }
    const bool empty = m_searcher->results().isEmpty();
    m_list->setVisible(!empty);
    m_empty->setVisible(empty);
    m_empty->setText(m_searcher->emptyText());
}

QCoro::Task<> NewOrderProductPicker::choose(int row)
{
    QPointer<NewOrderProductPicker> self = this;
    if (row < 0 || row >= m_searcher->results().size())
        co_return;
    const ProductModel product = m_searcher->results().at(row);
    if (!newOrderProductSellable(product)) {
        co_await confirmNewOrderOversell(this);
        co_return;
    }
    std::optional<VariantModel> variant;
    if (product.variants().size() < 2) {
        variant = product.defaultVariant();
    } else {
        variant = co_await askNewOrderVariant(this, product, m_money, [](const VariantModel &v) {
            return newOrderVariantSellable(v);
        });
        if (!variant)
            co_return;
    }
    if (!self || !variant)
        co_return;
    if (!newOrderVariantSellable(*variant)) {
        co_await confirmNewOrderOversell(this);
        co_return;
    }
    Q_EMIT picked(newOrderProductLine(product, *variant));
}

QCoro::Task<std::optional<NewOrderLine>>
askNewOrderProduct(QWidget *parent, ProviderContainer &container, Clock &clock,
                   std::optional<QString> locationId, NewOrderMoney money)
{
    auto picking = pickInNewOrderSheet(
        parent, u"newOrderProductSheet"_s,
        new NewOrderProductPicker(container, clock, std::move(locationId), std::move(money)),
        &NewOrderProductPicker::picked, true);
    co_return co_await std::move(picking);
}

} // namespace kelvra

#include "moc_new_order_line_widgets.cpp"
