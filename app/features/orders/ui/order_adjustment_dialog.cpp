#include "features/orders/ui/order_adjustment_dialog.h"

#include "features/orders/ui/adjustment_product_picker.h"
#include "features/orders/ui/order_correction_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kAdjustmentReasonLength = 255;

QLineEdit *adjustmentQuantityInput(const QString &text, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(u"quantityField"_s);
    field->setAccessibleName(u"Qty"_s);
    field->setPlaceholderText(u"Qty"_s);
    field->setFixedWidth(84);
    field->setMaxLength(6);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), field));
    return field;
}

// Thumbnail, title and the quantity column with its message line.
QWidget *adjustmentRow(const std::optional<QString> &imageUrl, const QString &title,
                       QLineEdit *field, QLabel *error, QToolButton *remove, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    layout->addWidget(
        new ProductImageThumb({.imageUrl = imageUrl, .size = 40, .title = title}, row), 0,
        Qt::AlignTop);
    QLabel *name = plainLabel(title, row);
    name->setObjectName(u"adjustmentRowTitle"_s);
    name->setProperty("textStyle", u"bodyMedium"_s);
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    layout->addWidget(name, 1);
    auto *quantity = new QVBoxLayout;
    quantity->setSpacing(2);
    field->setParent(row);
    quantity->addWidget(field);
    error->setParent(row);
    quantity->addWidget(error);
    layout->addLayout(quantity);
    if (remove) {
        remove->setParent(row);
        layout->addWidget(remove, 0, Qt::AlignTop);
    }
    return row;
}

} // namespace

