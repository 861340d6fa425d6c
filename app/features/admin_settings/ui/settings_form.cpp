#include "features/admin_settings/ui/settings_form.h"

#include "features/admin_settings/state/admin_settings_view_model.h"

#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

// One field of the form; updated in place with its entry's new value.
class SettingsFieldView : public QWidget {
public:
    using QWidget::QWidget;
    virtual void update(const SettingsFieldRule &rule, const Json &value) = 0;
    virtual int fieldCount() const { return 1; }
    virtual QWidget *fieldAt(const QString &path) const
    {
        return objectName() == u"settingsField:"_s + path ? const_cast<SettingsFieldView *>(this)
                                                          : nullptr;
    }
};

namespace {

using Emit = std::function<void(Json)>;

const QColor kSettingsGreen(0x38, 0x8E, 0x3C);

QLabel *formMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QLabel *formIcon(LineIcon icon, const QColor &color, QWidget *parent, int size = 20)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

QLabel *formChip(const QString &text, QWidget *parent)
{
    QLabel *chip = styledPlainLabel(text, u"labelSmall"_s, parent);
    chip->setProperty("chip", true);
    chip->setContentsMargins(8, 2, 8, 2);
    chip->setStyleSheet(u"border:1px solid %1;border-radius:10px;"_s.arg(
        appliedTheme().colors().outlineVariant.name()));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Deletes a layout's widgets (later: one may be in its own signal).
void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QPixmap emptyCircle(const QColor &color, int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6));
    painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return pixmap;
}

