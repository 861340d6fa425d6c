#include "features/products/ui/variant_editor_dialog.h"

#include "features/inventory/state/inventory_provider.h"
#include "features/products/state/product_variant_draft.h"
#include "features/products/ui/product_image_source_sheet.h"
#include "features/products/ui/variant_fields.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kVariantEditorWidth = 420;
constexpr int kVariantEditorImageSide = 56;

QLabel *variantEditorMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

// A labelled input with its help text; the error label goes under it when checks run.
QWidget *variantEditorField(const QString &label, QLineEdit *input, const QString &help,
                            QWidget *parent)
{
    return labelledVariantField(label, input, help, parent);
}

QWidget *variantEditorCombo(const QString &label, QComboBox *box, QWidget *parent)
{
    return labelledVariantField(label, box, QString(), parent);
}

QWidget *variantEditorSwitch(QCheckBox *check, const QString &subtitle, QLabel **subtitleOut,
                             QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    check->setParent(holder);
    column->addWidget(check);
    QLabel *line = variantEditorMuted(subtitle, holder);
    column->addWidget(line);
    if (subtitleOut)
        *subtitleOut = line;
    return holder;
}

QLineEdit *variantEditorInput(const QString &name, const QString &pattern, QWidget *parent)
{
    auto *input = new QLineEdit(parent);
    input->setObjectName(name);
    if (!pattern.isEmpty())
        input->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), input));
    return input;
}

// A pill with a sparkle and a short label; the tooltip explains.
QLabel *variantEditorChip(QWidget *parent)
{
    QLabel *chip = plainLabel(QString(), parent);
    chip->setObjectName(u"costPriceAutoManagedChip"_s);
    chip->setStyleSheet(u"border: 1px solid %1; border-radius: 10px; padding: 2px 8px;"_s.arg(
        appliedTheme().colors().outline.name()));
    return chip;
}

} // namespace

VariantEditorImageSlot::VariantEditorImageSlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"variantEditorImageSlot"_s);
    setFixedSize(kVariantEditorImageSide, kVariantEditorImageSide);
    setCursor(Qt::PointingHandCursor);
    m_stored = new CachedProductImage(this);
    m_stored->setBoxSize(kVariantEditorImageSide, kVariantEditorImageSide);
    m_stored->setCornerRadius(8);
    m_stored->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stored->hide();
    m_discard = new QToolButton(this);
    m_discard->setObjectName(u"variantEditorDiscardImage"_s);
    m_discard->setToolTip(u"Discard new image"_s);
    m_discard->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurface));
    m_discard->setFixedSize(20, 20);
    m_discard->move(kVariantEditorImageSide - 20, 0);
    m_discard->hide();
    connect(m_discard, &QToolButton::clicked, this, &VariantEditorImageSlot::discardRequested);
}

void VariantEditorImageSlot::show(const std::optional<QByteArray> &picked,
                                  const std::optional<QString> &storedUrl)
{
    m_showsPicked = picked && !picked->isEmpty() && m_picked.loadFromData(*picked);
    if (picked && !picked->isEmpty() && !m_showsPicked)
        m_showsPicked = true; // bytes that do not decode still stand for the pick
    if (!m_showsPicked)
        m_picked = QPixmap();
    const bool stored = !m_showsPicked && storedUrl && !storedUrl->isEmpty();
    m_stored->setVisible(stored);
    if (stored)
        m_stored->setImageUrl(storedUrl);
    m_discard->setVisible(m_showsPicked);
    m_discard->raise();
    update();
}

void VariantEditorImageSlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
    QWidget::mousePressEvent(event);
}

void VariantEditorImageSlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 8, 8);
    if (m_showsPicked && !m_picked.isNull()) {
        painter.setClipPath(rounded);
        const QPixmap scaled =
            m_picked.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                           scaled);
        return;
    }
    if (m_stored->isVisible())
        return;
    painter.setPen(QPen(appliedTheme().colors().outline, 1));
    painter.drawPath(rounded);
    paintLineIcon(painter, QRectF(16, 16, 24, 24), LineIcon::photoLibrary,
                  appliedTheme().colors().onSurfaceVariant);
}

