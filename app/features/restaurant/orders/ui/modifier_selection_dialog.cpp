#include "features/restaurant/orders/ui/modifier_selection_dialog.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/orders/state/modifier_selection_form.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kModifierDialogContentWidth = 400;
// Under this window width the content takes the whole width, with a narrower side inset.
constexpr int kModifierDialogNarrowWindow = 480;
constexpr int kModifierDialogWideInset = 40;
constexpr int kModifierDialogNarrowInset = 16;
constexpr int kModifierDialogVerticalInset = 24;
constexpr int kModifierDialogPadding = 24;
constexpr int kModifierDialogChipGap = 8;
constexpr int kModifierDialogGroupGap = 16;

QSize modifierDialogWindowSize(const QWidget *parent)
{
    if (parent)
        return parent->window()->size();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().size();
    return QSize(1024, 768);
}

QLabel *modifierDialogLine(const QString &text, const char *style, QWidget *parent)
{
    QLabel *line = plainLabel(text, parent);
    line->setProperty("textStyle", QString::fromLatin1(style));
    line->setWordWrap(true);
    return line;
}

} // namespace

struct ModifierSelectionDialog::Parts {
    struct Chip {
        QString groupId;
        ModifierModel option;
        QPushButton *button = nullptr;
    };
    QList<Chip> chips;
    QScrollArea *scroll = nullptr;
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
    int contentWidth = 0;
    // The most the scroll may take of the window.
    int room = 0;
};

ModifierSelectionDialog::ModifierSelectionDialog(MenuItemModel item,
                                                 QList<ModifierGroupModel> groups, QString currency,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_form(std::make_unique<ModifierSelectionForm>(std::move(groups), std::move(currency)))
    , m_parts(std::make_unique<Parts>())
{
    setObjectName(u"modifierSelectionDialog"_s);
    setWindowTitle(item.name());
    setModal(true);

    const QSize window = modifierDialogWindowSize(parent);
    const bool narrow = window.width() < kModifierDialogNarrowWindow;
    const int width = narrow ? std::max(200, window.width() - 2 * kModifierDialogNarrowInset)
                             : std::min(kModifierDialogContentWidth + 2 * kModifierDialogPadding,
                                        window.width() - 2 * kModifierDialogWideInset);
    setFixedWidth(width);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kModifierDialogPadding, 20, kModifierDialogPadding, 16);
    outer->setSpacing(12);
    QLabel *title = modifierDialogLine(item.name(), "headlineSmall", this);
    title->setObjectName(u"modifierDialogTitle"_s);
    outer->addWidget(title);

    m_parts->scroll = new QScrollArea(this);
    m_parts->scroll->setFrameShape(QFrame::NoFrame);
    m_parts->scroll->setWidgetResizable(true);
    m_parts->scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_parts->content = new QWidget(m_parts->scroll);
    auto *column = new QVBoxLayout(m_parts->content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_error = modifierDialogLine(QString(), "bodyMedium", m_parts->content);
    m_error->setObjectName(u"modifierDialogError"_s);
    m_error->setProperty("error", true);
    m_error->setContentsMargins(0, 0, 0, 12);
    m_error->hide();
    column->addWidget(m_error);

    for (const ModifierGroupModel &group : m_form->groups()) {
        auto *section = new QWidget(m_parts->content);
        section->setObjectName(u"modifierGroup"_s);
        section->setProperty("groupId", group.id());
        auto *lines = new QVBoxLayout(section);
        lines->setContentsMargins(0, 0, 0, kModifierDialogGroupGap);
        lines->setSpacing(4);

        auto *heading = new QHBoxLayout;
        heading->setSpacing(0);
        heading->addWidget(modifierDialogLine(group.name(), "titleMedium", section), 0);
        if (group.isRequired()) {
            QLabel *star = modifierDialogLine(u" *"_s, "titleMedium", section);
            star->setObjectName(u"modifierGroupRequired"_s);
            star->setProperty("error", true);
            heading->addWidget(star, 0, Qt::AlignTop);
        }
        heading->addStretch(1);
        lines->addLayout(heading);

        if (group.description() && !group.description()->isEmpty())
            lines->addWidget(modifierDialogLine(*group.description(), "bodySmall", section));
        QLabel *hint =
            modifierDialogLine(ModifierSelectionForm::choiceHint(group), "bodySmall", section);
        hint->setObjectName(u"modifierGroupHint"_s);
        hint->setProperty("muted", true);
        lines->addWidget(hint);
        if (const auto included = ModifierSelectionForm::includedHint(group)) {
            QLabel *line = modifierDialogLine(*included, "bodySmall", section);
            line->setObjectName(u"modifierGroupIncluded"_s);
            line->setProperty("muted", true);
            lines->addWidget(line);
        }
        if (const auto notice = ModifierSelectionForm::unavailableNotice(group)) {
            QLabel *line = modifierDialogLine(*notice, "bodySmall", section);
            line->setObjectName(u"modifierGroupNotice"_s);
            line->setProperty("error", true);
            lines->addWidget(line);
        }

        const QList<ModifierModel> offered = ModifierSelectionForm::offeredOptions(group);
        if (!offered.isEmpty()) {
            auto *chips = new QWidget(section);
            auto *flow = new MenuDialogFlowLayout(chips, kModifierDialogChipGap);
            for (const ModifierModel &option : offered) {
                QPushButton *chip = menuDialogChip(m_form->chipLabel(option), chips);
                chip->setObjectName(u"modifierChip"_s);
                flow->addWidget(chip);
                m_parts->chips.append({group.id(), option, chip});
                const QString groupId = group.id();
                connect(chip, &QPushButton::clicked, this, [this, groupId, option] {
                    m_form->toggle(groupId, option);
                    refresh();
                });
            }
            lines->addSpacing(4);
            lines->addWidget(chips);
        }
        column->addWidget(section);
    }
    column->addStretch(1);
    m_parts->scroll->setWidget(m_parts->content);
    outer->addWidget(m_parts->scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"modifierDialogCancel"_s);
    m_cancel->setAutoDefault(false);
    m_add = makeButton(ButtonKind::filled, u"Add to Order"_s, this);
    m_add->setObjectName(u"modifierDialogAdd"_s);
    m_add->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_add);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, [this] { confirm(); });

    // The scroll is as tall as the groups need while the window, less its insets, has room;
    // measured with the style sheet's fonts and paddings in place.
    ensurePolished();
    m_parts->column = column;
    m_parts->contentWidth = width - 2 * kModifierDialogPadding;
    const int chrome = outer->totalSizeHint().height() - m_parts->scroll->sizeHint().height();
    m_parts->room = std::max(80, window.height() - 2 * kModifierDialogVerticalInset - chrome);
    refresh();
}

