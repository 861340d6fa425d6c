#include "features/register/ui/weight_entry_dialog.h"

#include "features/cart/state/cart_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/decimal_keypad.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kWeightDialogMaxWidth = 500;
constexpr int kWeightDialogWindowMargin = 16;
const QColor kWeightDialogGreen(0x2E, 0x7D, 0x32);
const QColor kWeightDialogOrange(0xEF, 0x6C, 0x00);

QLabel *weightDialogIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

// Set on every label and button whose width follows its text, so the width is measured in
// the font it is drawn in.
void weightDialogFont(QWidget *widget, int pixelSize, bool bold = false)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

WeightEntryDialog::WeightEntryDialog(WeightEntryProductInfo info, VariantModel variant,
                                     QString currency, std::shared_ptr<ScaleService> scale,
                                     WeightEntryController::LineSink addLine, QWidget *parent)
    : QDialog(parent)
{
    m_controller = std::make_unique<WeightEntryController>(
        std::move(info), std::move(variant), std::move(currency), std::move(scale),
        std::move(addLine),
        [this](const QString &text, WeightEntryTone tone) { showMessage(text, tone); });
    const WeightEntryController &c = *m_controller;
    const auto &colors = appliedTheme().colors();

    setObjectName(u"weightEntryDialog"_s);
    setWindowTitle(c.title());
    // Within the window it opens over, with a margin on each side.
    const QWidget *window = parent ? parent->window() : nullptr;
    const int roomWidth = window ? window->width() - 2 * kWeightDialogWindowMargin : 0;
    setMaximumWidth(roomWidth > 0 ? std::min(kWeightDialogMaxWidth, roomWidth)
                                  : kWeightDialogMaxWidth);
    if (const QScreen *screen = parent ? parent->screen() : nullptr) {
        int height = int(screen->availableGeometry().height() * 0.9);
        if (window && window->height() > 2 * kWeightDialogWindowMargin)
            height = std::min(height, window->height() - 2 * kWeightDialogWindowMargin);
        setMaximumHeight(height);
    }
    setFocusPolicy(Qt::StrongFocus);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);
    root->setSpacing(12);

    // Title row.
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(weightDialogIcon(LineIcon::dialpad, colors.primary, 28, this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(c.title(), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    auto *subtitle = new QLabel(c.subtitle(), this);
    subtitle->setStyleSheet(u"color: %1;"_s.arg(colors.onSurfaceVariant.name()));
    titles->addWidget(subtitle);
    titleRow->addLayout(titles, 1);
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(u"weightEntryClose"_s);
    closeButton->setIcon(lineIcon(LineIcon::close, colors.onSurface));
    closeButton->setToolTip(tr("Close"));
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(closeButton, 0, Qt::AlignTop);
    root->addLayout(titleRow);

    // The middle scrolls; the title and the buttons stay.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *body = new QWidget(scroll);
    auto *middle = new QVBoxLayout(body);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(12);

    auto *product = new QFrame(body);
    product->setObjectName(u"weightEntryProduct"_s);
    product->setStyleSheet(
        u"#weightEntryProduct { border: 1px solid %1; border-radius: 8px; }"_s.arg(
            colors.outlineVariant.name()));
    auto *productRow = new QHBoxLayout(product);
    // The product's photo from the image cache; the package glyph while it loads or when
    // there is none.
    auto *tile = new CachedProductImage(product);
    tile->setObjectName(u"weightEntryPicture"_s);
    tile->setBoxSize(48, 48);
    tile->setCornerRadius(6);
    tile->setPlaceholderIcon(LineIcon::productBox);
    tile->setIconSize(24);
    tile->setImageUrl(c.info().imageUrl);
    productRow->addWidget(tile);
    auto *productText = new QVBoxLayout;
    auto *name = plainLabel(QString(), product);
    name->setText(name->fontMetrics().elidedText(c.info().name, Qt::ElideRight, 360));
    name->setToolTip(c.info().name);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    name->setFont(nameFont);
    productText->addWidget(name);
    productText->addWidget(plainLabel(c.unitPriceText(), product));
    productRow->addLayout(productText, 1);
    middle->addWidget(product);

    auto *reading = new QFrame(body);
    reading->setObjectName(u"weightEntryReading"_s);
    reading->setStyleSheet(u"#weightEntryReading { background: %1; border-radius: 8px; }"_s.arg(
        colors.surfaceContainerHighest.name()));
    auto *readingLayout = new QVBoxLayout(reading);
    readingLayout->setAlignment(Qt::AlignHCenter);
    m_weight = new QLabel(reading);
    m_weight->setObjectName(u"weightEntryWeight"_s);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(36);
    digits.setBold(true);
    m_weight->setFont(digits);
    m_weight->setAlignment(Qt::AlignCenter);
    readingLayout->addWidget(m_weight);
    m_tareRow = new QWidget(reading);
    auto *tareLayout = new QHBoxLayout(m_tareRow);
    tareLayout->setContentsMargins(0, 0, 0, 0);
    m_tare = new QLabel(m_tareRow);
    m_net = new QLabel(m_tareRow);
    tareLayout->addStretch();
    tareLayout->addWidget(m_tare);
    tareLayout->addWidget(new QLabel(u"|"_s, m_tareRow));
    tareLayout->addWidget(m_net);
    tareLayout->addStretch();
    weightDialogFont(m_tare, 14);
    weightDialogFont(m_net, 14);
    readingLayout->addWidget(m_tareRow);
    m_total = new QLabel(reading);
    m_total->setObjectName(u"weightEntryTotal"_s);
    m_total->setAlignment(Qt::AlignCenter);
    m_total->setStyleSheet(
        u"background: %1; color: %2; border-radius: 14px; padding: 4px 16px;"
        u" font-weight: bold;"_s.arg(colors.primary.name(), colors.onPrimary.name()));
    weightDialogFont(m_total, 16, true);
    readingLayout->addWidget(m_total, 0, Qt::AlignHCenter);
    middle->addWidget(reading);

    auto *statusRow = new QHBoxLayout;
    const bool connected = c.weighed() && c.scaleConnected();
    const QColor chipColor = connected ? kWeightDialogGreen : kWeightDialogOrange;
    const LineIcon chipIcon =
        connected ? LineIcon::check : (c.weighed() ? LineIcon::warning : LineIcon::note);
    auto *chip = new QFrame(body);
    chip->setObjectName(u"weightEntryChip"_s);
    chip->setStyleSheet(
        u"#weightEntryChip { border: 1px solid %1; border-radius: 12px; }"_s.arg(chipColor.name()));
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(8, 2, 10, 2);
    chipLayout->addWidget(weightDialogIcon(chipIcon, chipColor, 16, chip));
    m_status = new QLabel(c.statusText(), chip);
    m_status->setStyleSheet(u"color: %1;"_s.arg(chipColor.name()));
    weightDialogFont(m_status, 13);
    chipLayout->addWidget(m_status);
    statusRow->addWidget(chip);
    statusRow->addStretch();
    m_tareButton = new QPushButton(body);
    m_tareButton->setObjectName(u"weightEntryTare"_s);
    m_tareButton->setFocusPolicy(Qt::NoFocus);
    m_tareButton->setVisible(c.weighed());
    weightDialogFont(m_tareButton, 14);
    connect(m_tareButton, &QPushButton::clicked, this, [this] { m_controller->toggleTare(); });
    statusRow->addWidget(m_tareButton);
    middle->addLayout(statusRow);

    m_keypad = new DecimalKeypad(DecimalKeypadRules{3, 9}, body);
    for (int digit = 0; digit <= 9; ++digit) {
        connect(m_keypad->key(QString::number(digit)), &QPushButton::clicked, this,
                [this, digit] { m_controller->appendDigit(digit); });
    }
    connect(m_keypad->key(u"."_s), &QPushButton::clicked, this,
            [this] { m_controller->appendPoint(); });
    connect(m_keypad->key(u"backspace"_s), &QPushButton::clicked, this,
            [this] { m_controller->backspace(); });
    middle->addWidget(m_keypad);
    middle->addStretch();
    scroll->setWidget(body);
    // Only ever scrolls up and down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel, 1);
    m_add = new QPushButton(this);
    m_add->setObjectName(u"weightEntryAdd"_s);
    m_add->setFocusPolicy(Qt::NoFocus);
    m_add->setAutoDefault(false);
    m_add->setIcon(lineIcon(LineIcon::cart, Qt::white));
    m_add->setStyleSheet(u"QPushButton { background: %1; color: white; border-radius: 6px;"
                         u" padding: 8px; font-weight: bold; }"
                         u" QPushButton:disabled { background: %2; color: %3; }"_s.arg(
                             kWeightDialogGreen.name(), colors.surfaceContainerHighest.name(),
                             colors.onSurfaceVariant.name()));
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_controller->add())
            accept();
    });
    buttons->addWidget(m_add, 2);
    root->addLayout(buttons);

    m_controller->setOnChanged([this] { refresh(); });
    refresh();
    setFocus();

    // A scroll area asks for a small width of its own, which opened the dialog cutting off
    // the keypad: the middle never gets narrower than what it holds, and the dialog opens as
    // wide as it may.
    ensurePolished();
    refresh();
    const QMargins outer = root->contentsMargins();
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setMinimumWidth(std::min(body->minimumSizeHint().width() + bar,
                                     maximumWidth() - outer.left() - outer.right()));
    resize(maximumWidth(), std::min(sizeHint().height(), maximumHeight()));
}

