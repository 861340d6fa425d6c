#include "features/register/ui/discount_entry_sheet.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kDiscountGreen(0x2E, 0x7D, 0x32);
const QColor kDiscountGreenTint(0xE8, 0xF5, 0xE9);
const QColor kDiscountOrange(0xEF, 0x6C, 0x00);
const QColor kDiscountOrangeTint(0xFF, 0xF3, 0xE0);
const QColor kDiscountRed(0xC6, 0x28, 0x28);
constexpr int kDiscountTabHeight = 280;

QLabel *discountIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

QLabel *discountErrorLine(const QString &objectName, QWidget *parent)
{
    auto *label = plainLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setProperty("error", true);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void showDiscountError(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value() && !text->isEmpty());
}

QFrame *discountTintedBox(const QString &objectName, const QColor &tint, const QColor &border,
                          QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setStyleSheet(u"#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }"_s.arg(
        objectName, tint.name(), border.name()));
    return box;
}

QPushButton *discountFilledButton(const QString &text, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(lineIcon(LineIcon::check, Qt::white), text, parent);
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    button->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 6px;"
                          u" padding: 8px 16px; font-weight: bold; }"
                          u" QPushButton:disabled { background: %2; }"_s.arg(
                              color.name(), color.lighter(150).name()));
    return button;
}

// A tab's content scrolls inside a fixed height, so the sheet keeps its size.
QScrollArea *discountTabArea(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setFixedHeight(kDiscountTabHeight);
    return area;
}

} // namespace