OrderAdjustmentDialog::OrderAdjustmentDialog(OrderAdjustmentInputs inputs, QWidget *parent)
    : QDialog(parent)
    , m_inputs(std::move(inputs))
{
    m_controller = new PreviewCommitController(
        m_inputs.onPreview, m_inputs.onCommit, {"after"},
        orderAdjustmentPreviewReader(m_inputs.isExchange,
                                     m_inputs.order.currency().value_or(QString())),
        this);
    const ColorScheme &colors = appliedTheme().colors();
    const bool exchange = m_inputs.isExchange;
    setObjectName(u"orderAdjustmentDialog"_s);
    setWindowTitle(exchange ? u"Exchange"_s : u"Edit items"_s);
    setMinimumWidth(560);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(8);
    m_title = plainLabel(orderAdjustmentTitle(m_inputs.order, exchange), this);
    m_title->setObjectName(u"adjustmentTitle"_s);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(m_title);
    m_errorLabel = correctionErrorLine(u"adjustmentError"_s, this);
    outer->addWidget(m_errorLabel);

    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(u"adjustmentScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    m_content = content;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(6);

    for (const LineItemModel &line : m_inputs.order.lineItems()) {
        LineField entry;
        entry.lineId = line.id();
        entry.fixed = isAdjustmentLineFixed(line);
        entry.field = adjustmentQuantityInput(adjustmentStartQuantity(line, exchange), content);
        entry.field->setProperty("lineId", line.id());
        entry.error = correctionErrorLine(u"quantityError"_s, content);
        layout->addWidget(adjustmentRow(adjustmentLineImageUrl(line), adjustmentLineTitle(line),
                                        entry.field, entry.error, nullptr, content));
        connect(entry.field, &QLineEdit::textEdited, this, &OrderAdjustmentDialog::edited);
        m_lines.push_back(entry);
    }
    layout->addWidget(divider(content));
    m_additionsBox = new QWidget(content);
    m_additionRows = new QVBoxLayout(m_additionsBox);
    m_additionRows->setContentsMargins(0, 0, 0, 0);
    m_additionRows->setSpacing(6);
    layout->addWidget(m_additionsBox);
    m_addProduct = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.primary),
                              u"Add product"_s, content);
    m_addProduct->setObjectName(u"addProductButton"_s);
    m_addProduct->setAutoDefault(false);
    layout->addWidget(m_addProduct, 0, Qt::AlignLeft);

    QLabel *reasonCaption = plainLabel(u"Reason"_s, content);
    reasonCaption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(reasonCaption);
    m_reason = new QLineEdit(content);
    m_reason->setObjectName(u"reasonField"_s);
    m_reason->setAccessibleName(u"Reason"_s);
    m_reason->setMaxLength(kAdjustmentReasonLength);
    layout->addWidget(m_reason);
    auto *reasonFoot = new QHBoxLayout;
    m_reasonError = correctionErrorLine(u"reasonError"_s, content);
    reasonFoot->addWidget(m_reasonError, 1);
    m_reasonCounter = plainLabel(QString(), content);
    m_reasonCounter->setObjectName(u"reasonCounter"_s);
    m_reasonCounter->setProperty("textStyle", u"bodySmall"_s);
    m_reasonCounter->setProperty("muted", true);
    reasonFoot->addWidget(m_reasonCounter, 0, Qt::AlignRight);
    layout->addLayout(reasonFoot);
    if (exchange) {
        m_restock = new QCheckBox(u"Restock returned items"_s, content);
        m_restock->setObjectName(u"restockBox"_s);
        layout->addWidget(m_restock);
        connect(m_restock, &QCheckBox::toggled, this, &OrderAdjustmentDialog::edited);
    }
    m_previewBox = new QWidget(this);
    m_previewBox->setObjectName(u"adjustmentPreview"_s);
    m_previewRows = new QVBoxLayout(m_previewBox);
    m_previewRows->setContentsMargins(0, 0, 0, 0);
    m_previewRows->setSpacing(2);
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // The figures stay in view beside the button that confirms them.
    outer->addWidget(m_previewBox);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 8, 0, 0);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    m_primary = makeButton(ButtonKind::filled, u"Review changes"_s, this);
    m_primary->setObjectName(u"primaryButton"_s);
    m_primary->setAutoDefault(false);
    actions->addWidget(m_primary);
    outer->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &OrderAdjustmentDialog::reject);
    connect(m_primary, &QPushButton::clicked, this, &OrderAdjustmentDialog::pressPrimary);
    connect(m_reason, &QLineEdit::textEdited, this, &OrderAdjustmentDialog::edited);
    connect(m_addProduct, &QPushButton::clicked, this,
            [this] { m_tasks.start(addProductTask(), u"[Orders] adjustment product"_s); });
    connect(m_controller, &PreviewCommitController::changed, this, [this] {
        rebuildPreview();
        refresh();
        fitContent();
    });
    rebuildPreview();
    refresh();
    fitContent();
}

OrderAdjustmentDialog::~OrderAdjustmentDialog()
{
    m_tasks.end();
    m_controller->close();
}

void OrderAdjustmentDialog::pressPrimary()
{
    if (m_controller->isSubmitting() || m_controller->isClosed())
        return;
    if (m_controller->hasPreview())
        m_tasks.start(confirmTask(), u"[Orders] adjustment commit"_s);
    else
        m_tasks.start(reviewTask(), u"[Orders] adjustment preview"_s);
}

bool OrderAdjustmentDialog::validate()
{
    bool valid = true;
    for (const LineField &line : m_lines) {
        const std::optional<QString> message = adjustmentQuantityError(line.field->text(), 0);
        showCorrectionFieldError(line.field, line.error, message);
        valid = valid && !message;
    }
    for (const Addition &addition : m_additions) {
        const std::optional<QString> message = adjustmentQuantityError(addition.field->text(), 1);
        showCorrectionFieldError(addition.field, addition.error, message);
        valid = valid && !message;
    }
    const std::optional<QString> reason = adjustmentReasonError(m_reason->text());
    showCorrectionFieldError(m_reason, m_reasonError, reason);
    return valid && !reason;
}

Json OrderAdjustmentDialog::payload() const
{
    OrderAdjustmentDraft draft;
    draft.isExchange = m_inputs.isExchange;
    draft.reason = m_reason->text();
    draft.restock = m_restock && m_restock->isChecked();
    for (const LineField &line : m_lines)
        draft.quantities.push_back({line.lineId, line.field->text()});
    for (const Addition &addition : m_additions)
        draft.additions.push_back({addition.variantId, addition.field->text()});
    return orderAdjustmentPayload(m_inputs.order, draft);
}

