#pragma once
// The menu import page without its widgets: the rows being reviewed, the chosen menu, the
// extraction of rows from a CSV file or a menu photo, the import itself, the CSV template and
// the export of the chosen menu.
//
// An import's body is made once, under a new request id, and kept while its outcome is open
// (no answer, a time-out, a 408, a 5xx, an unreadable answer): the page stays locked and a
// retry sends the very same JSON. Only a refusal (another 4xx) drops it. Nothing is imported
// or exported once another restaurant is selected than the one the page opened for.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/menu_import_review.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// A file the user chose; its size as the file system reports it, so a large one is refused
// before it is read.
struct MenuImportFile {
    QString path;
    QString name;
    qint64 size = 0;
};

// What the page asks of its widgets.
struct MenuImportUi {
    // The photo consent: true only for "Continue".
    std::function<QCoro::Task<bool>()> confirmPhoto;
    // One file of the given extensions (without dots); none when cancelled.
    std::function<QCoro::Task<std::optional<MenuImportFile>>(QStringList extensions)> pickFile;
    // "Create menu items?": true only for "Create".
    std::function<QCoro::Task<bool>(int count)> confirmCreate;
    // Offers the bytes under the suggested name; the saved path, none when cancelled. Throws
    // when the file cannot be written.
    std::function<QCoro::Task<std::optional<QString>>(QByteArray bytes, QString suggestedName)>
        saveCsv;
    // A short message ("Saved: …").
    std::function<void(QString text)> notice;
    // The import was saved: the page closes with true.
    std::function<void()> imported;
};

class MenuImportController {
public:
    MenuImportController(ProviderContainer &container, QList<RestaurantMenuModel> menus,
                         MenuImportUi ui);
    ~MenuImportController();
    MenuImportController(const MenuImportController &) = delete;
    MenuImportController &operator=(const MenuImportController &) = delete;

    // Told after every change of what the page shows.
    std::function<void()> onChanged;

    const QList<RestaurantMenuModel> &menus() const { return m_menus; }
    const QList<MenuImportRow> &rows() const { return m_rows; }
    const std::optional<QString> &chosenMenu() const { return m_chosenMenu; }
    const std::optional<QString> &error() const { return m_error; }
    bool isBusy() const { return m_busy; }
    const std::optional<Json> &pendingImport() const { return m_pending; }
    bool isLocked() const { return m_busy || m_pending.has_value(); }
    // "Please wait...", "Retry same import" or "Review and create".
    QString saveLabel() const;
    TaskScope &tasks() { return m_tasks; }

    void chooseMenu(const std::optional<QString> &menuId);
    void addRow();
    void removeRow(qsizetype index);
    void setCategory(qsizetype index, const QString &text);
    void setName(qsizetype index, const QString &text);
    void setPrice(qsizetype index, const QString &text);
    void setRequiresKitchen(qsizetype index, bool on);
    void clearError();

    // Picks a file, has the backend extract its rows and appends them.
    QCoro::Task<> upload(bool photo);
    // The template, or the chosen menu's export, through the save dialog.
    QCoro::Task<> downloadCsv(bool templateOnly);
    // Checks, asks and sends the import, or resends the pending one.
    QCoro::Task<> save();

    static constexpr std::chrono::milliseconds kExtractionWait{120'000};
    static QString uncertainSuffix()
    {
        return QStringLiteral(" The result is uncertain; retry without editing to avoid "
                              "duplicates. If you leave, check the menu before importing again.");
    }
    static QString fileTooLargeMessage()
    {
        return QStringLiteral("Could not read the selected file. Files over 5 MB are not "
                              "accepted.");
    }

private:
    bool restaurantUnchanged() const;
    template<typename Change> void editRow(qsizetype index, Change change);
    void changed();

    ProviderContainer &m_container;
    QList<RestaurantMenuModel> m_menus;
    MenuImportUi m_ui;
    QList<MenuImportRow> m_rows;
    std::optional<QString> m_chosenMenu;
    std::optional<QString> m_error;
    bool m_busy = false;
    std::optional<Json> m_pending;
    std::optional<QString> m_storeAtOpening;
    TaskScope m_tasks;
};

} // namespace kelvra
