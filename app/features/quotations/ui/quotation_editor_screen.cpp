#include "features/quotations/ui/quotation_editor_screen.h"

#include "features/quotations/state/quotation_texts.h"
#include "features/quotations/state/quotations_provider.h"
#include "features/quotations/ui/quotation_product_picker_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kQuotationEditorMaxWidth = 960;

// A field with its label above it and, when given, its message below.
QWidget *quotationEditorLabelled(const QString &label, QWidget *input, QWidget *parent,
                                 QLabel *below = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *title = plainLabel(label, box);
    title->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(title);
    input->setParent(box);
    column->addWidget(input);
    if (below) {
        below->setParent(box);
        column->addWidget(below);
    }
    return box;
}

QLabel *quotationEditorErrorLabel(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void quotationEditorShowError(QLabel *label, QWidget *input, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
    setStyleProperty(input, "error", error.has_value());
}

// Digits and points only, with the number keyboard where there is one.
void quotationEditorNumberField(QLineEdit *field)
{
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), field));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QLabel *quotationEditorSectionTitle(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(u"quotationEditorSectionTitle"_s);
    label->setProperty("textStyle", u"titleMedium"_s);
    label->setStyleSheet(u"font-weight: 600;"_s);
    return label;
}

QPlainTextEdit *quotationEditorTextBox(int lines)
{
    auto *box = new QPlainTextEdit;
    box->setTabChangesFocus(true);
    const int line = box->fontMetrics().lineSpacing();
    const int frame = 2 * (box->frameWidth() + int(box->document()->documentMargin())) + 16;
    box->setFixedHeight(lines * line + frame);
    return box;
}

} // namespace

// ---- date field -----------------------------------------------------------------------------

QuotationDateField::QuotationDateField(const QString &label, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = plainLabel(label, this);
    m_label->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(m_label);
    m_display = new QLineEdit(this);
    m_display->setReadOnly(true);
    m_display->setAccessibleName(label);
    m_display->setCursor(Qt::PointingHandCursor);
    m_display->setContextMenuPolicy(Qt::NoContextMenu);
    QAction *calendar = m_display->addAction(
        lineIcon(LineIcon::dateRange, appliedTheme().colors().onSurfaceVariant),
        QLineEdit::TrailingPosition);
    connect(calendar, &QAction::triggered, this, &QuotationDateField::pickRequested);
    m_display->installEventFilter(this);
    column->addWidget(m_display);
    setDate(std::nullopt);
}

void QuotationDateField::setDate(const std::optional<QDate> &date)
{
    m_date = date;
    m_display->setText(quotationDateText(date));
}