class StatusIndicatorField : public SettingsFieldView {
public:
    StatusIndicatorField(const QString &label, QWidget *parent)
        : SettingsFieldView(parent)
    {
        auto *card = new FieldCard(nullptr, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *row = new QHBoxLayout;
        static_cast<QVBoxLayout *>(card->layout())->addLayout(row);
        m_tile = new QLabel(card);
        m_tile->setFixedSize(42, 42);
        m_tile->setAlignment(Qt::AlignCenter);
        row->addWidget(m_tile);
        auto *texts = new QVBoxLayout;
        texts->addWidget(styledPlainLabel(label, u"titleSmall"_s, card));
        m_text = formMuted(QString(), card);
        m_text->setObjectName(u"settingsStatusText"_s);
        texts->addWidget(m_text);
        row->addLayout(texts, 1);
        m_chip = formChip(QString(), card);
        m_chip->setObjectName(u"settingsStatusChip"_s);
        row->addWidget(m_chip);
    }
    void update(const SettingsFieldRule &, const Json &value) override
    {
        const bool active = settingsIsOn(value);
        const ColorScheme &colors = appliedTheme().colors();
        const QColor tone = active ? kSettingsGreen : colors.error;
        m_tile->setPixmap(lineIconPixmap(active ? LineIcon::check : LineIcon::pause, tone, 22,
                                         devicePixelRatioF()));
        QColor tint = tone;
        tint.setAlpha(36);
        m_tile->setStyleSheet(
            u"background:%1;border-radius:10px;"_s.arg(tint.name(QColor::HexArgb)));
        m_text->setText(active ? u"Store is active"_s : u"Store is inactive"_s);
        m_chip->setText(u"● "_s + (active ? u"Active"_s : u"Inactive"_s));
        m_chip->setStyleSheet(
            u"color:%1;border:1px solid %1;border-radius:10px;"_s.arg(tone.name()));
    }

private:
    QLabel *m_tile;
    QLabel *m_text;
    QLabel *m_chip;
};

class ReadOnlyInfoField : public SettingsFieldView {
public:
    ReadOnlyInfoField(const QString &label, QWidget *parent)
        : SettingsFieldView(parent)
    {
        const ColorScheme &colors = appliedTheme().colors();
        auto *card = new FieldCard(nullptr, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *column = static_cast<QVBoxLayout *>(card->layout());
        auto *header = new QHBoxLayout;
        header->addWidget(formIcon(LineIcon::info, colors.primary, card));
        header->addWidget(styledPlainLabel(label, u"titleSmall"_s, card), 1);
        auto *chip = new QWidget(card);
        auto *chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(8, 2, 8, 2);
        chipRow->addWidget(formIcon(LineIcon::lock, colors.onSurfaceVariant, chip, 14));
        chipRow->addWidget(styledPlainLabel(u"System managed"_s, u"labelSmall"_s, chip));
        chip->setProperty("chip", true);
        header->addWidget(chip);
        column->addLayout(header);
        m_body = new QWidget(card);
        m_bodyLayout = new FlowLayout(m_body, 10, 10);
        column->addWidget(m_body);
    }
    void update(const SettingsFieldRule &, const Json &value) override
    {
        if (value == m_value && m_bodyLayout->count() > 0)
            return;
        m_value = value;
        clearLayout(m_bodyLayout);
        if (const auto entries = settingsGroupEntries(value)) {
            for (const SettingsGroupEntry &entry : *entries) {
                auto *tile = new QWidget(m_body);
                tile->setMinimumWidth(160);
                tile->setMaximumWidth(260);
                auto *texts = new QVBoxLayout(tile);
                texts->setContentsMargins(10, 8, 10, 8);
                texts->addWidget(formMuted(entry.label, tile));
                QLabel *shown = plainLabel(entry.shown, tile);
                shown->setWordWrap(true);
                shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 3);
                texts->addWidget(shown);
                m_bodyLayout->addWidget(tile);
            }
        } else {
            QLabel *line = plainLabel(settingsDisplayValue(value), m_body);
            line->setObjectName(u"settingsReadOnlyText"_s);
            line->setWordWrap(true);
            m_bodyLayout->addWidget(line);
        }
    }

private:
    Json m_value;
    QWidget *m_body;
    FlowLayout *m_bodyLayout;
};

class SelectFieldView : public SettingsFieldView {
public:
    SelectFieldView(const SettingsFieldRule &rule, Emit emit, QWidget *parent)
        : SettingsFieldView(parent)
    {
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_field = new SearchableSelectField(
            rule.label, rule.helperText, [emit](QString value) { emit(Json(value.toStdString())); },
            this);
        outer->addWidget(new FieldCard(m_field, this));
    }
    void update(const SettingsFieldRule &rule, const Json &value) override
    {
        m_field->setCurrent(settingsScalarText(value), rule.options);
    }

private:
    SearchableSelectField *m_field;
};

class ToggleField : public SettingsFieldView {
public:
    ToggleField(const SettingsFieldRule &rule, Emit emit, QWidget *parent)
        : SettingsFieldView(parent)
    {
        auto *card = new FieldCard(nullptr, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *row = new QHBoxLayout;
        static_cast<QVBoxLayout *>(card->layout())->addLayout(row);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(rule.label, card));
        if (rule.helperText)
            texts->addWidget(formMuted(*rule.helperText, card));
        row->addLayout(texts, 1);
        m_toggle = new QCheckBox(card);
        m_toggle->setObjectName(u"settingsSwitch"_s);
        m_toggle->setAccessibleName(rule.label);
        row->addWidget(m_toggle);
        connect(m_toggle, &QCheckBox::toggled, this, [emit](bool on) { emit(Json(on)); });
    }
    void update(const SettingsFieldRule &, const Json &value) override
    {
        const QSignalBlocker quiet(m_toggle);
        m_toggle->setChecked(settingsIsOn(value));
    }

private:
    QCheckBox *m_toggle;
};

class GroupField : public SettingsFieldView {
public:
    GroupField(const SettingsFieldRule &rule, const QString &path, Emit emit,
               SettingsForm::FieldError onFieldError, QWidget *parent)
        : SettingsFieldView(parent)
    {
        auto *card = new FieldCard(nullptr, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *column = static_cast<QVBoxLayout *>(card->layout());
        m_header = new QToolButton(card);
        m_header->setObjectName(u"settingsGroupHeader"_s);
        m_header->setText(rule.label);
        m_header->setCheckable(true);
        m_header->setAutoRaise(true);
        m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        column->addWidget(m_header);
        m_form = new SettingsForm(path, std::move(emit), std::move(onFieldError), card);
        column->addWidget(m_form);
        connect(m_header, &QToolButton::toggled, this, [this](bool open) { show(open); });
        m_header->setChecked(rule.expanded);
        show(rule.expanded);
    }
    void update(const SettingsFieldRule &, const Json &value) override { m_form->setValues(value); }
    int fieldCount() const override { return 1 + m_form->fieldCount(); }
    QWidget *fieldAt(const QString &path) const override
    {
        if (QWidget *self = SettingsFieldView::fieldAt(path))
            return self;
        return m_form->fieldAt(path);
    }
    bool isExpanded() const { return m_header->isChecked(); }

private:
    void show(bool open)
    {
        m_form->setVisible(open);
        const ColorScheme &colors = appliedTheme().colors();
        m_header->setIcon(
            lineIcon(open ? LineIcon::arrowUpward : LineIcon::dropDown, colors.onSurfaceVariant));
        m_header->setProperty("expanded", open);
    }

    QToolButton *m_header;
    SettingsForm *m_form;
};

class ListField : public SettingsFieldView {
public:
    ListField(const SettingsFieldRule &rule, Emit emit, QWidget *parent)
        : SettingsFieldView(parent)
        , m_label(rule.label)
        , m_emit(std::move(emit))
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
    }
    void update(const SettingsFieldRule &, const Json &value) override
    {
        if (value == m_value && m_built)
            return;
        m_value = value;
        const std::optional<QStringList> chips = settingsListChips(value);
        if (!chips) {
            // Maps or lists inside: shown as data, not edited here.
            m_input = nullptr;
            clearLayout(m_column);
            m_column->addWidget(new DataPanel(m_label, Json{{"items", value}}, this));
            m_built = false;
            return;
        }
        if (!m_input)
            build();
        clearLayout(m_chipsLayout);
        for (qsizetype i = 0; i < chips->size(); ++i) {
            auto *chip = new QToolButton(m_chips);
            chip->setObjectName(u"settingsListChip"_s);
            chip->setText(chips->at(i));
            chip->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurfaceVariant));
            chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            chip->setLayoutDirection(Qt::RightToLeft);
            chip->setProperty("chip", true);
            connect(chip, &QToolButton::clicked, this,
                    [this, i] { m_emit(settingsListWithout(m_value, i)); });
            m_chipsLayout->addWidget(chip);
        }
    }

