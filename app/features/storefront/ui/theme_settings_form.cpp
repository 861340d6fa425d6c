#include "features/storefront/ui/theme_settings_form.h"

#include "features/storefront/state/theme_editor_documents.h"
#include "features/storefront/state/theme_font_previews.h"
#include "features/storefront/ui/theme_setting_inputs.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

LineIcon themeSettingsGroupIcon(const QString &title)
{
    static const QHash<QString, LineIcon> icons{
        {u"Layout"_s, LineIcon::tune},
        {u"Colors"_s, LineIcon::palette},
        {u"Dropdown and mega menu"_s, LineIcon::dropDown},
        {u"Mobile menu"_s, LineIcon::mobile},
        {u"Announcement bar"_s, LineIcon::campaign},
        {u"Panel"_s, LineIcon::shoppingBag},
        {u"Free shipping progress"_s, LineIcon::localShipping},
    };
    return icons.value(title, LineIcon::tune);
}

QLabel *themeSettingsMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// Side by side and wrapping, each at least this wide.
QWidget *themeSettingsFlow(const QList<QWidget *> &children, int minimumWidth, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *flow = new FlowLayout(box, 12, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : children) {
        child->setParent(box);
        child->setMinimumWidth(minimumWidth);
        flow->addWidget(child);
    }
    return box;
}

} // namespace

bool ThemeSettingsForm::isSettingsGroup(const QString &group)
{
    return themeSettingsIntro(group).has_value();
}

ThemeSettingsForm::ThemeSettingsForm(const QString &group, const Json &theme,
                                     ThemeSettingsFormHooks hooks, ProviderContainer *container,
                                     QWidget *parent)
    : QWidget(parent)
    , m_copy(themeSettingsCopy(group, theme))
    , m_hooks(std::move(hooks))
{
    setObjectName(u"themeSettingsForm"_s);
    setProperty("groupKey", group);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    if (const std::optional<ThemeSettingsIntro> intro = themeSettingsIntro(group))
        column->addWidget(settingsFormIntro(intro->title, intro->text, this));
    if (group == u"general"_s)
        addGeneral(this);
    else if (group == u"colors"_s)
        addColours(this);
    else if (group == u"typography"_s)
        addTypography(this);
    else if (group == u"layout"_s)
        addLayout(this);
    else if (group == u"social"_s)
        addSocial(this);
    else
        addTableGroups(this);
    column->addSpacing(8);
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                                   u"Save changes"_s, this);
    save->setObjectName(u"themeSettingsSave"_s);
    connect(save, &QPushButton::clicked, this, [this] {
        // A text that breaks its rule is told beside its field and nothing is sent.
        if (!showFieldErrors() && m_hooks.save)
            m_hooks.save(payload());
    });
    column->addWidget(save, 0, Qt::AlignLeft);
    column->addStretch(1);
    m_busyButtons << save;
    showRows();

    if (container && group == u"typography"_s && !m_copy.customFonts.isEmpty()) {
        m_previews = std::make_unique<ThemeFontPreviews>(*container);
        const QPointer<ThemeSettingsForm> self(this);
        m_tasks.start(m_previews->load(m_copy.customFonts,
                                       [self](QString family) {
                                           if (self)
                                               self->showPreview(family);
                                       }),
                      u"[ThemeEditor] font previews"_s);
    }
}

ThemeSettingsForm::~ThemeSettingsForm()
{
    m_tasks.end();
}

QWidget *ThemeSettingsForm::textBox(const QString &key, const QString &label, const QString &hint,
                                    QWidget *parent)
{
    auto *text = new SettingText(
        label, m_copy.texts.value(key),
        [this, key](const QString &typed) { m_copy.texts.insert(key, typed); }, 1, std::nullopt,
        parent);
    text->setProperty("fieldKey", key);
    if (auto *line = qobject_cast<QLineEdit *>(text->box())) {
        line->setPlaceholderText(hint);
        // A long address shows from its start.
        line->setCursorPosition(0);
    }
    return text;
}

void ThemeSettingsForm::addGeneral(QWidget *parent)
{
    parent->layout()->addWidget(textBox(u"name"_s, u"Theme name"_s, QString(), parent));
}

