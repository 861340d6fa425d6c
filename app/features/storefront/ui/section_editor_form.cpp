#include "features/storefront/ui/section_editor_form.h"

#include "features/storefront/ui/collection_setting.h"
#include "features/storefront/ui/footer_columns_editor.h"
#include "features/storefront/ui/schema_repeater_editor.h"
#include "features/storefront/ui/section_record_settings.h"
#include "features/storefront/ui/theme_gradient_editor.h"
#include "features/storefront/ui/theme_setting_inputs.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *sectionFormMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// Fills a select with (value, label) pairs; a value outside them shows the first, unstored.
void sectionFormFillSelect(QComboBox *box, const QList<SectionFormOption> &options,
                           const QString &shown)
{
    // Long labels must not widen the panel.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    for (const SectionFormOption &option : options)
        box->addItem(option.label, option.value);
    const int at = box->findData(shown);
    box->setCurrentIndex(at >= 0 ? at : (options.isEmpty() ? -1 : 0));
}

LineIcon sectionFormGroupIcon(const QString &title)
{
    if (title == u"Background"_s || title == u"Content and colors"_s)
        return LineIcon::palette;
    if (title == u"Mobile"_s)
        return LineIcon::mobile;
    if (title == u"Visibility rules"_s)
        return LineIcon::shield;
    if (title == u"Content"_s || title == u"Typography overrides"_s)
        return LineIcon::edit;
    return LineIcon::tune;
}

} // namespace

SectionEditorForm::SectionEditorForm(const SectionEditorFormInput &input,
                                     SectionEditorFormHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_copy(sectionFormCopy(input.section, input.defaults))
    , m_hooks(std::move(hooks))
    , m_collections(input.collections)
    , m_products(input.products)
    , m_clock(input.clock)
{
    setObjectName(u"sectionEditorForm"_s);
    // Chosen once: a basic form stays in place after its first value is stored.
    m_source = sectionFormSource(m_copy, input.fields);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(styledPlainLabel(u"Section name"_s, u"labelLarge"_s, this));
    auto *name = new QLineEdit(m_copy.name, this);
    name->setObjectName(u"sectionFormName"_s);
    name->setPlaceholderText(u"Section name"_s);
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_copy.name = text; });
    column->addWidget(name);

    auto *visibleRow = new QHBoxLayout;
    visibleRow->addWidget(styledPlainLabel(u"Visible on storefront"_s, u"bodyMedium"_s, this), 1);
    auto *visible = new SwitchToggle(this);
    visible->setObjectName(u"sectionFormVisible"_s);
    visible->setChecked(m_copy.visible);
    connect(visible, &QAbstractButton::toggled, this, [this](bool on) {
        m_copy.visible = on;
        changed();
    });
    visibleRow->addWidget(visible);
    column->addLayout(visibleRow);

    column->addWidget(styledPlainLabel(u"Reveal animation"_s, u"labelLarge"_s, this));
    auto *animation = new QComboBox(this);
    animation->setObjectName(u"sectionFormAnimation"_s);
    animation->setAccessibleName(u"Reveal animation"_s);
    sectionFormFillSelect(animation, sectionFormAnimations(), m_copy.animation);
    connect(animation, &QComboBox::activated, this, [this, animation](int index) {
        m_copy.animation = animation->itemData(index).toString();
        changed();
    });
    column->addWidget(animation);

    if (m_source == SectionFormSource::schema) {
        m_ownGroups =
            sectionFormSchemaGroups(input.fields, input.visibility, m_copy.type, m_copy.settings);
        m_groups = &m_ownGroups;
    } else if (m_source == SectionFormSource::inferred) {
        m_ownGroups = sectionFormInferredGroups(m_copy, input.visibility);
        m_groups = &m_ownGroups;
    } else {
        m_groups = &sectionFormGroups(m_source, m_copy.type);
    }
    for (const SectionFieldGroup &group : *m_groups) {
        m_groupFrames << groupFrame(group, this);
        column->addWidget(m_groupFrames.back());
    }

    auto *buttons = new QHBoxLayout;
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                                   u"Save section"_s, this);
    save->setObjectName(u"sectionFormSave"_s);
    connect(save, &QPushButton::clicked, this, [this] {
        // A link that breaks the storefront's rule is told beside its row and nothing is sent.
        if (!showFieldErrors() && m_hooks.save)
            m_hooks.save(payload());
    });
    buttons->addWidget(save);
    buttons->addStretch(1);
    QPushButton *remove =
        makeButton(ButtonKind::text, lineIcon(LineIcon::bin, colors.error), u"Remove"_s, this);
    remove->setObjectName(u"sectionFormRemove"_s);
    remove->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_hooks.remove)
            m_hooks.remove();
    });
    buttons->addWidget(remove);
    column->addLayout(buttons);
    column->addStretch(1);
    m_busyButtons << save << remove;
    showRows();
}

