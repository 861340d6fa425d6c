#include "features/admin_settings/ui/admin_settings_blocks.h"

#include "features/admin_settings/state/admin_settings_view_model.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/secret_field.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Items left to right, wrapping onto more rows, with their own gaps across and down.
class AdminSettingsWrapLayout : public QLayout {
public:
    AdminSettingsWrapLayout(QWidget *parent, int across, int down)
        : QLayout(parent)
        , m_across(across)
        , m_down(down)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~AdminSettingsWrapLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    int place(const QRect &rect, bool apply) const
    {
        int x = rect.x();
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem *item : m_items) {
            const QSize hint = item->sizeHint();
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + m_down;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + m_across;
            rowHeight = std::max(rowHeight, hint.height());
        }
        return y + rowHeight - rect.y();
    }

    QList<QLayoutItem *> m_items;
    int m_across;
    int m_down;
};

QWidget *adminSettingsWrapped(const QList<QWidget *> &controls, int across, int down,
                              QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new AdminSettingsWrapLayout(box, across, down);
    for (QWidget *control : controls)
        layout->addWidget(control);
    return box;
}

QLabel *adminSettingsIcon(LineIcon icon, const QColor &color, QWidget *parent, int size = 22)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

} // namespace

QLabel *adminSettingsMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *adminSettingsRowButtons(QWidget *table, const QString &prefix, const Json &record,
                                     const std::function<void(Json)> &edit,
                                     const std::function<void(Json)> &remove)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *buttons = new QHBoxLayout;
    QPushButton *editButton =
        makeButton(ButtonKind::text, lineIcon(LineIcon::edit, colors.primary), u"Edit"_s, table);
    editButton->setObjectName(prefix + u"Edit"_s);
    editButton->setEnabled(static_cast<bool>(edit));
    if (edit)
        QObject::connect(editButton, &QPushButton::clicked, table,
                         [edit, record] { edit(record); });
    QPushButton *deleteButton =
        makeButton(ButtonKind::text, lineIcon(LineIcon::bin, colors.error), u"Delete"_s, table);
    deleteButton->setObjectName(prefix + u"Delete"_s);
    deleteButton->setEnabled(static_cast<bool>(remove));
    if (remove)
        QObject::connect(deleteButton, &QPushButton::clicked, table,
                         [remove, record] { remove(record); });
    buttons->addWidget(editButton);
    buttons->addWidget(deleteButton);
    return buttons;
}

FieldCard::FieldCard(QWidget *child, QWidget *parent)
    : QFrame(parent)
{
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    if (child) {
        child->setParent(this);
        column->addWidget(child);
    }
}

DataPanel::DataPanel(const QString &title, const Json &map, QWidget *parent)
    : FieldCard(nullptr, parent)
    , m_text(settingsPanelText(map))
{
    setObjectName(u"adminSettingsDataPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *header = new QHBoxLayout;
    header->addWidget(styledPlainLabel(title, u"titleMedium"_s, this), 1);
    auto *copy = new QToolButton(this);
    copy->setObjectName(u"adminSettingsCopy"_s);
    copy->setAutoRaise(true);
    copy->setIcon(lineIcon(LineIcon::collections, colors.onSurfaceVariant));
    copy->setToolTip(u"Copy"_s);
    copy->setAccessibleName(u"Copy"_s);
    connect(copy, &QToolButton::clicked, this, [this] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_text);
    });
    header->addWidget(copy);
    column->addLayout(header);
    QLabel *body = plainLabel(m_text, this);
    body->setObjectName(u"adminSettingsDataText"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(std::max(7.0, mono.pointSizeF() - 1));
    body->setFont(mono);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    body->setWordWrap(true);
    column->addWidget(body);
}

