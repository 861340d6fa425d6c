#include "features/register/ui/price_override_dialog.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/decimal_keypad.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kPriceOverrideOrange(0xEF, 0x6C, 0x00);
const QColor kPriceOverrideRed(0xC6, 0x28, 0x28);
// Kept free of the window's height for the dialog's title bar and a margin.
constexpr int kPriceOverrideFrameRoom = 48;

QLabel *priceOverrideIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

PriceOverrideDialog::PriceOverrideDialog(CartItem item, QString currency, QString staffName,
                                         bool permitted, PriceOverrideController::Actions actions,
                                         QWidget *parent)
    : QDialog(parent)
    , m_controller(std::make_unique<PriceOverrideController>(std::move(item), std::move(currency),
                                                             std::move(staffName), permitted,
                                                             std::move(actions)))
{
    const PriceOverrideController &c = *m_controller;
    const auto &colors = appliedTheme().colors();
    setObjectName(u"priceOverrideDialog"_s);
    setWindowTitle(tr("Override Price"));
    // Full width on a narrow window, else 400 wide content.
    const bool narrow = parent && parent->width() < 480;
    const int side = narrow ? 16 : 40;
    if (narrow)
        setFixedWidth(parent->width());
    else
        setFixedWidth(400 + 2 * side);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(side, 20, side, 16);
    root->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(priceOverrideIcon(LineIcon::offer, kPriceOverrideOrange, 26, this));
    auto *title = new QLabel(tr("Override Price"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    root->addLayout(titleRow);

    // Between the title and the buttons, the body scrolls when the window is too short for it.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"priceOverrideBody"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // The line.
    auto *card = new QFrame(this);
    card->setObjectName(u"priceOverrideCard"_s);
    card->setStyleSheet(u"#priceOverrideCard { border: 1px solid %1; border-radius: 8px; }"_s.arg(
        colors.outlineVariant.name()));
    auto *cardRow = new QHBoxLayout(card);
    auto *lineText = new QVBoxLayout;
    auto *name = plainLabel(c.item().displayTitle(), card);
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    lineText->addWidget(name);
    if (c.item().sku())
        lineText->addWidget(plainLabel(u"SKU: "_s + *c.item().sku(), card));
    cardRow->addLayout(lineText, 1);
    auto *prices = new QVBoxLayout;
    auto *reference = new QLabel(c.referencePriceText(), card);
    QFont referenceFont = bold;
    if (c.item().hasPriceOverride()) {
        referenceFont.setStrikeOut(true);
        referenceFont.setBold(false);
        reference->setProperty("muted", true);
    }
    reference->setFont(referenceFont);
    reference->setAlignment(Qt::AlignRight);
    prices->addWidget(reference);
    if (c.item().hasPriceOverride()) {
        auto *current = new QLabel(c.currentPriceText(), card);
        current->setFont(bold);
        current->setAlignment(Qt::AlignRight);
        QPalette palette = current->palette();
        palette.setColor(QPalette::WindowText, kPriceOverrideOrange);
        current->setPalette(palette);
        current->setMinimumWidth(current->fontMetrics().horizontalAdvance(current->text()) + 16);
        prices->addWidget(current);
    }
    cardRow->addLayout(prices);
    content->addWidget(card);

    if (c.permitted()) {
        auto *staffRow = new QHBoxLayout;
        staffRow->addWidget(priceOverrideIcon(LineIcon::adminShield, colors.primary, 18, this));
        staffRow->addWidget(plainLabel(c.staffLine(), this), 1);
        content->addLayout(staffRow);

        content->addWidget(new QLabel(c.priceLabel(), this));
        auto *priceRow = new QHBoxLayout;
        priceRow->addWidget(new QLabel(c.pricePrefix().trimmed(), this));
        m_price = new QLineEdit(c.priceText(), this);
        m_price->setObjectName(u"priceOverridePrice"_s);
        applyAmountFilter(m_price);
        priceRow->addWidget(m_price, 1);
        if (!c.unitSuffix().isEmpty())
            priceRow->addWidget(new QLabel(c.unitSuffix(), this));
        content->addLayout(priceRow);
        auto *keypad = new DecimalKeypad(DecimalKeypadRules{}, this);
        keypad->setTarget(m_price);
        content->addWidget(keypad);
        m_error = new QLabel(this);
        m_error->setProperty("error", true);
        m_error->setVisible(false);
        content->addWidget(m_error);

        content->addWidget(new QLabel(tr("Reason (required)"), this));
        auto *reasonRow = new QHBoxLayout;
        reasonRow->addWidget(priceOverrideIcon(LineIcon::note, colors.onSurfaceVariant, 18, this));
        m_reason = new QLineEdit(c.reasonText(), this);
        m_reason->setObjectName(u"priceOverrideReason"_s);
        m_reason->setPlaceholderText(tr("e.g., Price match, Damaged item, VIP customer"));
        reasonRow->addWidget(m_reason, 1);
        content->addLayout(reasonRow);

        auto *chips = new QGridLayout;
        int index = 0;
        for (const PriceOverrideQuickReason &reason : priceOverrideQuickReasons()) {
            auto *chip = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.primary),
                                    reason.label, this);
            connect(chip, &QPushButton::clicked, this, [this, reason] {
                m_controller->chooseQuickReason(reason);
                const QSignalBlocker quiet(m_reason);
                m_reason->setText(reason.reason);
            });
            chips->addWidget(chip, index / 2, index % 2);
            ++index;
        }
        content->addLayout(chips);

        connect(m_price, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_controller->setPriceText(text);
            showError();
        });
        // The keypad writes with setText, which textEdited does not see.
        connect(m_price, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (text != m_controller->priceText()) {
                m_controller->setPriceText(text);
                showError();
            }
        });
        connect(m_reason, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_controller->setReasonText(text);
            showError();
        });
        QTimer::singleShot(0, m_price, [field = QPointer<QLineEdit>(m_price)] {
            if (field) {
                field->setFocus();
                field->selectAll();
            }
        });
    } else {
        auto *refusal = new QFrame(this);
        refusal->setObjectName(u"priceOverrideRefusal"_s);
        refusal->setStyleSheet(
            u"#priceOverrideRefusal { background: %1; border-radius: 8px; }"_s.arg(
                QColor(0xFF, 0xEB, 0xEE).name()));
        auto *refusalRow = new QHBoxLayout(refusal);
        refusalRow->addWidget(priceOverrideIcon(LineIcon::lock, kPriceOverrideRed, 20, refusal));
        auto *text = new QLabel(PriceOverrideController::refusalText(), refusal);
        text->setWordWrap(true);
        refusalRow->addWidget(text, 1);
        content->addWidget(refusal);
    }

    auto *buttons = new QHBoxLayout;
    if (c.canReset()) {
        m_reset = new QPushButton(tr("Reset to Original"), this);
        m_reset->setObjectName(u"priceOverrideReset"_s);
        m_reset->setAutoDefault(false);
        m_reset->setStyleSheet(
            u"QPushButton { color: %1; background: transparent; border: 1px solid %1;"
            u" border-radius: 6px; padding: 8px 16px; }"_s.arg(kPriceOverrideRed.name()));
        connect(m_reset, &QPushButton::clicked, this, [this] {
            if (const auto done = m_controller->reset()) {
                m_confirmation = *done;
                accept();
            }
        });
        // On its own row so the three actions fit the 400 px content.
        auto *resetRow = new QHBoxLayout;
        resetRow->addWidget(m_reset);
        resetRow->addStretch();
        root->addLayout(resetRow);
    }
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    if (c.permitted()) {
        m_apply = new QPushButton(tr("Apply Override"), this);
        m_apply->setObjectName(u"priceOverrideApply"_s);
        m_apply->setStyleSheet(
            u"QPushButton { background: %1; color: white; border-radius: 6px;"
            u" padding: 8px 16px; font-weight: bold; }"_s.arg(kPriceOverrideOrange.name()));
        connect(m_apply, &QPushButton::clicked, this, [this] {
            if (const auto done = m_controller->apply()) {
                m_confirmation = *done;
                accept();
            } else {
                showError();
            }
        });
        buttons->addWidget(m_apply);
    }
    root->addLayout(buttons);

    // The theme's padding and letter spacing are not in the plain size hints.
    for (auto *button : findChildren<QPushButton *>()) {
        if (button->text().isEmpty() || qobject_cast<DecimalKeypad *>(button->parentWidget()))
            continue;
        button->setMinimumHeight(40);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 72);
    }
    for (auto *label : {reference, static_cast<QLabel *>(nullptr)}) {
        if (label)
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 16);
    }

    // As tall as the body wants, but no taller than the window it opens over (room left for
    // a title bar); the body gives up what does not fit and scrolls.
    ensurePolished();
    const QWidget *over = parent ? parent->window() : nullptr;
    int limit = screen() ? screen()->availableGeometry().height() : QWIDGETSIZE_MAX;
    if (over)
        limit = std::min(limit, over->height());
    limit -= kPriceOverrideFrameRoom;
    const int bodyHeight = body->sizeHint().height();
    scroll->setMinimumHeight(bodyHeight);
    const int whole = sizeHint().height();
    if (whole > limit)
        scroll->setMinimumHeight(std::max(0, bodyHeight - (whole - limit)));
    setMaximumHeight(std::max(limit, minimumSizeHint().height()));
}

