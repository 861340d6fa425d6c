#include "features/storefront/ui/storefront_page_editor.h"

#include "features/storefront/state/storefront_page_form.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"
#include "ui_common/width_switch.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPageEditorSeoTitleLimit = 70;
constexpr int kPageEditorSeoDescriptionLimit = 160;

QLabel *pageEditorLabel(const QString &text, QWidget *parent)
{
    return styledPlainLabel(text, u"labelLarge"_s, parent);
}

// The offered values; a stored one the list lacks (another client's) is shown as written at
// the top and kept until another is picked.
QComboBox *pageEditorChoices(const QList<StorefrontPageChoice> &choices, QString *value,
                             const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    bool offered = false;
    for (const StorefrontPageChoice &choice : choices)
        offered = offered || choice.value == *value;
    if (!offered)
        box->addItem(*value, *value);
    for (const StorefrontPageChoice &choice : choices)
        box->addItem(choice.label, choice.value);
    box->setCurrentIndex(box->findData(*value));
    QObject::connect(box, &QComboBox::activated, box,
                     [box, value](int index) { *value = box->itemData(index).toString(); });
    return box;
}

// A length-limited field's counter, "12/70".
QLabel *pageEditorCounter(int limit, QWidget *parent)
{
    QLabel *counter = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    counter->setProperty("muted", true);
    counter->setAlignment(Qt::AlignRight);
    counter->setProperty("limit", limit);
    return counter;
}

void pageEditorCount(QLabel *counter, qsizetype length)
{
    counter->setText(QString::number(length) + u'/' + counter->property("limit").toString());
}

} // namespace