void ThemeSettingsForm::addColours(QWidget *parent)
{
    const std::pair<const char *, QString> boxes[] = {{"primary_color", u"Primary"_s},
                                                      {"secondary_color", u"Secondary"_s},
                                                      {"accent_color", u"Accent"_s},
                                                      {"background_color", u"Background"_s},
                                                      {"text_color", u"Text"_s}};
    QList<QWidget *> inputs;
    for (const auto &[name, label] : boxes) {
        const QString key = QString::fromLatin1(name);
        auto *input = new ColorInput(label, m_copy.texts.value(key), parent);
        input->setProperty("fieldKey", key);
        connect(input->edit(), &QLineEdit::textChanged, this,
                [this, key](const QString &text) { m_copy.texts.insert(key, text); });
        inputs << input;
    }
    parent->layout()->addWidget(themeSettingsFlow(inputs, 170, parent));
}

void ThemeSettingsForm::addTypography(QWidget *parent)
{
    const QStringList names =
        themeSettingsFontItems(m_copy.customFonts, m_copy.headingFont, m_copy.bodyFont);
    SettingSelect::Options options;
    for (const QString &name : names)
        options.push_back({name, name});
    const auto fontSelect = [&](const QString &label, QString ThemeSettingsCopy::*member) {
        auto *select = new SettingSelect(
            label, m_copy.*member, options,
            [this, member](const QString &chosen) { m_copy.*member = chosen; }, parent);
        select->setProperty("fieldLabel", label);
        select->box()->setAccessibleName(label);
        select->box()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        select->box()->setMinimumContentsLength(6);
        parent->layout()->addWidget(select);
    };
    fontSelect(u"Heading font"_s, &ThemeSettingsCopy::headingFont);
    fontSelect(u"Body font"_s, &ThemeSettingsCopy::bodyFont);
    parent->layout()->addWidget(
        textBox(u"base_font_size"_s, u"Base font size"_s, u"16px"_s, parent));

    const ColorScheme &colors = appliedTheme().colors();
    auto *group = new SettingsGroup(LineIcon::uploadFile, u"Custom fonts"_s, {}, true, parent);
    group->setObjectName(u"themeCustomFonts"_s);
    if (m_copy.customFonts.isEmpty())
        group->addField(themeSettingsMuted(u"No custom fonts uploaded yet."_s, group));
    for (const Json &font : m_copy.customFonts) {
        auto *row = new QWidget(group);
        row->setObjectName(u"themeCustomFontRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto *mark = new QLabel(row);
        mark->setPixmap(
            lineIconPixmap(LineIcon::edit, colors.primary, 20, row->devicePixelRatioF()));
        line->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        const QString family = themeEditorText(font, "family");
        QLabel *title = plainLabel(family.isEmpty() ? u"Custom font"_s : family, row);
        title->setObjectName(u"themeCustomFontTitle"_s);
        QFont face = title->font();
        face.setPixelSize(QFontInfo(face).pixelSize() + 3);
        face.setWeight(QFont::Weight(themeSettingsFontPreviewWeight(font)));
        face.setItalic(themeEditorText(font, "style") == u"italic"_s);
        title->setFont(face);
        texts->addWidget(title);
        texts->addWidget(themeSettingsMuted(themeSettingsFontSubtitle(font), row));
        line->addLayout(texts, 1);
        group->addField(row);
        m_fontRows.push_back({font, title});
    }
    QPushButton *upload = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.primary),
                                     u"Upload font"_s, group);
    upload->setObjectName(u"themeUploadFont"_s);
    connect(upload, &QPushButton::clicked, this, [this] {
        if (m_hooks.uploadFont)
            m_hooks.uploadFont();
    });
    auto *uploadLine = new QWidget(group);
    auto *uploadRow = new QHBoxLayout(uploadLine);
    uploadRow->setContentsMargins(0, 4, 0, 0);
    uploadRow->addWidget(upload);
    uploadRow->addStretch(1);
    group->addField(uploadLine);
    m_busyButtons << upload;
    parent->layout()->addWidget(group);
}

void ThemeSettingsForm::addLayout(QWidget *parent)
{
    parent->layout()->addWidget(
        textBox(u"container_width"_s, u"Container width"_s, u"1280px"_s, parent));
    parent->layout()->addWidget(
        textBox(u"border_radius"_s, u"Border radius"_s, u"0.5rem"_s, parent));
}

void ThemeSettingsForm::addSocial(QWidget *parent)
{
    QList<QWidget *> boxes;
    for (const QString &network : themeSocialNetworks())
        boxes << textBox(network, network.left(1).toUpper() + network.mid(1) + u" URL"_s, QString(),
                         parent);
    parent->layout()->addWidget(themeSettingsFlow(boxes, 170, parent));
}

