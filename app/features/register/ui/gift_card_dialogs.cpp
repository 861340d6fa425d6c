#include "features/register/ui/gift_card_dialogs.h"

#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kTenderGreen(0x2E, 0x7D, 0x32);
const QColor kTenderGreenTint(0xE8, 0xF5, 0xE9);
const QColor kTenderErrorTint(0xFF, 0xEB, 0xEE);

QLabel *tenderIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

QLabel *tenderBold(const QString &text, QWidget *parent, int pixelSize = 0)
{
    auto *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// Full width below 480 with a 16 px margin, else 400 wide content with a 40 px margin.
int tenderSideMargin(QWidget *parent)
{
    const QWidget *window = parent ? parent->window() : nullptr;
    return window && window->width() < 480 ? 16 : 40;
}

void sizeTenderDialog(QDialog *dialog, QWidget *parent)
{
    const QWidget *window = parent ? parent->window() : nullptr;
    if (window && window->width() < 480)
        dialog->setFixedWidth(window->width());
    else
        dialog->setFixedWidth(400 + 2 * tenderSideMargin(parent));
}

QHBoxLayout *tenderTitleRow(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(tenderIcon(icon, appliedTheme().colors().primary, 26, parent));
    row->addWidget(tenderBold(text, parent, 20), 1);
    return row;
}

QHBoxLayout *tenderOrderTotalRow(const QString &total, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(plainLabel(u"Order Total"_s, parent), 1);
    auto *amount = tenderBold(total, parent);
    amount->setObjectName(u"tenderOrderTotal"_s);
    row->addWidget(amount);
    return row;
}

QPushButton *tenderButton(const QString &text, ButtonKind kind, QWidget *parent)
{
    QPushButton *button = makeButton(kind, text, parent);
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + 48);
    return button;
}

// The error box: an icon and the text in the error colour.
QWidget *tenderErrorBox(QLabel **text, QWidget *parent)
{
    const QColor error = appliedTheme().colors().error;
    auto *box = new QFrame(parent);
    box->setObjectName(u"tenderErrorBox"_s);
    box->setStyleSheet(
        u"#tenderErrorBox { background: %1; border-radius: 8px; }"_s.arg(kTenderErrorTint.name()));
    auto *row = new QHBoxLayout(box);
    row->addWidget(tenderIcon(LineIcon::error, error, 20, box));
    *text = plainLabel(QString(), box);
    (*text)->setObjectName(u"tenderError"_s);
    (*text)->setWordWrap(true);
    QPalette palette = (*text)->palette();
    palette.setColor(QPalette::WindowText, error);
    (*text)->setPalette(palette);
    row->addWidget(*text, 1);
    box->hide();
    return box;
}