private:
    void build()
    {
        clearLayout(m_column);
        auto *card = new FieldCard(nullptr, this);
        m_column->addWidget(card);
        auto *column = static_cast<QVBoxLayout *>(card->layout());
        column->addWidget(styledPlainLabel(m_label, u"titleSmall"_s, card));
        m_chips = new QWidget(card);
        m_chipsLayout = new FlowLayout(m_chips, 8, 8);
        column->addWidget(m_chips);
        auto *row = new QHBoxLayout;
        m_input = new QLineEdit(card);
        m_input->setObjectName(u"settingsListInput"_s);
        m_input->setPlaceholderText(u"Add item"_s);
        m_input->setAccessibleName(u"Add item"_s);
        row->addWidget(m_input, 1);
        auto *add = new QToolButton(card);
        add->setObjectName(u"settingsListAdd"_s);
        add->setIcon(lineIcon(LineIcon::plus, appliedTheme().colors().primary));
        add->setToolTip(u"Add"_s);
        add->setAccessibleName(u"Add"_s);
        row->addWidget(add);
        column->addLayout(row);
        const auto adding = [this] {
            const QString text = m_input->text().trimmed();
            if (text.isEmpty())
                return;
            Json next = settingsListWith(m_value, text);
            m_input->clear();
            m_emit(std::move(next));
        };
        connect(add, &QToolButton::clicked, this, adding);
        connect(m_input, &QLineEdit::returnPressed, this, adding);
        m_built = true;
    }

    QString m_label;
    Emit m_emit;
    Json m_value;
    bool m_built = false;
    QVBoxLayout *m_column;
    QWidget *m_chips = nullptr;
    FlowLayout *m_chipsLayout = nullptr;
    QLineEdit *m_input = nullptr;
};