void ThemeSettingsForm::addTableGroups(QWidget *parent)
{
    for (const ThemeSettingFieldGroup &table : themeSettingFieldGroups(m_copy.group)) {
        auto *group =
            new SettingsGroup(themeSettingsGroupIcon(table.title), table.title, {}, true, parent);
        group->setProperty("groupTitle", table.title);
        ResponsiveFields *line = nullptr;
        for (const ThemeSettingField &field : table.fields) {
            QWidget *widget = rowWidget(field, table.place, group);
            widget->setProperty("fieldLabel", field.label);
            widget->setProperty("fieldKey", field.key);
            if (line) {
                line->addField(widget);
                m_rows.push_back({&field, table.place, widget, line});
                line = nullptr;
                continue;
            }
            if (field.pairedWithNext) {
                line = new ResponsiveFields({widget}, group);
                group->addField(line);
                m_rows.push_back({&field, table.place, widget, line});
                continue;
            }
            group->addField(widget);
            m_rows.push_back({&field, table.place, widget, nullptr});
        }
        parent->layout()->addWidget(group);
    }
}

QWidget *ThemeSettingsForm::rowWidget(const ThemeSettingField &field, ThemeSettingPlace place,
                                      QWidget *parent)
{
    const QString shown = themeSettingShownText(m_copy.settings, place, field,
                                                m_copy.texts.value(u"primary_color"_s));
    const auto store = [this, &field, place](const QString &text) {
        themeSettingStore(m_copy.settings, place, field, text.toStdString());
        showRows();
    };
    switch (field.kind) {
    case ThemeSettingKind::select: {
        SettingSelect::Options options;
        for (const ThemeSettingOption &option : field.options)
            options.push_back({option.value, option.label});
        auto *select = new SettingSelect(field.label, shown, options, store, parent);
        select->box()->setAccessibleName(field.label);
        select->box()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        select->box()->setMinimumContentsLength(6);
        return select;
    }
    case ThemeSettingKind::colour:
        return new ColorSetting(field.label, shown, store, parent);
    case ThemeSettingKind::text: {
        auto *text = new SettingText(field.label, shown, store, 1, std::nullopt, parent);
        text->box()->setAccessibleName(field.label);
        return text;
    }
    case ThemeSettingKind::toggle:
        break;
    }
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 6);
    line->addWidget(styledPlainLabel(field.label, u"bodyMedium"_s, row), 1);
    auto *toggle = new SwitchToggle(row);
    toggle->setAccessibleName(field.label);
    toggle->setChecked(themeSettingShownToggle(m_copy.settings, place, field));
    connect(toggle, &QAbstractButton::toggled, this, [this, &field, place](bool on) {
        themeSettingStore(m_copy.settings, place, field, on);
        showRows();
    });
    line->addWidget(toggle);
    return row;
}

void ThemeSettingsForm::showRows()
{
    for (const Row &row : m_rows) {
        const bool visible = themeSettingRowShown(m_copy.settings, *row.field);
        if (row.widget->isHidden() == visible)
            row.widget->setVisible(visible);
    }
    showSettingPairLines(m_rows);
}

int ThemeSettingsForm::shownRows() const
{
    int count = 0;
    for (const Row &row : m_rows)
        count += row.widget->isHidden() ? 0 : 1;
    return count;
}

void ThemeSettingsForm::showPreview(const QString &family)
{
    for (const FontRow &row : m_fontRows) {
        if (themeEditorText(row.font, "family") != family)
            continue;
        QFont face = row.title->font();
        face.setFamilies({family});
        row.title->setFont(face);
    }
}

bool ThemeSettingsForm::showFieldErrors()
{
    const QMap<QString, QString> errors = themeSettingsFieldErrors(m_copy);
    for (QWidget *widget : findChildren<QWidget *>()) {
        const QString key = widget->property("fieldKey").toString();
        if (key.isEmpty())
            continue;
        const std::optional<QString> error =
            errors.contains(key) ? std::optional(errors.value(key)) : std::nullopt;
        if (auto *text = qobject_cast<SettingText *>(widget))
            text->setError(error);
        else if (auto *colour = qobject_cast<ColorInput *>(widget))
            colour->setError(error);
    }
    return !errors.isEmpty();
}

void ThemeSettingsForm::setBusy(bool busy)
{
    for (QWidget *button : m_busyButtons)
        button->setEnabled(!busy);
}

} // namespace kelvra

#include "moc_theme_settings_form.cpp"