WeightEntryDialog::~WeightEntryDialog()
{
    m_controller->setOnChanged({});
}

void WeightEntryDialog::refresh()
{
    const WeightEntryController &c = *m_controller;
    m_weight->setText(c.weightText());
    m_tareRow->setVisible(c.weighed() && c.tare() > 0);
    m_tare->setText(c.tareText());
    m_net->setText(c.netText());
    m_total->setText(c.totalText());
    m_tareButton->setText(c.tareButtonText());
    m_add->setText(c.addButtonText());
    m_add->setEnabled(c.canAdd());
    // The theme's letter spacing and padding are not in the plain size hint.
    for (QWidget *fitted : std::initializer_list<QWidget *>{m_tare, m_net, m_total, m_status})
        fitted->setMinimumWidth(
            fitted->fontMetrics().horizontalAdvance(static_cast<QLabel *>(fitted)->text()) + 24);
    m_tareButton->setMinimumWidth(
        m_tareButton->fontMetrics().horizontalAdvance(m_tareButton->text()) + 40);
    // Never squeezed below the theme's height for its text when the middle has to scroll.
    m_tareButton->setMinimumHeight(std::max(36, m_tareButton->sizeHint().height()));
}

void WeightEntryDialog::showMessage(const QString &text, WeightEntryTone tone)
{
    const bool error = tone == WeightEntryTone::error;
    SnackBar::show(this, text,
                   liftedSnackOptions(error ? SnackBarTone::error : SnackBarTone::warning,
                                      error ? LineIcon::error : LineIcon::warning));
}