StorefrontPageEditor::StorefrontPageEditor(std::optional<Json> page, Save save, Clock &clock,
                                           QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_form(std::make_unique<StorefrontPageForm>(std::move(page)))
    , m_save(std::move(save))
    , m_clock(clock)
{
    setObjectName(u"storefrontPageEditor"_s);
    setModal(true);
    build();
}

StorefrontPageEditor::~StorefrontPageEditor()
{
    // The fields go before the form whose document and texts they write into.
    delete m_scroll;
}

void StorefrontPageEditor::build()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 10, 16, 10);
    auto *close = new QToolButton(this);
    close->setObjectName(u"pageEditorClose"_s);
    close->setAutoRaise(true);
    close->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    close->setToolTip(u"Close"_s);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    QLabel *title = styledPlainLabel(m_form->isNew() ? u"Create page"_s : u"Edit page"_s,
                                     u"titleLarge"_s, this);
    title->setObjectName(u"pageEditorTitle"_s);
    header->addWidget(title, 1);
    m_saveButton = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                              u"Save page"_s, this);
    m_saveButton->setObjectName(u"pageEditorSave"_s);
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(submit(), u"[StorefrontPages] save"_s); });
    header->addWidget(m_saveButton);
    column->addLayout(header);

    m_error = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_error->setObjectName(u"pageEditorError"_s);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(16, 8, 16, 8);
    m_error->setStyleSheet(u"color: %1; background: rgba(%2, %3, %4, 26);"_s.arg(
        colors.error.name(), QString::number(colors.error.red()),
        QString::number(colors.error.green()), QString::number(colors.error.blue())));
    m_error->hide();
    column->addWidget(m_error);

    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *body = new QVBoxLayout(page);
    body->setContentsMargins(20, 12, 20, 24);
    body->setSpacing(14);

    // Title and address: side by side from 760 wide, else one above the other.
    m_title = new QLineEdit(m_form->title, page);
    m_title->setObjectName(u"pageEditorTitleField"_s);
    m_title->setPlaceholderText(u"Title"_s);
    m_slug = new QLineEdit(m_form->slug, page);
    m_slug->setObjectName(u"pageEditorSlug"_s);
    connect(m_slug, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->slug = text; });
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_form->changeTitle(text))
            m_slug->setText(m_form->slug);
        refreshSaveButton();
    });
    auto *titleBox = new QWidget(page);
    auto *titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->addWidget(pageEditorLabel(u"Title"_s, titleBox));
    titleColumn->addWidget(m_title);
    auto *slugBox = new QWidget(page);
    auto *slugColumn = new QVBoxLayout(slugBox);
    slugColumn->setContentsMargins(0, 0, 0, 0);
    slugColumn->addWidget(pageEditorLabel(u"URL slug"_s, slugBox));
    auto *slugRow = new QHBoxLayout;
    QLabel *prefix = styledPlainLabel(u"/pages/"_s, u"bodyMedium"_s, slugBox);
    prefix->setProperty("muted", true);
    slugRow->addWidget(prefix);
    slugRow->addWidget(m_slug, 1);
    slugColumn->addLayout(slugRow);
    auto *names = new WidthSwitch(
        760,
        [titleBox, slugBox](WidthSwitch *box, bool wide) {
            delete box->layout();
            QBoxLayout *layout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                                      : static_cast<QBoxLayout *>(new QVBoxLayout(box));
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(12);
            layout->addWidget(titleBox, 1);
            layout->addWidget(slugBox, 1);
        },
        page);
    names->setObjectName(u"pageEditorNames"_s);
    titleBox->setParent(names);
    slugBox->setParent(names);
    body->addWidget(names);

    // The body. The toolbar offers only what the stored HTML keeps: marks, lists and links.
    body->addWidget(styledPlainLabel(u"Content"_s, u"titleMedium"_s, page));
    if (m_form->keepsUnreadableBody()) {
        QLabel *notice = styledPlainLabel(
            u"This page's content has formatting this editor cannot show. It is saved exactly as "
            u"it is unless you change the content here."_s,
            u"bodyMedium"_s, page);
        notice->setObjectName(u"pageEditorBodyNotice"_s);
        notice->setWordWrap(true);
        notice->setContentsMargins(12, 8, 12, 8);
        notice->setStyleSheet(u"background: rgba(%1, %2, %3, 38); border-radius: 8px;"_s.arg(
            QString::number(colors.tertiary.red()), QString::number(colors.tertiary.green()),
            QString::number(colors.tertiary.blue())));
        body->addWidget(notice);
    }
    m_content =
        new RichTextEditor(u"Write page content..."_s, 280, page,
                           {u"undo"_s, u"redo"_s, u"bold"_s, u"italic"_s, u"underline"_s,
                            u"strike"_s, u"bullets"_s, u"numbers"_s, u"link"_s, u"clear"_s});
    m_content->setObjectName(u"pageEditorContent"_s);
    m_content->setDocument(&m_form->document());
    m_content->setSentenceCapitalisation(true);
    m_content->editor()->setStyleSheet(
        u"QTextEdit { border: 1px solid %1; border-radius: 8px; }"_s.arg(colors.outline.name()));
    body->addWidget(m_content);

    // Publishing and template.
    auto *publishing = new QWidget(page);
    auto *publishingColumn = new QVBoxLayout(publishing);
    publishingColumn->setContentsMargins(0, 0, 0, 0);
    publishingColumn->setSpacing(10);
    publishingColumn->addWidget(pageEditorLabel(u"Status"_s, publishing));
    publishingColumn->addWidget(pageEditorChoices(storefrontPageStatuses(), &m_form->status,
                                                  u"pageEditorStatus"_s, publishing));
    publishingColumn->addWidget(pageEditorLabel(u"Template"_s, publishing));
    publishingColumn->addWidget(pageEditorChoices(storefrontPageTemplates(), &m_form->templateName,
                                                  u"pageEditorTemplate"_s, publishing));
    publishingColumn->addWidget(pageEditorLabel(u"Author"_s, publishing));
    auto *author = new QLineEdit(m_form->author, publishing);
    author->setObjectName(u"pageEditorAuthor"_s);
    connect(author, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->author = text; });
    publishingColumn->addWidget(author);
    body->addWidget(section(u"Publishing and template"_s, publishing));

    // Navigation: the location and order show while the page is in a menu; switching it off
    // keeps both.
    auto *navigation = new QWidget(page);
    auto *navigationColumn = new QVBoxLayout(navigation);
    navigationColumn->setContentsMargins(0, 0, 0, 0);
    navigationColumn->setSpacing(10);
    auto *menuRow = new QHBoxLayout;
    auto *inMenu = new SwitchToggle(navigation);
    inMenu->setObjectName(u"pageEditorShowInMenu"_s);
    inMenu->setChecked(m_form->showInMenu);
    menuRow->addWidget(inMenu);
    menuRow->addWidget(plainLabel(u"Show in menu"_s, navigation), 1);
    navigationColumn->addLayout(menuRow);
    m_menuFields = new QWidget(navigation);
    auto *menuColumn = new QVBoxLayout(m_menuFields);
    menuColumn->setContentsMargins(0, 0, 0, 0);
    menuColumn->setSpacing(10);
    menuColumn->addWidget(pageEditorLabel(u"Menu location"_s, m_menuFields));
    menuColumn->addWidget(pageEditorChoices(storefrontPageMenuLocations(), &m_form->menuLocation,
                                            u"pageEditorMenuLocation"_s, m_menuFields));
    menuColumn->addWidget(pageEditorLabel(u"Menu order"_s, m_menuFields));
    auto *order = new QLineEdit(m_form->menuPosition, m_menuFields);
    order->setObjectName(u"pageEditorMenuOrder"_s);
    order->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(order, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form->menuPosition = text; });
    menuColumn->addWidget(order);
    m_menuFields->setVisible(m_form->showInMenu);
    navigationColumn->addWidget(m_menuFields);
    connect(inMenu, &SwitchToggle::toggled, this, [this](bool on) {
        m_form->showInMenu = on;
        m_menuFields->setVisible(on);
    });
    body->addWidget(section(u"Navigation"_s, navigation));

    // Search texts with their counters.
    auto *seo = new QWidget(page);
    auto *seoColumn = new QVBoxLayout(seo);
    seoColumn->setContentsMargins(0, 0, 0, 0);
    seoColumn->setSpacing(10);
    seoColumn->addWidget(pageEditorLabel(u"SEO title"_s, seo));
    auto *seoTitle = new QLineEdit(m_form->seoTitle.left(kPageEditorSeoTitleLimit), seo);
    seoTitle->setObjectName(u"pageEditorSeoTitle"_s);
    seoTitle->setMaxLength(kPageEditorSeoTitleLimit);
    seoColumn->addWidget(seoTitle);
    QLabel *titleCount = pageEditorCounter(kPageEditorSeoTitleLimit, seo);
    seoColumn->addWidget(titleCount);
    pageEditorCount(titleCount, seoTitle->text().size());
    connect(seoTitle, &QLineEdit::textChanged, this, [this, titleCount](const QString &text) {
        m_form->seoTitle = text;
        pageEditorCount(titleCount, text.size());
    });
    seoColumn->addWidget(pageEditorLabel(u"Meta description"_s, seo));
    auto *description = new QPlainTextEdit(seo);
    description->setObjectName(u"pageEditorSeoDescription"_s);
    description->setPlainText(m_form->seoDescription.left(kPageEditorSeoDescriptionLimit));
    description->setTabChangesFocus(true);
    const int line = description->fontMetrics().lineSpacing();
    description->setMinimumHeight(line * 2 + 12);
    description->setMaximumHeight(line * 4 + 12);
    seoColumn->addWidget(description);
    QLabel *descriptionCount = pageEditorCounter(kPageEditorSeoDescriptionLimit, seo);
    seoColumn->addWidget(descriptionCount);
    pageEditorCount(descriptionCount, description->toPlainText().size());
    connect(description, &QPlainTextEdit::textChanged, this, [this, description, descriptionCount] {
        QString text = description->toPlainText();
        if (text.size() > kPageEditorSeoDescriptionLimit) {
            // Typing or pasting past the limit keeps the first 160 characters.
            text.truncate(kPageEditorSeoDescriptionLimit);
            const QSignalBlocker quiet(description);
            description->setPlainText(text);
            description->moveCursor(QTextCursor::End);
        }
        m_form->seoDescription = text;
        pageEditorCount(descriptionCount, text.size());
    });
    body->addWidget(section(u"Search engine optimization"_s, seo));
    body->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);
    refreshSaveButton();
}

