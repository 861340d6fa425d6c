#include "features/storefront/ui/section_editor_form.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"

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

QString sectionFormFileName(const Json &value)
{
    const QString path = value.is_null() ? QString() : json::textOf(value);
    if (path.isEmpty())
        return u"No image selected"_s;
    return path.mid(path.lastIndexOf(u'/') + 1);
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

} // namespace

SectionEditorForm::SectionEditorForm(const SectionEditorFormInput &input,
                                     SectionEditorFormHooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_copy(sectionFormCopy(input.section, input.defaults))
    , m_hooks(std::move(hooks))
    , m_collections(input.collections)
    , m_products(input.products)
{
    setObjectName(u"sectionEditorForm"_s);
    // Chosen once: a basic form stays in place after its first value is stored.
    m_source = sectionFormSource(m_copy.type, !input.fields.is_array() || input.fields.empty(),
                                 m_copy.settings.empty());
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

    m_groups = &sectionFormGroups(m_source, m_copy.type);
    // Schema-driven and inferred settings are not drawn here yet: those sections keep the
    // name, visibility and animation and say where the rest is edited.
    if (m_groups->isEmpty())
        m_groups = &sectionFormBasicFields(QString());
    for (const SectionFieldGroup &group : *m_groups)
        column->addWidget(groupFrame(group, this));

    auto *buttons = new QHBoxLayout;
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                                   u"Save section"_s, this);
    save->setObjectName(u"sectionFormSave"_s);
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_hooks.save)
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
    m_widgetsCreated = 0;
    showRows();
}

QWidget *SectionEditorForm::groupFrame(const SectionFieldGroup &group, QWidget *parent)
{
    auto *frame = made(new QFrame(parent));
    frame->setObjectName(u"sectionFormGroup"_s);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    frame->setProperty("groupTitle", group.title);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *body = made(new QWidget(frame));
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(group.title.isEmpty() ? 0 : 8, 0, 0, 0);
    rows->setSpacing(8);
    if (!group.title.isEmpty()) {
        frame->setFrameShape(QFrame::StyledPanel);
        column->setContentsMargins(10, 8, 10, 10);
        auto *header = made(new QToolButton(frame));
        header->setObjectName(u"sectionFormGroupHeader"_s);
        header->setText(group.title);
        header->setCheckable(true);
        header->setChecked(group.open);
        header->setAutoRaise(true);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setArrowType(group.open ? Qt::DownArrow : Qt::RightArrow);
        connect(header, &QToolButton::toggled, body, [header, body](bool open) {
            header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            body->setVisible(open);
        });
        column->addWidget(header);
        body->setVisible(group.open);
    }
    column->addWidget(body);
    QWidget *line = nullptr;
    QHBoxLayout *lineLayout = nullptr;
    for (const SectionField &field : group.fields) {
        QWidget *widget = rowWidget(field, body);
        // Rows keep their own height; spare room goes below the form.
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        widget->setProperty("fieldLabel", field.label);
        widget->setProperty("fieldKey", field.key);
        if (line) {
            // The second of a pair.
            lineLayout->addWidget(widget, 1);
            m_rows.push_back({&field, widget, line});
            line = nullptr;
            continue;
        }
        if (field.pairedWithNext) {
            line = made(new QWidget(body));
            lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(12);
            lineLayout->addWidget(widget, 1);
            rows->addWidget(line);
            m_rows.push_back({&field, widget, line});
            continue;
        }
        rows->addWidget(widget);
        m_rows.push_back({&field, widget, nullptr});
    }
    return frame;
}