void WeightEntryDialog::keyPressEvent(QKeyEvent *event)
{
    switch (m_controller->handleKey(event->key())) {
    case WeightEntryKeyAction::added:
        accept();
        break;
    case WeightEntryKeyAction::closed:
        reject();
        break;
    case WeightEntryKeyAction::none:
        break;
    }
    event->accept();
}

void WeightEntryDialog::done(int result)
{
    // However it closes, the scale is let go and nothing after this changes the dialog.
    m_controller->close();
    QDialog::done(result);
}

QCoro::Task<std::optional<WeightEntryResult>> showWeightEntryDialog(QWidget *parent,
                                                                    ProviderContainer &container,
                                                                    WeightEntryProductInfo info,
                                                                    VariantModel variant)
{
    const AuthState auth = container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    const QString currency = store && store->currency() ? *store->currency() : QString();
    std::weak_ptr<CartNotifier> cart = container.notifier(cartProvider);
    QPointer<WeightEntryDialog> dialog(new WeightEntryDialog(
        std::move(info), std::move(variant), currency, container.read(scaleServiceProvider),
        [cart](const WeightEntryLine &line) {
            if (const auto holder = cart.lock())
                holder->addWeightBasedItem(line.imageUrl, line.productTitle, line.variant,
                                           line.unitCode, line.unitPrice, line.enteredQuantity);
        },
        parent));
    const int outcome = co_await showModal(dialog.data());
    if (dialog)
        dialog->deleteLater();
    if (outcome == QDialog::Accepted)
        co_return WeightEntryResult{};
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_weight_entry_dialog.cpp"
