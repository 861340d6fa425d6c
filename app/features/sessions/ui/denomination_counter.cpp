#include "features/sessions/ui/denomination_counter.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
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

constexpr int kDenominationCountMaxDigits = 5;

QLabel *denominationLabel(const QString &text, const char *role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QString::fromLatin1(role));
    return label;
}

QString denominationMoney(const QString &currency, qint64 cents)
{
    return currency + u' ' + formatAmountCents(cents);
}

} // namespace

DenominationCounter::DenominationCounter(const QString &currency,
                                         const std::optional<DenominationCounts> &initial,
                                         const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_currency(currency)
{
    setObjectName(u"denominationCounter"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::calculator, colors.primary, 22, devicePixelRatioF()));
    header->addWidget(icon);
    QLabel *heading = denominationLabel(title, "titleMedium", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    header->addWidget(heading, 1);
    m_clear = makeButton(ButtonKind::text, u"Clear"_s, this);
    m_clear->setObjectName(u"denominationClearButton"_s);
    m_clear->setAutoDefault(false);
    m_clear->setIcon(lineIcon(LineIcon::close, colors.primary, colors.outline));
    connect(m_clear, &QPushButton::clicked, this, &DenominationCounter::clearAll);
    header->addWidget(m_clear);
    column->addLayout(header);
    column->addWidget(divider(this));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    const char *heads[] = {"Denom", "Count", "Subtotal"};
    for (int c = 0; c < 3; ++c) {
        QLabel *head = denominationLabel(QString::fromLatin1(heads[c]), "labelMedium", this);
        head->setProperty("muted", true);
        head->setAlignment(c == 0 ? Qt::AlignLeft : c == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        grid->addWidget(head, 0, c);
    }
    const QStringList texts = denominationFieldTexts(initial);
    const auto *digitsOnly = new QRegularExpressionValidator(
        QRegularExpression(u"\\d{0,%1}"_s.arg(kDenominationCountMaxDigits)), this);
    const QList<Denomination> &denominations = tillDenominations();
    for (qsizetype row = 0; row < denominations.size(); ++row) {
        const Denomination &denomination = denominations.at(row);
        const int gridRow = static_cast<int>(row) + 1;
        grid->addWidget(
            denominationLabel(m_currency + u' ' + denomination.text, "bodyMedium", this), gridRow,
            0);
        auto *field = new QLineEdit(texts.value(row), this);
        field->setObjectName(u"denominationCount_"_s + denomination.text);
        field->setPlaceholderText(u"0"_s);
        field->setAlignment(Qt::AlignHCenter);
        field->setMaxLength(kDenominationCountMaxDigits);
        field->setValidator(digitsOnly);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setFixedWidth(88);
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (m_clearing)
                return;
            refresh();
            emitChange();
        });
        grid->addWidget(field, gridRow, 1, Qt::AlignHCenter);
        m_fields.append(field);
        QLabel *subtotal = denominationLabel(QString(), "bodyMedium", this);
        subtotal->setObjectName(u"denominationSubtotal_"_s + denomination.text);
        subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(subtotal, gridRow, 2);
        m_subtotals.append(subtotal);
    }
    column->addLayout(grid);
    column->addWidget(divider(this));

    auto *totalRow = new QHBoxLayout;
    QLabel *totalCaption = denominationLabel(u"Total"_s, "titleMedium", this);
    totalRow->addWidget(totalCaption, 1);
    m_total = denominationLabel(QString(), "titleMedium", this);
    m_total->setObjectName(u"denominationTotal"_s);
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    m_total->setFont(totalFont);
    m_total->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name(QColor::HexArgb)));
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);
    refresh();
}

DenominationTally DenominationCounter::tally() const
{
    QStringList texts;
    for (const QLineEdit *field : m_fields)
        texts.append(field->text());
    return DenominationTally(texts);
}

QLineEdit *DenominationCounter::countField(const QString &denomination) const
{
    const QList<Denomination> &denominations = tillDenominations();
    for (qsizetype row = 0; row < denominations.size(); ++row) {
        if (denominations.at(row).text == denomination)
            return m_fields.value(row);
    }
    return nullptr;
}