bool QuotationDateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_display) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && isEnabled()) {
            Q_EMIT pickRequested();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                Q_EMIT pickRequested();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- line card ------------------------------------------------------------------------------

QuotationLineEditor::QuotationLineEditor(QuotationEditorForm &form, std::uint64_t key,
                                         QWidget *parent)
    : QFrame(parent)
    , m_form(form)
    , m_key(key)
{
    const ColorScheme &colors = appliedTheme().colors();
    setObjectName(u"quotationLineEditor"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    // The item field with its two buttons on one row, its message under the row.
    auto *itemRow = new QWidget;
    auto *first = new QHBoxLayout(itemRow);
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(4);
    m_item = new QLineEdit(itemRow);
    m_item->setObjectName(u"quotationLineItem"_s);
    m_item->setAccessibleName(u"Item"_s);
    first->addWidget(m_item, 1);
    m_pick = new QToolButton(itemRow);
    m_pick->setObjectName(u"quotationLinePick"_s);
    m_pick->setAutoRaise(true);
    m_pick->setIcon(lineIcon(LineIcon::search, colors.primary));
    m_pick->setIconSize(QSize(22, 22));
    m_pick->setToolTip(u"Pick product"_s);
    m_pick->setAccessibleName(u"Pick product"_s);
    first->addWidget(m_pick);
    m_remove = new QToolButton(itemRow);
    m_remove->setObjectName(u"quotationLineRemove"_s);
    m_remove->setAutoRaise(true);
    m_remove->setIcon(lineIcon(LineIcon::bin, colors.onSurfaceVariant));
    m_remove->setIconSize(QSize(22, 22));
    m_remove->setToolTip(u"Remove"_s);
    m_remove->setAccessibleName(u"Remove"_s);
    first->addWidget(m_remove);
    m_itemError = quotationEditorErrorLabel(this);
    column->addWidget(quotationEditorLabelled(u"Item"_s, itemRow, this, m_itemError));

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    m_sku = new QLineEdit;
    m_sku->setObjectName(u"quotationLineSku"_s);
    second->addWidget(quotationEditorLabelled(u"SKU"_s, m_sku, this), 2, Qt::AlignTop);
    m_qty = new QLineEdit;
    m_qty->setObjectName(u"quotationLineQty"_s);
    quotationEditorNumberField(m_qty);
    m_qtyError = quotationEditorErrorLabel(this);
    second->addWidget(quotationEditorLabelled(u"Qty"_s, m_qty, this, m_qtyError), 1, Qt::AlignTop);
    m_price = new QLineEdit;
    m_price->setObjectName(u"quotationLinePrice"_s);
    quotationEditorNumberField(m_price);
    m_priceError = quotationEditorErrorLabel(this);
    second->addWidget(quotationEditorLabelled(u"Price"_s, m_price, this, m_priceError), 1,
                      Qt::AlignTop);
    m_disc = new QLineEdit;
    m_disc->setObjectName(u"quotationLineDisc"_s);
    quotationEditorNumberField(m_disc);
    m_discError = quotationEditorErrorLabel(this);
    second->addWidget(quotationEditorLabelled(u"Disc"_s, m_disc, this, m_discError), 1,
                      Qt::AlignTop);
    column->addLayout(second);

    m_note = new QLineEdit(this);
    m_note->setObjectName(u"quotationLineNote"_s);
    m_note->setPlaceholderText(u"Line note"_s);
    m_note->setAccessibleName(u"Line note"_s);
    column->addWidget(m_note);

    load();
    connect(m_item, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QuotationLineDraft *line = draft())
            line->itemText = text;
    });
    connect(m_sku, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QuotationLineDraft *line = draft())
            line->skuText = text;
    });
    connect(m_qty, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QuotationLineDraft *line = draft())
            line->quantityText = text;
    });
    connect(m_price, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QuotationLineDraft *line = draft())
            line->priceText = text;
    });
    connect(m_disc, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QuotationLineDraft *line = draft())
            line->discountText = text;
    });
    connect(m_note, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (QuotationLineDraft *line = draft())
            line->noteText = text;
    });
    connect(m_pick, &QToolButton::clicked, this, [this] { Q_EMIT pickRequested(m_key); });
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_key); });
}

QuotationLineDraft *QuotationLineEditor::draft() const
{
    return m_form.line(m_key);
}

void QuotationLineEditor::load()
{
    const QuotationLineDraft *line = draft();
    if (!line)
        return;
    // Copies: each setText writes back into the draft.
    const QuotationLineDraft values = *line;
    m_item->setText(values.itemText);
    m_sku->setText(values.skuText);
    m_qty->setText(values.quantityText);
    m_price->setText(values.priceText);
    m_disc->setText(values.discountText);
    m_note->setText(values.noteText);
}

void QuotationLineEditor::setRemovable(bool removable)
{
    m_remove->setVisible(removable);
}

void QuotationLineEditor::showErrors(const QuotationEditorErrors &errors)
{
    const auto error = [this](const QHash<std::uint64_t, QString> &byKey) {
        return byKey.contains(m_key) ? std::optional<QString>(byKey.value(m_key)) : std::nullopt;
    };
    quotationEditorShowError(m_itemError, m_item, error(errors.item));
    quotationEditorShowError(m_qtyError, m_qty, error(errors.quantity));
    quotationEditorShowError(m_priceError, m_price, error(errors.price));
    quotationEditorShowError(m_discError, m_disc, error(errors.discount));
}

// ---- screen ---------------------------------------------------------------------------------

