#include "features/storefront/ui/theme_setting_inputs.h"

#include "features/storefront/state/theme_gradient.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/colour_text.h"
#include "ui_common/colour_picker.h"
#include "ui_common/column_grid_layout.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The line under a field that says why its text is refused; hidden until it has one.
QLabel *settingErrorLabel(QWidget *parent)
{
    QLabel *label = fieldErrorLabel(parent);
    label->setObjectName(u"themeFieldError"_s);
    return label;
}

void showSettingError(QLabel *label, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

// Text, select and colour rows keep this below themselves, so a list of them needs no spacer.
constexpr int kSettingInputGap = 12;
constexpr int kSettingSliderGap = 8;

QVBoxLayout *settingInputColumn(QWidget *owner, int gapBelow)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, gapBelow);
    column->setSpacing(4);
    return column;
}

QToolButton *settingSwatchButton(ColorDot *dot, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    auto *inner = new QHBoxLayout(button);
    inner->setContentsMargins(5, 5, 5, 5);
    dot->setParent(button);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(dot);
    return button;
}

} // namespace

SettingsGroup::SettingsGroup(LineIcon icon, const QString &title, const QList<QWidget *> &children,
                             bool expanded, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"settingsGroup"_s);
    setStyleSheet(u"QFrame#settingsGroup { border: 1px solid %1; border-radius: 8px; }"_s.arg(
        appliedTheme().colors().outlineVariant.name()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QToolButton(this);
    m_header->setObjectName(u"settingsGroupHeader"_s);
    m_header->setText(title);
    m_header->setIcon(lineIcon(icon, appliedTheme().colors().onSurfaceVariant));
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setAutoRaise(true);
    m_header->setCheckable(true);
    m_header->setMinimumHeight(44);
    column->addWidget(m_header);
    m_body = new QWidget(this);
    m_body->setObjectName(u"settingsGroupBody"_s);
    auto *fields = new QVBoxLayout(m_body);
    fields->setContentsMargins(16, 0, 16, 16);
    fields->setSpacing(0);
    column->addWidget(m_body);
    for (QWidget *child : children)
        addField(child);
    connect(m_header, &QToolButton::toggled, m_body, &QWidget::setVisible);
    m_header->setChecked(expanded);
    m_body->setVisible(expanded);
}

void SettingsGroup::addField(QWidget *child)
{
    child->setParent(m_body);
    m_body->layout()->addWidget(child);
}

bool SettingsGroup::isExpanded() const
{
    return m_header->isChecked();
}

void SettingsGroup::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
}

ResponsiveFields::ResponsiveFields(const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"responsiveFields"_s);
    m_grid = new ColumnGridLayout({{kTwoColumnWidth, 2}}, 12, 0, this);
    m_grid->setRowGap(4);
    for (QWidget *child : children)
        addField(child);
}

void ResponsiveFields::addField(QWidget *child)
{
    child->setParent(this);
    m_grid->addWidget(child);
}

ColorDot::ColorDot(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_colour(colourFromSettingText(text))
{
    setObjectName(u"colorDot"_s);
    setFixedSize(22, 22);
}

void ColorDot::setColourText(const QString &text)
{
    const QColor colour = colourFromSettingText(text);
    if (colour.rgba() == m_colour.rgba())
        return;
    m_colour = colour;
    update();
}

void ColorDot::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.outline.isValid() ? colors.outline : colors.onBackground, 1));
    painter.setBrush(m_colour);
    painter.drawEllipse(QRectF(0.5, 0.5, 21, 21));
}

ColorInput::ColorInput(const QString &label, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    setObjectName(u"colorInput"_s);
    QVBoxLayout *column = settingInputColumn(this, kSettingInputGap);
    column->addWidget(styledPlainLabel(label, u"bodySmall"_s, this));
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_dot = new ColorDot(text, this);
    m_button = settingSwatchButton(m_dot, u"Choose "_s + label + u" color"_s, this);
    row->addWidget(m_button);
    m_edit = new QLineEdit(text, this);
    m_edit->setAccessibleName(label);
    row->addWidget(m_edit, 1);
    column->addLayout(row);
    m_error = settingErrorLabel(this);
    column->addWidget(m_error);
    // The swatch follows what is typed.
    connect(m_edit, &QLineEdit::textChanged, m_dot, &ColorDot::setColourText);
    connect(m_button, &QToolButton::clicked, this,
            [this] { m_tasks.start(pick(), u"[ThemeEditor] colour input"_s); });
}

void ColorInput::setError(const std::optional<QString> &error)
{
    showSettingError(m_error, error);
}

QCoro::Task<> ColorInput::pick()
{
    const TaskScope::Token open = m_tasks.token();
    auto picking = colourPicker().pickColour(this, u"Choose "_s + m_label + u" color"_s,
                                             colourFromSettingText(m_edit->text()));
    const std::optional<QColor> chosen = co_await std::move(picking);
    // Dismissed, or the control went meanwhile: the text stays as it was.
    if (!open || !chosen)
        co_return;
    m_edit->setText(colourHexText(*chosen));
    m_edit->deselect();
}

