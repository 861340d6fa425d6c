#pragma once
// The store's receipt design: ten sections of switches, texts, lists and numbers over the
// receipt settings holder, each change sent to the server at once as one key, and beside them
// the next receipt as the printer will print it, on the chosen paper. Reset asks first and
// restores the server's defaults; refresh reads the server again.

#include "data/models/receipt/receipt_settings_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
enum class LineIcon;
class ReceiptMultiLineTile;
class ReceiptNumberTile;
class ReceiptSettingsSection;
class ReceiptTextTile;
class Router;
struct ReceiptSettingsState;

class ReceiptSettingsScreen : public QWidget {
    Q_OBJECT
public:
    ReceiptSettingsScreen(ProviderContainer &container, Router &router, bool embedded,
                          QWidget *parent = nullptr);
    ~ReceiptSettingsScreen() override;

    // The controls by their setting's key; a social network's text as "social_handles.<name>".
    QCheckBox *switchFor(const QString &key) const { return m_switches.value(key); }
    QComboBox *dropDownFor(const QString &key) const { return m_dropDowns.value(key); }
    ReceiptTextTile *textTile(const QString &key) const { return m_texts.value(key); }
    ReceiptMultiLineTile *multiLineTile(const QString &key) const
    {
        return m_multiLines.value(key);
    }
    ReceiptNumberTile *numberTile(const QString &key) const { return m_numbers.value(key); }
    const QList<ReceiptSettingsSection *> &sections() const { return m_sections; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *resetAction() const { return m_reset; }
    QToolButton *refreshAction() const { return m_refresh; }
    QWidget *errorBanner() const { return m_banner; }
    QLabel *errorText() const { return m_bannerText; }
    QProgressBar *savingBar() const { return m_savingBar; }
    bool showsSpinnerOnly() const;

    // The preview as last drawn: the page at 203 dots per inch, null when it failed.
    QImage previewImage() const { return m_previewImage; }
    QLabel *previewLabel() const { return m_preview; }
    // Drawn previews so far; a test waits for the next one.
    int previewCount() const { return m_previewCount; }
    bool isPreviewDrawing() const { return m_previewRunning; }
    // Saves and resets this screen started that have not answered yet.
    int pendingSaves() const { return m_pendingSaves; }

    void triggerReset();
    void triggerRefresh();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    struct PreviewInput {
        Json settings;
        Json branding;
        bool operator==(const PreviewInput &) const = default;
    };

    void buildSections(QVBoxLayout *column);
    ReceiptSettingsSection *addSection(QVBoxLayout *column, const QString &title, LineIcon icon);
    void addSwitch(QWidget *section, const QString &key, const QString &label,
                   const QString &second = QString());
    void addDropDown(QWidget *section, const QString &key, const QString &label,
                     const QList<std::pair<QString, QString>> &choices,
                     std::optional<QString> fallback = std::nullopt);
    void addText(QWidget *section, const QString &key, const QString &label,
                 const QString &hint = QString());
    void addSocial(QWidget *section, const QString &network, const QString &label);
    void addMultiLine(QWidget *section, const QString &key, const QString &label, int lines,
                      bool asList = false);
    void addNumber(QWidget *section, const QString &key, const QString &label, int minimum,
                   int maximum);
    void addNote(QWidget *section, const QString &text);

    bool commitText(const QString &key, const QString &label, const QString &text, Json value);
    void commitEdits();
    void showState(const ReceiptSettingsState &state);
    void showStored(const ReceiptSettingsModel &receipt);
    void send(Json changes);
    QCoro::Task<> save(Json changes);
    QCoro::Task<> reset();
    QCoro::Task<> refresh();
    void message(const QString &text, bool good);

    Json previewSettings() const;
    void requestPreview();
    QCoro::Task<> drawPreviews();
    void showPreview();

    ProviderContainer &m_container;
    Router &m_router;
    const bool m_embedded;
    Subscription m_subscription;
    QDateTime m_sampleDate;

    QToolButton *m_back = nullptr;
    QToolButton *m_reset = nullptr;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QProgressBar *m_savingBar = nullptr;
    QList<ReceiptSettingsSection *> m_sections;
    QHash<QString, QCheckBox *> m_switches;
    QHash<QString, QComboBox *> m_dropDowns;
    QHash<QString, std::optional<QString>> m_dropDownFallbacks;
    QHash<QString, ReceiptTextTile *> m_texts;
    QHash<QString, ReceiptMultiLineTile *> m_multiLines;
    QHash<QString, bool> m_multiLineLists;
    QHash<QString, ReceiptNumberTile *> m_numbers;
    int m_pendingSaves = 0;
    bool m_leaving = false;

    QLabel *m_previewCaption = nullptr;
    QScrollArea *m_previewScroll = nullptr;
    QLabel *m_preview = nullptr;
    QImage m_previewImage;
    PreviewInput m_previewWanted;
    std::optional<PreviewInput> m_previewShown;
    bool m_previewRunning = false;
    int m_previewCount = 0;

    TaskScope m_tasks;
};

} // namespace kelvra
