#include "features/register/ui/session_menu.h"

#include "features/register/ui/register_top_bars.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *sessionMenuText(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QString sessionMenuEntryName(SessionMenuAction action)
{
    switch (action) {
    case SessionMenuAction::cashIn:
        return u"cashIn"_s;
    case SessionMenuAction::cashOut:
        return u"cashOut"_s;
    case SessionMenuAction::closeSession:
        return u"closeSession"_s;
    case SessionMenuAction::viewSessions:
        return u"viewSessions"_s;
    case SessionMenuAction::openSession:
        return u"openSession"_s;
    }
    return QString();
}

} // namespace

SessionMenuSheet::SessionMenuSheet(const SessionState &session, const QString &currency,
                                   SessionMenuOffers offers, QWidget *parent)
    : BottomSheet(parent)
{
    setObjectName(u"posSessionMenu"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(content);
    icon->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.primary, 24, devicePixelRatioF()));
    head->addWidget(icon);
    QLabel *title = sessionMenuText(u"Session"_s, content, true);
    title->setProperty("role", u"titleLarge"_s);
    head->addWidget(title, 1);
    column->addLayout(head);

    if (session.hasOpenSession()) {
        const struct {
            QString label;
            qint64 cents;
            const char *name;
        } figures[] = {
            {u"Opening Float"_s, session.openingFloatCents(), "posMenuOpeningFloat"},
            {u"Current Balance"_s, session.currentBalanceCents(), "posMenuCurrentBalance"}};
        for (const auto &figure : figures) {
            auto *line = new QHBoxLayout;
            QLabel *caption = sessionMenuText(figure.label, content);
            caption->setProperty("muted", true);
            line->addWidget(caption, 1);
            QLabel *value =
                sessionMenuText(formatMoneyCents(figure.cents, currency), content, true);
            value->setObjectName(QString::fromLatin1(figure.name));
            line->addWidget(value);
            column->addLayout(line);
        }
        addEntry(content, SessionMenuAction::cashIn, u"Cash In"_s, u"Add cash to drawer"_s);
        addEntry(content, SessionMenuAction::cashOut, u"Cash Out"_s, u"Remove cash from drawer"_s);
        if (offers.closeSession)
            addEntry(content, SessionMenuAction::closeSession, u"Close Session"_s,
                     u"End your shift and reconcile"_s);
        if (offers.viewSessions)
            addEntry(content, SessionMenuAction::viewSessions, u"View Sessions"_s,
                     u"Past and current POS sessions"_s);
    } else {
        auto *warning = new QLabel(content);
        warning->setPixmap(lineIconPixmap(LineIcon::warning, QColor(register_colors::orange), 56,
                                          devicePixelRatioF()));
        column->addWidget(warning, 0, Qt::AlignHCenter);
        QLabel *none = sessionMenuText(u"No Open Session"_s, content, true);
        column->addWidget(none, 0, Qt::AlignHCenter);
        QLabel *hint = sessionMenuText(u"Open a session to accept cash sales"_s, content);
        hint->setProperty("muted", true);
        column->addWidget(hint, 0, Qt::AlignHCenter);
        if (offers.openSession) {
            auto *open = new QPushButton(u"Open Session"_s, content);
            open->setObjectName(u"posMenu_openSession"_s);
            open->setAutoDefault(false);
            open->setMinimumHeight(44);
            m_entries.insert(SessionMenuAction::openSession, open);
            connect(open, &QPushButton::clicked, this,
                    [this] { choose(SessionMenuAction::openSession); });
            column->addWidget(open);
        }
        if (offers.viewSessions) {
            auto *past = makeButton(ButtonKind::text, u"View past sessions"_s, content);
            past->setObjectName(u"posMenu_viewSessions"_s);
            past->setAutoDefault(false);
            m_entries.insert(SessionMenuAction::viewSessions, past);
            connect(past, &QPushButton::clicked, this,
                    [this] { choose(SessionMenuAction::viewSessions); });
            column->addWidget(past);
        }
    }
    setContent(content);
}

QPushButton *SessionMenuSheet::addEntry(QWidget *parent, SessionMenuAction action,
                                        const QString &title, const QString &subtitle)
{
    auto *entry = new QPushButton(parent);
    entry->setObjectName(u"posMenu_"_s + sessionMenuEntryName(action));
    entry->setAccessibleName(title);
    entry->setFlat(true);
    entry->setAutoDefault(false);
    entry->setMinimumHeight(56);
    auto *texts = new QVBoxLayout(entry);
    texts->setContentsMargins(12, 6, 12, 6);
    texts->setSpacing(0);
    texts->addWidget(sessionMenuText(title, entry, true));
    QLabel *sub = sessionMenuText(subtitle, entry);
    sub->setProperty("muted", true);
    texts->addWidget(sub);
    m_entries.insert(action, entry);
    connect(entry, &QPushButton::clicked, this, [this, action] { choose(action); });
    parent->layout()->addWidget(entry);
    return entry;
}

void SessionMenuSheet::choose(SessionMenuAction action)
{
    if (m_chosen)
        return;
    m_chosen = action;
    accept();
}

QCoro::Task<std::optional<SessionMenuAction>> showSessionMenu(QWidget *parent,
                                                              const SessionState &session,
                                                              const QString &currency,
                                                              SessionMenuOffers offers)
{
    QPointer<SessionMenuSheet> sheet = new SessionMenuSheet(session, currency, offers, parent);
    co_await showModal(sheet);
    std::optional<SessionMenuAction> chosen;
    if (sheet) {
        chosen = sheet->chosen();
        sheet->deleteLater();
    }
    co_return chosen;
}

} // namespace kelvra

#include "moc_session_menu.cpp"
