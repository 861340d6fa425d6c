#include "features/storefront/ui/menu_column_dialog.h"

#include "features/storefront/ui/destination_picker.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

MenuColumnDialog::MenuColumnDialog(const std::optional<Json> &column, MenuDestinationLoader load,
                                   MenuItemOpener open, Clock *clock, QWidget *parent)
    : QDialog(parent)
    , m_draft(column)
    , m_load(std::move(load))
    , m_clock(clock)
{
    setObjectName(u"menuColumnDialog"_s);
    const QString heading = m_draft.isNew() ? u"Add column"_s : u"Edit column"_s;
    setWindowTitle(heading);
    setFixedWidth(600);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(styledPlainLabel(heading, u"titleLarge"_s, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 8, 0);
    fields->setSpacing(10);

    fields->addWidget(styledPlainLabel(u"Column heading"_s, u"labelLarge"_s, form));
    m_heading = new QLineEdit(m_draft.title, form);
    m_heading->setObjectName(u"menuColumnHeading"_s);
    m_heading->setAccessibleName(u"Column heading"_s);
    m_heading->setMaxLength(255);
    fields->addWidget(m_heading);

    fields->addWidget(styledPlainLabel(u"Content source"_s, u"labelLarge"_s, form));
    m_source = new QComboBox(form);
    m_source->setObjectName(u"menuColumnSource"_s);
    m_source->setAccessibleName(u"Content source"_s);
    for (const auto &[value, caption] : MenuColumnDraft::sources())
        m_source->addItem(caption, value);
    fields->addWidget(m_source);

    m_static = new QWidget(form);
    auto *staticColumn = new QVBoxLayout(m_static);
    staticColumn->setContentsMargins(0, 0, 0, 0);
    m_links = new LinkList(
        u"Column links"_s, m_draft.links, 3, std::move(open),
        [this](QList<Json> links) {
            m_draft.links = std::move(links);
            setError(std::nullopt);
        },
        m_static);
    staticColumn->addWidget(m_links);
    fields->addWidget(m_static);

    m_collectionsPart = new QWidget(form);
    auto *collections = new QVBoxLayout(m_collectionsPart);
    collections->setContentsMargins(0, 0, 0, 0);
    collections->addWidget(
        menuFormNote(u"No selection uses all published collections."_s, m_collectionsPart));
    m_collectionRows = new QVBoxLayout;
    m_collectionRows->setSpacing(4);
    collections->addLayout(m_collectionRows);
    fields->addWidget(m_collectionsPart);

    m_childPart = new QWidget(form);
    auto *child = new QVBoxLayout(m_childPart);
    child->setContentsMargins(0, 0, 0, 0);
    m_parentLine = styledPlainLabel(QString(), u"bodyMedium"_s, m_childPart);
    m_parentLine->setObjectName(u"menuColumnParent"_s);
    child->addWidget(m_parentLine);
    auto *switchRow = new QHBoxLayout;
    switchRow->addWidget(styledPlainLabel(u"Include descendants"_s, u"bodyMedium"_s, m_childPart),
                         1);
    m_descendants = new SwitchToggle(m_childPart);
    m_descendants->setAccessibleName(u"Include descendants"_s);
    m_descendants->setChecked(m_draft.descendants);
    switchRow->addWidget(m_descendants);
    child->addLayout(switchRow);
    fields->addWidget(m_childPart);

    m_selectCollection =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::collections, colors.primary),
                   u"Select collection"_s, form);
    m_selectCollection->setObjectName(u"menuColumnSelectCollection"_s);
    fields->addWidget(m_selectCollection, 0, Qt::AlignLeft);

    m_maxPart = new QWidget(form);
    auto *max = new QVBoxLayout(m_maxPart);
    max->setContentsMargins(0, 0, 0, 0);
    max->setSpacing(4);
    max->addWidget(styledPlainLabel(u"Maximum links"_s, u"labelLarge"_s, m_maxPart));
    m_max = new QLineEdit(m_draft.maxLinks, m_maxPart);
    m_max->setObjectName(u"menuColumnMaxLinks"_s);
    m_max->setAccessibleName(u"Maximum links"_s);
    m_max->setInputMethodHints(Qt::ImhDigitsOnly);
    max->addWidget(m_max);
    m_maxError = menuFormErrorLine(m_maxPart);
    m_maxError->setObjectName(u"menuColumnMaxLinksError"_s);
    max->addWidget(m_maxError);
    fields->addWidget(m_maxPart);

    m_viewAll = new DestinationField(u"View all link (optional)"_s, m_draft.viewAll, m_load,
                                     nullptr, m_clock, form);
    fields->addWidget(m_viewAll);

    m_error = menuFormErrorLine(form);
    m_error->setObjectName(u"menuColumnError"_s);
    fields->addWidget(m_error);
    fields->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    cancel->setObjectName(u"menuColumnCancel"_s);
    actions->addWidget(cancel);
    m_save = makeButton(ButtonKind::filled, u"Save column"_s, this);
    m_save->setObjectName(u"menuColumnSave"_s);
    m_save->setDefault(true);
    actions->addWidget(m_save);
    outer->addLayout(actions);
    resize(600, 640);

    connect(m_heading, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_draft.title = text; });
    connect(m_source, &QComboBox::activated, this,
            [this](int index) { chooseSource(m_source->itemData(index).toString()); });
    connect(m_descendants, &QAbstractButton::toggled, this,
            [this](bool on) { m_draft.descendants = on; });
    connect(m_selectCollection, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickCollection(), u"column collection pick"_s); });
    connect(m_max, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_draft.maxLinks = text; });
    connect(m_viewAll->edit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_draft.viewAll = text; });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &MenuColumnDialog::save);
    redraw();
}

