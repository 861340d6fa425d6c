#include "features/storefront/ui/schema_repeater_editor.h"

#include "features/storefront/ui/block_list_view.h"
#include "features/storefront/ui/collection_setting.h"
#include "features/storefront/ui/theme_setting_inputs.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

SchemaBlockDialog::SchemaBlockDialog(std::optional<Json> item, QList<Json> collections,
                                     Clock &clock, QWidget *parent)
    : QDialog(parent)
    , m_item(std::move(item))
    , m_clock(clock)
    , m_fields(schemaBlockFields(m_item))
{
    setObjectName(u"schemaBlockDialog"_s);
    QVBoxLayout *column = blockDialogColumn(this, m_item ? u"Edit item"_s : u"Add item"_s);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(kBlockDialogWidth);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    for (qsizetype at = 0; at < m_fields.size(); ++at) {
        const SchemaBlockField &field = m_fields[at];
        if (field.isCollection() && !field.readOnly) {
            fields->addWidget(new CollectionSetting(
                collections, field.text, [this, at](const QString &id) { m_fields[at].text = id; },
                content));
            continue;
        }
        if (field.readOnly) {
            // No text of its own: it travels back with the block as it came.
            auto *kept = new QWidget(content);
            kept->setObjectName(u"schemaBlockKept"_s);
            auto *lines = new QVBoxLayout(kept);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(2);
            lines->addWidget(styledPlainLabel(field.caption(), u"bodySmall"_s, kept));
            QLabel *value = blockListMuted(field.text, kept);
            value->setObjectName(u"schemaBlockKeptValue"_s);
            lines->addWidget(value);
            fields->addWidget(kept);
            continue;
        }
        auto *text = new SettingText(
            field.caption(), field.text,
            [this, at](const QString &typed) { m_fields[at].text = typed; }, field.lines(),
            std::nullopt, content);
        text->box()->setObjectName(u"schemaBlockField_"_s + field.key);
        fields->addWidget(text);
    }
    fields->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(kBlockDialogWidth + 16);
    m_scroll = scroll;
    column->addWidget(scroll, 1);
    // Under the fields but outside their scrolling, so a refusal is always in sight.
    m_error = styledPlainLabel(QString(), u"bodySmall"_s, this);
    m_error->setObjectName(u"schemaBlockError"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    m_error->hide();
    column->addWidget(m_error);

    m_save = blockDialogActions(this, column, u"Save"_s);
    connect(m_save, &QPushButton::clicked, this, &SchemaBlockDialog::save);
}

void SchemaBlockDialog::showEvent(QShowEvent *event)
{
    // Measured once styled: as tall as the fields need, up to a height that leaves the window.
    m_scroll->setMinimumHeight(qMin(m_scroll->widget()->sizeHint().height(), 440));
    QDialog::showEvent(event);
}

QString SchemaBlockDialog::error() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void SchemaBlockDialog::save()
{
    if (const std::optional<QString> problem = schemaBlockSaveError(m_fields)) {
        m_error->setText(*problem);
        m_error->show();
        return;
    }
    m_result = schemaBlockResult(m_fields, m_item, m_clock.nowMicrosSinceEpoch());
    accept();
}

SchemaRepeaterEditor::SchemaRepeaterEditor(QString label, Json items,
                                           std::function<void(const Json &list)> onChanged,
                                           std::optional<Json> itemTemplate,
                                           QList<Json> collections, QWidget *parent)
    : BlockListEditor(items, std::move(onChanged), u"No items yet."_s,
                      u"Add "_s + label.toLower() + u" item"_s, parent)
    , m_template(std::move(itemTemplate))
    , m_collections(std::move(collections))
{
    setObjectName(u"schemaRepeaterEditor"_s);
    column()->insertWidget(0, styledPlainLabel(label, u"labelLarge"_s, this));
    emptyNotice()->setObjectName(u"schemaRepeaterEmpty"_s);
    addButton()->setObjectName(u"schemaRepeaterAdd"_s);
    redraw();
}

void SchemaRepeaterEditor::setClock(Clock &clock)
{
    m_clock = &clock;
    addButton()->setEnabled(true);
    for (QToolButton *button : list()->findChildren<QToolButton *>(u"schemaBlockEdit"_s))
        button->setEnabled(true);
}

void SchemaRepeaterEditor::edit(std::optional<int> place)
{
    tasks().start(editBlock(place), u"[ThemeEditor] block"_s);
}

QCoro::Task<> SchemaRepeaterEditor::editBlock(std::optional<int> place)
{
    if (!m_clock || (place && !holds(*place)))
        co_return;
    const TaskScope::Token open = tasks().token();
    const std::optional<Json> item =
        place ? std::optional(schemaBlockItem(m_template, blocks()[*place])) : m_template;
    HeldDialog dialog(new SchemaBlockDialog(item, m_collections, *m_clock, this));
    const int result = co_await showModal(dialog.get());
    // The editor may have gone with its section while the dialog was open.
    if (!open || !dialog || result != QDialog::Accepted || !dialog->result())
        co_return;
    take(place, *dialog->result());
}

void SchemaRepeaterEditor::remove(int place)
{
    if (m_template)
        removeAt(place);
}

void SchemaRepeaterEditor::drawRows()
{
    const ColorScheme &colors = appliedTheme().colors();
    for (int place = 0; place < int(blocks().size()); ++place) {
        const Json &block = blocks()[place];
        QWidget *row = list()->addRow(schemaBlockRowKey(block, place),
                                      schemaBlockTitle(block, place), schemaBlockSubtitle(block));
        if (m_template)
            list()->addRowButton(row, LineIcon::bin, colors.error, u"Remove card override"_s,
                                 [this, place] { remove(place); });
        QToolButton *editButton = list()->addRowButton(
            row, LineIcon::edit, colors.primary, u"Edit item"_s, [this, place] { edit(place); });
        editButton->setObjectName(u"schemaBlockEdit"_s);
        editButton->setEnabled(m_clock != nullptr);
    }
    addButton()->setEnabled(m_clock != nullptr);
}

} // namespace kelvra

#include "moc_schema_repeater_editor.cpp"