DiscountEntrySheet::DiscountEntrySheet(ProviderContainer &container, QWidget *parent)
    : BottomSheet(parent)
    , m_controller(std::make_unique<DiscountEntryController>(container))
{
    setObjectName(u"discountEntrySheet"_s);
    setWindowTitle(u"Apply Discount"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const DiscountEntryController &c = *m_controller;

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->addWidget(discountIcon(LineIcon::offer, colors.primary, 28, content));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = plainLabel(u"Apply Discount"_s, content);
    title->setProperty("textStyle", u"titleLarge"_s);
    title->setMinimumHeight(32);
    titles->addWidget(title);
    auto *subtitle = plainLabel(u"Use a code or apply manual discount"_s, content);
    subtitle->setProperty("muted", true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto *close =
        new QPushButton(lineIcon(LineIcon::close, colors.onSurfaceVariant), QString(), content);
    close->setObjectName(u"discountEntryClose"_s);
    close->setToolTip(u"Close"_s);
    close->setFlat(true);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    // The active discount, code or manual.
    m_banner =
        discountTintedBox(u"discountActiveBanner"_s, kDiscountGreenTint, kDiscountGreen, content);
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->addWidget(discountIcon(LineIcon::checkCircle, kDiscountGreen, 22, m_banner));
    auto *bannerText = new QVBoxLayout;
    bannerText->setSpacing(2);
    auto *bannerTitle = plainLabel(u"Active Discount"_s, m_banner);
    bannerTitle->setProperty("muted", true);
    bannerText->addWidget(bannerTitle);
    m_bannerCode = plainLabel(QString(), m_banner);
    QFont bold = m_bannerCode->font();
    bold.setBold(true);
    m_bannerCode->setFont(bold);
    bannerText->addWidget(m_bannerCode);
    m_bannerAmount = plainLabel(QString(), m_banner);
    bannerText->addWidget(m_bannerAmount);
    bannerRow->addLayout(bannerText, 1);
    m_remove = new QPushButton(u"Remove"_s, m_banner);
    m_remove->setObjectName(u"discountRemove"_s);
    m_remove->setAutoDefault(false);
    m_remove->setFlat(true);
    m_remove->setStyleSheet(
        u"QPushButton { color: %1; font-weight: bold; padding: 6px 12px; }"_s.arg(
            kDiscountRed.name()));
    connect(m_remove, &QPushButton::clicked, this, [this] { m_controller->removeDiscount(); });
    bannerRow->addWidget(m_remove);
    layout->addWidget(m_banner);

    auto *skipRow = new QVBoxLayout;
    skipRow->setSpacing(2);
    m_skip = new QCheckBox(u"Skip automatic discounts"_s, content);
    m_skip->setObjectName(u"discountSkipAutomatic"_s);
    m_skip->setChecked(c.skipAutomatic());
    connect(m_skip, &QCheckBox::toggled, this,
            [this](bool checked) { m_controller->setSkipAutomatic(checked); });
    skipRow->addWidget(m_skip);
    auto *skipLine =
        plainLabel(u"Only apply entered code or manual discounts for this sale."_s, content);
    skipLine->setProperty("muted", true);
    skipLine->setWordWrap(true);
    skipRow->addWidget(skipLine);
    layout->addLayout(skipRow);

    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName(u"discountTabs"_s);
    m_tabs->addTab(discountTabArea(buildCodeTab(), m_tabs), u"Discount Code"_s);
    m_tabs->addTab(discountTabArea(buildManualTab(), m_tabs), u"Manual Discount"_s);
    layout->addWidget(m_tabs);
    // The theme's padding is not in the plain size hints.
    for (auto *field : content->findChildren<QLineEdit *>())
        field->setMinimumHeight(40);
    for (auto *button : {m_check, m_percentage, m_fixed, m_applyCode, m_applyManual})
        button->setMinimumHeight(40);
    setContent(content);
    // A drag down on the sheet (outside its fields) closes it like the close button.
    auto *drag = new DragToDismissFilter(content);
    connect(drag, &DragToDismissFilter::dismissRequested, this, &QDialog::reject);

    m_controller->setOnChanged([this] { refresh(); });
    m_controller->setOnFinished([this](const DiscountEntryController::Finished &finished) {
        m_finished = finished;
        accept();
    });
    refresh();
    QTimer::singleShot(0, m_code, [field = QPointer<QLineEdit>(m_code)] {
        if (field)
            field->setFocus();
    });
}

DiscountEntrySheet::~DiscountEntrySheet()
{
    m_controller->close();
}

QWidget *DiscountEntrySheet::buildCodeTab()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->setSpacing(8);

    m_codeLabel = plainLabel(QString(), tab);
    layout->addWidget(m_codeLabel);
    auto *row = new QHBoxLayout;
    m_code = new QLineEdit(m_controller->codeText(), tab);
    m_code->setObjectName(u"discountCode"_s);
    m_code->setPlaceholderText(u"e.g., SAVE10"_s);
    m_code->addAction(lineIcon(LineIcon::offer, colors.onSurfaceVariant),
                      QLineEdit::LeadingPosition);
    m_code->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    row->addWidget(m_code, 1);
    m_check = makeButton(ButtonKind::filled, u"Check"_s, tab);
    m_check->setObjectName(u"discountCheck"_s);
    m_check->setAutoDefault(false);
    m_check->setMinimumWidth(m_check->fontMetrics().horizontalAdvance(m_check->text()) + 48);
    row->addWidget(m_check);
    layout->addLayout(row);
    m_codeError = discountErrorLine(u"discountCodeError"_s, tab);
    layout->addWidget(m_codeError);

    m_validPanel =
        discountTintedBox(u"discountValidPanel"_s, kDiscountGreenTint, kDiscountGreen, tab);
    auto *panel = new QGridLayout(m_validPanel);
    auto *validTitle = new QHBoxLayout;
    validTitle->addWidget(discountIcon(LineIcon::checkCircle, kDiscountGreen, 20, m_validPanel));
    auto *validText = plainLabel(u"Valid Code!"_s, m_validPanel);
    QFont bold = validText->font();
    bold.setBold(true);
    validText->setFont(bold);
    validTitle->addWidget(validText, 1);
    panel->addLayout(validTitle, 0, 0, 1, 2);
    m_typeRow = plainLabel(u"Discount Type"_s, m_validPanel);
    m_typeValue = plainLabel(QString(), m_validPanel);
    m_valueRow = plainLabel(u"Value"_s, m_validPanel);
    m_valueValue = plainLabel(QString(), m_validPanel);
    m_valueValue->setObjectName(u"discountValueRow"_s);
    panel->addWidget(m_typeRow, 1, 0);
    panel->addWidget(m_typeValue, 1, 1, Qt::AlignRight);
    panel->addWidget(m_valueRow, 2, 0);
    panel->addWidget(m_valueValue, 2, 1, Qt::AlignRight);
    panel->addWidget(plainLabel(u"You Save"_s, m_validPanel), 3, 0);
    m_youSave = plainLabel(QString(), m_validPanel);
    m_youSave->setObjectName(u"discountYouSave"_s);
    m_youSave->setFont(bold);
    QPalette green = m_youSave->palette();
    green.setColor(QPalette::WindowText, kDiscountGreen);
    m_youSave->setPalette(green);
    panel->addWidget(m_youSave, 3, 1, Qt::AlignRight);
    panel->setColumnStretch(0, 1);
    layout->addWidget(m_validPanel);
    m_applyCode = discountFilledButton(u"Apply Discount"_s, kDiscountGreen, tab);
    m_applyCode->setObjectName(u"discountApplyCode"_s);
    layout->addWidget(m_applyCode);
    layout->addStretch(1);

    auto validate = [this] {
        m_controller->tasks().start(m_controller->validateCode(), u"[DiscountEntry]"_s);
    };
    connect(m_code, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_controller->setCodeText(text); });
    connect(m_code, &QLineEdit::returnPressed, this, validate);
    connect(m_check, &QPushButton::clicked, this, validate);
    connect(m_applyCode, &QPushButton::clicked, this, [this] { m_controller->applyCode(); });
    return tab;
}