MenuColumnDialog::~MenuColumnDialog() = default;

QStringList MenuColumnDialog::collectionRows() const
{
    QStringList out;
    for (QWidget *row : m_collectionRowWidgets)
        out << row->findChild<QLabel *>(u"menuColumnCollectionName"_s)->text();
    return out;
}

void MenuColumnDialog::removeCollectionAt(int index)
{
    if (index < 0 || index >= m_draft.collections.size())
        return;
    m_draft.removeCollection(m_draft.collections[index]);
    redraw();
}

QCoro::Task<> MenuColumnDialog::pickCollection()
{
    const QPointer<MenuColumnDialog> self(this);
    auto picking = pickMenuDestination(this, m_load, true, m_clock);
    const std::optional<Json> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_draft.pick(*picked);
    setError(std::nullopt);
    redraw();
}

void MenuColumnDialog::save()
{
    bool fieldsPass = true;
    if (m_draft.showsMaxLinks()) {
        const std::optional<QString> error = MenuColumnDraft::maxLinksError(m_max->text());
        m_maxError->setText(error.value_or(QString()));
        m_maxError->setVisible(error.has_value());
        fieldsPass = !error;
    }
    fieldsPass = m_viewAll->validate() && fieldsPass;
    if (!fieldsPass)
        return;
    if (const std::optional<QString> missing = m_draft.missing()) {
        setError(missing);
        return;
    }
    m_saved = m_draft.result();
    accept();
}

void MenuColumnDialog::chooseSource(const QString &source)
{
    if (source.isEmpty())
        return;
    m_draft.source = source;
    setError(std::nullopt);
    redraw();
}

void MenuColumnDialog::setError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void MenuColumnDialog::redraw()
{
    const QString &source = m_draft.source;
    const int at = m_source->findData(source);
    // A stored source the dialog does not know shows no entry until one is chosen.
    if (m_source->currentIndex() != at)
        m_source->setCurrentIndex(at);
    m_static->setVisible(source == u"static"_s);
    m_collectionsPart->setVisible(source == u"collections"_s);
    m_childPart->setVisible(source == u"child_collections"_s);
    m_selectCollection->setVisible(source == u"collections"_s || source == u"child_collections"_s);
    m_maxPart->setVisible(m_draft.showsMaxLinks());
    if (!m_draft.showsMaxLinks())
        m_maxError->hide();
    m_parentLine->setText(m_draft.parentCaption());

    for (QWidget *row : std::as_const(m_collectionRowWidgets)) {
        row->hide();
        row->deleteLater();
    }
    m_collectionRowWidgets.clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (int i = 0; i < m_draft.collections.size(); ++i) {
        auto *row = new QFrame(m_collectionsPart);
        row->setFrameShape(QFrame::StyledPanel);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 4, 4, 4);
        QLabel *name = styledPlainLabel(m_draft.collectionCaption(m_draft.collections[i]),
                                        u"bodyMedium"_s, row);
        name->setObjectName(u"menuColumnCollectionName"_s);
        line->addWidget(name, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(u"menuColumnRemoveCollection"_s);
        remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        remove->setToolTip(u"Remove collection"_s);
        remove->setAccessibleName(u"Remove collection"_s);
        remove->setAutoRaise(true);
        line->addWidget(remove);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeCollectionAt(i); });
        m_collectionRows->addWidget(row);
        m_collectionRowWidgets.append(row);
    }
}

QCoro::Task<std::optional<Json>> editMenuColumn(QWidget *parent, std::optional<Json> column,
                                                MenuDestinationLoader load, MenuItemOpener open,
                                                Clock *clock)
{
    HeldDialog dialog(
        new MenuColumnDialog(column, std::move(load), std::move(open), clock, parent));
    const int result = co_await showModal(dialog.get());
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->saved();
}

} // namespace kelvra