class CustomFieldsField : public SettingsFieldView {
public:
    CustomFieldsField(bool forCustomers, Emit emit, QWidget *parent)
        : SettingsFieldView(parent)
        , m_forCustomers(forCustomers)
        , m_emit(std::move(emit))
    {
        auto *card = new FieldCard(nullptr, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *column = static_cast<QVBoxLayout *>(card->layout());
        column->setSpacing(12);
        auto *header = new QHBoxLayout;
        header->addWidget(
            styledPlainLabel(forCustomers ? u"Customer Custom Fields"_s : u"Order Custom Fields"_s,
                             u"titleSmall"_s, card),
            1);
        const ColorScheme &colors = appliedTheme().colors();
        QPushButton *add = makeButton(
            ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary), u"Add field"_s, card);
        add->setObjectName(u"settingsCustomFieldAdd"_s);
        header->addWidget(add);
        column->addLayout(header);
        m_list = new QVBoxLayout;
        m_list->setSpacing(8);
        column->addLayout(m_list);
        connect(add, &QPushButton::clicked, this,
                [this] { m_tasks.start(addField(), u"[AdminSettings] custom field"_s); });
    }
    void update(const SettingsFieldRule &, const Json &value) override
    {
        const QList<Json> fields = settingsMapList(value);
        if (fields == m_fields && m_list->count() > 0)
            return;
        m_fields = fields;
        clearLayout(m_list);
        if (fields.isEmpty()) {
            m_list->addWidget(formMuted(m_forCustomers ? u"No custom customer fields configured."_s
                                                       : u"No custom order fields configured."_s,
                                        this));
            return;
        }
        const ColorScheme &colors = appliedTheme().colors();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            auto *tile = new QFrame(this);
            tile->setObjectName(u"settingsCustomFieldTile"_s);
            tile->setProperty("outlined", true);
            auto *row = new QHBoxLayout(tile);
            auto *texts = new QVBoxLayout;
            texts->addWidget(plainLabel(settingsCustomFieldTitle(fields.at(i)), tile));
            texts->addWidget(formMuted(settingsCustomFieldSubtitle(fields.at(i)), tile));
            row->addLayout(texts, 1);
            auto *remove = new QToolButton(tile);
            remove->setObjectName(u"settingsCustomFieldRemove"_s);
            remove->setIcon(lineIcon(LineIcon::bin, colors.onSurfaceVariant));
            remove->setToolTip(u"Remove field"_s);
            remove->setAccessibleName(u"Remove field"_s);
            remove->setAutoRaise(true);
            row->addWidget(remove);
            connect(remove, &QToolButton::clicked, this, [this, i] {
                QList<Json> next = m_fields;
                next.removeAt(i);
                m_emit(toList(next));
            });
            m_list->addWidget(tile);
        }
    }

private:
    static Json toList(const QList<Json> &fields)
    {
        Json out = Json::array();
        for (const Json &field : fields)
            out.push_back(field);
        return out;
    }
    QCoro::Task<> addField()
    {
        QPointer<CustomFieldsField> self(this);
        auto *dialog = new CustomFieldDialog(m_forCustomers, m_fields, window());
        const QPointer<CustomFieldDialog> held(dialog);
        co_await showModal(dialog);
        std::optional<Json> made;
        if (held) {
            made = held->result();
            held->deleteLater();
        }
        if (!self || !made)
            co_return;
        QList<Json> next = m_fields;
        next.append(*made);
        m_emit(toList(next));
    }

    bool m_forCustomers;
    Emit m_emit;
    QList<Json> m_fields;
    QVBoxLayout *m_list;
    TaskScope m_tasks;
};

