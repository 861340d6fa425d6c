#include "features/admin_settings/ui/html_template_editor.h"

#include "features/admin_settings/state/notification_template_blocks.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

QSizeF NotificationBlockBuilder::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QFontMetrics metrics(QFont{});
    const QString label = format.property(kNotificationBlockLabel).toString();
    return QSizeF(metrics.horizontalAdvance(label) + 48, metrics.height() + 16);
}

void NotificationBlockBuilder::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *,
                                          int, const QTextFormat &format)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QColor(0x9e, 0xa7, 0xb3));
    painter->setBrush(QColor(0xf1, 0xf4, 0xf8));
    painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), 6, 6);
    painter->setPen(QColor(0x33, 0x3a, 0x44));
    painter->drawText(rect, Qt::AlignCenter,
                      QStringLiteral("▦ ") + format.property(kNotificationBlockLabel).toString());
    painter->restore();
}

HtmlTemplateEditor::HtmlTemplateEditor(const QString &html, const QStringList &placeholders,
                                       std::function<void(const QString &)> onChanged,
                                       QWidget *parent)
    : QWidget(parent)
    , m_placeholders(notificationPlaceholderNames(placeholders))
    , m_model(std::make_unique<NotificationHtmlEditorModel>(html, std::move(onChanged)))
{
    setObjectName(QStringLiteral("htmlTemplateEditor"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Message"), this));

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("htmlTemplateBox"));
    box->setFrameShape(QFrame::StyledPanel);
    auto *inside = new QVBoxLayout(box);
    m_notice = new QLabel(NotificationHtmlEditorModel::keepAsSourceNotice(), box);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setVisible(m_model->keptAsSource());
    inside->addWidget(m_notice);

    m_insert = new QToolButton(box);
    m_insert->setText(QStringLiteral("⊕"));
    m_insert->setToolTip(QStringLiteral("Insert content"));
    m_insert->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_insert);
    m_insert->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &HtmlTemplateEditor::fillMenu);
    fillMenu();
    inside->addWidget(m_insert, 0, Qt::AlignLeft);

    m_views = new QStackedWidget(box);
    m_rich = new RichTextEditor(
        QStringLiteral("Write email content here..."), 320, m_views,
        {QStringLiteral("undo"), QStringLiteral("redo"), QStringLiteral("bold"),
         QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("clear"),
         QStringLiteral("numbers"), QStringLiteral("bullets"), QStringLiteral("link")});
    m_rich->setSentenceCapitalisation(true);
    m_rich->useLightTheme(appliedTheme().colors().primary);
    // The editor works on the template's document, whose blocks the model keeps.
    m_rich->setDocument(&m_model->document());
    m_model->document().documentLayout()->registerHandler(kNotificationBlockObject,
                                                          new NotificationBlockBuilder(m_rich));
    m_source = new QPlainTextEdit(m_views);
    m_source->setObjectName(QStringLiteral("htmlSourceField"));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(13);
    m_source->setFont(courier);
    m_source->setPlaceholderText(QStringLiteral(
        "<h2>Earn More with Every Celebration</h2>\n<p>Hello {{ customer.name }},</p>"));
    m_source->setMinimumHeight(320);
    m_source->setPlainText(m_model->sourceText());
    m_views->addWidget(m_rich);
    m_views->addWidget(m_source);
    inside->addWidget(m_views, 1);
    column->addWidget(box, 1);

    m_sourceToggle = new QToolButton(this);
    m_sourceToggle->setText(QStringLiteral("</>  HTML source"));
    m_sourceToggle->setCheckable(true);
    m_sourceToggle->setChecked(m_model->sourceMode());
    m_sourceToggle->setAutoRaise(true);
    column->addWidget(m_sourceToggle, 0, Qt::AlignLeft);

    connect(m_sourceToggle, &QToolButton::toggled, this, [this](bool source) {
        m_model->setSourceMode(source);
        showMode();
    });
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingSource)
            m_model->sourceEdited(m_source->toPlainText());
    });
    connect(m_model.get(), &NotificationHtmlEditorModel::sourceTextChanged, this, [this] {
        if (m_source->toPlainText() == m_model->sourceText())
            return;
        m_settingSource = true;
        m_source->setPlainText(m_model->sourceText());
        QTextCursor cursor = m_source->textCursor();
        cursor.setPosition(
            std::min<int>(m_model->sourceCursor(), static_cast<int>(m_model->sourceText().size())));
        m_source->setTextCursor(cursor);
        m_settingSource = false;
    });
    showMode();
}

HtmlTemplateEditor::~HtmlTemplateEditor()
{
    // The editor widget lets go of the document before the model that owns it goes.
    delete m_views;
}

void HtmlTemplateEditor::setHtml(const QString &html)
{
    m_model->takeIncoming(html);
}

void HtmlTemplateEditor::showMode()
{
    const bool source = m_model->sourceMode();
    m_views->setCurrentWidget(source ? static_cast<QWidget *>(m_source) : m_rich);
}

QStringList HtmlTemplateEditor::insertEntries() const
{
    QStringList out{QStringLiteral("Order items"), QStringLiteral("Order totals")};
    if (m_model->sourceMode())
        out << QStringLiteral("Repeat order items");
    out += m_placeholders;
    return out;
}

void HtmlTemplateEditor::fillMenu()
{
    m_menu->clear();
    const auto add = [this](const QString &text, const QString &value) {
        connect(m_menu->addAction(text), &QAction::triggered, this,
                [this, value] { choose(value); });
    };
    add(QStringLiteral("Order items"), QStringLiteral("_orderTable"));
    add(QStringLiteral("Order totals"), QStringLiteral("_totals"));
    if (m_model->sourceMode())
        add(QStringLiteral("Repeat order items"), QStringLiteral("_repeat"));
    m_menu->addSeparator();
    for (const QString &name : m_placeholders)
        add(name, name);
}

void HtmlTemplateEditor::choose(const QString &value)
{
    QTextCursor cursor = m_rich->editor()->textCursor();
    const QTextCursor source = m_source->textCursor();
    const int from = m_source->hasFocus() || source.position() > 0 ? source.anchor() : -1;
    const int to = m_source->hasFocus() || source.position() > 0 ? source.position() : -1;
    if (value == QLatin1String("_orderTable"))
        m_model->insertOrderTable(cursor, from, to);
    else if (value == QLatin1String("_repeat"))
        m_model->insertRepeatItems(cursor, from, to);
    else if (value == QLatin1String("_totals"))
        m_model->insertSnippet(cursor, from, to, notificationTotalsSnippet());
    else
        m_model->insertSnippet(cursor, from, to,
                               QStringLiteral("{{ ") + value + QStringLiteral(" }}"));
    m_rich->editor()->setTextCursor(cursor);
}

} // namespace kelvra

#include "moc_html_template_editor.cpp"