TenderAmountWidgets tenderAmountSection(const QString &boxTitle, const QString &currency,
                                        QWidget *parent)
{
    TenderAmountWidgets w;
    w.section = new QWidget(parent);
    auto *layout = new QVBoxLayout(w.section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *box = new QFrame(w.section);
    box->setObjectName(u"tenderBalanceBox"_s);
    box->setStyleSheet(
        u"#tenderBalanceBox { background: %1; border: 1px solid %2;"
        u" border-radius: 8px; }"_s.arg(kTenderGreenTint.name(), kTenderGreen.name()));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->addWidget(tenderIcon(LineIcon::checkCircle, kTenderGreen, 24, box));
    auto *boxText = new QVBoxLayout;
    boxText->setSpacing(2);
    boxText->addWidget(tenderBold(boxTitle, box));
    w.balance = plainLabel(QString(), box);
    w.balance->setObjectName(u"tenderBalance"_s);
    boxText->addWidget(w.balance);
    boxRow->addLayout(boxText, 1);
    layout->addWidget(box);

    layout->addWidget(plainLabel(u"Amount to Apply"_s, w.section));
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(plainLabel(currency + u' ', w.section));
    w.amount = new QLineEdit(w.section);
    w.amount->setObjectName(u"tenderAmount"_s);
    w.amount->setPlaceholderText(u"Enter amount"_s);
    w.amount->setValidator(new TenderAmountFilter(w.amount));
    w.amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountRow->addWidget(w.amount, 1);
    layout->addLayout(amountRow);
    w.helper = plainLabel(QString(), w.section);
    w.helper->setObjectName(u"tenderHelper"_s);
    w.helper->setProperty("muted", true);
    layout->addWidget(w.helper);

    auto *quick = new QHBoxLayout;
    w.fullAmount = tenderButton(u"Use Balance"_s, ButtonKind::outlined, w.section);
    w.fullAmount->setObjectName(u"tenderFullAmount"_s);
    w.fullAmount->setMinimumWidth(w.fullAmount->fontMetrics().horizontalAdvance(u"Full Amount"_s) +
                                  48);
    w.orderTotal = tenderButton(u"Order Total"_s, ButtonKind::outlined, w.section);
    w.orderTotal->setObjectName(u"tenderOrderTotalButton"_s);
    quick->addWidget(w.fullAmount, 1);
    quick->addWidget(w.orderTotal, 1);
    layout->addLayout(quick);
    return w;
}

void refreshTenderAmount(const TenderAmountWidgets &w, const TenderAmountEntry &entry, bool valid,
                         const Money &balance, const QString &balanceLine,
                         const std::optional<QString> &helper)
{
    w.balance->setText(balanceLine);
    if (w.amount->text() != entry.amountText()) {
        const QSignalBlocker quiet(w.amount);
        w.amount->setText(entry.amountText());
    }
    w.helper->setText(helper.value_or(QString()));
    w.helper->setVisible(helper.has_value());
    w.fullAmount->setText(entry.fullAmountLabel(valid, balance));
    w.orderTotal->setVisible(entry.offersOrderTotal(balance));
}

void showTenderError(QWidget *box, QLabel *label, const std::optional<QString> &text, bool shown)
{
    label->setText(text.value_or(QString()));
    box->setVisible(shown && text.has_value());
}

// "Remove" in the error colour, "Cancel" and "Apply".
QHBoxLayout *tenderActions(QPushButton **remove, QPushButton **cancel, QPushButton **apply,
                           bool canRemove, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    if (canRemove) {
        *remove = tenderButton(u"Remove"_s, ButtonKind::text, parent);
        (*remove)->setObjectName(u"tenderRemove"_s);
        (*remove)->setStyleSheet(u"QPushButton { color: %1; font-weight: bold; }"_s.arg(
            appliedTheme().colors().error.name()));
        row->addWidget(*remove);
    }
    row->addStretch(1);
    *cancel = tenderButton(u"Cancel"_s, ButtonKind::text, parent);
    (*cancel)->setObjectName(u"tenderCancel"_s);
    row->addWidget(*cancel);
    *apply = tenderButton(u"Apply"_s, ButtonKind::filled, parent);
    (*apply)->setObjectName(u"tenderApply"_s);
    (*apply)->setIcon(lineIcon(LineIcon::check, appliedTheme().colors().onPrimary));
    row->addWidget(*apply);
    return row;
}

struct TenderActionButtons {
    QPushButton *apply = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *remove = nullptr; // null when there is nothing to remove
};

// What both tender dialogs wire the same way: the amount field and its shortcuts, the actions,
// and the controller's change and finish.
template<typename Controller>
void connectTenderDialog(QDialog *dialog, Controller &controller, const TenderAmountWidgets &w,
                         TenderActionButtons buttons, std::function<void()> refresh)
{
    QObject::connect(w.amount, &QLineEdit::textChanged, dialog,
                     [&controller, refresh](const QString &text) {
                         controller.amount().setAmountText(text);
                         refresh();
                     });
    QObject::connect(w.amount, &QLineEdit::returnPressed, dialog,
                     [&controller] { controller.apply(); });
    QObject::connect(w.fullAmount, &QPushButton::clicked, dialog,
                     [&controller] { controller.useFullAmount(); });
    QObject::connect(w.orderTotal, &QPushButton::clicked, dialog,
                     [&controller] { controller.useOrderTotal(); });
    QObject::connect(buttons.apply, &QPushButton::clicked, dialog,
                     [&controller] { controller.apply(); });
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    if (buttons.remove)
        QObject::connect(buttons.remove, &QPushButton::clicked, dialog,
                         [&controller] { controller.remove(); });
    controller.setOnChanged(std::move(refresh));
    controller.setOnFinished([dialog] { dialog->accept(); });
}

// A popup closes on a press outside it; as a dialog that is a cancel.
void tenderDialogFlags(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
}

void centreTenderDialog(QDialog *dialog)
{
    const QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!window)
        return;
    dialog->adjustSize();
    const QRect area = window->geometry();
    dialog->move(area.x() + (area.width() - dialog->width()) / 2,
                 area.y() + std::max(0, (area.height() - dialog->height()) / 2));
}