class ScalarField : public SettingsFieldView {
public:
    ScalarField(const SettingsFieldRule &rule, const QString &path, const Json &value, Emit emit,
                SettingsForm::FieldError onFieldError, std::optional<QString> requiredLabel,
                QWidget *parent)
        : SettingsFieldView(parent)
        , m_path(path)
        , m_emit(std::move(emit))
        , m_onFieldError(std::move(onFieldError))
        , m_requiredLabel(std::move(requiredLabel))
        , m_value(value)
    {
        auto *card = new FieldCard(nullptr, this);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(card);
        auto *column = static_cast<QVBoxLayout *>(card->layout());
        column->setSpacing(4);
        column->addWidget(styledPlainLabel(rule.label, u"labelMedium"_s, card));
        const QString text = settingsScalarText(value);
        const bool numeric = settingsIsNumericField(path, value);
        if (settingsIsLongField(path, text) && !numeric) {
            m_lines = new QPlainTextEdit(text, card);
            m_lines->setObjectName(u"settingsFieldEditor"_s);
            m_lines->setAccessibleName(rule.label);
            const int line = m_lines->fontMetrics().lineSpacing();
            m_lines->setMinimumHeight(line * 3 + 16);
            m_lines->setMaximumHeight(line * 6 + 16);
            connect(m_lines, &QPlainTextEdit::textChanged, this,
                    [this] { edited(m_lines->toPlainText()); });
            column->addWidget(m_lines);
        } else {
            m_line = new QLineEdit(text, card);
            m_line->setObjectName(u"settingsFieldEditor"_s);
            m_line->setAccessibleName(rule.label);
            if (numeric) {
                m_line->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(u"[0-9.\\-]*"_s), m_line));
                m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            }
            connect(m_line, &QLineEdit::textEdited, this,
                    [this](const QString &now) { edited(now); });
            column->addWidget(m_line);
        }
        if (rule.helperText)
            column->addWidget(formMuted(*rule.helperText, card));
        m_error = styledPlainLabel(QString(), u"bodySmall"_s, card);
        m_error->setObjectName(u"settingsFieldError"_s);
        m_error->setStyleSheet(u"color:%1;"_s.arg(appliedTheme().colors().error.name()));
        m_error->hide();
        column->addWidget(m_error);
    }
    void update(const SettingsFieldRule &, const Json &value) override
    {
        m_value = value;
        const QString text = settingsScalarText(value);
        // A field being typed in is never overwritten.
        QWidget *editor = m_line ? static_cast<QWidget *>(m_line) : m_lines;
        if (current() == text || editor->hasFocus())
            return;
        if (m_line) {
            const QSignalBlocker quiet(m_line);
            m_line->setText(text);
        } else {
            const QSignalBlocker quiet(m_lines);
            m_lines->setPlainText(text);
        }
        showError(std::nullopt);
    }

private:
    QString current() const { return m_line ? m_line->text() : m_lines->toPlainText(); }
    void showError(const std::optional<QString> &error)
    {
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
        if (m_onFieldError && error != m_shownError)
            m_onFieldError(m_path, error);
        m_shownError = error;
    }
    void edited(const QString &text)
    {
        const SettingsScalarEdit edit = settingsScalarEdit(m_value, text, m_requiredLabel);
        showError(edit.error);
        if (edit.value)
            m_emit(*edit.value);
    }

    QString m_path;
    Emit m_emit;
    SettingsForm::FieldError m_onFieldError;
    std::optional<QString> m_requiredLabel;
    Json m_value;
    std::optional<QString> m_shownError;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace

SettingsForm::SettingsForm(QString prefix, Changed onChanged, FieldError onFieldError,
                           QWidget *parent)
    : QWidget(parent)
    , m_prefix(std::move(prefix))
    , m_onChanged(std::move(onChanged))
    , m_onFieldError(std::move(onFieldError))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(u"settingsForm"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
}

SettingsForm::~SettingsForm() = default;

void SettingsForm::changeEntry(const QString &key, Json value)
{
    // Edits land on the latest document, also before it comes back from the panel.
    m_values = settingsMapOf(m_values);
    m_values[key.toStdString()] = std::move(value);
    if (m_onChanged)
        m_onChanged(m_values);
}