QuotationEditorScreen::QuotationEditorScreen(ProviderContainer &container, Router &router,
                                             std::optional<QString> id, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_form(std::move(id), container.read(clockProvider)->now())
{
    setObjectName(u"quotationEditorScreen"_s);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {8, 8, 16, 8}});
    QToolButton *back =
        bar->addButton(AppBarButton{.objectName = u"quotationEditorBack"_s, .toolTip = u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(u"/quotations"_s);
    });
    m_title = bar->addTitle(m_form.title());
    m_title->setObjectName(u"quotationEditorTitle"_s);
    m_saveDraft = makeButton(ButtonKind::text, u"Save draft"_s, bar);
    m_saveDraft->setObjectName(u"quotationEditorSaveDraft"_s);
    connect(m_saveDraft, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(false), u"quotation editor save"_s); });
    bar->addWidget(m_saveDraft);
    bar->addSpacing(8);
    m_saveSend =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::send, appliedTheme().colors().onPrimary),
                   u"Save & send"_s, bar);
    m_saveSend->setObjectName(u"quotationEditorSaveSend"_s);
    connect(m_saveSend, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(true), u"quotation editor save and send"_s); });
    bar->addWidget(m_saveSend);
    m_root->addWidget(bar);

    m_loadingView = new QWidget(this);
    m_loadingView->setObjectName(u"quotationEditorLoading"_s);
    auto *loadingRow = new QHBoxLayout(m_loadingView);
    loadingRow->addWidget(new ProgressRing(32, 3.0, QColor(), m_loadingView), 0, Qt::AlignCenter);
    m_root->addWidget(m_loadingView, 1);
    m_loadError = plainLabel(QString(), this);
    m_loadError->setObjectName(u"quotationEditorLoadError"_s);
    m_loadError->setProperty("error", true);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->setWordWrap(true);
    m_loadError->setContentsMargins(24, 24, 24, 24);
    m_root->addWidget(m_loadError, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"quotationEditorScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_root->addWidget(m_scroll, 1);

    if (m_form.isEdit()) {
        watchQuotation();
    } else {
        buildForm();
        m_ready = true;
    }
    showLoadState();
}

QuotationEditorScreen::~QuotationEditorScreen()
{
    m_detail.close();
    m_tasks.end();
}

void QuotationEditorScreen::watchQuotation()
{
    m_detail = m_container.listen(quotationDetailProvider(*m_form.id()),
                                  [this](const AsyncValue<QuotationModel> *,
                                         const AsyncValue<QuotationModel> &) { showLoadState(); });
}

void QuotationEditorScreen::showLoadState()
{
    QString failure;
    if (!m_ready) {
        const AsyncValue<QuotationModel> value =
            m_container.read(quotationDetailProvider(*m_form.id()));
        if (const QuotationModel *quotation = value.valueOrNull();
            quotation && !m_hydrateScheduled) {
            // This frame still shows the ring; the form is built after it.
            m_hydrateScheduled = true;
            QTimer::singleShot(0, this, [this, loaded = *quotation] {
                if (m_ready)
                    return;
                m_detail.close();
                m_form.hydrate(loaded);
                buildForm();
                m_ready = true;
                showLoadState();
            });
        } else if (!value.valueOrNull() && value.hasError()) {
            failure = u"Failed: "_s + describe(value.error());
        }
    }
    m_loadError->setText(failure);
    m_loadError->setVisible(!failure.isEmpty());
    m_loadingView->setVisible(!m_ready && failure.isEmpty());
    m_scroll->setVisible(m_ready);
    m_title->setText(m_form.title());
    m_saveDraft->setVisible(m_ready);
    m_saveSend->setVisible(m_ready);
    syncSaving();
}