QWidget *SectionEditorForm::groupFrame(const SectionFieldGroup &group, QWidget *parent)
{
    QWidget *holder = nullptr;
    std::function<void(QWidget *)> add;
    if (group.title.isEmpty()) {
        holder = new QWidget(parent);
        auto *rows = new QVBoxLayout(holder);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        add = [rows](QWidget *w) { rows->addWidget(w); };
    } else {
        auto *settings = new SettingsGroup(sectionFormGroupIcon(group.title), group.title, {},
                                           group.open, parent);
        holder = settings;
        add = [settings](QWidget *w) { settings->addField(w); };
    }
    holder->setProperty("groupTitle", group.title);
    holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ResponsiveFields *line = nullptr;
    for (const SectionField &field : group.fields) {
        QWidget *widget = rowWidget(field, holder);
        widget->setProperty("fieldLabel", field.label);
        widget->setProperty("fieldKey", field.key);
        if (line) {
            // The second of a pair.
            line->addField(widget);
            m_rows.push_back({&field, widget, line});
            line = nullptr;
            continue;
        }
        if (field.pairedWithNext) {
            line = new ResponsiveFields({widget}, holder);
            add(line);
            m_rows.push_back({&field, widget, line});
            continue;
        }
        add(widget);
        m_rows.push_back({&field, widget, nullptr});
    }
    return holder;
}

