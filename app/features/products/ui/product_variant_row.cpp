#include "features/products/ui/product_variant_row.h"

#include "features/products/ui/product_image_source_sheet.h"
#include "features/products/ui/variant_fields.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kVariantRowWideFrom = 520;
constexpr int kVariantRowImageSize = 56;

QLabel *variantRowLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

QLabel *variantRowHint(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// A text field bound to one of the draft's texts.
QLineEdit *variantRowText(QString &value, const QString &name, const QString &allowed,
                          QWidget *parent)
{
    auto *input = new QLineEdit(value, parent);
    input->setObjectName(name);
    if (!allowed.isEmpty())
        input->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), input));
    QObject::connect(input, &QLineEdit::textChanged, input,
                     [&value](const QString &text) { value = text; });
    return input;
}

UnitDropdown *variantRowUnits(const QStringList &codes, const QString &selected,
                              const QString &name, QWidget *parent)
{
    auto *box = new UnitDropdown(name, parent);
    box->setUnits(codes, selected);
    return box;
}

QCheckBox *variantRowSwitch(const QString &text, bool on, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

QWidget *variantRowPair(QWidget *left, QWidget *right, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    left->setParent(line);
    right->setParent(line);
    row->addWidget(left, 1, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    return line;
}

QString variantRowSoldByUnitText(const VariantDraft &draft)
{
    if (!draft.sellByUnit)
        return u"Cashier sells whole items."_s;
    return u"Cashier enters quantity in "_s + draft.sellingUnitCode + u"; stock is kept in "_s +
           draft.baseUnitCode + u"."_s;
}

// The picked bytes cropped to fill the square, its corners rounded.
QPixmap variantRowPicture(const QByteArray &bytes, int size)
{
    QPixmap source;
    if (!source.loadFromData(bytes))
        return {};
    const QPixmap filled =
        source.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), 8, 8);
    painter.setClipPath(clip);
    painter.drawPixmap((size - filled.width()) / 2, (size - filled.height()) / 2, filled);
    return out;
}

} // namespace