void QuotationEditorScreen::buildForm()
{
    auto *content = new QWidget;
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(16, 16, 16, 24);
    auto *inner = new QWidget(content);
    inner->setMaximumWidth(kQuotationEditorMaxWidth);
    centring->addStretch(0);
    centring->addWidget(inner, 1);
    centring->addStretch(0);
    auto *outer = new QVBoxLayout(inner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    // The inputs, disabled as one while a save runs.
    m_body = new QWidget(inner);
    outer->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Customer.
    column->addWidget(quotationEditorSectionTitle(u"Customer"_s, m_body));
    m_name = new QLineEdit(m_form.customerName);
    m_name->setObjectName(u"quotationCustomerName"_s);
    m_nameError = quotationEditorErrorLabel(m_body);
    m_nameError->setObjectName(u"quotationCustomerNameError"_s);
    column->addWidget(quotationEditorLabelled(u"Name"_s, m_name, m_body, m_nameError));
    auto *contact = new QHBoxLayout;
    contact->setSpacing(12);
    m_email = new QLineEdit(m_form.customerEmail);
    m_email->setObjectName(u"quotationCustomerEmail"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    contact->addWidget(quotationEditorLabelled(u"Email"_s, m_email, m_body), 1);
    m_phone = new QLineEdit(m_form.customerPhone);
    m_phone->setObjectName(u"quotationCustomerPhone"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    contact->addWidget(quotationEditorLabelled(u"Phone"_s, m_phone, m_body), 1);
    column->addLayout(contact);

    // Dates.
    column->addSpacing(4);
    column->addWidget(quotationEditorSectionTitle(u"Dates"_s, m_body));
    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    m_issue = new QuotationDateField(u"Issue date"_s, m_body);
    m_issue->setObjectName(u"quotationIssueDate"_s);
    m_issue->setDate(m_form.issueDate);
    dates->addWidget(m_issue, 1);
    m_validUntil = new QuotationDateField(u"Valid until"_s, m_body);
    m_validUntil->setObjectName(u"quotationValidUntil"_s);
    m_validUntil->setDate(m_form.validUntil);
    dates->addWidget(m_validUntil, 1);
    column->addLayout(dates);

    // Items.
    column->addSpacing(4);
    auto *itemsHead = new QHBoxLayout;
    itemsHead->addWidget(quotationEditorSectionTitle(u"Items"_s, m_body), 1);
    m_addLine =
        makeButton(ButtonKind::text, lineIcon(LineIcon::plus, appliedTheme().colors().primary),
                   u"Add line"_s, m_body);
    m_addLine->setObjectName(u"quotationAddLine"_s);
    itemsHead->addWidget(m_addLine);
    column->addLayout(itemsHead);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(12);
    column->addLayout(m_lines);
    for (const QuotationLineDraft &draft : m_form.lines())
        addLineEditor(draft.key());
    syncRemovable();

    // Discount.
    column->addSpacing(4);
    column->addWidget(quotationEditorSectionTitle(u"Discount"_s, m_body));
    auto *discount = new QHBoxLayout;
    discount->setSpacing(12);
    m_discountType = new QComboBox;
    m_discountType->setObjectName(u"quotationDiscountType"_s);
    m_discountType->addItem(u"Percentage"_s, u"percentage"_s);
    m_discountType->addItem(u"Fixed amount"_s, u"fixed"_s);
    m_discountType->setCurrentIndex(m_discountType->findData(m_form.discountType));
    discount->addWidget(quotationEditorLabelled(u"Type"_s, m_discountType, m_body), 1,
                        Qt::AlignTop);
    m_discountValue = new QLineEdit(m_form.discountValueText);
    m_discountValue->setObjectName(u"quotationDiscountValue"_s);
    quotationEditorNumberField(m_discountValue);
    m_discountValueError = quotationEditorErrorLabel(m_body);
    m_discountValueError->setObjectName(u"quotationDiscountValueError"_s);
    discount->addWidget(
        quotationEditorLabelled(u"Value"_s, m_discountValue, m_body, m_discountValueError), 1,
        Qt::AlignTop);
    column->addLayout(discount);

    // Note and terms.
    column->addSpacing(4);
    column->addWidget(quotationEditorSectionTitle(u"Note & terms"_s, m_body));
    m_note = quotationEditorTextBox(3);
    m_note->setObjectName(u"quotationNote"_s);
    m_note->setPlainText(m_form.note);
    column->addWidget(quotationEditorLabelled(u"Internal/customer note"_s, m_note, m_body));
    m_terms = quotationEditorTextBox(3);
    m_terms->setObjectName(u"quotationTerms"_s);
    m_terms->setPlainText(m_form.terms);
    column->addWidget(quotationEditorLabelled(u"Terms"_s, m_terms, m_body));

    m_hint = plainLabel(
        u"Tip: \"Save & send\" emails the public link to the customer right away."_s, inner);
    m_hint->setObjectName(u"quotationEditorHint"_s);
    m_hint->setProperty("textStyle", u"bodySmall"_s);
    m_hint->setProperty("muted", true);
    m_hint->setWordWrap(true);
    outer->addWidget(m_hint);
    m_savingRing = new ProgressRing(24, 2.5, QColor(), inner);
    m_savingRing->setObjectName(u"quotationEditorSaving"_s);
    m_savingRing->hide();
    outer->addWidget(m_savingRing, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.customerName = text; });
    connect(m_email, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.customerEmail = text; });
    connect(m_phone, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.customerPhone = text; });
    connect(m_issue, &QuotationDateField::pickRequested, this,
            [this] { m_tasks.start(pickDate(m_issue), u"quotation editor issue date"_s); });
    connect(m_validUntil, &QuotationDateField::pickRequested, this,
            [this] { m_tasks.start(pickDate(m_validUntil), u"quotation editor valid until"_s); });
    connect(m_addLine, &QPushButton::clicked, this, [this] { addBlankLine(); });
    connect(m_discountType, &QComboBox::currentIndexChanged, this, [this] {
        if (const QVariant type = m_discountType->currentData(); type.isValid())
            m_form.discountType = type.toString();
    });
    connect(m_discountValue, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.discountValueText = text; });
    connect(m_note, &QPlainTextEdit::textChanged, this,
            [this] { m_form.note = m_note->toPlainText(); });
    connect(m_terms, &QPlainTextEdit::textChanged, this,
            [this] { m_form.terms = m_terms->toPlainText(); });

    m_scroll->setWidget(content);
}