VariantEditorDialog::VariantEditorDialog(ProviderContainer &container,
                                         std::optional<VariantModel> variant,
                                         QList<ProductOption> options,
                                         QList<VariantModel> parentCandidates, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_form(std::move(variant), std::move(options), std::move(parentCandidates))
{
    setObjectName(u"variantEditorDialog"_s);
    setWindowTitle(m_form.isAdding() ? u"Add variant"_s : u"Edit variant"_s);
    build();
    m_settingsWatch = m_container.listen(inventorySettingsProvider,
                                         [this](const AsyncValue<InventorySettings> *,
                                                const AsyncValue<InventorySettings> &) { sync(); });
    m_permissionWatch = m_container.listen(canCorrectInventoryCostsProvider,
                                           [this](const bool *, bool) { sync(); });
    sync();
}

VariantEditorDialog::~VariantEditorDialog()
{
    m_settingsWatch.close();
    m_permissionWatch.close();
    m_tasks.end();
}

bool VariantEditorDialog::derivedPackCosts() const
{
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    const InventorySettings *values = settings.hasError() ? nullptr : settings.valueOrNull();
    return values && inventoryCapabilityEnabled(*values, u"derived_pack_costs"_s);
}

bool VariantEditorDialog::costCorrectionsReachable() const
{
    if (!m_container.read(canCorrectInventoryCostsProvider))
        return false;
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    const InventorySettings *values = settings.hasError() ? nullptr : settings.valueOrNull();
    return values && inventoryCapabilityEnabled(*values, u"cost_corrections"_s);
}

void VariantEditorDialog::offerCostCorrections(bool offered)
{
    m_correctionsOffered = offered;
    sync();
}

QLabel *VariantEditorDialog::errorLabelFor(QWidget *field)
{
    QLabel *label = plainLabel(QString(), field->parentWidget());
    label->setObjectName(field->objectName() + u"Error"_s);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    label->hide();
    if (auto *column = qobject_cast<QVBoxLayout *>(field->parentWidget()->layout()))
        column->insertWidget(column->indexOf(field) + 1, label);
    m_errors.insert(field, label);
    return label;
}

QString VariantEditorDialog::errorOf(QWidget *field) const
{
    const QLabel *label = m_errors.value(field);
    return label && !label->isHidden() ? label->text() : QString();
}

void VariantEditorDialog::build()
{
    const QColor onSurface = appliedTheme().colors().onSurface;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    outer->setSpacing(12);
    QLabel *heading = plainLabel(windowTitle(), this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setFixedWidth(kVariantEditorWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The scroll area gives the form its full height, never squeezing a field.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    // Image and title.
    auto *top = new QHBoxLayout;
    m_image = new VariantEditorImageSlot(content);
    connect(m_image, &VariantEditorImageSlot::tapped, this,
            [this] { m_tasks.start(pickImage(), u"variant editor image"_s); });
    connect(m_image, &VariantEditorImageSlot::discardRequested, this, [this] {
        m_form.pickedImage.reset();
        sync();
    });
    top->addWidget(m_image, 0, Qt::AlignTop);
    m_title = variantEditorInput(u"variantEditorTitle"_s, QString(), content);
    m_title->setText(m_form.title);
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.title = t; });
    QWidget *titleBox = variantEditorField(u"Title *"_s, m_title, QString(), content);
    errorLabelFor(m_title);
    top->addWidget(titleBox, 1);
    column->addLayout(top);

    // One picker for each of the first three options.
    for (int index = 0; index < std::min<qsizetype>(3, m_form.options().size()); ++index) {
        const ProductOption &option = m_form.options()[index];
        auto *picker = new QComboBox(content);
        picker->setObjectName(u"variantEditorOption%1"_s.arg(index + 1));
        picker->addItem(u"— (none)"_s, QVariant());
        for (const QString &value : option.values())
            picker->addItem(value, value);
        const std::optional<QString> current = m_form.optionAt(index);
        // A value the option no longer lists still shows, and is kept.
        if (current && picker->findData(*current) < 0)
            picker->addItem(*current, *current);
        picker->setCurrentIndex(current ? picker->findData(*current) : 0);
        connect(picker, &QComboBox::activated, this, [this, picker, index](int at) {
            const QVariant data = picker->itemData(at);
            m_form.writeOption(index, data.isValid() ? std::optional<QString>(data.toString())
                                                     : std::nullopt);
        });
        column->addWidget(variantEditorCombo(option.name(), picker, content));
        m_optionPickers.push_back(picker);
    }

    m_price = variantEditorInput(u"variantEditorPrice"_s, u"^[0-9.]*$"_s, content);
    m_price->setText(m_form.price);
    connect(m_price, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.price = t; });
    column->addWidget(variantEditorField(u"Price *"_s, m_price, QString(), content));
    errorLabelFor(m_price);

    m_cost = variantEditorInput(u"variantEditorCost"_s, u"^\\d*\\.?\\d{0,6}$"_s, content);
    m_cost->setText(m_form.costPrice);
    connect(m_cost, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.costPrice = t; });
    m_costBox = variantEditorField(u"Cost price"_s, m_cost,
                                   u"Unit cost used for margin reporting"_s, content);
    column->addWidget(m_costBox);
    errorLabelFor(m_cost);

    m_taxable = new QCheckBox(u"Taxable"_s, content);
    m_taxable->setObjectName(u"variantEditorTaxable"_s);
    m_taxable->setChecked(m_form.taxable);
    connect(m_taxable, &QCheckBox::toggled, this, [this](bool on) { m_form.taxable = on; });
    column->addWidget(
        variantEditorSwitch(m_taxable, u"Apply sales tax to this variant"_s, nullptr, content));

    // The store's costing method.
    m_costingBar = new QProgressBar(content);
    m_costingBar->setRange(0, 0);
    m_costingBar->setFixedHeight(3);
    m_costingBar->setTextVisible(false);
    column->addWidget(m_costingBar);
    m_costingError = new QWidget(content);
    auto *errorRow = new QHBoxLayout(m_costingError);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->addWidget(
        variantEditorMuted(u"Costing method unavailable; cost behavior cannot be confirmed."_s,
                           m_costingError),
        1);
    auto *retry = new QToolButton(m_costingError);
    retry->setObjectName(u"variantEditorCostingRetry"_s);
    retry->setToolTip(u"Retry costing settings"_s);
    retry->setIcon(lineIcon(LineIcon::refresh, onSurface));
    connect(retry, &QToolButton::clicked, this,
            [this] { m_container.invalidate(inventorySettingsProvider); });
    errorRow->addWidget(retry);
    column->addWidget(m_costingError);
    m_costingChip = variantEditorChip(content);
    column->addWidget(m_costingChip, 0, Qt::AlignLeft);
    m_costingNotice = variantEditorMuted(QString(), content);
    m_costingNotice->setObjectName(u"variantEditorCostingNotice"_s);
    column->addWidget(m_costingNotice);

    // A derived pack's cost, read only.
    m_derivedBox = new QFrame(content);
    m_derivedBox->setObjectName(u"variantEditorDerivedCost"_s);
    m_derivedBox->setProperty("card", true);
    auto *derived = new QVBoxLayout(m_derivedBox);
    QLabel *derivedTitle = plainLabel(u"Derived pack cost (read-only)"_s, m_derivedBox);
    derivedTitle->setProperty("textStyle", u"labelLarge"_s);
    derived->addWidget(derivedTitle);
    if (const std::optional<VariantModel> &v = m_form.variant()) {
        derived->addWidget(plainLabel(v->costPriceCents()
                                          ? shortestDecimalText(centsToDouble(*v->costPriceCents()))
                                          : u"Cost not available"_s,
                                      m_derivedBox));
        if (v->packagingCostCents())
            derived->addWidget(plainLabel(u"Packaging cost: "_s + shortestDecimalText(centsToDouble(
                                                                      *v->packagingCostCents())),
                                          m_derivedBox));
    }
    derived->addWidget(variantEditorMuted(
        u"To update derived packaging cost or switch this pack to manual, use Inventory > Cost "
        u"Corrections and apply a preview."_s,
        m_derivedBox));
    m_openCorrections = makeButton(ButtonKind::text, u"Open Cost Corrections"_s, m_derivedBox);
    m_openCorrections->setObjectName(u"variantEditorOpenCostCorrections"_s);
    connect(m_openCorrections, &QPushButton::clicked, this, [this] {
        // No result: the owner opens the page once this dialog is gone.
        m_leftForCostCorrections = true;
        reject();
    });
    derived->addWidget(m_openCorrections, 0, Qt::AlignLeft);
    column->addWidget(m_derivedBox);

    // Cost mode of a new pack.
    m_costMode = new QComboBox(content);
    m_costMode->setObjectName(u"variantEditorCostMode"_s);
    m_costMode->addItem(u"Manual"_s, u"manual"_s);
    m_costMode->addItem(u"Derived from parent pack cost"_s, u"derived"_s);
    connect(m_costMode, &QComboBox::activated, this, [this](int at) {
        m_form.costMode = m_costMode->itemData(at).toString();
        sync();
    });
    m_costModeBox = variantEditorCombo(u"Cost mode"_s, m_costMode, content);
    m_costModeBox->layout()->addWidget(variantEditorMuted(
        u"Derived cost is available only for pack variants; manual packs stay unchanged."_s,
        m_costModeBox));
    column->addWidget(m_costModeBox);
    m_packaging =
        variantEditorInput(u"variantEditorPackagingCost"_s, u"^\\d*\\.?\\d{0,6}$"_s, content);
    m_packaging->setText(m_form.packagingCost);
    connect(m_packaging, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.packagingCost = t; });
    m_packagingBox =
        variantEditorField(u"Packaging cost (optional)"_s, m_packaging,
                           u"Added per pack to the parent-derived unit cost."_s, content);
    errorLabelFor(m_packaging);
    m_packagingBox->layout()->addWidget(variantEditorMuted(
        u"No pack conversion is inferred. Pack configuration is sent explicitly."_s,
        m_packagingBox));
    column->addWidget(m_packagingBox);

    m_sku = variantEditorInput(u"variantEditorSku"_s, QString(), content);
    m_sku->setText(m_form.sku);
    connect(m_sku, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.sku = t; });
    column->addWidget(variantEditorField(u"SKU"_s, m_sku, u"Auto-generated if blank"_s, content));
    m_barcode = variantEditorInput(u"variantEditorBarcode"_s, QString(), content);
    m_barcode->setText(m_form.barcode);
    connect(m_barcode, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.barcode = t; });
    column->addWidget(variantEditorField(u"Barcode"_s, m_barcode, QString(), content));

    m_opening = variantEditorInput(u"variantEditorOpening"_s, u"^[0-9]*$"_s, content);
    connect(m_opening, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.openingQuantity = t; });
    m_openingBox =
        variantEditorField(u"Opening qty (default location)"_s, m_opening, QString(), content);
    m_openingLabel = m_openingBox->findChild<QLabel *>();
    column->addWidget(m_openingBox);
    errorLabelFor(m_opening);

    m_policy = new InventoryPolicyDropdown(u"variantEditorPolicy"_s, content);
    m_policy->onChosen([this](const QString &policy) { m_form.inventoryPolicy = policy; });
    column->addWidget(variantEditorCombo(u"Inventory policy"_s, m_policy, content));

    // The pack drawing on a parent.
    m_packSection = new QWidget(content);
    auto *pack = new QVBoxLayout(m_packSection);
    pack->setContentsMargins(0, 0, 0, 0);
    pack->addWidget(divider(m_packSection));
    m_packReadOnly = new QWidget(m_packSection);
    auto *readOnly = new QVBoxLayout(m_packReadOnly);
    readOnly->setContentsMargins(0, 0, 0, 0);
    QLabel *readOnlyTitle = plainLabel(u"Derived pack configuration (read-only)"_s, m_packReadOnly);
    readOnlyTitle->setProperty("textStyle", u"labelLarge"_s);
    readOnly->addWidget(readOnlyTitle);
    if (const std::optional<VariantModel> &v = m_form.variant())
        readOnly->addWidget(variantEditorMuted(u"Pack of "_s + QString::number(v->packQuantity()) +
                                                   u" · Parent variant "_s +
                                                   v->parentVariantId().value_or(u"unknown"_s),
                                               m_packReadOnly));
    pack->addWidget(m_packReadOnly);
    m_pack = new QCheckBox(u"Pack of N"_s, m_packSection);
    m_pack->setObjectName(u"variantEditorPack"_s);
    m_pack->setChecked(m_form.isPack);
    connect(m_pack, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_form.setPack(on);
        sync();
    });
    pack->addWidget(variantEditorSwitch(
        m_pack,
        u"Stock is drawn from another variant. Selling 1 of this SKU decrements the parent by N."_s,
        nullptr, m_packSection));
    m_packFields = new QWidget(m_packSection);
    auto *packFields = new QVBoxLayout(m_packFields);
    packFields->setContentsMargins(0, 0, 0, 0);
    m_parent = new QComboBox(m_packFields);
    m_parent->setObjectName(u"variantEditorParent"_s);
    for (const VariantModel &candidate : m_form.parentCandidates())
        m_parent->addItem(VariantEditorForm::parentLabel(candidate), candidate.id());
    connect(m_parent, &QComboBox::activated, this,
            [this](int at) { m_form.parentVariantId = m_parent->itemData(at).toString(); });
    QWidget *parentBox = variantEditorCombo(u"Parent variant *"_s, m_parent, m_packFields);
    packFields->addWidget(parentBox);
    errorLabelFor(m_parent);
    m_packSize = variantEditorInput(u"variantEditorPackSize"_s, u"^[0-9]*$"_s, m_packFields);
    m_packSize->setText(m_form.packQuantity);
    connect(m_packSize, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.packQuantity = t; });
    packFields->addWidget(variantEditorField(
        u"Pack size (N) *"_s, m_packSize, u"How many parent units in one pack."_s, m_packFields));
    errorLabelFor(m_packSize);
    pack->addWidget(m_packFields);
    column->addWidget(m_packSection);

    // Selling by unit.
    column->addWidget(divider(content));
    m_sellByUnit = new QCheckBox(u"Sold by unit"_s, content);
    m_sellByUnit->setObjectName(u"variantEditorSellByUnit"_s);
    m_sellByUnit->setChecked(m_form.sellByUnit);
    connect(m_sellByUnit, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_form.sellByUnit = on;
        sync();
    });
    column->addWidget(variantEditorSwitch(
        m_sellByUnit, u"Cashier enters a measured quantity at checkout."_s, nullptr, content));
    m_unitSection = new QWidget(content);
    auto *unit = new QVBoxLayout(m_unitSection);
    unit->setContentsMargins(0, 0, 0, 0);
    unit->setSpacing(8);
    m_plu = variantEditorInput(u"variantEditorPlu"_s, QString(), m_unitSection);
    m_plu->setText(m_form.pluCode);
    connect(m_plu, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.pluCode = t; });
    unit->addWidget(variantEditorField(
        u"PLU Code"_s, m_plu, u"Price Look-Up code for quick POS scanning"_s, m_unitSection));
    m_unitPrice = variantEditorInput(u"variantEditorUnitPrice"_s, u"^[0-9.]*$"_s, m_unitSection);
    m_unitPrice->setText(m_form.weightUnitPrice);
    connect(m_unitPrice, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.weightUnitPrice = t; });
    QWidget *unitPriceBox =
        variantEditorField(u"Price per unit *"_s, m_unitPrice, u"Price per"_s, m_unitSection);
    m_unitPriceHelp = unitPriceBox->findChildren<QLabel *>().last();
    unit->addWidget(unitPriceBox);
    errorLabelFor(m_unitPrice);
    auto *units = new QHBoxLayout;
    m_baseUnit = new UnitDropdown(u"variantEditorBaseUnit"_s, m_unitSection);
    m_baseUnit->onChosen([this](const QString &code) {
        m_form.setBaseUnitCode(code);
        sync();
    });
    units->addWidget(variantEditorCombo(u"Inventory Base Unit"_s, m_baseUnit, m_unitSection));
    m_sellingUnit = new UnitDropdown(u"variantEditorSellingUnit"_s, m_unitSection);
    m_sellingUnit->onChosen([this](const QString &code) {
        m_form.setSellingUnitCode(code);
        sync();
    });
    units->addWidget(variantEditorCombo(u"Default Selling Unit"_s, m_sellingUnit, m_unitSection));
    unit->addLayout(units);
    m_priceUnit = new UnitDropdown(u"variantEditorPriceUnit"_s, m_unitSection);
    m_priceUnit->onChosen([this](const QString &code) {
        m_form.setPriceUnitCode(code);
        sync();
    });
    unit->addWidget(variantEditorCombo(u"Price Unit"_s, m_priceUnit, m_unitSection));
    m_tareRow = new QWidget(m_unitSection);
    auto *tare = new QHBoxLayout(m_tareRow);
    tare->setContentsMargins(0, 0, 0, 0);
    m_tare = variantEditorInput(u"variantEditorTare"_s, u"^[0-9.]*$"_s, m_tareRow);
    m_tare->setText(m_form.tareWeight);
    connect(m_tare, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.tareWeight = t; });
    tare->addWidget(variantEditorField(u"Tare"_s, m_tare, QString(), m_tareRow), 1);
    errorLabelFor(m_tare);
    m_tareUnit = new UnitDropdown(u"variantEditorTareUnit"_s, m_tareRow);
    m_tareUnit->onChosen([this](const QString &code) { m_form.setTareUnitCode(code); });
    tare->addWidget(variantEditorCombo(u"Tare Unit"_s, m_tareUnit, m_tareRow), 1);
    unit->addWidget(m_tareRow);
    column->addWidget(m_unitSection);
    column->addStretch(1);

    scroll->setWidget(content);
    scroll->setMinimumWidth(kVariantEditorWidth + 24);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"variantEditorCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, u"Save"_s, this);
    m_save->setObjectName(u"variantEditorSave"_s);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    resize(kVariantEditorWidth + 64, 640);
}