QWidget *SectionEditorForm::rowWidget(const SectionField &field, QWidget *parent)
{
    using Kind = SectionFieldKind;
    const Json &settings = m_copy.settings;
    const auto store = [this, &field](const QString &text) {
        sectionFormStoreText(m_copy.settings, field, text);
        changed();
    };
    switch (field.kind) {
    case Kind::image:
        return imageRow(field, parent);
    case Kind::collection:
        return collectionRow(field, parent);
    case Kind::collections:
    case Kind::product:
        return recordRow(field, parent);
    case Kind::repeater:
    case Kind::collectionCards:
        return repeaterRow(field, parent);
    case Kind::readOnly: {
        // Shown as it is stored; nothing typed can replace it.
        auto *text = new SettingText(field.label, sectionFormReadOnlyText(settings, field), {}, 1,
                                     std::nullopt, parent);
        text->box()->setAccessibleName(field.label);
        if (auto *line = qobject_cast<QLineEdit *>(text->box()))
            line->setReadOnly(true);
        text->setObjectName(u"sectionFormReadOnly"_s);
        return text;
    }
    case Kind::text:
    case Kind::number:
    case Kind::tags: {
        auto *text = new SettingText(
            field.label, sectionFormShownText(settings, field), store, field.lines,
            field.kind == Kind::number ? std::optional(SettingText::Keyboard::number)
                                       : std::nullopt,
            parent);
        text->box()->setAccessibleName(field.label);
        return text;
    }
    case Kind::colour:
        return new ColorSetting(field.label, sectionFormShownText(settings, field), store, parent);
    case Kind::select: {
        SettingSelect::Options options;
        for (const SectionFormOption &option : field.options)
            options.push_back({option.value, option.label});
        auto *select = new SettingSelect(field.label, sectionFormShownText(settings, field),
                                         options, store, parent);
        select->box()->setAccessibleName(field.label);
        select->box()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        select->box()->setMinimumContentsLength(6);
        return select;
    }
    case Kind::slider:
        return new NumberSlider(
            field.label, sectionFormShownSlider(settings, field), 0, 100, u"%"_s,
            [this, &field](double value) {
                sectionFormStoreSlider(m_copy.settings, field, value);
                changed();
            },
            parent);
    case Kind::gradient:
        return new GradientEditor(
            field.label, sectionFormStored(settings, field),
            [this, &field](const Json &value) {
                sectionFormStoreJson(m_copy.settings, field, value);
                changed();
            },
            field.stopOpacity, parent);
    default:
        break;
    }
    auto *row = new QWidget(parent);
    row->setObjectName(u"sectionFormRow"_s);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    switch (field.kind) {
    case Kind::intro:
        column->addWidget(settingsFormIntro(field.label, field.subtitle, row));
        break;
    case Kind::note:
        column->addWidget(sectionFormMuted(field.label, row));
        break;
    case Kind::caption:
        column->addWidget(styledPlainLabel(field.label, u"labelLarge"_s, row));
        break;
    case Kind::toggle: {
        auto *line = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->addWidget(styledPlainLabel(field.label, u"bodyMedium"_s, row));
        if (!field.subtitle.isEmpty())
            texts->addWidget(sectionFormMuted(field.subtitle, row));
        line->addLayout(texts, 1);
        auto *toggle = new SwitchToggle(row);
        toggle->setAccessibleName(field.label);
        toggle->setChecked(sectionFormShownToggle(settings, field));
        connect(toggle, &QAbstractButton::toggled, this, [this, &field](bool on) {
            sectionFormStoreToggle(m_copy.settings, field, on);
            changed();
        });
        line->addWidget(toggle);
        column->addLayout(line);
        break;
    }
    default:
        // The footer's link columns are the section's own block list; the group names them.
        column->addWidget(new FooterColumnsEditor(
            m_copy.blocks, [this](const Json &list) { m_copy.blocks = list; }, row));
        break;
    }
    return row;
}

QWidget *SectionEditorForm::imageRow(const SectionField &field, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *frame = (new QFrame(parent));
    frame->setObjectName(u"sectionFormImage"_s);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *line = new QHBoxLayout(frame);
    auto *mark = (new QLabel(frame));
    mark->setPixmap(
        lineIconPixmap(LineIcon::photoLibrary, colors.primary, 22, frame->devicePixelRatioF()));
    line->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->addWidget((styledPlainLabel(u"Background image"_s, u"labelLarge"_s, frame)));
    QLabel *file = (sectionFormMuted(QString(), frame));
    file->setObjectName(u"sectionFormImageFile"_s);
    texts->addWidget(file);
    line->addLayout(texts, 1);
    QPushButton *choose = (makeButton(ButtonKind::outlined, u"Choose"_s, frame));
    choose->setObjectName(u"sectionFormImageChoose"_s);
    line->addWidget(choose);
    auto *remove = (new QToolButton(frame));
    remove->setObjectName(u"sectionFormImageRemove"_s);
    remove->setAutoRaise(true);
    remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    remove->setToolTip(u"Remove image"_s);
    line->addWidget(remove);
    m_busyButtons << choose << remove;
    const auto refresh = [this, &field, file, choose, remove] {
        const SectionFormImage image = sectionFormImage(m_copy.settings, field);
        file->setText(image.fileName);
        choose->setText(image.present ? u"Replace"_s : u"Choose"_s);
        remove->setVisible(image.removable);
    };
    refresh();
    m_imageRefreshers.push_back(refresh);
    connect(choose, &QPushButton::clicked, this, [this, &field, refresh] {
        if (!m_hooks.uploadImage)
            return;
        const QPointer<SectionEditorForm> self(this);
        m_hooks.uploadImage([self, &field, refresh](const QString &path) {
            if (!self)
                return;
            sectionFormStoreImage(self->m_copy.settings, field, path);
            refresh();
            self->changed();
        });
    });
    connect(remove, &QToolButton::clicked, this, [this, &field, refresh] {
        sectionFormStoreImage(m_copy.settings, field, std::nullopt);
        refresh();
        changed();
    });
    return frame;
}