QWidget *StorefrontPageEditor::section(const QString &title, QWidget *content)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *panel = new QFrame(content->parentWidget());
    panel->setObjectName(u"pageEditorSection"_s);
    panel->setProperty("sectionTitle", title);
    panel->setStyleSheet(u"#pageEditorSection { border: 1px solid %1; border-radius: 8px; }"_s.arg(
        colors.outline.name()));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);
    auto *head = new QToolButton(panel);
    head->setObjectName(u"pageEditorSectionToggle"_s);
    head->setText(title);
    head->setCheckable(true);
    head->setChecked(true);
    head->setAutoRaise(true);
    head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    head->setArrowType(Qt::DownArrow);
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = head->font();
    font.setBold(true);
    head->setFont(font);
    column->addWidget(head);
    content->setParent(panel);
    column->addWidget(content);
    connect(head, &QToolButton::toggled, panel, [head, content](bool open) {
        head->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content->setVisible(open);
    });
    return panel;
}

void StorefrontPageEditor::refreshSaveButton()
{
    m_saveButton->setEnabled(!m_saving && m_form->canSave());
}

QCoro::Task<> StorefrontPageEditor::submit()
{
    if (m_saving || !m_form->canSave() || !m_save)
        co_return;
    const QPointer<StorefrontPageEditor> self(this);
    m_saving = true;
    refreshSaveButton();
    m_error->hide();
    const Json body = m_form->payload(m_clock.now(), int(m_clock.nowMicrosSinceEpoch() % 1000));
    const QString key = m_form->isNew() ? m_form->createKey(body) : QString();
    auto saving = m_save(m_form->pageId(), body, key);
    const StorefrontPageSaveOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;
    m_saving = false;
    if (outcome.saved) {
        accept();
        co_return;
    }
    if (outcome.error) {
        if (m_form->isNew() && !outcome.keepsKey)
            m_form->createRefused(body);
        m_error->setText(*outcome.error);
        m_error->show();
    }
    refreshSaveButton();
}

} // namespace kelvra

#include "moc_storefront_page_editor.cpp"