void SettingsForm::setValues(const Json &values)
{
    // A field's update may report back and bring the next document while this one is being
    // laid over the fields: that one waits until this pass is over.
    if (m_applying) {
        m_pending = values;
        return;
    }
    m_applying = true;
    apply(values);
    while (m_pending) {
        const Json next = std::move(*m_pending);
        m_pending.reset();
        apply(next);
    }
    m_applying = false;
}

void SettingsForm::apply(const Json &values)
{
    m_values = settingsMapOf(values);
    const QStringList order = settingsOrderedKeys(m_values);
    // Fields whose key went.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!order.contains(it.key())) {
            it->view->hide();
            it->view->deleteLater();
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    bool made = false;
    for (const QString &key : order) {
        const Json &value = m_values.at(key.toStdString());
        auto found = m_entries.find(key);
        // One edit deep inside changes one entry a level: the others are not walked again.
        if (found != m_entries.end() && found->shown == value)
            continue;
        const QString path = settingsFieldPath(m_prefix, key);
        const SettingsFieldRule rule = settingsFieldRule(key, value, path);
        if (found != m_entries.end() && found->kind != rule.kind) {
            found->view->hide();
            found->view->deleteLater();
            m_entries.erase(found);
            found = m_entries.end();
        }
        if (found == m_entries.end()) {
            const Emit emit = [this, key](Json next) { changeEntry(key, std::move(next)); };
            SettingsFieldView *view = nullptr;
            switch (rule.kind) {
            case SettingsFieldKind::status:
                view = new StatusIndicatorField(rule.label, this);
                break;
            case SettingsFieldKind::readOnly:
                view = new ReadOnlyInfoField(rule.label, this);
                break;
            case SettingsFieldKind::select:
                view = new SelectFieldView(rule, emit, this);
                break;
            case SettingsFieldKind::toggle:
                view = new ToggleField(rule, emit, this);
                break;
            case SettingsFieldKind::group:
                view = new GroupField(rule, path, emit, m_onFieldError, this);
                break;
            case SettingsFieldKind::orderCustomFields:
            case SettingsFieldKind::customerCustomFields:
                view = new CustomFieldsField(rule.kind == SettingsFieldKind::customerCustomFields,
                                             emit, this);
                break;
            case SettingsFieldKind::list:
                view = new ListField(rule, emit, this);
                break;
            case SettingsFieldKind::scalar:
                view = new ScalarField(rule, path, value, emit, m_onFieldError,
                                       m_required.contains(path)
                                           ? std::optional(m_required.value(path))
                                           : std::nullopt,
                                       this);
                break;
            }
            view->setObjectName(u"settingsField:"_s + path);
            made = true;
            found = m_entries.insert(key, Entry{rule.kind, view, Json()});
        }
        found->view->update(rule, value);
        found->shown = value;
    }
    // A new field (a first one, or one whose kind changed) takes its place in the order.
    if (made || order != m_order) {
        for (const QString &key : order)
            m_column->removeWidget(m_entries.value(key).view);
        for (const QString &key : order) {
            m_column->addWidget(m_entries.value(key).view);
            m_entries.value(key).view->show();
        }
        m_order = order;
    }
}

int SettingsForm::fieldCount() const
{
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.view->fieldCount();
    return count;
}

QWidget *SettingsForm::fieldAt(const QString &path) const
{
    for (const Entry &entry : m_entries) {
        if (QWidget *found = entry.view->fieldAt(path))
            return found;
    }
    return nullptr;
}

