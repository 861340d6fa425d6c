#include "features/settings/ui/receipt_settings_tiles.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/quantity_stepper.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace kelvra {

ReceiptSettingsSection::ReceiptSettingsSection(const QString &title, LineIcon icon, QWidget *parent)
    : QWidget(parent)
{
    setProperty("card", true);
    setAttribute(Qt::WA_StyledBackground, true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    m_header = new QToolButton(this);
    // "&" is a mnemonic marker on a button; the title shows it as written.
    m_header->setText(QString(title).replace(u'&', QStringLiteral("&&")));
    m_header->setIcon(lineIcon(icon, colors.primary));
    m_header->setIconSize(QSize(22, 22));
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setAutoRaise(true);
    m_header->setCheckable(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setAccessibleName(title);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 8px; }"));
    column->addWidget(m_header);
    m_body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(12, 0, 12, 12);
    bodyLayout->setSpacing(6);
    m_body->hide();
    column->addWidget(m_body);
    connect(m_header, &QToolButton::toggled, m_body, &QWidget::setVisible);
}

bool ReceiptSettingsSection::isExpanded() const
{
    return m_header->isChecked();
}

void ReceiptSettingsSection::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
}

namespace {

QVBoxLayout *receiptTileColumn(QWidget *tile, const QString &label)
{
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    column->addWidget(plainLabel(label, tile));
    return column;
}

} // namespace

ReceiptTextTile::ReceiptTextTile(const QString &label, const QString &hint, int maxLength,
                                 Commit commit, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_maxLength(maxLength)
    , m_commit(std::move(commit))
{
    QVBoxLayout *column = receiptTileColumn(this, label);
    m_field = new QLineEdit(this);
    m_field->setAccessibleName(label);
    m_field->setPlaceholderText(hint);
    m_field->setMaxLength(maxLength);
    column->addWidget(m_field);
    // Enter and the loss of focus both end an edit.
    connect(m_field, &QLineEdit::editingFinished, this, &ReceiptTextTile::commit);
    connect(m_field, &QLineEdit::textEdited, this, &ReceiptTextTile::edited);
}

void ReceiptTextTile::showValue(const std::optional<QString> &value)
{
    // Only a stored value that changed; a state change that keeps it (saving starts) leaves
    // what was just typed in place.
    const QString text = value.value_or(QString());
    if (m_stored == text)
        return;
    m_stored = text;
    if (text == m_initial || text == m_field->text())
        return;
    m_initial = text;
    // A longer value stored elsewhere is shown whole, never cut by the limit for typing.
    m_field->setMaxLength(std::max<int>(m_maxLength, int(text.size())));
    m_field->setText(text);
}

bool ReceiptTextTile::isEdited() const
{
    return m_field->text().trimmed() != m_initial;
}

std::optional<QString> ReceiptTextTile::typedValue() const
{
    const QString trimmed = m_field->text().trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void ReceiptTextTile::commit()
{
    const QString trimmed = m_field->text().trimmed();
    if (trimmed == m_initial)
        return;
    if (m_commit && m_commit(typedValue()))
        m_initial = trimmed;
}

void ReceiptMultiLineField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusLost();
}

ReceiptMultiLineTile::ReceiptMultiLineTile(const QString &label, int maxLines, Commit commit,
                                           QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_maxLines(maxLines)
    , m_commit(std::move(commit))
{
    QVBoxLayout *column = receiptTileColumn(this, label);
    auto *field = new ReceiptMultiLineField(this);
    m_field = field;
    m_field->setAccessibleName(label);
    m_field->setTabChangesFocus(true);
    m_field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    column->addWidget(m_field);
    connect(field, &ReceiptMultiLineField::focusLost, this, &ReceiptMultiLineTile::commit);
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        if (isEdited())
            Q_EMIT edited();
    });
    fitHeight();
}

void ReceiptMultiLineTile::fitHeight()
{
    const int lines = std::clamp(m_field->document()->lineCount(), 2, m_maxLines);
    const QFontMetrics metrics(m_field->font());
    const int frame = 2 * m_field->frameWidth() + int(2 * m_field->document()->documentMargin()) +
                      m_field->contentsMargins().top() + m_field->contentsMargins().bottom();
    // The style sheet's padding comes on top of the frame and the document's margin.
    m_field->setFixedHeight(lines * metrics.lineSpacing() + frame + 16);
}

void ReceiptMultiLineTile::showValue(const QString &value)
{
    if (m_stored == value)
        return;
    m_stored = value;
    if (value == m_initial || value == m_field->toPlainText())
        return;
    m_initial = value;
    const QSignalBlocker quiet(m_field);
    m_field->setPlainText(value);
    fitHeight();
}

bool ReceiptMultiLineTile::isEdited() const
{
    return m_field->toPlainText() != m_initial;
}

QString ReceiptMultiLineTile::typedText() const
{
    return m_field->toPlainText();
}

void ReceiptMultiLineTile::commit()
{
    const QString text = m_field->toPlainText();
    if (text == m_initial)
        return;
    if (m_commit && m_commit(text))
        m_initial = text;
}

ReceiptNumberTile::ReceiptNumberTile(const QString &label, int minimum, int maximum, Commit commit,
                                     QWidget *parent)
    : QWidget(parent)
    , m_commit(std::move(commit))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(plainLabel(label, this), 1);
    m_stepper = new QuantityStepper(this);
    m_stepper->setAccessibleName(label);
    m_stepper->setBounds(QuantityBounds{minimum, maximum});
    row->addWidget(m_stepper);
    connect(m_stepper, &QuantityStepper::valueChanged, this, [this](int value) {
        if (m_commit)
            m_commit(value);
    });
}

int ReceiptNumberTile::value() const
{
    return m_stepper->value();
}

void ReceiptNumberTile::showValue(int value)
{
    if (m_shownStored == value)
        return;
    m_shownStored = value;
    const QSignalBlocker quiet(m_stepper);
    m_stepper->setValue(value);
}

} // namespace kelvra

#include "moc_receipt_settings_tiles.cpp"