QWidget *SectionEditorForm::rowWidget(const SectionField &field, QWidget *parent)
{
    using Kind = SectionFieldKind;
    const Json &settings = m_copy.settings;
    if (field.kind == Kind::image)
        return imageRow(field, parent);
    if (field.kind == Kind::collection)
        return collectionRow(field, parent);
    auto *row = made(new QWidget(parent));
    row->setObjectName(u"sectionFormRow"_s);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    switch (field.kind) {
    case Kind::intro:
        column->addWidget(made(styledPlainLabel(field.label, u"titleSmall"_s, row)));
        column->addWidget(made(sectionFormMuted(field.subtitle, row)));
        return row;
    case Kind::note:
        column->addWidget(made(sectionFormMuted(field.label, row)));
        return row;
    case Kind::caption:
        column->addWidget(made(styledPlainLabel(field.label, u"labelLarge"_s, row)));
        return row;
    case Kind::toggle: {
        auto *line = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->addWidget(made(styledPlainLabel(field.label, u"bodyMedium"_s, row)));
        if (!field.subtitle.isEmpty())
            texts->addWidget(made(sectionFormMuted(field.subtitle, row)));
        line->addLayout(texts, 1);
        auto *toggle = made(new SwitchToggle(row));
        toggle->setAccessibleName(field.label);
        toggle->setChecked(sectionFormShownToggle(settings, field));
        connect(toggle, &QAbstractButton::toggled, this, [this, &field](bool on) {
            sectionFormStoreToggle(m_copy.settings, field, on);
            changed();
        });
        line->addWidget(toggle);
        column->addLayout(line);
        return row;
    }
    default:
        break;
    }
    column->addWidget(made(styledPlainLabel(field.label, u"labelLarge"_s, row)));
    switch (field.kind) {
    case Kind::select: {
        auto *box = made(new QComboBox(row));
        box->setAccessibleName(field.label);
        sectionFormFillSelect(box, field.options, sectionFormShownText(settings, field));
        connect(box, &QComboBox::activated, this, [this, &field, box](int index) {
            sectionFormStoreText(m_copy.settings, field, box->itemData(index).toString());
            changed();
        });
        column->addWidget(box);
        break;
    }
    case Kind::slider: {
        auto *line = new QHBoxLayout;
        auto *slider = made(new QSlider(Qt::Horizontal, row));
        slider->setAccessibleName(field.label);
        slider->setRange(0, 100);
        const int start = qRound(sectionFormShownSlider(settings, field));
        slider->setValue(start);
        auto *value = made(new QLabel(QString::number(start) + u'%', row));
        connect(slider, &QSlider::valueChanged, this, [this, &field, value](int v) {
            value->setText(QString::number(v) + u'%');
            sectionFormStoreSlider(m_copy.settings, field, v);
            changed();
        });
        line->addWidget(slider, 1);
        line->addWidget(value);
        column->addLayout(line);
        break;
    }
    case Kind::gradient:
    case Kind::footerColumns: {
        // Drawn read-only here; the stored value is kept as it is.
        const Json &value =
            field.kind == Kind::gradient ? sectionFormStored(settings, field) : m_copy.blocks;
        QString summary;
        if (field.kind == Kind::footerColumns) {
            QStringList titles;
            for (const Json &block : m_copy.blocks)
                titles << json::toQString(json::member(block, "title"));
            summary = titles.isEmpty() ? u"No footer link columns yet."_s : titles.join(u", "_s);
        } else {
            summary = value.is_object() ? u"Custom gradient set"_s : u"No custom gradient"_s;
        }
        column->addWidget(made(sectionFormMuted(summary, row)));
        break;
    }
    default: {
        // Text, number, colour and tags rows: a line or a box of lines.
        const QString shown = sectionFormShownText(settings, field);
        if (field.lines > 1) {
            auto *edit = made(new QPlainTextEdit(shown, row));
            edit->setAccessibleName(field.label);
            edit->setFixedHeight(QFontMetrics(edit->font()).lineSpacing() * field.lines + 14);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, &field, edit] {
                sectionFormStoreText(m_copy.settings, field, edit->toPlainText());
                changed();
            });
            column->addWidget(edit);
        } else {
            auto *edit = made(new QLineEdit(shown, row));
            edit->setAccessibleName(field.label);
            if (field.kind == Kind::number)
                edit->setInputMethodHints(Qt::ImhDigitsOnly);
            connect(edit, &QLineEdit::textEdited, this, [this, &field](const QString &text) {
                sectionFormStoreText(m_copy.settings, field, text);
                changed();
            });
            column->addWidget(edit);
        }
        break;
    }
    }
    return row;
}

QWidget *SectionEditorForm::imageRow(const SectionField &field, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *frame = made(new QFrame(parent));
    frame->setObjectName(u"sectionFormImage"_s);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *line = new QHBoxLayout(frame);
    auto *mark = made(new QLabel(frame));
    mark->setPixmap(
        lineIconPixmap(LineIcon::photoLibrary, colors.primary, 22, frame->devicePixelRatioF()));
    line->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->addWidget(made(styledPlainLabel(u"Background image"_s, u"labelLarge"_s, frame)));
    QLabel *file = made(sectionFormMuted(QString(), frame));
    file->setObjectName(u"sectionFormImageFile"_s);
    texts->addWidget(file);
    line->addLayout(texts, 1);
    QPushButton *choose = made(makeButton(ButtonKind::outlined, u"Choose"_s, frame));
    choose->setObjectName(u"sectionFormImageChoose"_s);
    line->addWidget(choose);
    auto *remove = made(new QToolButton(frame));
    remove->setObjectName(u"sectionFormImageRemove"_s);
    remove->setAutoRaise(true);
    remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    remove->setToolTip(u"Remove image"_s);
    line->addWidget(remove);
    m_busyButtons << choose << remove;
    const auto refresh = [this, &field, file, choose, remove] {
        const Json value = sectionFormStored(m_copy.settings, field);
        const bool present = m_copy.settings.contains(field.key.toStdString()) && !value.is_null();
        file->setText(sectionFormFileName(value));
        choose->setText(present ? u"Replace"_s : u"Choose"_s);
        remove->setVisible(present && !json::textOf(value).isEmpty());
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
    auto *row = made(new QWidget(parent));
    row->setObjectName(u"sectionFormCollection"_s);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    QList<SectionFormOption> options;
    for (const Json &collection : m_collections) {
        const QString id = sectionFormRecordId(collection);
        if (!id.isEmpty())
            options.push_back({id, sectionFormRecordLabel(collection, u"Collection"_s)});
    }
    if (options.isEmpty()) {
        column->addWidget(made(styledPlainLabel(u"Collection"_s, u"bodyMedium"_s, row)));
        column->addWidget(made(sectionFormMuted(
            u"No collections available. Create a collection before using this source."_s, row)));
        return row;
    }
    auto *box = made(new QComboBox(row));
    box->setAccessibleName(u"Collection"_s);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    for (const SectionFormOption &option : options)
        box->addItem(QFontMetrics(box->font()).elidedText(option.label, Qt::ElideRight, 260),
                     option.value);
    const Json stored = sectionFormStored(m_copy.settings, field);
    box->setCurrentIndex(stored.is_null() ? -1 : box->findData(json::textOf(stored)));
    connect(box, &QComboBox::activated, this, [this, &field, box](int index) {
        sectionFormStoreText(m_copy.settings, field, box->itemData(index).toString());
    });
    column->addWidget(box);
    return row;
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
    // A pair's line shows while either of its two rows does.
    for (qsizetype i = 0; i + 1 < m_rows.size(); ++i) {
        const Row &first = m_rows[i];
        if (first.line && m_rows[i + 1].line == first.line) {
            const bool any = !first.widget->isHidden() || !m_rows[i + 1].widget->isHidden();
            if (first.line->isHidden() == any)
                first.line->setVisible(any);
            ++i;
        }
    }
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