QWidget *DiscountEntrySheet::buildManualTab()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 12, 4, 4);
    layout->setSpacing(8);

    auto *staffRow = new QHBoxLayout;
    staffRow->addWidget(discountIcon(LineIcon::adminShield, colors.primary, 18, tab));
    staffRow->addWidget(plainLabel(m_controller->staffLine(), tab), 1);
    layout->addLayout(staffRow);

    layout->addWidget(plainLabel(u"Discount Type"_s, tab));
    auto *types = new QHBoxLayout;
    types->setSpacing(0);
    auto *group = new QButtonGroup(tab);
    group->setExclusive(true);
    m_percentage = new QPushButton(lineIcon(LineIcon::offer, colors.primary), u"Percentage"_s, tab);
    m_percentage->setObjectName(u"discountTypePercentage"_s);
    m_fixed = new QPushButton(lineIcon(LineIcon::payments, colors.primary), u"Fixed Amount"_s, tab);
    m_fixed->setObjectName(u"discountTypeFixed"_s);
    for (QPushButton *button : {m_percentage, m_fixed}) {
        button->setCheckable(true);
        button->setAutoDefault(false);
        setButtonKind(button, ButtonKind::outlined);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 64);
        group->addButton(button);
        types->addWidget(button, 1);
    }
    m_percentage->setChecked(true);
    layout->addLayout(types);

    m_amountLabel = plainLabel(QString(), tab);
    layout->addWidget(m_amountLabel);
    auto *amountRow = new QHBoxLayout;
    m_amountPrefix = plainLabel(m_controller->currency() + u' ', tab);
    amountRow->addWidget(m_amountPrefix);
    m_amount = new QLineEdit(tab);
    m_amount->setObjectName(u"discountAmount"_s);
    applyAmountFilter(m_amount);
    amountRow->addWidget(m_amount, 1);
    m_amountSuffix = plainLabel(u"%"_s, tab);
    amountRow->addWidget(m_amountSuffix);
    layout->addLayout(amountRow);
    m_manualError = discountErrorLine(u"discountManualError"_s, tab);
    layout->addWidget(m_manualError);

    layout->addWidget(plainLabel(u"Reason (optional)"_s, tab));
    m_reason = new QLineEdit(tab);
    m_reason->setObjectName(u"discountReason"_s);
    m_reason->setPlaceholderText(u"e.g., Price match, Damaged item, VIP customer"_s);
    m_reason->addAction(lineIcon(LineIcon::note, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    layout->addWidget(m_reason);

    m_previewRow = new QWidget(tab);
    auto *previewLayout = new QHBoxLayout(m_previewRow);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(plainLabel(u"Discount Amount:"_s, m_previewRow), 1);
    m_preview = plainLabel(QString(), m_previewRow);
    m_preview->setObjectName(u"discountPreview"_s);
    QFont bold = m_preview->font();
    bold.setBold(true);
    m_preview->setFont(bold);
    QPalette green = m_preview->palette();
    green.setColor(QPalette::WindowText, kDiscountGreen);
    m_preview->setPalette(green);
    previewLayout->addWidget(m_preview);
    layout->addWidget(m_previewRow);

    m_applyManual = discountFilledButton(u"Apply Manual Discount"_s, kDiscountOrange, tab);
    m_applyManual->setObjectName(u"discountApplyManual"_s);
    layout->addWidget(m_applyManual);
    layout->addStretch(1);

    connect(m_percentage, &QPushButton::clicked, this,
            [this] { m_controller->setType(DiscountEntryType::percentage); });
    connect(m_fixed, &QPushButton::clicked, this,
            [this] { m_controller->setType(DiscountEntryType::fixed); });
    connect(m_amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != m_controller->amountText())
            m_controller->setAmountText(text);
    });
    connect(m_reason, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setReasonText(text); });
    auto apply = [this] {
        m_controller->tasks().start(m_controller->applyManual(), u"[DiscountEntry]"_s);
    };
    connect(m_applyManual, &QPushButton::clicked, this, apply);
    connect(m_amount, &QLineEdit::returnPressed, this, apply);
    return tab;
}