void VariantEditorDialog::sync()
{
    m_syncing = true;
    const bool derivedOn = derivedPackCosts();
    const bool readOnly = m_form.costReadOnly();
    m_costBox->setVisible(m_form.showsCostField(derivedOn));
    m_derivedBox->setVisible(readOnly);
    m_openCorrections->setVisible(m_correctionsOffered && costCorrectionsReachable());
    m_costModeBox->setVisible(m_form.showsCostMode(derivedOn));
    m_costMode->setCurrentIndex(std::max(0, m_costMode->findData(m_form.costMode)));
    m_packagingBox->setVisible(m_form.showsPackagingCost(derivedOn));
    m_openingBox->setVisible(m_form.isAdding());
    m_openingLabel->setText(m_form.isPack ? u"Opening qty (managed by parent)"_s
                                          : u"Opening qty (default location)"_s);
    m_opening->setEnabled(!m_form.isPack);
    m_policy->setPolicy(m_form.inventoryPolicy);

    m_packSection->setVisible(m_form.showsPackSection());
    m_packReadOnly->setVisible(readOnly);
    m_pack->parentWidget()->setVisible(!readOnly);
    m_pack->setChecked(m_form.isPack);
    m_packFields->setVisible(m_form.isPack && !readOnly);
    const std::optional<QString> parentId = m_form.selectedParentId();
    m_parent->setCurrentIndex(parentId ? m_parent->findData(*parentId) : -1);
    if (!m_form.isPack && m_packSize->text() != m_form.packQuantity)
        m_packSize->setText(m_form.packQuantity);

    m_sellByUnit->setChecked(m_form.sellByUnit);
    m_unitSection->setVisible(m_form.sellByUnit);
    m_unitPriceHelp->setText(u"Price per "_s + m_form.priceUnitCode());
    m_baseUnit->setUnits({}, m_form.baseUnitCode());
    m_sellingUnit->setUnits(m_form.compatibleUnits(), m_form.sellingUnitCode());
    m_priceUnit->setUnits(m_form.compatibleUnits(), m_form.priceUnitCode());
    m_tareUnit->setUnits(m_form.compatibleUnits(), m_form.tareUnitCode());
    m_tareRow->setVisible(m_form.selectedUnitIsWeight());

    m_image->show(
        m_form.pickedImage ? std::optional<QByteArray>(m_form.pickedImage->bytes) : std::nullopt,
        m_form.variant()
            ? (m_form.variant()->image() ? std::optional<QString>(m_form.variant()->image()->src())
                                         : m_form.variant()->imageUrl())
            : std::nullopt);
    syncCostingNotice();
    m_syncing = false;
}