QLabel *DenominationCounter::subtotalLabel(const QString &denomination) const
{
    const QList<Denomination> &denominations = tillDenominations();
    for (qsizetype row = 0; row < denominations.size(); ++row) {
        if (denominations.at(row).text == denomination)
            return m_subtotals.value(row);
    }
    return nullptr;
}

void DenominationCounter::refresh()
{
    const DenominationTally figures = tally();
    for (qsizetype row = 0; row < m_subtotals.size(); ++row) {
        QLabel *label = m_subtotals.at(row);
        const qint64 subtotal = figures.subtotalCents(row);
        label->setText(subtotal > 0 ? denominationMoney(m_currency, subtotal) : u"—"_s);
        setStyleProperty(label, "muted", subtotal <= 0);
    }
    m_total->setText(denominationMoney(m_currency, figures.totalCents()));
}

void DenominationCounter::emitChange()
{
    Q_EMIT changed(tally().result());
}

void DenominationCounter::clearAll()
{
    m_clearing = true;
    for (QLineEdit *field : m_fields)
        field->clear();
    m_clearing = false;
    refresh();
    emitChange();
}

DenominationCounterSheet::DenominationCounterSheet(QWidget *parent, const QString &currency,
                                                   const std::optional<DenominationCounts> &initial,
                                                   const QString &title)
    : BottomSheet(parent)
    , m_currency(currency)
    , m_current(DenominationTally::of(initial.value_or(DenominationCounts{})).result())
{
    setObjectName(u"denominationCounterSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel *heading = denominationLabel(title, "titleLarge", content);
    heading->setObjectName(u"denominationSheetTitle"_s);
    heading->setWordWrap(true);
    column->addWidget(heading);

    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_counter = new DenominationCounter(currency, initial, u"Count by denomination"_s);
    scroll->setWidget(m_counter);
    // As tall as the count needs, up to what the window leaves beside the title and buttons.
    const int room = parent && parent->window() ? parent->window()->height() * 9 / 10 - 200 : 240;
    scroll->setMinimumHeight(std::max(160, std::min(m_counter->sizeHint().height(), room)));
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, content);
    m_cancel->setObjectName(u"denominationCancelButton"_s);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel, 1);
    m_use = makeButton(ButtonKind::filled, QString(), content);
    m_use->setObjectName(u"denominationUseButton"_s);
    m_use->setAutoDefault(false);
    m_use->setIcon(lineIcon(LineIcon::check, colors.onPrimary, colors.outline));
    connect(m_use, &QPushButton::clicked, this, [this] {
        if (m_current.counts.isEmpty())
            return;
        m_taken = m_current;
        accept();
    });
    buttons->addWidget(m_use, 2);
    column->addLayout(buttons);
    setContent(content);

    connect(m_counter, &DenominationCounter::changed, this,
            [this](const DenominationCountResult &result) { showResult(result); });
    showResult(m_current);
}

void DenominationCounterSheet::showResult(const DenominationCountResult &result)
{
    m_current = result;
    const bool empty = result.counts.isEmpty();
    m_use->setEnabled(!empty);
    m_use->setText(empty ? u"Use this total"_s
                         : u"Use "_s + m_currency + u' ' + formatAmount(result.total));
}

QCoro::Task<std::optional<DenominationCountResult>>
showDenominationCounterSheet(QWidget *parent, QString currency,
                             std::optional<DenominationCounts> initial, QString title)
{
    QPointer<DenominationCounterSheet> sheet(
        new DenominationCounterSheet(parent, currency, initial, title));
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    const int code = co_await showModal(sheet.data());
    if (!sheet)
        co_return std::nullopt;
    std::optional<DenominationCountResult> taken =
        code == QDialog::Accepted ? sheet->taken() : std::nullopt;
    sheet->deleteLater();
    co_return taken;
}

} // namespace kelvra

#include "moc_denomination_counter.cpp"
