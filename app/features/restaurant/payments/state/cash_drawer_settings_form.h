#pragma once
// The rules of the drawer settings dialog, without widgets: shared or per-terminal tracking, the
// blind closing count, the variance above which a close needs a manager and the registered
// terminal names, one a line. A name already registered keeps its terminal's id, so renaming
// nothing never makes a terminal anew on the server.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CashDrawerNotifier;
struct CashDrawerState;

class CashDrawerSettingsForm {
public:
    // `drawer`: the holder's state as the dialog opens.
    explicit CashDrawerSettingsForm(const CashDrawerState &drawer);

    // "shared" or "terminal".
    const QString &mode() const { return m_mode; }
    void setMode(QString mode) { m_mode = std::move(mode); }
    bool blindClose() const { return m_blindClose; }
    void setBlindClose(bool on) { m_blindClose = on; }
    // The threshold as decimal text: the default reads "5.0".
    const QString &thresholdText() const { return m_threshold; }
    void setThresholdText(QString text) { m_threshold = std::move(text); }
    // One registered terminal name a line.
    const QString &terminalNames() const { return m_names; }
    void setTerminalNames(QString names) { m_names = std::move(names); }
    const QString &currency() const { return m_currency; }

    struct Problems {
        std::optional<QString> terminals;
        std::optional<QString> threshold;
        bool any() const { return terminals || threshold; }
    };
    Problems validate() const;

    // The names trimmed, blank lines dropped; a name registered already carries the id of the
    // first terminal of exactly that name.
    Json terminalList() const;
    // What `configure` sends.
    Json body() const;

    // Validates, then sends through `notifier` unless it was discarded or `stillCurrent` says
    // the restaurant changed ("Restaurant changed. Reopen settings."). True once written. On a
    // failure `error` is the holder's, which may be none (a busy holder refuses silently). The
    // form must outlive the task (hold it in a shared_ptr).
    QCoro::Task<bool> submit(std::shared_ptr<CashDrawerNotifier> notifier,
                             std::function<bool()> stillCurrent);
    bool isSaving() const { return m_saving; }
    const std::optional<QString> &error() const { return m_error; }

private:
    QString m_mode;
    bool m_blindClose = false;
    QString m_threshold;
    QString m_names;
    QString m_currency;
    QList<CashDrawerRegisteredTerminal> m_registered;
    bool m_saving = false;
    std::optional<QString> m_error;
};

} // namespace kelvra
