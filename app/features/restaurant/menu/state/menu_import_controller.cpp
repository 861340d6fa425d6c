#include "features/restaurant/menu/state/menu_import_controller.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/http_providers.h"
#include "data/api/multipart_form.h"
#include "data/api/request_failure.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A definite no from the server: a 4xx other than a time-out.
bool menuImportRefused(const RequestFailure &failure)
{
    const std::optional<int> status = failure.status();
    return status && *status >= 400 && *status <= 499 && *status != 408;
}

QString menuImportSaid(const RequestFailure &failure, const QString &otherwise)
{
    const std::optional<QString> said = requestFailureMessage(failure);
    return said && !said->isEmpty() ? *said : otherwise;
}

QByteArray menuImportPartType(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"csv"_s)
        return "text/csv";
    if (suffix == u"txt"_s)
        return "text/plain";
    if (suffix == u"png"_s)
        return "image/png";
    if (suffix == u"webp"_s)
        return "image/webp";
    if (suffix == u"jpg"_s || suffix == u"jpeg"_s)
        return "image/jpeg";
    return "application/octet-stream";
}

// The file's bytes, none when it cannot be read or is past the limit (checked before and
// after reading: a file may grow meanwhile).
std::optional<QByteArray> menuImportReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kMenuImportFileLimitBytes + 1);
    if (bytes.size() > kMenuImportFileLimitBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

MenuImportController::MenuImportController(ProviderContainer &container,
                                           QList<RestaurantMenuModel> menus, MenuImportUi ui)
    : m_container(container)
    , m_menus(std::move(menus))
    , m_ui(std::move(ui))
    , m_storeAtOpening(container.read(selectedRestaurantIdProvider))
{
    if (m_menus.size() == 1)
        m_chosenMenu = m_menus.front().id();
}

MenuImportController::~MenuImportController()
{
    m_tasks.end();
}

QString MenuImportController::saveLabel() const
{
    if (m_busy)
        return u"Please wait..."_s;
    return m_pending ? u"Retry same import"_s : u"Review and create"_s;
}

bool MenuImportController::restaurantUnchanged() const
{
    return m_storeAtOpening && m_container.read(selectedRestaurantIdProvider) == m_storeAtOpening;
}

void MenuImportController::changed()
{
    if (onChanged)
        onChanged();
}

void MenuImportController::chooseMenu(const std::optional<QString> &menuId)
{
    if (isLocked() || menuId == m_chosenMenu)
        return;
    m_chosenMenu = menuId;
    changed();
}

void MenuImportController::addRow()
{
    if (isLocked())
        return;
    m_rows.append(MenuImportRow{});
    changed();
}

void MenuImportController::removeRow(qsizetype index)
{
    if (isLocked() || index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    changed();
}

template<typename Change> void MenuImportController::editRow(qsizetype index, Change change)
{
    // The pending import's rows are what a retry sends: they stay as they were.
    if (isLocked() || index < 0 || index >= m_rows.size())
        return;
    change(m_rows[index]);
}

void MenuImportController::setCategory(qsizetype index, const QString &text)
{
    editRow(index, [&](MenuImportRow &row) { row.category = text.left(kMenuImportFieldLimit); });
}

void MenuImportController::setName(qsizetype index, const QString &text)
{
    editRow(index, [&](MenuImportRow &row) { row.name = text.left(kMenuImportFieldLimit); });
}

void MenuImportController::setPrice(qsizetype index, const QString &text)
{
    editRow(index, [&](MenuImportRow &row) { row.price = text; });
}

void MenuImportController::setRequiresKitchen(qsizetype index, bool on)
{
    editRow(index, [&](MenuImportRow &row) { row.requiresKitchen = on; });
}

void MenuImportController::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    changed();
}

QCoro::Task<> MenuImportController::upload(bool photo)
{
    if (isLocked())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    if (photo) {
        auto asking = m_ui.confirmPhoto();
        const bool consented = co_await std::move(asking);
        if (!life || !consented)
            co_return;
    }
    const QStringList extensions = photo ? QStringList{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}
                                         : QStringList{u"csv"_s, u"txt"_s};
    auto picking = m_ui.pickFile(extensions);
    const std::optional<MenuImportFile> file = co_await std::move(picking);
    if (!life || !file || isLocked())
        co_return;
    // A large file is refused before a byte of it is read.
    if (file->size > kMenuImportFileLimitBytes) {
        m_error = fileTooLargeMessage();
        changed();
        co_return;
    }
    const std::optional<QByteArray> bytes = menuImportReadFile(file->path);
    if (!bytes) {
        m_error = QFileInfo(file->path).size() > kMenuImportFileLimitBytes
                      ? fileTooLargeMessage()
                      : u"Could not read the selected file."_s;
        changed();
        co_return;
    }

    m_busy = true;
    m_error.reset();
    changed();
    const QString name = file->name.isEmpty() ? QFileInfo(file->path).fileName() : file->name;
    MultipartForm form;
    form.addFile(photo ? u"photo"_s : u"file"_s, name, menuImportPartType(name), *bytes);
    Json extra = Json::object();
    extra[kReceiveTimeoutMsFlag] = std::int64_t(kExtractionWait.count());
    const std::shared_ptr<ApiClient> client = m_container.read(restaurantApiClientProvider);
    std::optional<QString> error;
    QList<MenuImportRow> extracted;
    try {
        auto sending =
            client->post(photo ? u"/api/v1/menu-imports/photo"_s : u"/api/v1/menu-imports/csv"_s,
                         std::move(form), RequestOptions({}, std::move(extra)));
        const HttpResponse response = co_await std::move(sending);
        extracted = menuImportRowsFromAnswer(response.body);
    } catch (const RequestFailure &failure) {
        error = menuImportSaid(failure, u"Import failed."_s);
    } catch (const FormatException &unreadable) {
        error = unreadable.message();
    } catch (...) {
        error = u"Import failed."_s;
    }
    if (!life)
        co_return;
    m_busy = false;
    if (error) {
        m_error = error;
    } else {
        m_rows.append(extracted);
        if (extracted.isEmpty())
            m_error = u"No items were found in the file."_s;
    }
    changed();
}

QCoro::Task<> MenuImportController::save()
{
    if (m_busy)
        co_return;
    const TaskScope::Token life = m_tasks.token();
    if (!restaurantUnchanged()) {
        m_error = u"Restaurant changed. Import cancelled."_s;
        changed();
        co_return;
    }
    if (!m_pending) {
        if (!m_chosenMenu || m_rows.isEmpty()) {
            m_error = u"Select a menu and enter at least one valid item."_s;
            changed();
            co_return;
        }
        if (const std::optional<QString> rowError = menuImportRowsError(m_rows)) {
            m_error = rowError;
            changed();
            co_return;
        }
        auto asking = m_ui.confirmCreate(int(m_rows.size()));
        const bool create = co_await std::move(asking);
        if (!life || !create || m_busy || m_pending)
            co_return;
        m_pending = menuImportBody(newIdempotencyKey(), *m_chosenMenu, m_rows);
    }
    const Json body = *m_pending;
    m_busy = true;
    m_error.reset();
    changed();
    const std::shared_ptr<ApiClient> client = m_container.read(restaurantApiClientProvider);
    bool imported = false;
    bool refused = false;
    std::optional<QString> error;
    try {
        auto sending = client->post(u"/api/v1/menu-imports"_s, body);
        co_await std::move(sending);
        imported = true;
    } catch (const RequestFailure &failure) {
        if (menuImportRefused(failure)) {
            refused = true;
            error = menuImportSaid(failure, u"Import rejected."_s);
        } else {
            error = menuImportSaid(failure, u"Import failed."_s) + uncertainSuffix();
        }
    } catch (...) {
        // An answer that cannot be read may still have been a success.
        error = u"Import failed."_s + uncertainSuffix();
    }
    if (!life)
        co_return;
    m_busy = false;
    if (imported || refused)
        m_pending.reset();
    m_error = error;
    changed();
    if (imported && m_ui.imported)
        m_ui.imported();
}

QCoro::Task<> MenuImportController::downloadCsv(bool templateOnly)
{
    if (isLocked())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    if (!templateOnly && (!m_chosenMenu || !restaurantUnchanged())) {
        m_error = u"Select a menu in the current restaurant before exporting."_s;
        changed();
        co_return;
    }
    m_busy = true;
    m_error.reset();
    changed();
    std::optional<QString> error;
    std::optional<QString> saved;
    try {
        QByteArray bytes;
        QString suggested;
        if (templateOnly) {
            bytes = menuImportTemplateCsv();
            suggested = u"restaurant_menu_template.csv"_s;
        } else {
            const std::shared_ptr<ApiClient> client = m_container.read(restaurantApiClientProvider);
            Json extra = Json::object();
            extra[kResponseBytesFlag] = true;
            auto reading = client->get(RestaurantApiEndpoints::menu(*m_chosenMenu) + u"/export"_s,
                                       {}, RequestOptions({}, std::move(extra)));
            const HttpResponse response = co_await std::move(reading);
            if (!life)
                co_return;
            // Only a CSV file is saved: a JSON or HTML answer is not the menu.
            if (response.bytes.isEmpty() ||
                !menuImportIsCsvContentType(response.headers.value("content-type")))
                throw FormatException(u"The backend did not return a CSV menu."_s);
            if (!restaurantUnchanged())
                throw FormatException(u"Restaurant changed. Export cancelled."_s);
            bytes = response.bytes;
            suggested = u"restaurant_menu_export.csv"_s;
        }
        auto saving = m_ui.saveCsv(bytes, suggested);
        saved = co_await std::move(saving);
    } catch (const RequestFailure &failure) {
        error = menuImportSaid(failure, u"Menu export failed."_s);
    } catch (const FormatException &refused) {
        error = refused.message();
    } catch (...) {
        error = u"Could not save CSV: "_s + describe(std::current_exception());
    }
    if (!life)
        co_return;
    m_busy = false;
    m_error = error;
    changed();
    if (saved && m_ui.notice)
        m_ui.notice(u"Saved: "_s + *saved);
}

} // namespace kelvra