ActionBand::ActionBand(LineIcon icon, const QString &title, const QString &buttonLabel,
                       std::function<void()> action, QWidget *parent)
    : FieldCard(nullptr, parent)
{
    setObjectName(u"adminSettingsActionBand"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(adminSettingsIcon(icon, appliedTheme().colors().primary, this));
    row->addWidget(styledPlainLabel(title, u"titleSmall"_s, this), 1);
    QPushButton *button = makeButton(ButtonKind::filled, buttonLabel, this);
    button->setObjectName(u"adminSettingsActionButton"_s);
    button->setEnabled(static_cast<bool>(action));
    if (action)
        connect(button, &QPushButton::clicked, this, [action] { action(); });
    row->addWidget(button);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

QWidget *makeEmptyPanel(QWidget *parent)
{
    QLabel *label = plainLabel(u"No settings returned."_s, parent);
    label->setObjectName(u"adminSettingsEmpty"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("muted", true);
    label->setContentsMargins(0, 32, 0, 32);
    return label;
}

QWidget *makeLoadingPage(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    auto *spinner = new QProgressBar(page);
    spinner->setObjectName(name);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 4);
    column->addStretch(1);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

QWidget *makeBusyBar(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

ErrorBanner::ErrorBanner(const QString &message, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"adminSettingsErrorBanner"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QColor fill = colors.error;
    fill.setAlphaF(0.12);
    setStyleSheet(u"QFrame#adminSettingsErrorBanner { background: %1; border: 1px solid %2;"
                  " border-radius: 8px; } QLabel { color: %2; background: transparent; }"_s.arg(
                      fill.name(QColor::HexArgb), colors.error.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(adminSettingsIcon(LineIcon::error, colors.error, this, 20), 0, Qt::AlignTop);
    QLabel *text = plainLabel(message, this);
    text->setObjectName(u"adminSettingsErrorText"_s);
    text->setWordWrap(true);
    row->addWidget(text, 1);
}

PaymentGatewaySection::PaymentGatewaySection(LineIcon icon, const QString &title,
                                             const QString &subtitle,
                                             const QList<QWidget *> &controls, QWidget *parent)
    : FieldCard(nullptr, parent)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *header = new QHBoxLayout;
    header->addWidget(adminSettingsIcon(icon, appliedTheme().colors().primary, this), 0,
                      Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    texts->addWidget(adminSettingsMuted(subtitle, this));
    header->addLayout(texts, 1);
    column->addLayout(header);
    column->addWidget(divider(this));
    column->addWidget(adminSettingsWrapped(controls, 20, 16, this));
}

PaymentSwitchRow::PaymentSwitchRow(const QString &label, const QString &description, bool value,
                                   std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_toggle(new QCheckBox(this))
{
    setFixedWidth(kSectionControlWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_toggle->setChecked(value);
    m_toggle->setEnabled(static_cast<bool>(onChanged));
    m_toggle->setAccessibleName(label);
    if (onChanged)
        connect(m_toggle, &QCheckBox::toggled, this, [onChanged](bool on) { onChanged(on); });
    row->addWidget(m_toggle, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(label, this));
    texts->addWidget(adminSettingsMuted(description, this));
    row->addLayout(texts, 1);
}

PaymentTextField::PaymentTextField(const QString &label, const Json &value,
                                   std::function<void(QString)> onChanged,
                                   PaymentTextFieldOptions options, QWidget *parent)
    : PaymentTextField(label, settingsFieldText(value), std::move(onChanged), std::move(options),
                       parent)
{}

PaymentTextField::PaymentTextField(const QString &label, const QString &text,
                                   std::function<void(QString)> onChanged,
                                   PaymentTextFieldOptions options, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(options.wide ? kSectionWideControlWidth : kSectionControlWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(label, u"labelMedium"_s, this));
    if (options.masked || options.maxLines <= 1) {
        m_line = new QLineEdit(text, this);
        m_line->setAccessibleName(label);
        m_line->setPlaceholderText(options.hintText);
        if (options.masked) {
            // A credential: hidden, and never copied, dragged out or shown in a menu.
            m_line->setEchoMode(QLineEdit::Password);
            m_line->setDragEnabled(false);
            m_line->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                        Qt::ImhNoPredictiveText);
            protectSecretField(m_line);
        }
        if (onChanged)
            connect(m_line, &QLineEdit::textChanged, this,
                    [onChanged](const QString &now) { onChanged(now); });
        column->addWidget(m_line);
    } else {
        m_lines = new QPlainTextEdit(text, this);
        m_lines->setAccessibleName(label);
        m_lines->setPlaceholderText(options.hintText);
        m_lines->setFixedHeight(m_lines->fontMetrics().lineSpacing() * options.maxLines + 16);
        if (onChanged)
            connect(m_lines, &QPlainTextEdit::textChanged, this,
                    [this, onChanged] { onChanged(m_lines->toPlainText()); });
        column->addWidget(m_lines);
    }
    if (!options.helperText.isEmpty())
        column->addWidget(adminSettingsMuted(options.helperText, this));
}

QString PaymentTextField::text() const
{
    return m_line ? m_line->text() : m_lines->toPlainText();
}

DialogSectionCard::DialogSectionCard(int width, const QString &title,
                                     const std::optional<QString> &subtitle,
                                     const QList<QWidget *> &controls, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"adminSettingsDialogCard"_s);
    setFixedWidth(width);
    setStyleSheet(
        u"QFrame#adminSettingsDialogCard { border: 1px solid %1; border-radius: 12px; }"_s.arg(
            appliedTheme().colors().outline.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    auto *header = new QToolButton(this);
    header->setObjectName(u"adminSettingsDialogCardHeader"_s);
    header->setAutoRaise(true);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setText(subtitle ? title + u"\n"_s + *subtitle : title);
    header->setCheckable(true);
    header->setChecked(true);
    column->addWidget(header, 0, Qt::AlignLeft);
    m_body = adminSettingsWrapped(controls, 16, 14, this);
    column->addWidget(m_body);
    connect(header, &QToolButton::toggled, this, [this](bool on) { setExpanded(on); });
}

bool DialogSectionCard::isExpanded() const
{
    return !m_body->isHidden();
}

void DialogSectionCard::setExpanded(bool expanded)
{
    m_body->setHidden(!expanded);
}

DialogTextField::DialogTextField(QLineEdit *editor, const QString &label,
                                 DialogTextFieldOptions options, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(options.width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(label, u"labelMedium"_s, this));
    auto *row = new QHBoxLayout;
    if (!options.prefixText.isEmpty())
        row->addWidget(plainLabel(options.prefixText, this));
    editor->setParent(this);
    editor->setAccessibleName(label);
    editor->setPlaceholderText(options.hintText);
    if (options.numeric)
        editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (options.onChanged)
        connect(editor, &QLineEdit::textChanged, this,
                [changed = options.onChanged](const QString &now) { changed(now); });
    row->addWidget(editor, 1);
    if (!options.suffixText.isEmpty())
        row->addWidget(plainLabel(options.suffixText, this));
    column->addLayout(row);
    if (!options.helperText.isEmpty())
        column->addWidget(adminSettingsMuted(options.helperText, this));
    m_error = fieldErrorLabel(this);
    m_error->setObjectName(u"dialogFieldError"_s);
    column->addWidget(m_error);
}

void DialogTextField::setError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

QLabel *dialogMessageLabel(QWidget *parent)
{
    QLabel *label = fieldErrorLabel(parent);
    label->setObjectName(u"dialogWriteError"_s);
    return label;
}

DialogWrite::DialogWrite(QDialog *dialog, QLabel *message)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_message(message)
{}

DialogWrite::~DialogWrite()
{
    m_tasks.end();
}

void DialogWrite::addButton(QPushButton *button, std::function<bool()> enabled)
{
    m_buttons.append({button, std::move(enabled)});
}

void DialogWrite::run(Json body)
{
    if (m_running || !m_submit)
        return;
    m_tasks.start(send(std::move(body)), u"[AdminSettings] dialog write"_s);
}

void DialogWrite::setRunning(bool running)
{
    m_running = running;
    for (const auto &[button, enabled] : m_buttons)
        button->setEnabled(!running && (!enabled || enabled()));
}

QCoro::Task<> DialogWrite::send(Json body)
{
    const TaskScope::Token open = m_tasks.token();
    setRunning(true);
    for (DialogTextField *field : std::as_const(m_fields))
        field->setError(std::nullopt);
    m_message->hide();
    auto sending = m_submit(std::move(body));
    const AdminSettingsWriteOutcome outcome = co_await std::move(sending);
    // The dialog (and this with it) may have gone meanwhile.
    if (!open)
        co_return;
    setRunning(false);
    if (outcome.saved) {
        m_dialog->accept();
        co_return;
    }
    bool told = false;
    for (auto it = outcome.fieldErrors.cbegin(); it != outcome.fieldErrors.cend(); ++it) {
        if (DialogTextField *field = m_fields.value(it.key())) {
            field->setError(it.value());
            told = true;
        }
    }
    // A refusal of no field shown here, a lost answer (sent again under its key) or another
    // failure: its sentence above the buttons.
    if (outcome.error && (!told || outcome.uncertain)) {
        m_message->setText(outcome.uncertain
                               ? *outcome.error + u" Save again to send the same request."_s
                               : *outcome.error);
        m_message->show();
    }
}

DialogSwitch::DialogSwitch(const QString &label, const std::optional<QString> &subtitle, bool value,
                           std::function<void(bool)> onChanged, int width, QWidget *parent)
    : QWidget(parent)
    , m_toggle(new QCheckBox(this))
{
    setFixedWidth(width);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->addWidget(plainLabel(label, this));
    if (subtitle)
        texts->addWidget(adminSettingsMuted(*subtitle, this));
    row->addLayout(texts, 1);
    m_toggle->setChecked(value);
    m_toggle->setAccessibleName(label);
    m_toggle->setEnabled(static_cast<bool>(onChanged));
    if (onChanged)
        connect(m_toggle, &QCheckBox::toggled, this, [onChanged](bool on) { onChanged(on); });
    row->addWidget(m_toggle);
}

} // namespace kelvra

#include "moc_admin_settings_blocks.cpp"