void DiscountEntrySheet::refresh()
{
    const DiscountEntryController &c = *m_controller;
    const bool active = c.hasActiveDiscount();
    m_banner->setVisible(active);
    if (active) {
        m_bannerCode->setText(c.activeCodeText());
        m_bannerAmount->setText(c.activeAmountText());
    }
    {
        const QSignalBlocker quiet(m_skip);
        m_skip->setChecked(c.skipAutomatic());
    }

    m_codeLabel->setText(c.codeLabel());
    m_check->setEnabled(!c.validating());
    m_check->setText(c.validating() ? u"…"_s : u"Check"_s);
    showDiscountError(m_codeError, c.codeError());
    const bool valid = c.codeValid();
    m_validPanel->setVisible(valid);
    m_applyCode->setVisible(valid);
    if (valid) {
        const auto type = c.discountTypeText();
        const auto value = c.valueText();
        m_typeRow->setVisible(type.has_value());
        m_typeValue->setVisible(type.has_value());
        m_typeValue->setText(type.value_or(QString()));
        m_valueRow->setVisible(value.has_value());
        m_valueValue->setVisible(value.has_value());
        m_valueValue->setText(value.value_or(QString()));
        m_youSave->setText(c.youSaveText());
        for (QLabel *label : {m_typeValue, m_valueValue, m_youSave})
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 16);
    }

    const bool percentage = c.type() == DiscountEntryType::percentage;
    m_amountLabel->setText(c.amountLabel());
    m_amount->setPlaceholderText(c.amountHint());
    m_amountPrefix->setVisible(!percentage);
    m_amountSuffix->setVisible(percentage);
    showDiscountError(m_manualError, c.manualError());
    const auto preview = c.previewText();
    m_previewRow->setVisible(preview.has_value());
    m_preview->setText(preview.value_or(QString()));
    m_applyManual->setEnabled(!c.applying());
    m_applyManual->setText(c.applying() ? u"Applying..."_s : u"Apply Manual Discount"_s);
}