void QuotationEditorScreen::addLineEditor(std::uint64_t key)
{
    auto *editor = new QuotationLineEditor(m_form, key, m_body);
    connect(editor, &QuotationLineEditor::pickRequested, this, [this](std::uint64_t line) {
        m_tasks.start(pickProduct(line), u"quotation editor pick product"_s);
    });
    connect(editor, &QuotationLineEditor::removeRequested, this,
            [this](std::uint64_t line) { removeLine(line); });
    m_lines->addWidget(editor);
    m_lineEditors << editor;
}

void QuotationEditorScreen::addBlankLine()
{
    if (!m_ready || m_form.isSaving())
        return;
    addLineEditor(m_form.addBlankLine());
    syncRemovable();
}

void QuotationEditorScreen::removeLine(std::uint64_t key)
{
    if (!m_form.canRemoveLines() || m_form.isSaving())
        return;
    m_form.removeLine(key);
    for (QuotationLineEditor *editor : std::as_const(m_lineEditors)) {
        if (editor->key() != key)
            continue;
        m_lineEditors.removeOne(editor);
        editor->hide();
        editor->deleteLater();
        break;
    }
    syncRemovable();
}

void QuotationEditorScreen::syncRemovable()
{
    for (QuotationLineEditor *editor : std::as_const(m_lineEditors))
        editor->setRemovable(m_form.canRemoveLines());
}

void QuotationEditorScreen::syncSaving()
{
    const bool saving = m_form.isSaving();
    m_saveDraft->setEnabled(!saving);
    m_saveSend->setEnabled(!saving);
    if (m_body)
        m_body->setEnabled(!saving);
    if (m_hint) {
        m_hint->setVisible(!saving);
        m_savingRing->setVisible(saving);
    }
}

bool QuotationEditorScreen::showErrors()
{
    const QuotationEditorErrors errors = m_form.validate();
    quotationEditorShowError(m_nameError, m_name, errors.customerName);
    quotationEditorShowError(m_discountValueError, m_discountValue, errors.discountValue);
    for (QuotationLineEditor *editor : std::as_const(m_lineEditors))
        editor->showErrors(errors);
    return errors.isEmpty();
}

QCoro::Task<> QuotationEditorScreen::save(bool send)
{
    if (!m_ready || m_form.isSaving())
        co_return;
    if (!showErrors())
        co_return;
    if (const std::optional<QString> refusal = m_form.saveRefusal()) {
        SnackBar::show(this, *refusal);
        co_return;
    }
    QPointer<QuotationEditorScreen> self = this;
    // The closing message shows in the window even when the editor has been left meanwhile.
    QPointer<QWidget> messages = window();
    auto saving = m_form.save(m_container, send);
    syncSaving();
    const QuotationSaveOutcome outcome = co_await std::move(saving);
    if (messages)
        SnackBar::show(messages, outcome.message);
    if (!self)
        co_return;
    syncSaving();
    if (outcome.location)
        m_router.go(*outcome.location);
}

QCoro::Task<> QuotationEditorScreen::pickProduct(std::uint64_t key)
{
    if (m_form.isSaving())
        co_return;
    QPointer<QuotationEditorScreen> self = this;
    auto picking = showProductPickerDialog(this, m_container);
    const std::optional<ProductPickResult> result = co_await std::move(picking);
    if (!self || !result)
        co_return;
    QuotationLineDraft *line = m_form.line(key);
    if (!line)
        co_return;
    line->applyProduct(*result);
    for (QuotationLineEditor *editor : std::as_const(m_lineEditors)) {
        if (editor->key() == key)
            editor->load();
    }
}

QCoro::Task<> QuotationEditorScreen::pickDate(QuotationDateField *field)
{
    if (m_form.isSaving())
        co_return;
    QPointer<QuotationEditorScreen> self = this;
    QPointer<QuotationDateField> target = field;
    const QDateTime now = m_container.read(clockProvider)->now();
    auto picking = filePicker().pickDate(this, field->date().value_or(now.date()),
                                         now.addDays(-kQuotationDatePickerReachDays).date(),
                                         now.addDays(kQuotationDatePickerReachDays).date());
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !target || !picked)
        co_return;
    if (target == m_issue)
        m_form.issueDate = *picked;
    else
        m_form.validUntil = *picked;
    target->setDate(*picked);
}

} // namespace kelvra

#include "moc_quotation_editor_screen.cpp"