void VariantEditorDialog::syncCostingNotice()
{
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    const bool loading = settings.isLoading() && !settings.hasValue();
    const bool failed = !loading && settings.hasError();
    m_costingBar->setVisible(loading);
    m_costingError->setVisible(failed);
    QString chip;
    QString chipTip;
    QString notice;
    if (!loading && !failed && settings.valueOrNull()) {
        const std::optional<QString> method = settings.valueOrNull()->text("costing_method");
        if (method == u"wac"_s) {
            chip = u"Auto-managed by receipts"_s;
            chipTip = u"Weighted Average Cost is enabled. Manual edits are honoured but may be "
                      u"overwritten by the next receipt."_s;
        } else if (method == u"batch_specific"_s) {
            chip = u"Informational — batch cost is authoritative"_s;
            chipTip = u"Batch-Specific costing is enabled. Batch/lot cost is used for margin. "
                      u"Variant cost is informational only."_s;
        } else if (method != u"standard"_s) {
            notice = u"Costing method is not reported by the server; verify settings before "
                     u"relying on cost behavior."_s;
        }
    }
    m_costingChip->setText(u"✦ "_s + chip);
    m_costingChip->setToolTip(chipTip);
    m_costingChip->setVisible(!chip.isEmpty());
    m_costingNotice->setText(notice);
    m_costingNotice->setVisible(!notice.isEmpty());
}