QCoro::Task<> OrderAdjustmentDialog::reviewTask()
{
    if (m_controller->isLocked() || !validate())
        co_return;
    const TaskScope::Token open = m_tasks.token();
    QPointer<PreviewCommitController> controller = m_controller;
    auto reviewing = controller->review(payload());
    co_await std::move(reviewing);
    if (!open)
        co_return;
}

QCoro::Task<> OrderAdjustmentDialog::confirmTask()
{
    const TaskScope::Token open = m_tasks.token();
    QPointer<PreviewCommitController> controller = m_controller;
    auto confirming = controller->confirm();
    std::optional<Json> committed = co_await std::move(confirming);
    if (!open || !committed)
        co_return;
    m_result = std::move(*committed);
    m_controller->close();
    accept();
}

QCoro::Task<> OrderAdjustmentDialog::addProductTask()
{
    if (m_controller->isLocked() || m_picking)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    m_picking = true;
    auto picking = pickAdjustmentProduct(this, {m_inputs.onSearchProducts, m_inputs.locationId,
                                                m_inputs.locationName, m_inputs.currency});
    const std::optional<AdjustmentProductChoice> choice = co_await std::move(picking);
    if (!open)
        co_return;
    m_picking = false;
    if (choice && !m_controller->isLocked())
        addChoice(*choice);
}

void OrderAdjustmentDialog::addChoice(const AdjustmentProductChoice &choice)
{
    const QString variantId = choice.variant.id();
    for (Addition &addition : m_additions) {
        if (addition.variantId != variantId)
            continue;
        addition.field->setText(adjustmentQuantityPlusOne(addition.field->text()));
        edited();
        return;
    }
    Addition addition;
    addition.variantId = variantId;
    addition.choice = choice;
    addition.field = adjustmentQuantityInput(u"1"_s, m_additionsBox);
    addition.field->setProperty("variantId", variantId);
    addition.error = correctionErrorLine(u"quantityError"_s, m_additionsBox);
    addition.remove = new QToolButton(m_additionsBox);
    addition.remove->setObjectName(u"removeProductButton"_s);
    addition.remove->setIcon(lineIcon(LineIcon::bin, appliedTheme().colors().error));
    addition.remove->setToolTip(u"Remove product"_s);
    addition.remove->setAccessibleName(u"Remove product"_s);
    const QString variantTitle = choice.variant.title();
    const QString title =
        variantTitle.isEmpty() ? choice.title : choice.title + u" / "_s + variantTitle;
    addition.row = adjustmentRow(choice.imageUrl, title, addition.field, addition.error,
                                 addition.remove, m_additionsBox);
    m_additionRows->addWidget(addition.row);
    connect(addition.field, &QLineEdit::textEdited, this, &OrderAdjustmentDialog::edited);
    connect(addition.remove, &QToolButton::clicked, this,
            [this, variantId] { removeAddition(variantId); });
    m_additions.push_back(addition);
    edited();
    fitContent();
}

void OrderAdjustmentDialog::removeAddition(const QString &variantId)
{
    if (m_controller->isLocked())
        return;
    for (qsizetype index = 0; index < m_additions.size(); ++index) {
        if (m_additions.at(index).variantId != variantId)
            continue;
        QWidget *row = m_additions.at(index).row;
        m_additions.removeAt(index);
        row->hide();
        // The row's button is still handling its click.
        row->deleteLater();
        edited();
        fitContent();
        return;
    }
}

void OrderAdjustmentDialog::edited()
{
    m_controller->invalidate();
    refresh();
}

void OrderAdjustmentDialog::fitContent()
{
    fitCorrectionContent(this, m_scroll, m_content);
}

