#pragma once
// The item editor's photos: a note, the sources (upload a file, generate with AI, from the
// item as stored, an address), the status of a running upload or generation, and one tile
// per photo in order — the first marked "PRIMARY", the others with "Make primary", each with
// "Remove photo" and a full-screen preview on a tap. Pictures of the restaurant backend load
// with its headers; those of any other host without them. The list and its rules are the
// controller's.

#include "features/restaurant/menu/state/menu_item_photos.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class CachedProductImage;
class MenuDialogFlowLayout;
class ProgressRing;
class ProviderContainer;

// One photo, 128 logical pixels square.
class MenuItemPhotoTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 128;

    MenuItemPhotoTile(const QString &url, bool primary, QWidget *parent = nullptr);

    const QString &url() const { return m_url; }
    CachedProductImage *image() const { return m_image; }
    QLabel *primaryBadge() const { return m_badge; }
    QToolButton *removeButton() const { return m_remove; }
    // None on the first tile.
    QToolButton *makePrimaryButton() const { return m_makePrimary; }
    void setBusy(bool busy);

Q_SIGNALS:
    void previewRequested();
    void removeRequested();
    void makePrimaryRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_url;
    bool m_primary = false;
    CachedProductImage *m_image = nullptr;
    QLabel *m_badge = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_makePrimary = nullptr;
};

// "Add photo URL": one checked field.
class MenuPhotoUrlDialog : public QDialog {
    Q_OBJECT
public:
    explicit MenuPhotoUrlDialog(QWidget *parent);

    QLineEdit *field() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    QString url() const;

private:
    void check();

    bool m_touched = false;
    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
};

// "Generate image with AI": a prompt and one of four styles.
class MenuAiImageDialog : public QDialog {
    Q_OBJECT
public:
    MenuAiImageDialog(QWidget *parent, const QString &initialPrompt);

    QPlainTextEdit *promptField() const { return m_prompt; }
    QPushButton *styleChip(const QString &style) const;
    QPushButton *generateButton() const { return m_generate; }
    QPushButton *cancelButton() const { return m_cancel; }
    MenuAiImageParams params() const;

private:
    QPlainTextEdit *m_prompt = nullptr;
    QList<QPushButton *> m_styles;
    QPushButton *m_generate = nullptr;
    QPushButton *m_cancel = nullptr;
};

class MenuItemPhotoSection : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QStringList photos;
        // The item's id when an existing item is edited: "AI from item" is offered.
        std::optional<QString> itemId;
        // The dialog's current name and description, for the prompt.
        std::function<QString()> initialPrompt;
    };

    MenuItemPhotoSection(ProviderContainer &container, Config config, QWidget *parent = nullptr);
    ~MenuItemPhotoSection() override;

    MenuItemPhotosController &controller() { return *m_controller; }
    const QStringList &photos() const { return m_controller->photos(); }
    void setSaving(bool saving) { m_controller->setSaving(saving); }

    QLabel *noteLabel() const { return m_note; }
    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *generateButton() const { return m_generate; }
    QPushButton *fromItemButton() const { return m_fromItem; }
    QPushButton *addUrlButton() const { return m_addUrl; }
    QLabel *statusLabel() const { return m_status; }
    const QList<MenuItemPhotoTile *> &tiles() const { return m_tiles; }

private:
    void showState();
    void showHeaders();
    QCoro::Task<> openPreview(QString url);

    ProviderContainer &m_container;
    std::unique_ptr<MenuItemPhotosController> m_controller;
    std::optional<QString> m_itemId;
    std::function<QString()> m_initialPrompt;
    Subscription m_headersWatch;
    QLabel *m_note = nullptr;
    QPushButton *m_upload = nullptr;
    QPushButton *m_generate = nullptr;
    QPushButton *m_fromItem = nullptr;
    QPushButton *m_addUrl = nullptr;
    ProgressRing *m_ring = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_tileBox = nullptr;
    MenuDialogFlowLayout *m_tileFlow = nullptr;
    QList<MenuItemPhotoTile *> m_tiles;
    QStringList m_shownPhotos;
    bool m_shownBusy = false;
    TaskScope m_tasks;
};

} // namespace kelvra
