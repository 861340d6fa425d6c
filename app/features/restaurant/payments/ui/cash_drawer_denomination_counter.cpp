#include "features/restaurant/payments/ui/cash_drawer_denomination_counter.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCashCounterFieldWidth = 56;
constexpr int kCashCounterMaxDigits = 5;

QLabel *cashCounterLabel(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QString::fromLatin1(style));
    return label;
}

// A coin's mark: a small filled dot.
QPixmap cashCounterCoinDot(const QColor &color, qreal ratio)
{
    const int size = 20;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(6, 6, 8, 8));
    return pixmap;
}

// "MVR 500" for a whole value, "MVR 0.50" otherwise.
QString cashCounterValueLabel(const QString &currency, qint64 cents)
{
    const QString key = cashDrawerDenominationKey(cents);
    return currency + u' ' + (key.contains(u'.') ? formatAmountCents(cents) : key);
}

} // namespace

CashDrawerDenominationCounter::CashDrawerDenominationCounter(const DenominationPreset &preset,
                                                             Changed changed,
                                                             const Json &initialCounts,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_currency(preset.currency())
    , m_values(preset.allCents())
    , m_changed(std::move(changed))
{
    setObjectName(u"cashDrawerDenominationCounter"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    QLabel *denominationHead = cashCounterLabel(u"Denomination"_s, "labelMedium", this);
    QLabel *countHead = cashCounterLabel(u"Count"_s, "labelMedium", this);
    QLabel *subtotalHead = cashCounterLabel(u"Subtotal"_s, "labelMedium", this);
    countHead->setAlignment(Qt::AlignHCenter);
    subtotalHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(denominationHead, 0, 0, 1, 2);
    grid->addWidget(countHead, 0, 2, 1, 3);
    grid->addWidget(subtotalHead, 0, 5);
    grid->addWidget(divider(this), 1, 0, 1, 6);
    QGridLayout *rows = grid;
    const auto *digitsOnly = new QRegularExpressionValidator(
        QRegularExpression(u"\\d{0,%1}"_s.arg(kCashCounterMaxDigits)), this);
    const QList<qint64> &bills = preset.billCents();
    const QList<int> initialCountList = cashDrawerCountsFromJson(m_values, initialCounts);
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const qint64 value = m_values.at(i);
        const QString key = cashDrawerDenominationKey(value);
        const int gridRow = static_cast<int>(i) + 2;
        Row row;
        row.value = value;
        row.count = initialCountList.at(i);

        auto *icon = new QLabel(this);
        icon->setPixmap(
            std::find(bills.begin(), bills.end(), value) != bills.end()
                ? lineIconPixmap(LineIcon::payments, colors.primary, 20, devicePixelRatioF())
                : cashCounterCoinDot(colors.onSurfaceVariant, devicePixelRatioF()));
        rows->addWidget(icon, gridRow, 0);
        rows->addWidget(
            cashCounterLabel(cashCounterValueLabel(m_currency, value), "bodyMedium", this), gridRow,
            1);

        row.minus = makeButton(ButtonKind::text, QString(), this);
        row.minus->setObjectName(u"cashCountMinus_"_s + key);
        row.minus->setIcon(lineIcon(LineIcon::minus, colors.primary, colors.outline));
        row.minus->setToolTip(u"One less"_s);
        row.minus->setAutoDefault(false);
        rows->addWidget(row.minus, gridRow, 2);

        row.field = new QLineEdit(QString::number(row.count), this);
        row.field->setObjectName(u"cashCount_"_s + key);
        row.field->setAlignment(Qt::AlignHCenter);
        row.field->setValidator(digitsOnly);
        row.field->setMaxLength(kCashCounterMaxDigits);
        row.field->setInputMethodHints(Qt::ImhDigitsOnly);
        row.field->setFixedWidth(kCashCounterFieldWidth);
        rows->addWidget(row.field, gridRow, 3);

        row.plus = makeButton(ButtonKind::text, QString(), this);
        row.plus->setObjectName(u"cashCountPlus_"_s + key);
        row.plus->setIcon(lineIcon(LineIcon::plus, colors.primary, colors.outline));
        row.plus->setToolTip(u"One more"_s);
        row.plus->setAutoDefault(false);
        rows->addWidget(row.plus, gridRow, 4);

        row.subtotal = cashCounterLabel(QString(), "bodyMedium", this);
        row.subtotal->setObjectName(u"cashCountSubtotal_"_s + key);
        row.subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows->addWidget(row.subtotal, gridRow, 5);
        m_rows.append(row);

        connect(row.minus, &QPushButton::clicked, this, [this, i] { step(i, -1); });
        connect(row.plus, &QPushButton::clicked, this, [this, i] { step(i, 1); });
        // Typing keeps the text as typed: an empty field counts as 0.
        connect(row.field, &QLineEdit::textEdited, this, [this, i](const QString &text) {
            m_rows[i].count = text.toInt();
            m_edited = true;
            refresh();
            report();
        });
    }
    column->addLayout(grid);
    column->addWidget(divider(this));

    auto *totalRow = new QHBoxLayout;
    QLabel *totalHead = cashCounterLabel(u"Total"_s, "titleSmall", this);
    m_total = cashCounterLabel(QString(), "titleSmall", this);
    m_total->setObjectName(u"cashCountTotal"_s);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_total->font();
    bold.setBold(true);
    totalHead->setFont(bold);
    m_total->setFont(bold);
    totalRow->addWidget(totalHead);
    totalRow->addStretch(1);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);
    refresh();
}

Json CashDrawerDenominationCounter::counts() const
{
    QList<int> counts;
    for (const Row &row : m_rows)
        counts << row.count;
    return cashDrawerCountsJson(m_values, counts);
}

qint64 CashDrawerDenominationCounter::totalCents() const
{
    QList<int> counts;
    for (const Row &row : m_rows)
        counts << row.count;
    return cashDrawerCountedCents(m_values, counts);
}

void CashDrawerDenominationCounter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // After the first frame, and only while still shown.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            report();
    });
}

void CashDrawerDenominationCounter::step(qsizetype row, int by)
{
    Row &changed = m_rows[row];
    changed.count = std::max(0, changed.count + by);
    m_edited = true;
    changed.field->setText(QString::number(changed.count));
    changed.field->setCursorPosition(static_cast<int>(changed.field->text().size()));
    refresh();
    report();
}

void CashDrawerDenominationCounter::refresh()
{
    for (const Row &row : m_rows) {
        row.minus->setEnabled(row.count > 0);
        row.subtotal->setText((Money::fromCents(row.value) * row.count).amountText());
    }
    m_total->setText(m_currency + u' ' + formatAmountCents(totalCents()));
}

void CashDrawerDenominationCounter::report()
{
    if (m_changed)
        m_changed(counts(), totalCents());
}

} // namespace kelvra
