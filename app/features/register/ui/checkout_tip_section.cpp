#include "features/register/ui/checkout_tip_section.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/checkout_tip.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace kelvra {

namespace {

QColor checkoutTipBlend(const QColor &from, const QColor &to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

} // namespace

TipButton::TipButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent)
{
    setObjectName(QStringLiteral("tipButton"));
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = this->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(150);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { paintLook(value.toReal()); });
    paintLook(0);
}

void TipButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    const qreal target = selected ? 1.0 : 0.0;
    m_fade->stop();
    if (!isVisible()) {
        paintLook(target);
        return;
    }
    m_fade->setStartValue(m_share);
    m_fade->setEndValue(target);
    m_fade->start();
}

void TipButton::paintLook(qreal selectedShare)
{
    m_share = selectedShare;
    const ColorScheme &colors = appliedTheme().colors();
    const QColor fill = checkoutTipBlend(colors.surface, colors.secondary, selectedShare);
    const QColor text = checkoutTipBlend(colors.onSurface, colors.onSecondary, selectedShare);
    QColor border = checkoutTipBlend(colors.outlineVariant, colors.secondary, selectedShare);
    setStyleSheet(QStringLiteral("QPushButton#tipButton { background-color: %1; color: %2; "
                                 "border: 1px solid %3; border-radius: 8px; padding: 6px 4px; }")
                      .arg(fill.name(), text.name(), border.name()));
}

CustomTipDialog::CustomTipDialog(const QString &currency, const QString &prefill, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("customTipDialog"));
    setWindowTitle(QStringLiteral("Custom Tip"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::premium, colors.secondary, 22, devicePixelRatioF()));
    titleRow->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Custom Tip"), this);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto *label = new QLabel(QStringLiteral("Tip Amount"), this);
    label->setProperty("textStyle", QStringLiteral("labelMedium"));
    column->addWidget(label);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    auto *prefix = new QLabel(currency + QLatin1Char(' '), this);
    prefix->setTextFormat(Qt::PlainText);
    fieldRow->addWidget(prefix);
    m_amount = new QLineEdit(prefill, this);
    m_amount->setObjectName(QStringLiteral("customTipAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setPlaceholderText(QStringLiteral("Tip Amount"));
    fieldRow->addWidget(m_amount, 1);
    column->addLayout(fieldRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    m_apply = makeButton(ButtonKind::filled, QStringLiteral("Apply"), this);
    m_apply->setAutoDefault(false);
    buttons->addWidget(m_apply);
    column->addLayout(buttons);

    const auto apply = [this] {
        m_result = parseCheckoutCustomTip(m_amount->text());
        accept();
    };
    connect(m_apply, &QPushButton::clicked, this, apply);
    connect(m_amount, &QLineEdit::returnPressed, this, apply);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(320);
    m_amount->setFocus();
}

CheckoutTipSection::CheckoutTipSection(ProviderContainer &container, CheckoutModel &model,
                                       QWidget *parent)
    : CheckoutOptionSection(container, model, parent)
{
    setObjectName(QStringLiteral("checkoutTipSection"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = static_cast<QVBoxLayout *>(layout());
    QHBoxLayout *header = addHeaderRow(LineIcon::premium, QStringLiteral("Tip"));
    m_clear = checkoutSectionTextButton(QStringLiteral("Clear"), std::nullopt, colors.error, this);
    m_clear->setObjectName(QStringLiteral("tipClear"));
    connect(m_clear, &QPushButton::clicked, this, [this] { clearCheckoutTip(m_model); });
    header->addWidget(m_clear);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    for (const int preset : kCheckoutTipPresets) {
        auto *tile = new TipButton(QString::number(preset) + QLatin1Char('%'), this);
        connect(tile, &QPushButton::clicked, this, [this, preset] {
            applyCheckoutTipPercentage(m_model, m_container.read(cartProvider).subtotal().toReal(),
                                       preset);
        });
        m_tiles.append(tile);
        tiles->addWidget(tile, 1);
    }
    auto *custom = new TipButton(QStringLiteral("Custom"), this);
    connect(custom, &QPushButton::clicked, this, [this] {
        if (!m_dialogOpen)
            m_tasks.start(showCustomTipDialog(), QStringLiteral("[CheckoutTipSection] custom tip"));
    });
    m_tiles.append(custom);
    tiles->addWidget(custom, 1);
    column->addLayout(tiles);

    m_summary = new QFrame(this);
    m_summary->setObjectName(QStringLiteral("tipSummary"));
    QColor tint = colors.secondary;
    tint.setAlphaF(0.12);
    m_summary->setStyleSheet(QStringLiteral("QFrame#tipSummary { background-color: %1; "
                                            "border-radius: 8px; }")
                                 .arg(tint.name(QColor::HexArgb)));
    auto *strip = new QHBoxLayout(m_summary);
    strip->setContentsMargins(12, 8, 12, 8);
    strip->setSpacing(8);
    m_summaryIcon = new QLabel(m_summary);
    m_summaryIcon->setPixmap(
        lineIconPixmap(LineIcon::checkCircle, colors.secondary, 18, devicePixelRatioF()));
    strip->addWidget(m_summaryIcon);
    m_summaryLabel = new QLabel(m_summary);
    m_summaryLabel->setTextFormat(Qt::PlainText);
    strip->addWidget(m_summaryLabel);
    strip->addStretch(1);
    m_summaryAmount = new QLabel(m_summary);
    m_summaryAmount->setObjectName(QStringLiteral("tipSummaryAmount"));
    m_summaryAmount->setTextFormat(Qt::PlainText);
    QFont bold = m_summaryAmount->font();
    bold.setWeight(QFont::DemiBold);
    m_summaryAmount->setFont(bold);
    m_summaryAmount->setStyleSheet(QStringLiteral("color: %1;").arg(colors.secondary.name()));
    strip->addWidget(m_summaryAmount);
    column->addWidget(m_summary);

    watchCartAndSession();
    refresh();
}

void CheckoutTipSection::refresh()
{
    const bool hasTip = checkoutHasTip(m_model);
    const ColorScheme &colors = appliedTheme().colors();
    paintHeader(hasTip ? colors.secondary : colors.onSurfaceVariant);
    m_clear->setVisible(hasTip);
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const bool selected = i < qsizetype(kCheckoutTipPresets.size())
                                  ? checkoutTipPresetSelected(m_model, kCheckoutTipPresets[i])
                                  : checkoutTipCustomSelected(m_model);
        m_tiles[i]->setSelected(selected);
    }
    m_summary->setVisible(hasTip);
    if (hasTip) {
        m_summaryLabel->setText(checkoutTipSummaryLabel(m_model));
        m_summaryAmount->setText(checkoutTipAmountText(m_model, currency()));
    }
}

QCoro::Task<void> CheckoutTipSection::showCustomTipDialog()
{
    QPointer<CheckoutTipSection> self(this);
    m_dialogOpen = true;
    QPointer<CustomTipDialog> dialog(
        new CustomTipDialog(currency(), checkoutCustomTipPrefill(m_model), window()));
    co_await showModal(dialog.data());
    const std::optional<double> typed = dialog ? dialog->answer() : std::nullopt;
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return;
    m_dialogOpen = false;
    if (typed)
        applyCheckoutCustomTip(m_model, *typed);
}

} // namespace kelvra

#include "moc_checkout_tip_section.cpp"
