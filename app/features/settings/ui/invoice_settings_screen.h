#pragma once
// The store's invoice settings: branding, layout and details, footer. Switches and the page
// size save at once; a text field saves by its check mark (or Enter on one line), one key per
// request. A copy of the settings that arrives replaces what the fields show.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

enum class LineIcon;
class InvoiceSettingsModel;
class InvoiceSettingsNotifier;
class ProviderContainer;
struct InvoiceSettingsState;

// One collapsible card: a header button with an icon and a title over its controls.
class InvoiceSettingsSection : public QWidget {
    Q_OBJECT
public:
    InvoiceSettingsSection(const QString &title, LineIcon icon, bool open, QWidget *parent);

    QVBoxLayout *content() const { return m_content; }
    QPushButton *header() const { return m_header; }
    bool isOpen() const;
    void setOpen(bool open);

private:
    QPushButton *m_header = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_content = nullptr;
};

class InvoiceSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~InvoiceSettingsScreen() override;

    // The text field of a text key: a QLineEdit or a QPlainTextEdit.
    QWidget *textField(const QString &key) const { return m_texts.value(key).field; }
    QString fieldText(const QString &key) const;
    QToolButton *saveButton(const QString &key) const { return m_texts.value(key).save; }
    QCheckBox *toggle(const QString &key) const { return m_toggles.value(key); }
    QComboBox *pageSizeBox() const { return m_pageSize; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *resetButton() const { return m_reset; }
    QLabel *errorText() const { return m_errorText; }
    QFrame *errorBanner() const { return m_banner; }
    QPushButton *retryButton() const { return m_retry; }
    QProgressBar *savingBar() const { return m_savingBar; }
    QList<InvoiceSettingsSection *> sections() const { return m_sections; }
    bool isShowingSpinner() const;

private:
    struct TextField {
        QWidget *field = nullptr;
        QToolButton *save = nullptr;
    };

    InvoiceSettingsSection *section(const QString &title, LineIcon icon, bool open);
    void toggleRow(InvoiceSettingsSection *into, const QString &label, const QString &key);
    void textRow(InvoiceSettingsSection *into, const QString &label, const QString &key,
                 int maxLines = 1);
    void saveText(const QString &key);
    void setFieldText(const QString &key, const QString &text);
    void showState(const InvoiceSettingsState &state, bool settingsChanged);
    void showControls(const InvoiceSettingsModel &settings);
    // One key's change (invoiceSettingsTextChange / FlagChange).
    QCoro::Task<> update(Json changes);
    QCoro::Task<> reset();

    ProviderContainer &m_container;
    std::shared_ptr<InvoiceSettingsNotifier> m_notifier;
    Subscription m_subscription;

    QToolButton *m_refresh = nullptr;
    QToolButton *m_reset = nullptr;
    QStackedWidget *m_pages = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QProgressBar *m_savingBar = nullptr;
    QComboBox *m_pageSize = nullptr;
    QList<InvoiceSettingsSection *> m_sections;
    QHash<QString, QCheckBox *> m_toggles;
    QHash<QString, TextField> m_texts;
    bool m_showing = false; // filling the controls from the state: not a change
    TaskScope m_tasks;
};

} // namespace kelvra