// What both dialogs start with: name, window kind, width, margins and the title row.
QVBoxLayout *tenderDialogRoot(QDialog *dialog, QWidget *parent, const QString &name, LineIcon icon,
                              const QString &title)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    tenderDialogFlags(dialog);
    sizeTenderDialog(dialog, parent);
    const int side = tenderSideMargin(parent);
    auto *root = new QVBoxLayout(dialog);
    root->setContentsMargins(side, 20, side, 16);
    root->setSpacing(12);
    root->addLayout(tenderTitleRow(icon, title, dialog));
    return root;
}

} // namespace

// --- Filters -------------------------------------------------------------------------------

UpperCaseTextFormatter::UpperCaseTextFormatter(QObject *parent)
    : QValidator(parent)
{}

QValidator::State UpperCaseTextFormatter::validate(QString &input, int &pos) const
{
    input = input.toUpper();
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
}

GiftCardCodeFilter::GiftCardCodeFilter(QObject *parent)
    : QValidator(parent)
    , m_upperCase(new UpperCaseTextFormatter(this))
{}

QValidator::State GiftCardCodeFilter::validate(QString &input, int &pos) const
{
    // The cursor moves back by the characters dropped before it.
    const QString before = giftCardCodeKeptPart(input.left(pos));
    input = giftCardCodeKeptPart(input);
    pos = static_cast<int>(before.size());
    return m_upperCase->validate(input, pos);
}

TenderAmountFilter::TenderAmountFilter(QObject *parent)
    : QValidator(parent)
{}

QValidator::State TenderAmountFilter::validate(QString &input, int &pos) const
{
    const QString kept = tenderAmountKeptPart(input);
    if (kept.size() != input.size()) {
        input = kept;
        pos = std::min(pos, static_cast<int>(kept.size()));
    }
    return Acceptable;
}

// --- GiftCardDialog --------------------------------------------------------------------------