SearchableSelectField::SearchableSelectField(QString label, std::optional<QString> helperText,
                                             std::function<void(QString)> onChanged,
                                             QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_onChanged(std::move(onChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(m_label, u"labelMedium"_s, this));
    m_box = makeButton(ButtonKind::outlined,
                       lineIcon(LineIcon::dropDown, appliedTheme().colors().onSurfaceVariant),
                       QString(), this);
    m_box->setObjectName(u"settingsSelectBox"_s);
    m_box->setAccessibleName(m_label);
    m_box->setLayoutDirection(Qt::RightToLeft);
    m_box->setStyleSheet(u"text-align:left;"_s);
    column->addWidget(m_box);
    if (helperText)
        column->addWidget(formMuted(*helperText, this));
    connect(m_box, &QPushButton::clicked, this, &SearchableSelectField::openPicker);
}

void SearchableSelectField::setCurrent(const QString &value, const SettingsSelectOptions &options)
{
    m_value = value;
    m_options = options;
    m_box->setText(withoutMnemonic(shownText()));
}

QString SearchableSelectField::shownText() const
{
    return settingsSelectShownText(m_label, m_value, m_options);
}

void SearchableSelectField::openPicker()
{
    m_tasks.start(pick(), u"[AdminSettings] select"_s);
}

QCoro::Task<> SearchableSelectField::pick()
{
    QPointer<SearchableSelectField> self(this);
    auto *dialog = new SearchableSelectDialog(m_label, m_value, m_options, window());
    const QPointer<SearchableSelectDialog> held(dialog);
    co_await showModal(dialog);
    std::optional<SettingsSelectOption> chosen;
    if (held) {
        chosen = held->chosen();
        held->deleteLater();
    }
    if (!self || !chosen)
        co_return;
    if (m_onChanged)
        m_onChanged(chosen->value);
}

SearchableSelectDialog::SearchableSelectDialog(const QString &label, const QString &current,
                                               SettingsSelectOptions options, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
    , m_options(std::move(options))
{
    setObjectName(u"searchableSelectDialog"_s);
    setWindowTitle(u"Select "_s + label);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Select "_s + label, u"titleMedium"_s, this));
    auto *content = new QWidget(this);
    content->setFixedSize(520, 520);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(content);
    m_search->setObjectName(u"searchableSelectSearch"_s);
    m_search->setPlaceholderText(u"Search"_s);
    m_search->setAccessibleName(u"Search"_s);
    m_search->addAction(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    inner->addWidget(m_search);
    m_list = new QListWidget(content);
    m_list->setObjectName(u"searchableSelectList"_s);
    inner->addWidget(m_list, 1);
    m_none = plainLabel(u"No matches"_s, content);
    m_none->setObjectName(u"searchableSelectNone"_s);
    m_none->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_none, 1);
    column->addWidget(content);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row < 0 || row >= m_shown.size())
            return;
        m_chosen = m_shown.at(row);
        accept();
    });
    refill();
    m_search->setFocus();
}

void SearchableSelectDialog::refill()
{
    m_shown = settingsFilterOptions(m_options, m_search->text());
    m_list->clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const SettingsSelectOption &option : m_shown) {
        const bool selected = option.value == m_current;
        auto *item = new QListWidgetItem(
            option.subtitle ? option.label + u'\n' + *option.subtitle : option.label, m_list);
        item->setIcon(selected ? QIcon(lineIconPixmap(LineIcon::checkCircle, colors.primary, 20,
                                                      devicePixelRatioF(), LineIconForm::filled))
                               : QIcon(emptyCircle(colors.outline, 20, devicePixelRatioF())));
        item->setData(Qt::UserRole, selected);
    }
    m_list->setVisible(!m_shown.isEmpty());
    m_none->setVisible(m_shown.isEmpty());
}