void DiscountEntrySheet::done(int result)
{
    m_controller->close();
    BottomSheet::done(result);
}

QCoro::Task<void> showDiscountEntryDialog(QWidget *parent, ProviderContainer &container)
{
    QPointer<QWidget> anchor(parent);
    QPointer<DiscountEntrySheet> sheet(new DiscountEntrySheet(container, parent));
    co_await sheet->execAsync();
    const std::optional<DiscountEntryController::Finished> finished =
        sheet ? sheet->finished() : std::nullopt;
    if (sheet)
        sheet->deleteLater();
    if (!finished || !anchor)
        co_return;
    SnackBar::show(anchor, finished->message,
                   finished->success ? liftedSnackOptions(SnackBarTone::success, LineIcon::check)
                                     : liftedSnackOptions(SnackBarTone::plain, std::nullopt));
}

// --- DiscountBadge -------------------------------------------------------------------------

DiscountBadge::DiscountBadge(ProviderContainer &container, std::shared_ptr<RegisterDialogs> dialogs,
                             QWidget *parent)
    : QPushButton(parent)
    , m_container(container)
    , m_dialogs(std::move(dialogs))
{
    setObjectName(u"discountBadge"_s);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!m_dialogs || !m_dialogs->offers(RegisterDialogs::Dialog::DiscountEntry)) {
        hide();
        return;
    }
    m_cartWatch =
        container.listen(cartProvider, [this](const CartState *, const CartState &) { refresh(); });
    m_summaryWatch = container.listen(
        effectiveDiscountSummaryProvider,
        [this](const EffectiveDiscountSummary *, const EffectiveDiscountSummary &) { refresh(); });
    connect(this, &QPushButton::clicked, this,
            [this] { m_tasks.start(m_dialogs->openDiscountEntry(this), u"[POS] discount"_s); });
    refresh();
}

void DiscountBadge::restyle(const QString &sheet)
{
    // Styled again only when the look changes: the badge follows every cart change, and a new
    // sheet polishes the button anew.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void DiscountBadge::refresh()
{
    const AuthState auth = m_container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    const QString currency =
        store && store->currency() ? *store->currency() : QString::fromLatin1(kDefaultCurrency);
    m_facts = discountBadgeFacts(m_container.read(cartProvider),
                                 m_container.read(effectiveDiscountSummaryProvider), currency);
    const ColorScheme &colors = appliedTheme().colors();
    if (m_facts.active) {
        const QColor color = m_facts.manual ? kDiscountOrange : kDiscountGreen;
        const QColor tint = m_facts.manual ? kDiscountOrangeTint : kDiscountGreenTint;
        setIcon(lineIcon(m_facts.manual ? LineIcon::note : LineIcon::offer, color));
        const QString code = fontMetrics().elidedText(m_facts.code, Qt::ElideRight, 220);
        setText(code + u"  "_s + m_facts.amountText);
        setToolTip(m_facts.code);
        restyle(u"QPushButton { background: %1; color: %2; border: 1px solid %2;"
                u" border-radius: 16px; padding: 6px 12px; font-weight: bold;"
                u" text-align: left; }"_s.arg(tint.name(), color.name()));
    } else {
        setIcon(lineIcon(LineIcon::offer, colors.primary));
        setText(u"Add discount"_s);
        setToolTip(QString());
        restyle(u"QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                u" border-radius: 16px; padding: 6px 12px; text-align: left; }"_s.arg(
                    colors.primary.name(), colors.outlineVariant.name()));
    }
}

} // namespace kelvra

#include "moc_discount_entry_sheet.cpp"
