#include "features/storefront/ui/footer_columns_editor.h"

#include "features/storefront/state/schema_blocks.h"
#include "features/storefront/ui/block_list_view.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

FooterColumnDialog::FooterColumnDialog(std::optional<Json> column, QWidget *parent)
    : QDialog(parent)
    , m_column(std::move(column))
{
    setObjectName(u"footerColumnDialog"_s);
    QVBoxLayout *layout =
        blockDialogColumn(this, m_column ? u"Edit footer column"_s : u"Add footer column"_s);

    auto *content = new QWidget(this);
    content->setFixedWidth(kBlockDialogWidth);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 4, 0, 4);
    fields->setSpacing(6);
    fields->addWidget(styledPlainLabel(u"Column title"_s, u"bodySmall"_s, content));
    const Json stored = m_column ? *m_column : Json::object();
    m_title = new QLineEdit(footerColumnStoredTitle(stored), content);
    m_title->setObjectName(u"footerColumnTitle"_s);
    m_title->setAccessibleName(u"Column title"_s);
    fields->addWidget(m_title);
    fields->addSpacing(6);
    fields->addWidget(styledPlainLabel(u"Links"_s, u"bodySmall"_s, content));
    m_links = new QPlainTextEdit(footerColumnLinks(stored), content);
    m_links->setObjectName(u"footerColumnLinks"_s);
    m_links->setAccessibleName(u"Links"_s);
    m_links->setTabChangesFocus(true);
    m_links->setPlaceholderText(u"Home:/\nAbout:/about\nContact:/contact"_s);
    fields->addWidget(m_links);
    fields->addWidget(blockListMuted(u"One link per line: Label:URL"_s, content));
    layout->addWidget(content);
    fitLinks();
    connect(m_links, &QPlainTextEdit::textChanged, this, &FooterColumnDialog::fitLinks);

    m_save = blockDialogActions(this, layout, u"Save column"_s);
    m_save->setEnabled(footerColumnSavable(m_title->text()));
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_save->setEnabled(footerColumnSavable(text)); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (footerColumnSavable(m_title->text()))
            accept();
    });
}

Json FooterColumnDialog::result() const
{
    return footerColumnResult(m_column, m_title->text(), m_links->toPlainText());
}

void FooterColumnDialog::fitLinks()
{
    // Four lines at first, growing to eight, then scrolling.
    const int lines = qBound(4, m_links->document()->lineCount(), 8);
    m_links->ensurePolished();
    const QMargins margins = m_links->contentsMargins();
    const int chrome = 2 * m_links->frameWidth() + margins.top() + margins.bottom() +
                       2 * int(m_links->document()->documentMargin()) + 8;
    m_links->setFixedHeight(m_links->fontMetrics().lineSpacing() * lines + chrome);
}

FooterColumnsEditor::FooterColumnsEditor(Json columns,
                                         std::function<void(const Json &list)> onChanged,
                                         QWidget *parent)
    : BlockListEditor(columns, std::move(onChanged), u"No footer link columns yet."_s,
                      u"Add column"_s, parent)
{
    setObjectName(u"footerColumnsEditor"_s);
    emptyNotice()->setObjectName(u"footerColumnsEmpty"_s);
    addButton()->setObjectName(u"footerColumnsAdd"_s);
    redraw();
}

void FooterColumnsEditor::edit(std::optional<int> index)
{
    tasks().start(editColumn(index), u"[ThemeEditor] footer column"_s);
}

QCoro::Task<> FooterColumnsEditor::editColumn(std::optional<int> index)
{
    if (index && !holds(*index))
        co_return;
    const TaskScope::Token open = tasks().token();
    HeldDialog dialog(
        new FooterColumnDialog(index ? std::optional(blocks()[*index]) : std::nullopt, this));
    const int result = co_await showModal(dialog.get());
    if (!open || !dialog || result != QDialog::Accepted)
        co_return;
    take(index, dialog->result());
}

void FooterColumnsEditor::drawRows()
{
    const ColorScheme &colors = appliedTheme().colors();
    for (int index = 0; index < int(blocks().size()); ++index) {
        const Json &column = blocks()[index];
        QWidget *row = list()->addRow(footerColumnRowKey(column, index), footerColumnTitle(column),
                                      footerColumnLinks(column));
        list()->addRowButton(row, LineIcon::edit, colors.primary, u"Edit column"_s,
                             [this, index] { edit(index); });
        list()->addRowButton(row, LineIcon::bin, colors.error, u"Remove column"_s,
                             [this, index] { remove(index); });
    }
}

} // namespace kelvra

#include "moc_footer_columns_editor.cpp"
