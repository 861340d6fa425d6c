#include "features/register/ui/custom_item_sheet.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace kelvra {

namespace {

// A field's message line, hidden until a submit fails it.
QLabel *customItemErrorLine(const QString &objectName, QWidget *parent)
{
    auto *label = plainLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setProperty("error", true);
    label->hide();
    return label;
}

QLineEdit *customItemField(const QString &objectName, const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    return field;
}

// The label above, the field, its message under it.
QVBoxLayout *customItemColumn(const QString &label, QWidget *field, QLabel *error, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(plainLabel(label, parent));
    column->addWidget(field);
    if (error)
        column->addWidget(error);
    // Side by side, a column without a message keeps its field at the top.
    column->addStretch(1);
    return column;
}

void showCustomItemError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QString customItemCurrency(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency())
        return *store->currency();
    return {};
}

} // namespace

CustomItemSheet::CustomItemSheet(const QString &currency, AddLine addLine, QWidget *parent)
    : BottomSheet(parent)
    , m_form(currency)
    , m_addLine(std::move(addLine))
{
    setObjectName(QStringLiteral("customItemSheet"));
    setWindowTitle(QStringLiteral("Add Custom Item"));
    const ColorScheme &colors = appliedTheme().colors();

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *heading = plainLabel(QStringLiteral("Add Custom Item"), content);
    heading->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(heading);
    auto *explanation = plainLabel(
        QStringLiteral("Add a free-text line that does not exist in the catalogue."), content);
    explanation->setWordWrap(true);
    explanation->setProperty("muted", true);
    layout->addWidget(explanation);

    m_title =
        customItemField(QStringLiteral("customItemTitle"), QStringLiteral("Title *"), content);
    m_title->setPlaceholderText(QStringLiteral("e.g. Custom alteration fee"));
    m_titleError = customItemErrorLine(QStringLiteral("customItemTitleError"), content);
    layout->addLayout(customItemColumn(QStringLiteral("Title *"), m_title, m_titleError, content));

    // Price and the narrow quantity side by side; the prefix is a label before the field.
    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(12);
    auto *priceBox = new QWidget(content);
    auto *priceBoxLayout = new QHBoxLayout(priceBox);
    priceBoxLayout->setContentsMargins(0, 0, 0, 0);
    priceBoxLayout->setSpacing(6);
    auto *prefix = plainLabel(m_form.pricePrefix().trimmed(), priceBox);
    prefix->setObjectName(QStringLiteral("customItemPricePrefix"));
    priceBoxLayout->addWidget(prefix);
    m_price =
        customItemField(QStringLiteral("customItemPrice"), QStringLiteral("Price *"), priceBox);
    applyAmountFilter(m_price);
    priceBoxLayout->addWidget(m_price, 1);
    m_priceError = customItemErrorLine(QStringLiteral("customItemPriceError"), content);
    priceRow->addLayout(
        customItemColumn(QStringLiteral("Price *"), priceBox, m_priceError, content), 1);

    m_quantity =
        customItemField(QStringLiteral("customItemQuantity"), QStringLiteral("Qty"), content);
    m_quantity->setFixedWidth(110);
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_quantity));
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    m_quantity->setText(m_form.quantity);
    m_quantityError = customItemErrorLine(QStringLiteral("customItemQuantityError"), content);
    priceRow->addLayout(
        customItemColumn(QStringLiteral("Qty"), m_quantity, m_quantityError, content));
    layout->addLayout(priceRow);

    m_sku =
        customItemField(QStringLiteral("customItemSku"), QStringLiteral("SKU (optional)"), content);
    layout->addLayout(customItemColumn(QStringLiteral("SKU (optional)"), m_sku, nullptr, content));
    m_note = customItemField(QStringLiteral("customItemNote"), QStringLiteral("Note (optional)"),
                             content);
    layout->addLayout(
        customItemColumn(QStringLiteral("Note (optional)"), m_note, nullptr, content));

    m_taxable = new QCheckBox(QStringLiteral("Taxable"), content);
    m_taxable->setObjectName(QStringLiteral("customItemTaxable"));
    m_taxable->setChecked(m_form.taxable);
    layout->addWidget(m_taxable);
    m_shipping = new QCheckBox(QStringLiteral("Requires shipping"), content);
    m_shipping->setObjectName(QStringLiteral("customItemShipping"));
    m_shipping->setChecked(m_form.requiresShipping);
    layout->addWidget(m_shipping);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), content);
    m_cancel->setAutoDefault(false);
    m_add = makeButton(ButtonKind::filled, QStringLiteral("Add to cart"), content);
    m_add->setObjectName(QStringLiteral("customItemAdd"));
    m_add->setIcon(lineIcon(LineIcon::cart, colors.onPrimary));
    m_add->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);
    setContent(content);

    connect(m_add, &QPushButton::clicked, this, &CustomItemSheet::submit);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_title->setFocus();
}

void CustomItemSheet::submit()
{
    m_form.title = m_title->text();
    m_form.price = m_price->text();
    m_form.quantity = m_quantity->text();
    m_form.sku = m_sku->text();
    m_form.note = m_note->text();
    m_form.taxable = m_taxable->isChecked();
    m_form.requiresShipping = m_shipping->isChecked();
    const std::optional<CustomItemEntry> entry = m_form.submit();
    showCustomItemError(m_titleError, m_form.titleError());
    showCustomItemError(m_priceError, m_form.priceError());
    showCustomItemError(m_quantityError, m_form.quantityError());
    if (!entry) {
        // The messages add lines: grow the sheet instead of squeezing the fields.
        setMaxSheetWidth(maxSheetWidth());
        return;
    }
    // Taken once: a second click before the close lands adds nothing more.
    if (AddLine addLine = std::exchange(m_addLine, AddLine{}))
        addLine(*entry);
    accept();
}

QCoro::Task<void> showCustomItemDialog(QWidget *parent, ProviderContainer &container)
{
    const QString currency = customItemCurrency(container.read(sessionContextProvider));
    std::shared_ptr<CartNotifier> cart = container.notifier(cartProvider);
    QPointer<CustomItemSheet> sheet = new CustomItemSheet(
        currency, [cart](const CustomItemEntry &entry) { CustomItemForm::addTo(*cart, entry); },
        parent);
    co_await showModal(sheet);
    if (sheet)
        sheet->deleteLater();
}

} // namespace kelvra

#include "moc_custom_item_sheet.cpp"
