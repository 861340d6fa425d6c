#pragma once
// The till session's sheet on the register: with an open session the opening float and the
// current balance, cash in, cash out, closing and the session list; without one the way to
// open one. The sheet closes first and answers what was chosen; the screen acts on it.

#include "ui_common/bottom_sheet.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace kelvra {

struct SessionState;

enum class SessionMenuAction { cashIn, cashOut, closeSession, viewSessions, openSession };

// Which destinations this build has; an entry to a missing one is left out.
struct SessionMenuOffers {
    bool closeSession = true;
    bool viewSessions = true;
    bool openSession = true;
};

class SessionMenuSheet : public BottomSheet {
    Q_OBJECT
public:
    SessionMenuSheet(const SessionState &session, const QString &currency, SessionMenuOffers offers,
                     QWidget *parent);

    // Null for an entry the sheet does not show.
    QPushButton *entry(SessionMenuAction action) const { return m_entries.value(action); }
    std::optional<SessionMenuAction> chosen() const { return m_chosen; }

private:
    QPushButton *addEntry(QWidget *parent, SessionMenuAction action, const QString &title,
                          const QString &subtitle);
    void choose(SessionMenuAction action);

    QHash<SessionMenuAction, QPushButton *> m_entries;
    std::optional<SessionMenuAction> m_chosen;
};

// Shows the sheet and answers the chosen entry once it has closed; nothing when dismissed.
QCoro::Task<std::optional<SessionMenuAction>> showSessionMenu(QWidget *parent,
                                                              const SessionState &session,
                                                              const QString &currency,
                                                              SessionMenuOffers offers);

} // namespace kelvra