ModifierSelectionDialog::~ModifierSelectionDialog() = default;

QAbstractButton *ModifierSelectionDialog::chip(const QString &groupId,
                                               const QString &modifierId) const
{
    for (const Parts::Chip &entry : m_parts->chips) {
        if (entry.groupId == groupId && entry.option.id() == modifierId)
            return entry.button;
    }
    return nullptr;
}

void ModifierSelectionDialog::confirm()
{
    if (!m_form->canConfirm())
        return;
    if (auto chosen = m_form->confirm()) {
        m_result = std::move(*chosen);
        accept();
        return;
    }
    refresh();
    // The message is above the groups: bring it into view.
    m_parts->scroll->verticalScrollBar()->setValue(0);
}

void ModifierSelectionDialog::refresh()
{
    // A chip toggles itself when clicked; the form says what is chosen, a refused tap included.
    for (const Parts::Chip &entry : std::as_const(m_parts->chips))
        entry.button->setChecked(m_form->isSelected(entry.groupId, entry.option));
    const std::optional<QString> &error = m_form->error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_add->setEnabled(m_form->canConfirm());

    // The message comes and goes: the dialog follows the groups' height within its room.
    const int needed = m_parts->column->totalHeightForWidth(m_parts->contentWidth);
    const int height =
        std::min(needed > 0 ? needed : m_parts->content->sizeHint().height(), m_parts->room);
    m_parts->scroll->setFixedHeight(height);
    // Fixed, so the wrapped title's tall minimum does not add space above the groups.
    setFixedHeight(layout()->totalHeightForWidth(width()));
}

QCoro::Task<std::optional<QList<OrderItemModifier>>>
showModifierSelectionDialog(QWidget *parent, MenuItemModel item, QList<ModifierGroupModel> groups,
                            QString currency)
{
    QPointer<ModifierSelectionDialog> dialog = new ModifierSelectionDialog(
        std::move(item), std::move(groups), std::move(currency), parent);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<QList<OrderItemModifier>> result;
    if (dialog) {
        if (code == QDialog::Accepted)
            result = dialog->result();
        dialog->deleteLater();
    }
    co_return result;
}

} // namespace kelvra

#include "moc_modifier_selection_dialog.cpp"