ColorSetting::ColorSetting(const QString &label, const QString &value,
                           std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"colorSetting"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, kSettingInputGap);
    m_title = styledPlainLabel(label, u"bodyMedium"_s, this);
    m_title->setObjectName(u"colorSettingTitle"_s);
    row->addWidget(m_title, 1);
    m_dot = new ColorDot(value, this);
    m_button = settingSwatchButton(m_dot, u"Choose "_s + label, this);
    row->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this,
            [this] { m_tasks.start(pick(), u"[ThemeEditor] colour setting"_s); });
}

void ColorSetting::setLabel(const QString &label)
{
    m_label = label;
    m_title->setText(label);
    m_button->setToolTip(u"Choose "_s + label);
    m_button->setAccessibleName(u"Choose "_s + label);
}

QCoro::Task<> ColorSetting::pick()
{
    const TaskScope::Token open = m_tasks.token();
    auto picking =
        colourPicker().pickColour(this, u"Choose "_s + m_label, colourFromSettingText(m_value));
    const std::optional<QColor> chosen = co_await std::move(picking);
    // Dismissed: nothing is reported, so a colour never read cannot be written back as another.
    if (!open || !chosen)
        co_return;
    m_value = colourHexText(*chosen);
    m_dot->setColourText(m_value);
    if (m_onChanged)
        m_onChanged(m_value);
}

QWidget *settingsFormIntro(const QString &title, const QString &line, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"settingsFormIntro"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(title, u"titleSmall"_s, box));
    QLabel *muted = styledPlainLabel(line, u"bodySmall"_s, box);
    muted->setProperty("muted", true);
    muted->setWordWrap(true);
    column->addWidget(muted);
    return box;
}

SettingText::SettingText(const QString &label, const QString &value,
                         std::function<void(const QString &)> onChanged, int lines,
                         std::optional<Keyboard> keyboard, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"settingText"_s);
    QVBoxLayout *column = settingInputColumn(this, kSettingInputGap);
    column->addWidget(styledPlainLabel(label, u"bodySmall"_s, this));
    if (lines <= 1) {
        auto *edit = new QLineEdit(value, this);
        edit->setAccessibleName(label);
        if (keyboard == Keyboard::number)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(edit, &QLineEdit::textEdited, this, [onChanged](const QString &text) {
            if (onChanged)
                onChanged(text);
        });
        m_box = edit;
    } else {
        auto *edit = new QPlainTextEdit(value, this);
        edit->setAccessibleName(label);
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 16);
        if (keyboard == Keyboard::number)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(edit, &QPlainTextEdit::textChanged, this, [edit, onChanged] {
            if (onChanged)
                onChanged(edit->toPlainText());
        });
        m_box = edit;
    }
    column->addWidget(m_box);
    m_error = settingErrorLabel(this);
    column->addWidget(m_error);
}

void SettingText::setError(const std::optional<QString> &error)
{
    showSettingError(m_error, error);
}

QString SettingText::text() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_box))
        return line->text();
    return static_cast<QPlainTextEdit *>(m_box)->toPlainText();
}

SettingSelect::SettingSelect(const QString &label, const QString &value, const Options &options,
                             std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"settingSelect"_s);
    QVBoxLayout *column = settingInputColumn(this, kSettingInputGap);
    column->addWidget(styledPlainLabel(label, u"bodySmall"_s, this));
    m_box = new QComboBox(this);
    m_box->setAccessibleName(label);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(8);
    for (const auto &[optionValue, optionLabel] : options)
        m_box->addItem(optionLabel, optionValue);
    m_box->setCurrentIndex(std::max(0, m_box->findData(value)));
    column->addWidget(m_box);
    // Only the user's choice is reported; showing the first option for a stranger is not one.
    connect(m_box, &QComboBox::activated, this, [this, onChanged](int index) {
        if (index >= 0 && onChanged)
            onChanged(m_box->itemData(index).toString());
    });
}

QString SettingSelect::shown() const
{
    return m_box->currentData().toString();
}

NumberSlider::NumberSlider(const QString &label, double value, double minimum, double maximum,
                           const QString &suffix, std::function<void(double)> onChanged,
                           QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_suffix(suffix)
    , m_value(std::clamp(value, 0.0, std::max(0.0, maximum)))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"numberSlider"_s);
    QVBoxLayout *column = settingInputColumn(this, kSettingSliderGap);
    m_caption = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_caption->setObjectName(u"numberSliderCaption"_s);
    column->addWidget(m_caption);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setAccessibleName(label);
    m_slider->setRange(int(std::lround(minimum * kStepsPerUnit)),
                       int(std::lround(maximum * kStepsPerUnit)));
    m_slider->setSingleStep(kStepsPerUnit);
    m_slider->setPageStep(kStepsPerUnit * 10);
    m_slider->setValue(int(std::lround(m_value * kStepsPerUnit)));
    column->addWidget(m_slider);
    showValue();
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_value = double(position) / kStepsPerUnit;
        showValue();
        if (m_onChanged)
            m_onChanged(m_value);
    });
}

QString NumberSlider::caption() const
{
    return m_caption->text();
}

void NumberSlider::showValue()
{
    m_caption->setText(m_label + u": "_s + QString::number(themeWholeNumber(m_value)) + m_suffix);
}

} // namespace kelvra