VariantRow::VariantRow(VariantDraft &draft, int index, bool removable, bool suppressOpeningStock,
                       TaskScope &tasks, std::function<void(const QString &)> snack,
                       QWidget *parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_index(index)
    , m_removable(removable)
    , m_suppressOpeningStock(suppressOpeningStock)
    , m_tasks(tasks)
    , m_snack(std::move(snack))
{
    setObjectName(u"variantRow"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 8, 0, 8);
    rebuild();
}

void VariantRow::rebuild()
{
    if (m_body) {
        // Its fields hold the draft's texts already.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    m_column->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QColor muted = appliedTheme().colors().onSurfaceVariant;

    // Top line: picture, label, pack badge, remove.
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    m_imageSlot = new QToolButton(m_body);
    m_imageSlot->setObjectName(u"variantImage"_s);
    m_imageSlot->setFixedSize(kVariantRowImageSize, kVariantRowImageSize);
    m_imageSlot->setIconSize(QSize(kVariantRowImageSize, kVariantRowImageSize));
    connect(m_imageSlot, &QToolButton::clicked, this,
            [this] { m_tasks.start(pickImage(), u"variant row picture"_s); });
    m_removeImage = new QToolButton(m_imageSlot);
    m_removeImage->setObjectName(u"variantImageRemove"_s);
    m_removeImage->setToolTip(u"Remove image"_s);
    m_removeImage->setIcon(lineIcon(LineIcon::close, muted));
    m_removeImage->setFixedSize(20, 20);
    m_removeImage->setStyleSheet(u"border-radius: 10px;"_s);
    m_removeImage->move(kVariantRowImageSize - 20, 0);
    connect(m_removeImage, &QToolButton::clicked, this, [this] {
        m_draft.image.reset();
        showImage();
    });
    showImage();
    head->addWidget(m_imageSlot, 0, Qt::AlignTop);
    head->addWidget(
        variantRowLabel(
            m_draft.optionLabel().value_or(u"Variant "_s + QString::number(m_index + 1)), m_body),
        1);
    m_packBadge = plainLabel(QString(), m_body);
    m_packBadge->setObjectName(u"variantPackBadge"_s);
    m_packBadge->setStyleSheet(u"border: 1px solid %1; border-radius: 8px; padding: 1px 6px;"_s.arg(
        appliedTheme().colors().outline.name()));
    if (m_draft.isPack())
        m_packBadge->setText(u"Pack \u00d7 "_s + QString::number(*m_draft.packQuantity));
    m_packBadge->setVisible(m_draft.isPack());
    head->addWidget(m_packBadge);
    m_remove = new QToolButton(m_body);
    m_remove->setObjectName(u"variantRemove"_s);
    m_remove->setToolTip(u"Remove variant"_s);
    m_remove->setIcon(lineIcon(LineIcon::close, muted));
    m_remove->setAutoRaise(true);
    m_remove->setVisible(m_removable);
    connect(m_remove, &QToolButton::clicked, this, &VariantRow::removeRequested);
    head->addWidget(m_remove, 0, Qt::AlignTop);
    column->addLayout(head);

    // Price, policy and opening stock.
    m_price = variantRowText(m_draft.price, u"variantPrice"_s, u"[0-9.]*"_s, m_body);
    auto *priceInner = new QWidget(m_body);
    auto *priceColumn = new QVBoxLayout(priceInner);
    priceColumn->setContentsMargins(0, 0, 0, 0);
    priceColumn->setSpacing(2);
    priceColumn->addWidget(m_price);
    m_priceError = fieldErrorLabel(priceInner);
    priceColumn->addWidget(m_priceError);
    m_price->setParent(priceInner);
    m_priceBox = labelledVariantField(
        m_draft.sellByUnit ? u"Price per "_s + m_draft.priceUnitCode + u" *"_s : u"Price *"_s,
        priceInner, QString(), m_body, &m_priceLabel);
    m_policy = new InventoryPolicyDropdown(u"variantPolicy"_s, m_body);
    m_policy->setPolicy(m_draft.inventoryPolicy);
    m_policy->onChosen([this](const QString &policy) { m_draft.inventoryPolicy = policy; });
    m_policyBox = labelledVariantField(u"Inventory policy"_s, m_policy, QString(), m_body);
    m_opening =
        variantRowText(m_draft.openingQuantity, u"variantOpeningStock"_s, u"[0-9]*"_s, m_body);
    m_openingBox = labelledVariantField(
        m_draft.sellByUnit ? u"Opening qty ("_s + m_draft.baseUnitCode + u")"_s : u"Opening qty"_s,
        m_opening, m_draft.sellByUnit ? u"Stored in base stock units."_s : QString(), m_body,
        &m_openingLabel);
    m_openingBox->setVisible(!m_suppressOpeningStock);
    m_figures = new QGridLayout;
    m_figures->setHorizontalSpacing(8);
    m_figures->setVerticalSpacing(8);
    column->addLayout(m_figures);
    placeFigures();

    // Cost.
    m_cost = variantRowText(m_draft.costPrice, u"variantCost"_s, u"^\\d*\\.?\\d{0,6}$"_s, m_body);
    auto *costInner = new QWidget(m_body);
    auto *costColumn = new QVBoxLayout(costInner);
    costColumn->setContentsMargins(0, 0, 0, 0);
    costColumn->setSpacing(2);
    m_cost->setParent(costInner);
    costColumn->addWidget(m_cost);
    m_costError = fieldErrorLabel(costInner);
    costColumn->addWidget(m_costError);
    column->addWidget(labelledVariantField(u"Cost price"_s, costInner,
                                           u"Unit cost used for margin reporting"_s, m_body));

    // Taxable and selling by measure.
    m_taxable = variantRowSwitch(u"Taxable"_s, m_draft.taxable, u"variantTaxable"_s, m_body);
    connect(m_taxable, &QCheckBox::toggled, this, [this](bool on) { m_draft.taxable = on; });
    column->addWidget(m_taxable);
    column->addWidget(variantRowHint(u"Apply sales tax to this variant"_s, m_body));
    m_soldByUnit =
        variantRowSwitch(u"Sold by unit"_s, m_draft.sellByUnit, u"variantSoldByUnit"_s, m_body);
    connect(m_soldByUnit, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.sellByUnit = on;
        rebuild();
    });
    column->addWidget(m_soldByUnit);
    m_soldByUnitLine = variantRowHint(variantRowSoldByUnitText(m_draft), m_body);
    column->addWidget(m_soldByUnitLine);

    m_baseUnit = m_sellingUnit = m_priceUnit = m_tareUnit = nullptr;
    m_plu = m_tare = nullptr;
    m_tareError = nullptr;
    if (m_draft.sellByUnit) {
        const QStringList family = m_draft.compatibleUnits();
        m_baseUnit = variantRowUnits({}, m_draft.baseUnitCode, u"variantBaseUnit"_s, m_body);
        m_baseUnit->onChosen([this](const QString &code) {
            m_draft.setBaseUnitCode(code);
            rebuild();
        });
        m_sellingUnit =
            variantRowUnits(family, m_draft.sellingUnitCode, u"variantSellingUnit"_s, m_body);
        m_sellingUnit->onChosen([this](const QString &code) {
            m_draft.sellingUnitCode = code;
            rebuild();
        });
        column->addWidget(variantRowPair(
            labelledVariantField(u"Inventory Base Unit"_s, m_baseUnit, QString(), m_body),
            labelledVariantField(u"Default Selling Unit"_s, m_sellingUnit, QString(), m_body),
            m_body));
        m_priceUnit = variantRowUnits(family, m_draft.priceUnitCode, u"variantPriceUnit"_s, m_body);
        m_priceUnit->onChosen([this](const QString &code) {
            m_draft.priceUnitCode = code;
            rebuild();
        });
        m_plu = variantRowText(m_draft.pluCode, u"variantPlu"_s, QString(), m_body);
        column->addWidget(variantRowPair(
            labelledVariantField(u"Price Unit"_s, m_priceUnit, QString(), m_body),
            labelledVariantField(u"PLU Code"_s, m_plu, u"Price look-up code"_s, m_body), m_body));
        if (m_draft.unitIsWeight()) {
            m_tare = variantRowText(m_draft.tareValue, u"variantTare"_s, u"[0-9.]*"_s, m_body);
            m_tareUnit =
                variantRowUnits(family, m_draft.tareUnitCode, u"variantTareUnit"_s, m_body);
            m_tareUnit->onChosen([this](const QString &code) {
                m_draft.tareUnitCode = code;
                rebuild();
            });
            column->addWidget(variantRowPair(
                labelledVariantField(u"Tare"_s, m_tare, QString(), m_body),
                labelledVariantField(u"Tare Unit"_s, m_tareUnit, QString(), m_body), m_body));
            m_tareError = fieldErrorLabel(m_body);
            m_tareError->setObjectName(u"variantTareError"_s);
            column->addWidget(m_tareError);
        }
    }

    // Codes.
    m_sku = variantRowText(m_draft.sku, u"variantSku"_s, QString(), m_body);
    m_barcode = variantRowText(m_draft.barcode, u"variantBarcode"_s, QString(), m_body);
    column->addWidget(
        variantRowPair(labelledVariantField(u"SKU"_s, m_sku, u"Auto-generated if blank"_s, m_body),
                       labelledVariantField(u"Barcode"_s, m_barcode, QString(), m_body), m_body));
}

void VariantRow::placeFigures()
{
    m_wideLayout = width() >= kVariantRowWideFrom;
    for (QWidget *box : {m_priceBox, m_policyBox, m_openingBox})
        m_figures->removeWidget(box);
    for (int column = 0; column < 3; ++column)
        m_figures->setColumnStretch(column, 0);
    if (m_wideLayout) {
        m_figures->addWidget(m_priceBox, 0, 0, Qt::AlignTop);
        m_figures->addWidget(m_policyBox, 0, 1, Qt::AlignTop);
        if (!m_suppressOpeningStock)
            m_figures->addWidget(m_openingBox, 0, 2, Qt::AlignTop);
        for (int column = 0; column < (m_suppressOpeningStock ? 2 : 3); ++column)
            m_figures->setColumnStretch(column, 1);
        return;
    }
    m_figures->addWidget(m_priceBox, 0, 0, Qt::AlignTop);
    if (!m_suppressOpeningStock)
        m_figures->addWidget(m_openingBox, 0, 1, Qt::AlignTop);
    m_figures->addWidget(m_policyBox, 1, 0, 1, 2);
    m_figures->setColumnStretch(0, 1);
    m_figures->setColumnStretch(1, m_suppressOpeningStock ? 0 : 1);
}

void VariantRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((width() >= kVariantRowWideFrom) != m_wideLayout)
        placeFigures();
}