CustomFieldDialog::CustomFieldDialog(bool forCustomers, QList<Json> existing, QWidget *parent)
    : QDialog(parent)
    , m_forCustomers(forCustomers)
    , m_existing(std::move(existing))
{
    setObjectName(u"customFieldDialog"_s);
    const QString title = forCustomers ? u"Add Customer Field"_s : u"Add Custom Field"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    auto *body = new QWidget(this);
    body->setFixedWidth(520);
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 0, 0);
    const auto labelled = [&](const QString &label, QWidget *field) {
        fields->addWidget(styledPlainLabel(label, u"labelMedium"_s, body));
        fields->addWidget(field);
    };
    m_label = new QLineEdit(body);
    m_label->setObjectName(u"customFieldLabel"_s);
    m_label->setAccessibleName(u"Label"_s);
    labelled(u"Label"_s, m_label);
    m_key = new QLineEdit(body);
    m_key->setObjectName(u"customFieldKey"_s);
    m_key->setAccessibleName(u"Key"_s);
    m_key->setPlaceholderText(u"delivery_note"_s);
    m_key->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[a-z0-9_]*"_s), m_key));
    labelled(u"Key"_s, m_key);
    m_keyError = styledPlainLabel(QString(), u"bodySmall"_s, body);
    m_keyError->setObjectName(u"customFieldKeyError"_s);
    m_keyError->setStyleSheet(u"color:%1;"_s.arg(appliedTheme().colors().error.name()));
    m_keyError->hide();
    fields->addWidget(m_keyError);
    m_type = new SearchableSelectField(
        u"Type"_s, std::nullopt, [this](QString type) { setType(type); }, body);
    m_type->setCurrent(m_draft.type, settingsCustomFieldTypes());
    fields->addWidget(m_type);
    auto *placeholder = new QLineEdit(body);
    placeholder->setObjectName(u"customFieldPlaceholder"_s);
    placeholder->setAccessibleName(u"Placeholder"_s);
    labelled(u"Placeholder"_s, placeholder);
    m_optionsBox = new QWidget(body);
    auto *optionsColumn = new QVBoxLayout(m_optionsBox);
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->addWidget(styledPlainLabel(u"Options"_s, u"labelMedium"_s, m_optionsBox));
    auto *options = new QLineEdit(m_optionsBox);
    options->setObjectName(u"customFieldOptions"_s);
    options->setAccessibleName(u"Options"_s);
    optionsColumn->addWidget(options);
    optionsColumn->addWidget(formMuted(u"Comma-separated values."_s, m_optionsBox));
    fields->addWidget(m_optionsBox);
    m_optionsBox->hide();
    const auto toggle = [&](const QString &label, bool on, std::function<void(bool)> set) {
        auto *box = new QCheckBox(label, body);
        box->setChecked(on);
        connect(box, &QCheckBox::toggled, this, [set](bool now) { set(now); });
        fields->addWidget(box);
    };
    toggle(u"Required"_s, m_draft.required, [this](bool on) { m_draft.required = on; });
    if (!forCustomers)
        toggle(u"Show on checkout"_s, m_draft.showOnCheckout,
               [this](bool on) { m_draft.showOnCheckout = on; });
    toggle(u"Show on POS"_s, m_draft.showOnPos, [this](bool on) { m_draft.showOnPos = on; });
    column->addWidget(body);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_add = makeButton(ButtonKind::filled, u"Add"_s, this);
    m_add->setObjectName(u"customFieldAdd"_s);
    buttons->addButton(m_add, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &CustomFieldDialog::submit);
    connect(m_label, &QLineEdit::textChanged, this, [this](const QString &label) {
        m_draft.label = label;
        // A key present, typed or derived, is never overwritten.
        if (m_key->text().isEmpty())
            m_key->setText(settingsFieldKeyFromLabel(label));
        follow();
    });
    connect(m_key, &QLineEdit::textChanged, this, [this](const QString &key) {
        m_draft.key = key;
        follow();
    });
    connect(placeholder, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_draft.placeholder = text; });
    connect(options, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_draft.options = text; });
    follow();
    m_label->setFocus();
}

void CustomFieldDialog::setType(const QString &type)
{
    m_draft.type = type;
    m_type->setCurrent(type, settingsCustomFieldTypes());
    m_optionsBox->setVisible(type == u"select"_s);
}

void CustomFieldDialog::follow()
{
    m_add->setEnabled(m_draft.canSubmit());
    m_keyError->hide();
}

void CustomFieldDialog::submit()
{
    if (!m_draft.canSubmit())
        return;
    if (const std::optional<QString> error = settingsCustomFieldKeyError(m_existing, m_draft.key)) {
        m_keyError->setText(*error);
        m_keyError->show();
        return;
    }
    m_result = m_draft.toJson(m_forCustomers);
    accept();
}

} // namespace kelvra
