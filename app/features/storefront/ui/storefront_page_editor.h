#pragma once
// The full-screen editor of one storefront content page: title and address, the body as
// formatted text, publishing and template, navigation, and the search texts. "Save page" hands
// the page body to the pages screen and closes only once the save succeeded; a refusal shows
// its message here with the typed page kept. Closing without saving sends nothing.

#include "features/storefront/state/storefront_pages_controller.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class Clock;
class RichTextEditor;
class StorefrontPageForm;
class SwitchToggle;

class StorefrontPageEditor : public QDialog {
    Q_OBJECT
public:
    // Sends the body: an empty page id for a new page, with the create's Idempotency-Key.
    using Save = std::function<QCoro::Task<StorefrontPageSaveOutcome>(QString pageId, Json body,
                                                                      QString idempotencyKey)>;

    StorefrontPageEditor(std::optional<Json> page, Save save, Clock &clock,
                         QWidget *parent = nullptr);
    ~StorefrontPageEditor() override;

    StorefrontPageForm &form() const { return *m_form; }
    // Presses "Save page"; done when the save ended (or nothing was sent).
    QCoro::Task<> submit();

private:
    void build();
    QWidget *section(const QString &title, QWidget *content);
    void refreshSaveButton();

    std::unique_ptr<StorefrontPageForm> m_form;
    Save m_save;
    Clock &m_clock;
    bool m_saving = false;
    QPushButton *m_saveButton = nullptr;
    QLabel *m_error = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_slug = nullptr;
    RichTextEditor *m_content = nullptr;
    QWidget *m_menuFields = nullptr;
    QWidget *m_scroll = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