void OrderAdjustmentDialog::rebuildPreview()
{
    clearCorrectionRows(m_previewRows);
    const std::optional<CorrectionPreview> &preview = m_controller->preview();
    m_previewBox->setVisible(preview.has_value());
    if (!preview)
        return;
    m_previewRows->addWidget(divider(m_previewBox));
    for (const CorrectionPreviewRow &row : preview->rows)
        m_previewRows->addWidget(correctionPreviewRow(row, m_previewBox));
    if (const std::optional<QString> &loyalty = preview->note) {
        QLabel *line = plainLabel(*loyalty, m_previewBox);
        line->setObjectName(u"loyaltyLine"_s);
        line->setProperty("textStyle", u"bodySmall"_s);
        m_previewRows->addWidget(line);
    }
}

QStringList OrderAdjustmentDialog::previewTexts() const
{
    QStringList texts;
    const std::optional<CorrectionPreview> &preview = m_controller->preview();
    if (!preview)
        return texts;
    for (const CorrectionPreviewRow &row : preview->rows)
        texts << row.label + u": "_s + row.amount;
    if (preview->note)
        texts << *preview->note;
    return texts;
}

void OrderAdjustmentDialog::refresh()
{
    const bool locked = m_controller->isLocked();
    const std::optional<QString> &error = m_controller->error();
    m_errorLabel->setText(error.value_or(QString()));
    m_errorLabel->setVisible(error.has_value());
    for (const LineField &line : m_lines)
        line.field->setEnabled(!locked && !line.fixed);
    for (const Addition &addition : m_additions) {
        addition.field->setEnabled(!locked);
        addition.remove->setEnabled(!locked);
    }
    m_addProduct->setEnabled(!locked);
    m_reason->setEnabled(!locked);
    if (m_restock)
        m_restock->setEnabled(!locked);
    m_cancel->setEnabled(!locked);
    m_reasonCounter->setText(u"%1/%2"_s.arg(m_reason->text().size()).arg(kAdjustmentReasonLength));
    if (m_controller->isOutcomeUncertain())
        m_primary->setText(u"Retry confirm"_s);
    else
        m_primary->setText(m_controller->hasPreview() ? u"Confirm"_s : u"Review changes"_s);
    m_primary->setEnabled(!m_controller->isSubmitting());
}

void OrderAdjustmentDialog::reject()
{
    // Neither Escape nor Cancel leaves a request whose outcome is not known yet.
    if (m_controller->isLocked())
        return;
    m_controller->close();
    QDialog::reject();
}

void OrderAdjustmentDialog::closeEvent(QCloseEvent *event)
{
    if (m_controller->isLocked() && !m_result) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QLineEdit *OrderAdjustmentDialog::quantityField(const QString &lineId) const
{
    for (const LineField &line : m_lines) {
        if (line.lineId == lineId)
            return line.field;
    }
    return nullptr;
}

QLabel *OrderAdjustmentDialog::quantityError(const QString &lineId) const
{
    for (const LineField &line : m_lines) {
        if (line.lineId == lineId)
            return line.error;
    }
    return nullptr;
}

QLineEdit *OrderAdjustmentDialog::additionQuantityField(const QString &variantId) const
{
    for (const Addition &addition : m_additions) {
        if (addition.variantId == variantId)
            return addition.field;
    }
    return nullptr;
}

QToolButton *OrderAdjustmentDialog::removeButton(const QString &variantId) const
{
    for (const Addition &addition : m_additions) {
        if (addition.variantId == variantId)
            return addition.remove;
    }
    return nullptr;
}

QStringList OrderAdjustmentDialog::additionIds() const
{
    QStringList ids;
    for (const Addition &addition : m_additions)
        ids << addition.variantId;
    return ids;
}

QCoro::Task<std::optional<Json>> showOrderAdjustmentDialog(QWidget *parent,
                                                           OrderAdjustmentInputs inputs)
{
    auto running = runCorrectionDialog(new OrderAdjustmentDialog(std::move(inputs), parent));
    co_return co_await std::move(running);
}

} // namespace kelvra

#include "moc_order_adjustment_dialog.cpp"