void PriceOverrideDialog::showError()
{
    if (!m_error)
        return;
    const auto &error = m_controller->error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void PriceOverrideDialog::done(int result)
{
    m_controller->close();
    QDialog::done(result);
}

QCoro::Task<bool> showPriceOverrideDialog(QWidget *parent, ProviderContainer &container,
                                          CartItem item)
{
    const AuthState auth = container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    const QString currency = store && store->currency() ? *store->currency() : QString();
    const QString staffName = auth.staff() ? auth.staff()->name() : QString();
    std::weak_ptr<CartNotifier> cart = container.notifier(cartProvider);
    PriceOverrideController::Actions actions{
        [cart](const QString &id, const QString &reason, const Money &price) {
            if (const auto holder = cart.lock())
                holder->overrideItemPrice(id, reason, price);
        },
        [cart](const QString &id) {
            if (const auto holder = cart.lock())
                holder->resetItemPrice(id);
        }};
    QPointer<QWidget> anchor(parent);
    QPointer<PriceOverrideDialog> dialog(new PriceOverrideDialog(
        std::move(item), currency, staffName, mayOverridePrice(auth), std::move(actions), parent));
    const int outcome = co_await showModal(dialog.data());
    const QString confirmation = dialog ? dialog->confirmation() : QString();
    if (dialog)
        dialog->deleteLater();
    if (outcome != QDialog::Accepted)
        co_return false;
    if (anchor && !confirmation.isEmpty())
        SnackBar::show(anchor, confirmation,
                       liftedSnackOptions(SnackBarTone::warning, LineIcon::check));
    co_return true;
}

} // namespace kelvra

#include "moc_price_override_dialog.cpp"