GiftCardDialog::GiftCardDialog(std::shared_ptr<GiftCardRepository> repository, QString currency,
                               std::optional<AppliedGiftCard> applied, double amountToCover,
                               QWidget *parent)
    : QDialog(parent)
    , m_controller(std::make_unique<GiftCardEntryController>(
          std::move(repository), std::move(currency), std::move(applied), amountToCover))
{
    const ColorScheme &colors = appliedTheme().colors();
    const GiftCardEntryController &c = *m_controller;
    QVBoxLayout *root =
        tenderDialogRoot(this, parent, u"giftCardDialog"_s, LineIcon::giftCard, u"Gift Card"_s);
    root->addLayout(tenderOrderTotalRow(c.amount().orderTotalText(), this));

    root->addWidget(plainLabel(u"Gift Card Code"_s, this));
    auto *codeRow = new QHBoxLayout;
    m_code = new QLineEdit(c.codeText(), this);
    m_code->setObjectName(u"giftCardCode"_s);
    m_code->setPlaceholderText(u"Enter gift card code"_s);
    m_code->addAction(lineIcon(LineIcon::barcodeScanner, colors.onSurfaceVariant),
                      QLineEdit::LeadingPosition);
    m_code->setValidator(new GiftCardCodeFilter(m_code));
    m_code->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    codeRow->addWidget(m_code, 1);
    m_changeCode = new QToolButton(this);
    m_changeCode->setIcon(lineIcon(LineIcon::note, colors.primary));
    m_changeCode->setIconSize(QSize(22, 22));
    m_changeCode->setObjectName(u"giftCardChangeCode"_s);
    m_changeCode->setToolTip(u"Change code"_s);
    m_changeCode->setAutoRaise(true);
    codeRow->addWidget(m_changeCode);
    root->addLayout(codeRow);
    m_validate = tenderButton(u"Validate"_s, ButtonKind::filled, this);
    m_validate->setObjectName(u"giftCardValidate"_s);
    m_validate->setIcon(lineIcon(LineIcon::check, colors.onPrimary));
    root->addWidget(m_validate);

    m_amount = tenderAmountSection(u"Valid Gift Card"_s, c.amount().currency(), this);
    root->addWidget(m_amount.section);
    m_errorBox = tenderErrorBox(&m_error, this);
    root->addWidget(m_errorBox);
    root->addLayout(tenderActions(&m_remove, &m_cancel, &m_apply, c.canRemove(), this));

    auto validate = [this] {
        m_controller->tasks().start(m_controller->validate(), u"[GiftCard]"_s);
    };
    connect(m_code, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setCodeText(text); });
    connect(m_code, &QLineEdit::returnPressed, this, validate);
    connect(m_validate, &QPushButton::clicked, this, validate);
    connect(m_changeCode, &QToolButton::clicked, this, [this] {
        m_controller->changeCode();
        m_code->setFocus();
    });
    connectTenderDialog(this, *m_controller, m_amount, {m_apply, m_cancel, m_remove},
                        [this] { refresh(); });
    refresh();
    if (!c.codeLocked()) {
        QTimer::singleShot(0, m_code, [field = QPointer<QLineEdit>(m_code)] {
            if (field)
                field->setFocus();
        });
    }
}

GiftCardDialog::~GiftCardDialog()
{
    m_controller->close();
}

void GiftCardDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreTenderDialog(this);
}

void GiftCardDialog::refresh()
{
    const GiftCardEntryController &c = *m_controller;
    m_code->setEnabled(!c.codeLocked());
    m_changeCode->setVisible(c.codeLocked());
    m_validate->setVisible(!c.codeLocked());
    m_validate->setEnabled(!c.validating());
    m_validate->setText(c.validating() ? u"Validating..."_s : u"Validate"_s);
    const bool section = c.showsAmountSection();
    m_amount.section->setVisible(section);
    m_apply->setVisible(section);
    if (section)
        refreshTenderAmount(m_amount, c.amount(), c.valid(), c.balance(), c.balanceLine(),
                            c.helperText());
    showTenderError(m_errorBox, m_error, c.error(), true);
    if (isVisible())
        adjustSize();
}

void GiftCardDialog::done(int result)
{
    m_controller->close();
    QDialog::done(result);
}

// --- StoreCreditDialog -----------------------------------------------------------------------

