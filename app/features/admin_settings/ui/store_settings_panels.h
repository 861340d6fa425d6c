#pragma once
// The general, payment and redirect sections' own views: the store address slug field, the
// brand images (logo and favicon, pending until the Save), the payment methods with their
// bank accounts and webhook addresses, and the URL redirects with their editor. None keeps a
// document: edits go back by callback.

#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

// "Store URL Slug": the subdomain field (lower-case letters, digits, "-"), its status line,
// "Check", and the full address under it.
class SlugSettingsField : public QWidget {
    Q_OBJECT
public:
    SlugSettingsField(QString domain, std::function<void(QString)> onChanged,
                      QWidget *parent = nullptr);
    // `onCheck` none: "Check" disabled.
    void update(const SlugState &slug, std::function<void()> onCheck);
    QLineEdit *editor() const { return m_editor; }
    QLabel *status() const { return m_status; }
    QLabel *address() const { return m_address; }
    QPushButton *checkButton() const { return m_check; }

private:
    QString m_domain;
    std::function<void(QString)> m_onChanged;
    std::function<void()> m_onCheck;
    QLineEdit *m_editor;
    QLabel *m_status;
    QLabel *m_statusIcon;
    QLabel *m_address;
    QWidget *m_ring;
    QPushButton *m_check;
};

// Https, or plain http to this machine in a development build: the only brand previews fetched.
bool brandPreviewFetchable(const QString &url, bool developmentBuild);

struct BrandPendingFile {
    QString fileName;
    QByteArray bytes;
};

struct BrandAssetsInputs {
    std::optional<BrandPendingFile> pendingLogo;
    std::optional<BrandPendingFile> pendingFavicon;
    QString logoUrl, logoPath, faviconUrl, faviconPath;
    // Each none when it cannot act.
    std::function<void()> pickLogo, pickFavicon, clearLogo, clearFavicon, removeLogo, removeFavicon;
};

// "Brand Assets": a tile for the logo and one for the favicon.
class BrandAssetsPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrandAssetsPanel(BrandAssetsInputs inputs, QWidget *parent = nullptr);

private:
    TaskScope m_tasks;
};

// The four payment method cards; every edit hands back the whole new values.
class PaymentSettingsPanel : public QWidget {
    Q_OBJECT
public:
    PaymentSettingsPanel(std::function<void(Json)> onChanged, QWidget *parent = nullptr);
    // Made again only when the values differ from those it handed back last.
    void setValues(const Json &values, const std::optional<QString> &storeSlug, QString domain);

private:
    void build();
    void updateGateway(const char *member, const Json &changes);
    void replaceGateway(const char *member, Json map);
    void emitValues(Json values, bool rebuild);

    std::function<void(Json)> m_onChanged;
    Json m_values;
    std::optional<QString> m_slug;
    QString m_domain;
    bool m_built = false;
    QWidget *m_body = nullptr;
};

// "URL Redirects": the count, "Add redirect", and a tile per redirect.
class RedirectsPanel : public QWidget {
    Q_OBJECT
public:
    // `onAdd` none: the button is disabled.
    RedirectsPanel(const Json &sectionData, std::function<void()> onAdd, QWidget *parent = nullptr);
};

// "Add URL Redirect": old path, new path or address, type, active; "Create" closes with the
// body once both paths are there.
class RedirectEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit RedirectEditorDialog(QWidget *parent = nullptr);
    std::optional<Json> result() const { return m_result; }
    QLineEdit *oldPath() const { return m_old; }
    QLineEdit *newPath() const { return m_new; }
    QPushButton *createButton() const { return m_create; }
    void setType(const QString &type);

private:
    RedirectDraft m_draft;
    std::optional<Json> m_result;
    QLineEdit *m_old;
    QLineEdit *m_new;
    QPushButton *m_create;
    QComboBox *m_type;
};

} // namespace kelvra