void VariantEditorDialog::showErrors(const VariantFormErrors &errors)
{
    const std::vector<std::pair<QWidget *, std::optional<QString>>> fields{
        {m_title, errors.title},
        {m_price, errors.price},
        {m_cost, errors.cost},
        {m_packaging, errors.packagingCost},
        {m_parent, errors.parent},
        {m_packSize, errors.packSize},
        {m_unitPrice, errors.unitPrice},
        {m_opening, errors.opening},
        {m_tare, errors.tare}};
    for (const auto &[field, message] : fields) {
        QLabel *label = m_errors.value(field);
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
        setStyleProperty(field, "error", message.has_value());
    }
}

void VariantEditorDialog::snack(const QString &text)
{
    SnackBarOptions options;
    options.duration = std::chrono::seconds(4);
    SnackBar::show(this, text, options);
}

void VariantEditorDialog::save()
{
    const VariantFormErrors errors = m_form.validate();
    showErrors(errors);
    if (errors.any())
        return;
    const bool derivedOn = derivedPackCosts();
    if (const std::optional<QString> refusal = m_form.saveRefusal(derivedOn)) {
        snack(*refusal);
        return;
    }
    m_result = m_form.result(derivedOn);
    accept();
}

QCoro::Task<> VariantEditorDialog::pickImage()
{
    QPointer<VariantEditorDialog> self = this;
    auto picking = pickProductImages(this, false, kProductImageSizeLimit);
    const ProductImagePick pick = co_await std::move(picking);
    if (!self)
        co_return;
    if (!pick.refused.isEmpty()) {
        snack(pick.refused.first() + u" is larger than 5 MB."_s);
        co_return;
    }
    if (pick.files.isEmpty() || pick.files.first().bytes.isEmpty())
        co_return;
    const PickedProductImage &file = pick.files.first();
    m_form.pickedImage = ProductUploadFile{file.bytes, file.name};
    sync();
}

} // namespace kelvra

#include "moc_variant_editor_dialog.cpp"
