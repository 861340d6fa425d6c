#include "ui_common/decimal_keypad.h"
#include "ui_common/buttons.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace kelvra {
namespace {

constexpr int kKeypadKeyHeight = 52;

} // namespace

QString keypadAppendDigit(const QString &text, int digit, const DecimalKeypadRules &rules)
{
    if (digit < 0 || digit > 9)
        return text;
    const QChar c(QLatin1Char(char('0' + digit)));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        if (text.size() - point - 1 >= rules.maxDecimals)
            return text;
        return text + c;
    }
    if (text == QStringLiteral("0"))
        return QString(c);
    if (text.size() >= rules.maxIntegerDigits)
        return text;
    return text + c;
}

QString keypadAppendPoint(const QString &text, const DecimalKeypadRules &rules)
{
    if (rules.maxDecimals <= 0 || text.contains(QLatin1Char('.')))
        return text;
    if (text.isEmpty())
        return QStringLiteral("0.");
    return text + QLatin1Char('.');
}

QString keypadBackspace(const QString &text)
{
    return text.left(text.size() - 1);
}

DecimalKeypad::DecimalKeypad(DecimalKeypadRules rules, QWidget *parent)
    : QWidget(parent)
    , m_rules(rules)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const auto addKey = [&](const QString &name, const QString &label, int row, int column) {
        auto *button = makeButton(ButtonKind::outlined, label, this);
        button->setObjectName(QStringLiteral("keypadKey_") + name);
        QFont font = button->font();
        font.setPixelSize(20);
        font.setWeight(QFont::Medium);
        button->setFont(font);
        button->setFocusPolicy(Qt::NoFocus); // the field keeps the caret
        button->setMinimumHeight(kKeypadKeyHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(button, row, column);
        return button;
    };
    for (int digit = 1; digit <= 9; ++digit) {
        const QString name = QString::number(digit);
        QPushButton *button = addKey(name, name, (9 - digit) / 3, (digit - 1) % 3);
        connect(button, &QPushButton::clicked, this,
                [this, digit] { apply(keypadAppendDigit(text(), digit, m_rules)); });
    }
    QPushButton *point = addKey(QStringLiteral("."), QStringLiteral("."), 3, 0);
    point->setEnabled(m_rules.maxDecimals > 0);
    connect(point, &QPushButton::clicked, this,
            [this] { apply(keypadAppendPoint(text(), m_rules)); });
    QPushButton *zero = addKey(QStringLiteral("0"), QStringLiteral("0"), 3, 1);
    connect(zero, &QPushButton::clicked, this,
            [this] { apply(keypadAppendDigit(text(), 0, m_rules)); });
    QPushButton *back = addKey(QStringLiteral("backspace"), QString(), 3, 2);
    back->setIcon(lineIcon(LineIcon::backspace, appliedTheme().colors().onSurface));
    back->setIconSize(QSize(24, 24));
    back->setToolTip(tr("Delete"));
    back->setAutoRepeat(true);
    connect(back, &QPushButton::clicked, this, [this] { apply(keypadBackspace(text())); });
}

void DecimalKeypad::setTarget(QLineEdit *field)
{
    m_target = field;
}

QString DecimalKeypad::text() const
{
    return m_target ? m_target->text() : m_text;
}

void DecimalKeypad::setText(const QString &text)
{
    apply(text);
}

QPushButton *DecimalKeypad::key(const QString &name) const
{
    return findChild<QPushButton *>(QStringLiteral("keypadKey_") + name);
}

void DecimalKeypad::apply(const QString &next)
{
    if (m_target) {
        if (next == m_target->text())
            return;
        // Through the field's own filter, as if typed.
        QString candidate = next;
        int pos = int(candidate.size());
        if (const QValidator *validator = m_target->validator())
            if (validator->validate(candidate, pos) == QValidator::Invalid)
                return;
        m_target->setText(candidate);
        Q_EMIT textChanged(candidate);
        return;
    }
    if (next == m_text)
        return;
    m_text = next;
    Q_EMIT textChanged(m_text);
}

} // namespace kelvra

#include "moc_decimal_keypad.cpp"