QWidget *SectionEditorForm::collectionRow(const SectionField &field, QWidget *parent)
{
    return new CollectionSetting(
        m_collections, sectionFormStoredText(m_copy.settings, field),
        [this, &field](const QString &id) {
            sectionFormStoreText(m_copy.settings, field, id);
            changed();
        },
        parent);
}

QWidget *SectionEditorForm::recordRow(const SectionField &field, QWidget *parent)
{
    if (field.kind == SectionFieldKind::product)
        return new ProductSetting(
            m_products, sectionFormStoredText(m_copy.settings, field),
            [this, &field](const QString &id) {
                sectionFormStoreText(m_copy.settings, field, id);
                changed();
            },
            parent);
    return new CollectionMultiSetting(
        m_collections, sectionFormStoredIds(sectionFormStored(m_copy.settings, field)),
        [this, &field](const QStringList &ids) {
            Json list = Json::array();
            for (const QString &id : ids)
                list.push_back(id.toStdString());
            sectionFormStoreJson(m_copy.settings, field, std::move(list));
            changed();
        },
        parent);
}

QWidget *SectionEditorForm::repeaterRow(const SectionField &field, QWidget *parent)
{
    const bool cards = field.kind == SectionFieldKind::collectionCards;
    auto *editor = new SchemaRepeaterEditor(
        field.label, sectionFormRepeaterItems(m_copy, field),
        [this, &field](const Json &list) {
            sectionFormStoreRepeater(m_copy, field, list);
            changed();
        },
        cards ? std::optional(sectionFormCollectionCardTemplate()) : std::nullopt,
        cards ? m_collections : QList<Json>{}, parent);
    if (m_clock)
        editor->setClock(*m_clock);
    return editor;
}

void SectionEditorForm::changed()
{
    showRows();
}

void SectionEditorForm::showRows()
{
    const QList<QList<bool>> shown = sectionFormRowsShown(*m_groups, m_copy.settings);
    qsizetype at = 0;
    for (const QList<bool> &group : shown) {
        for (bool visible : group) {
            QWidget *widget = m_rows[at++].widget;
            if (widget->isHidden() == visible)
                widget->setVisible(visible);
        }
    }
    // A group shows while any of its rows does.
    for (qsizetype g = 0; g < shown.size(); ++g) {
        const bool any = shown[g].contains(true);
        if (m_groupFrames[g]->isHidden() == any)
            m_groupFrames[g]->setVisible(any);
    }
    showSettingPairLines(m_rows);
}

bool SectionEditorForm::showFieldErrors()
{
    QList<const SectionField *> fields;
    for (const Row &row : m_rows)
        fields << row.field;
    const QMap<QString, QString> errors = sectionFormFieldErrors(fields, m_copy.settings);
    for (const Row &row : m_rows) {
        if (auto *text = qobject_cast<SettingText *>(row.widget)) {
            text->setError(errors.contains(row.field->key)
                               ? std::optional(errors.value(row.field->key))
                               : std::nullopt);
        }
    }
    return !errors.isEmpty();
}

int SectionEditorForm::shownRows() const
{
    int count = 0;
    for (const Row &row : m_rows)
        count += row.widget->isHidden() ? 0 : 1;
    return count;
}

void SectionEditorForm::setBusy(bool busy)
{
    for (QWidget *button : m_busyButtons)
        button->setEnabled(!busy);
}

} // namespace kelvra

#include "moc_section_editor_form.cpp"
