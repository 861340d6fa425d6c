#pragma once
// A menu item's photos without widgets: the ordered list (the first is the primary photo), its
// reordering and removal, the address check, the address in an image generator's answer, and
// the three sources — an uploaded file, a typed address, a generated picture — each appending
// at the end. One upload or generation runs at a time; while it runs the section is busy and
// says so.

#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// The address moved to the front, the others in their order; unchanged for a bad index.
QStringList menuPhotosMadePrimary(const QStringList &photos, qsizetype index);
QStringList menuPhotosRemoved(const QStringList &photos, qsizetype index);
// "Enter a URL" when blank, "Must be an http(s) URL" unless it reads as an http or https
// address; none when it passes.
std::optional<QString> menuPhotoUrlError(const QString &text);
// "result_url", "url", data.image's "result_url", "url", "image_url", data's "result_url",
// "url": the first that is a non-empty text.
std::optional<QString> menuGeneratedImageUrl(const Json &answer);
// The trimmed name and description that are not empty, joined by " — ".
QString menuAiInitialPrompt(const QString &name, const QString &description);

inline const QStringList kMenuAiImageStyles{QStringLiteral("realistic"), QStringLiteral("artistic"),
                                            QStringLiteral("minimalist"),
                                            QStringLiteral("professional")};

struct MenuAiImageParams {
    QString prompt; // trimmed, never empty
    QString style;
};

struct MenuPhotoFile {
    QString path;
    QString name;
};

// What the section asks of its widgets.
struct MenuItemPhotosUi {
    std::function<QCoro::Task<std::optional<MenuPhotoFile>>()> pickImage;
    std::function<QCoro::Task<std::optional<QString>>()> askUrl;
    std::function<QCoro::Task<std::optional<MenuAiImageParams>>(QString initialPrompt)> askAi;
    std::function<void(QString text, std::chrono::milliseconds duration)> notice;
};

class MenuItemPhotosController {
public:
    static constexpr std::chrono::milliseconds kNoticeDuration{4000};

    MenuItemPhotosController(ProviderContainer &container, QStringList photos, MenuItemPhotosUi ui);
    ~MenuItemPhotosController();
    MenuItemPhotosController(const MenuItemPhotosController &) = delete;
    MenuItemPhotosController &operator=(const MenuItemPhotosController &) = delete;

    // Told after every change of what the section shows.
    std::function<void()> onChanged;

    const QStringList &photos() const { return m_photos; }
    bool isBusy() const { return m_busy || m_saving; }
    const QString &status() const { return m_status; }
    TaskScope &tasks() { return m_tasks; }
    // The dialog's save makes the section busy too.
    void setSaving(bool saving);

    void remove(qsizetype index);
    void makePrimary(qsizetype index);
    QCoro::Task<> addUrl();
    QCoro::Task<> upload();
    // From a prompt and a style asked for over `initialPrompt`.
    QCoro::Task<> generate(QString initialPrompt);
    // From the item as the backend holds it.
    QCoro::Task<> generateFromItem(QString itemId);

private:
    QCoro::Task<> runGeneration(std::function<QCoro::Task<Json>()> call);
    void setBusy(const QString &status);
    void changed();

    ProviderContainer &m_container;
    QStringList m_photos;
    MenuItemPhotosUi m_ui;
    bool m_busy = false;
    bool m_saving = false;
    QString m_status;
    TaskScope m_tasks;
};

} // namespace kelvra
