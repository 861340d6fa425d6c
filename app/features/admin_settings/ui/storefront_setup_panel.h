#pragma once
// The online store's four-step launch wizard (Store, Domain, Design, Launch) shown by the
// administration panel's storefront section. It edits a copy of the setup document and writes
// nothing itself: every write goes through the actions the panel lends it. While `busy` the
// buttons that write are disabled; the text fields stay editable.

#include "features/admin_settings/state/storefront_setup_form.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

struct StorefrontSetupActions {
    // Completes true when the write succeeded.
    std::function<QCoro::Task<bool>(Json payload)> save;
    std::function<void(QString domain)> requestDomain;
    std::function<void()> verifyDomain;
    std::function<void()> removeDomain;
    std::function<void(QString presetKey)> installPreset;
    std::function<void(QString address)> openLink;
};

// How long a step's page takes to fade in.
inline constexpr int kStorefrontStepTransitionMs = 220;

class StorefrontSetupPanel : public QWidget {
    Q_OBJECT
public:
    StorefrontSetupPanel(ProviderContainer &container, Json setup, Json themePresets, bool busy,
                         StorefrontSetupActions actions, QWidget *parent = nullptr);
    ~StorefrontSetupPanel() override;

    // The panel's inputs again: a document unlike the last one is taken (fields edited since
    // the wizard's last write began stay as typed); a busy change only enables or disables.
    void setInputs(const Json &setup, const Json &themePresets, bool busy);
    // Before the wizard starts a write through one of its actions.
    void writeBegins();

    const StorefrontSetupForm &form() const { return m_form; }

private:
    void rebuild();
    void fadeIn(QWidget *page);
    void applyBusy();
    QWidget *storeStep();
    QWidget *domainStep();
    QWidget *designStep();
    QWidget *launchStep();
    QWidget *progressHeader();
    // The line under field `key` that tells why its text is refused.
    QLabel *fieldError(const QString &key, QWidget *parent);
    // Shows the page of the first refused field with every refusal beside its field; true
    // when the form may be saved.
    bool passesChecks();
    QLineEdit *textField(const QString &key, const QString &label, QWidget *parent,
                         QVBoxLayout *into);
    QCoro::Task<> continueStep();
    QCoro::Task<> finish();
    QCoro::Task<> pickColour(QString key, QString label);
    // A button that writes: disabled while busy (and while `enabled` says no).
    void writes(QAbstractButton *button, std::function<bool()> enabled = {});

    ProviderContainer &m_container;
    StorefrontSetupForm m_form;
    Json m_presets;
    bool m_busy = false;
    StorefrontSetupActions m_actions;
    std::optional<std::uint64_t> m_writeMark;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_content = nullptr;
    std::optional<int> m_shownStep;
    // The fields refused by the last Continue or Finish, each told under its field until edited.
    QMap<QString, QString> m_fieldErrors;
    QList<QPair<QPointer<QAbstractButton>, std::function<bool()>>> m_writing;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

} // namespace kelvra