void VariantRow::showImage()
{
    const bool shown = m_draft.image && !m_draft.image->bytes.isEmpty();
    const QPixmap picture =
        shown ? variantRowPicture(m_draft.image->bytes, kVariantRowImageSize) : QPixmap();
    if (!picture.isNull()) {
        m_imageSlot->setIcon(QIcon(picture));
        m_imageSlot->setStyleSheet(u"border: none;"_s);
    } else {
        m_imageSlot->setIcon(
            lineIcon(LineIcon::photoLibrary, appliedTheme().colors().onSurfaceVariant));
        m_imageSlot->setIconSize(QSize(24, 24));
        m_imageSlot->setStyleSheet(u"border: 1px solid %1; border-radius: 8px;"_s.arg(
            appliedTheme().colors().outline.name()));
    }
    if (!picture.isNull())
        m_imageSlot->setIconSize(QSize(kVariantRowImageSize, kVariantRowImageSize));
    m_removeImage->setVisible(shown);
}

bool VariantRow::validate()
{
    const bool priceValid = m_draft.isValid();
    m_priceError->setText(priceValid ? QString() : u"Enter a valid price for this variant."_s);
    m_priceError->setVisible(!priceValid);
    setStyleProperty(m_price, "error", !priceValid);
    // The cost the body will send, so "inf" or "1,5" is never shown as fine and left out.
    const bool costValid = m_draft.costIsValid();
    m_costError->setText(costValid ? QString() : u"Enter a valid cost"_s);
    m_costError->setVisible(!costValid);
    setStyleProperty(m_cost, "error", !costValid);
    // A weighed tare the body would leave out is named under it.
    const bool tareValid = m_draft.tareIsValid();
    if (m_tare && m_tareError) {
        m_tareError->setText(typedVariantTare(m_draft.tareValue).problem.value_or(QString()));
        m_tareError->setVisible(!tareValid);
        setStyleProperty(m_tare, "error", !tareValid);
    }
    return priceValid && costValid && tareValid;
}

QCoro::Task<> VariantRow::pickImage()
{
    QPointer<VariantRow> self = this;
    auto picking = pickProductImages(this, false, kVariantRowImageLimit);
    const ProductImagePick pick = co_await std::move(picking);
    if (!self)
        co_return;
    if (!pick.refused.isEmpty()) {
        if (m_snack)
            m_snack(pick.refused.first() + u" is larger than 5 MB."_s);
        co_return;
    }
    if (pick.files.isEmpty() || pick.files.first().bytes.isEmpty())
        co_return;
    m_draft.image = ProductUploadFile{pick.files.first().bytes, pick.files.first().name};
    showImage();
}

} // namespace kelvra

#include "moc_product_variant_row.cpp"