StoreCreditDialog::StoreCreditDialog(std::shared_ptr<StoreCreditRepository> repository,
                                     QString currency, CustomerModel customer,
                                     std::optional<AppliedStoreCredit> applied,
                                     double amountToCover, QWidget *parent)
    : QDialog(parent)
    , m_controller(std::make_unique<StoreCreditEntryController>(
          std::move(repository), std::move(currency), std::move(customer), std::move(applied),
          amountToCover))
{
    const ColorScheme &colors = appliedTheme().colors();
    const StoreCreditEntryController &c = *m_controller;
    QVBoxLayout *root =
        tenderDialogRoot(this, parent, u"storeCreditDialog"_s, LineIcon::wallet, u"Store Credit"_s);

    auto *card = new QFrame(this);
    card->setObjectName(u"storeCreditCustomer"_s);
    card->setStyleSheet(u"#storeCreditCustomer { border: 1px solid %1; border-radius: 8px; }"_s.arg(
        colors.outlineVariant.name()));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->addWidget(tenderIcon(LineIcon::person, colors.primary, 32, card));
    auto *cardText = new QVBoxLayout;
    cardText->setSpacing(2);
    cardText->addWidget(tenderBold(c.customerName(), card));
    if (c.customer().email() && !c.customer().email()->isEmpty()) {
        auto *email = plainLabel(*c.customer().email(), card);
        email->setProperty("muted", true);
        cardText->addWidget(email);
    }
    cardRow->addLayout(cardText, 1);
    root->addWidget(card);
    root->addLayout(tenderOrderTotalRow(c.amount().orderTotalText(), this));

    m_loading = new QWidget(this);
    auto *loadingRow = new QHBoxLayout(m_loading);
    loadingRow->setContentsMargins(0, 8, 0, 8);
    auto *spinner = new QProgressBar(m_loading);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 6);
    loadingRow->addWidget(spinner);
    loadingRow->addWidget(plainLabel(u"Checking store credit balance..."_s, m_loading), 1);
    root->addWidget(m_loading);

    m_amount = tenderAmountSection(u"Store Credit Available"_s, c.amount().currency(), this);
    root->addWidget(m_amount.section);

    m_emptyState = new QWidget(this);
    auto *emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->addWidget(tenderIcon(LineIcon::wallet, colors.onSurfaceVariant, 56, m_emptyState),
                           0, Qt::AlignHCenter);
    m_emptyMessage = plainLabel(QString(), m_emptyState);
    m_emptyMessage->setObjectName(u"storeCreditMessage"_s);
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    emptyLayout->addWidget(m_emptyMessage);
    root->addWidget(m_emptyState);

    m_errorBox = tenderErrorBox(&m_error, this);
    root->addWidget(m_errorBox);
    root->addLayout(tenderActions(&m_remove, &m_cancel, &m_apply, c.canRemove(), this));

    connectTenderDialog(this, *m_controller, m_amount, {m_apply, m_cancel, m_remove},
                        [this] { refresh(); });
    refresh();
}

StoreCreditDialog::~StoreCreditDialog()
{
    m_controller->close();
}

void StoreCreditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreTenderDialog(this);
    // The lookup starts once the dialog is up, unless an applied credit was given.
    if (!m_lookupStarted && m_controller->needsLookup()) {
        m_lookupStarted = true;
        m_controller->tasks().start(m_controller->lookup(), u"[StoreCredit]"_s);
    }
}

void StoreCreditDialog::refresh()
{
    const StoreCreditEntryController &c = *m_controller;
    m_loading->setVisible(c.loading());
    const bool section = c.showsAmountSection();
    m_amount.section->setVisible(section);
    m_apply->setVisible(section);
    if (section)
        refreshTenderAmount(m_amount, c.amount(), c.valid(), c.balance(), c.balanceLine(),
                            c.helperText());
    m_emptyState->setVisible(c.showsEmptyState());
    m_emptyMessage->setText(c.message().value_or(QString()));
    showTenderError(m_errorBox, m_error, c.message(), c.showsErrorBox());
    if (isVisible())
        adjustSize();
}

void StoreCreditDialog::done(int result)
{
    m_controller->close();
    QDialog::done(result);
}

// --- Opening -------------------------------------------------------------------------------

QCoro::Task<GiftCardDialogResult> showGiftCardDialog(QWidget *parent, ProviderContainer &container,
                                                     QString currency,
                                                     std::optional<AppliedGiftCard> applied,
                                                     double amountToCover)
{
    QPointer<GiftCardDialog> dialog(new GiftCardDialog(container.read(giftCardRepositoryProvider),
                                                       std::move(currency), std::move(applied),
                                                       amountToCover, parent));
    co_await showModal(dialog.data());
    const GiftCardDialogResult result =
        dialog ? dialog->controller().result() : GiftCardDialogResult::cancelled();
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

QCoro::Task<StoreCreditDialogResult>
showStoreCreditDialog(QWidget *parent, ProviderContainer &container, QString currency,
                      CustomerModel customer, std::optional<AppliedStoreCredit> applied,
                      double amountToCover)
{
    QPointer<StoreCreditDialog> dialog(
        new StoreCreditDialog(container.read(storeCreditRepositoryProvider), std::move(currency),
                              std::move(customer), std::move(applied), amountToCover, parent));
    co_await showModal(dialog.data());
    const StoreCreditDialogResult result =
        dialog ? dialog->controller().result() : StoreCreditDialogResult::cancelled();
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

} // namespace kelvra

#include "moc_gift_card_dialogs.cpp"
