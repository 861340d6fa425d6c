#include "features/register/ui/inline_quantity_field.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

InlineQuantityCommit inlineQuantityCommit(const QString &text, int quantity, int maxQuantity)
{
    bool ok = false;
    const qlonglong typed = text.trimmed().toLongLong(&ok);
    if (!ok || typed <= 0)
        return {std::nullopt, QString::number(quantity)};
    const int clamped = int(std::clamp<qlonglong>(typed, 1, std::max(1, maxQuantity)));
    return {clamped != quantity ? std::optional<int>(clamped) : std::nullopt,
            QString::number(clamped)};
}

InlineQuantityField::InlineQuantityField(int quantity, int maxQuantity, QWidget *parent)
    : QLineEdit(QString::number(quantity), parent)
    , m_quantity(quantity)
    , m_maxQuantity(std::max(1, maxQuantity))
{
    setObjectName(u"inlineQuantityField"_s);
    setAlignment(Qt::AlignCenter);
    setInputMethodHints(Qt::ImhDigitsOnly);
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), this));
    setMaxLength(int(QString::number(m_maxQuantity).size()));
    setFixedHeight(32);
    setFieldWidth(44);
    setTextFont(std::nullopt);
    restyle(false);
}

void InlineQuantityField::setQuantity(int quantity)
{
    m_quantity = quantity;
    if (!hasFocus())
        showQuantity();
}

void InlineQuantityField::setFieldWidth(int width)
{
    setFixedWidth(width);
}

void InlineQuantityField::setTextFont(const std::optional<QFont> &font)
{
    if (font) {
        setFont(*font);
        return;
    }
    QFont title = appliedTheme().font(TextStyleRole::titleMedium);
    title.setBold(true);
    setFont(title);
}

void InlineQuantityField::showQuantity()
{
    const QString digits = QString::number(m_quantity);
    if (text() != digits)
        setText(digits);
}

void InlineQuantityField::commit()
{
    const InlineQuantityCommit result = inlineQuantityCommit(text(), m_quantity, m_maxQuantity);
    setText(result.text);
    if (result.changed)
        Q_EMIT quantityChanged(*result.changed);
}

void InlineQuantityField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    restyle(true);
    // After the press that gave the focus has placed the cursor, so typing replaces the number.
    QTimer::singleShot(0, this, [field = QPointer<InlineQuantityField>(this)] {
        if (field && field->hasFocus())
            field->selectAll();
    });
}

void InlineQuantityField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    restyle(false);
    // A submit has committed already; losing the focus after it must not report twice.
    if (!m_submitted)
        commit();
    m_submitted = false;
    // The owner may have refused the value: show what it holds.
    showQuantity();
}

void InlineQuantityField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        m_submitted = true;
        clearFocus();
        if (!hasFocus())
            m_submitted = false;
        showQuantity();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InlineQuantityField::restyle(bool focused)
{
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(
        u"QLineEdit#inlineQuantityField { border: %1px solid %2; border-radius: 6px;"
        u" padding: 0px 2px; min-height: 32px; max-height: 32px; }"_s.arg(
            focused ? u"1.5"_s : u"1"_s, (focused ? colors.primary : colors.outline).name()));
    setFixedHeight(32);
}

} // namespace kelvra

#include "moc_inline_quantity_field.cpp"
