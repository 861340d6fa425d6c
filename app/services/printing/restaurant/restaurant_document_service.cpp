#include "services/printing/restaurant/restaurant_document_service.h"

#include "data/api/failure_sentence.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "data/models/receipt/receipt_settings_model.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock.h"
#include "services/printing/receipt_pdf_generator.h"
#include "services/printing/receipt_raster_renderer.h"
#include "services/printing/system_printing.h"
#include "services/restaurant_offline/restaurant_offline_receipt.h"

#include <QtCore/QUuid>

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr qsizetype kRestaurantDocumentFileNumberMax = 64;
const QString kRestaurantDocumentDialogDestination = u"System print dialog"_s;
const QString kRestaurantDocumentThermal = u"thermal"_s;
const QString kRestaurantDocumentSystem = u"system"_s;

// A4 with 2 cm margins, as the print dialog suggests it: the backend lays its pages out itself.
ReceiptPageFormat restaurantDocumentDialogPage()
{
    ReceiptPageFormat format;
    format.width = 595.0;
    format.height = 842.0;
    format.margin = 20.0 * 72.0 / 25.4;
    return format;
}

Json restaurantDocumentDefaultProfile()
{
    return Json{{"destination", "thermal"}, {"copies", 1}};
}

// A whole JSON number from 1 to 5; 2.0 or "2" are not counts.
std::optional<int> restaurantDocumentCopies(const Json &value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    const auto copies = value.get<long long>();
    if (copies < 1 || copies > 5)
        return std::nullopt;
    return int(copies);
}

// The sentence a failure is journalled and raised with.
QString restaurantDocumentFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RestaurantOrderStateError &refusal) {
        return refusal.message();
    } catch (...) {
        return failureSentence(failure);
    }
}

Json restaurantPrintJournalFromText(const QByteArray &text)
{
    Json journal = json::parse(text);
    if (!journal.is_array())
        throw FormatException(u"Saved print activity is invalid."_s);
    for (const Json &entry : journal)
        if (!entry.is_object())
            throw FormatException(u"Saved print activity is invalid."_s);
    return journal;
}

// Clears the busy flag however the print ends.
struct RestaurantDocumentBusy {
    bool &flag;
    ~RestaurantDocumentBusy() { flag = false; }
};

} // namespace

QString restaurantDocumentName(RestaurantDocument document)
{
    switch (document) {
    case RestaurantDocument::check:
        return u"check"_s;
    case RestaurantDocument::refund:
        return u"refund"_s;
    case RestaurantDocument::receipt:
        break;
    }
    return u"receipt"_s;
}

std::optional<RestaurantDocument> restaurantDocumentFromName(const QString &name)
{
    for (const RestaurantDocument document :
         {RestaurantDocument::check, RestaurantDocument::receipt, RestaurantDocument::refund})
        if (restaurantDocumentName(document) == name)
            return document;
    return std::nullopt;
}

QString restaurantDocumentFileName(RestaurantDocument document, const QString &orderNumber)
{
    QString kept;
    for (const QChar c : orderNumber) {
        if (kept.size() == kRestaurantDocumentFileNumberMax)
            break;
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
            u == u'_' || u == u'-')
            kept.append(c);
    }
    return restaurantDocumentName(document) + u'_' + kept + u".pdf"_s;
}

// ---- the journal -----------------------------------------------------------------------------

QCoro::Task<> saveRestaurantPrintJournalEntry(std::shared_ptr<AppDatabase> database,
                                              QString restaurantId, Json entry)
{
    const QString key = cache_keys::restaurantPrintJobs(restaurantId);
    const QDateTime now = database->clock().now();
    auto writing =
        database->transaction([key, now, entry = std::move(entry)](SqliteConnection &connection) {
            const std::optional<QByteArray> stored = CacheDao::getUtf8(connection, key, now);
            Json journal = stored ? restaurantPrintJournalFromText(*stored) : Json::array();
            const Json &id = json::member(entry, "id");
            Json kept = Json::array();
            for (Json &each : journal)
                if (json::member(each, "id") != id)
                    kept.push_back(std::move(each));
            kept.push_back(entry);
            const auto limit = std::size_t(RestaurantServerDocuments::kJournalLimit);
            if (kept.size() > limit)
                kept.erase(kept.begin(), kept.begin() + std::ptrdiff_t(kept.size() - limit));
            CacheDao::setUtf8(connection, key, json::dump(kept), now);
        });
    co_await std::move(writing);
}

QCoro::Task<QList<Json>> readRestaurantPrintJournal(std::shared_ptr<AppDatabase> database,
                                                    QString restaurantId)
{
    const QString key = cache_keys::restaurantPrintJobs(restaurantId);
    const QDateTime now = database->clock().now();
    auto reading = database->run([key, now](SqliteConnection &connection) {
        QList<Json> entries;
        if (const std::optional<QByteArray> stored = CacheDao::getUtf8(connection, key, now))
            for (Json &entry : restaurantPrintJournalFromText(*stored))
                entries.append(std::move(entry));
        return entries;
    });
    co_return co_await std::move(reading);
}

// ---- the service -----------------------------------------------------------------------------

struct RestaurantServerDocuments::PrintRun {
    QString restaurantId;
    RestaurantDocument document = RestaurantDocument::receipt;
    QString orderId;
    QString orderNumber;
    std::optional<QString> refundId;
    bool reprint = true;
    bool system = false;
    Json entry;
    // Set before anything is handed to a printer or a dialog: a failure from then on may have
    // left paper behind.
    bool outputStarted = false;
    std::optional<ThermalPrinterConfig> printer;
    int copies = 1;
};

RestaurantServerDocuments::RestaurantServerDocuments(RestaurantDocumentSetup setup)
    : m_setup(std::move(setup))
{
    if (!m_setup.newId)
        m_setup.newId = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
}

Clock &RestaurantServerDocuments::clock() const
{
    return m_setup.clock ? *m_setup.clock : Clock::system();
}

QString RestaurantServerDocuments::requireRestaurant() const
{
    const std::optional<QString> id = m_setup.restaurantId ? m_setup.restaurantId() : std::nullopt;
    if (!id || id->trimmed().isEmpty())
        throw RestaurantOrderStateError(noRestaurantMessage());
    return *id;
}

void RestaurantServerDocuments::checkRestaurant(const QString &restaurantId) const
{
    const std::optional<QString> now = m_setup.restaurantId ? m_setup.restaurantId() : std::nullopt;
    if (now != restaurantId)
        throw RestaurantOrderStateError(restaurantChangedMessage());
}

QCoro::Task<Json> RestaurantServerDocuments::readProfile(QString restaurantId)
{
    const auto self = shared_from_this();
    auto reading =
        m_setup.database->cacheDao().get(cache_keys::restaurantPrintProfile(restaurantId));
    const std::optional<QString> saved = co_await std::move(reading);
    checkRestaurant(restaurantId);
    if (!saved)
        co_return restaurantDocumentDefaultProfile();
    Json stored = json::parse(*saved);
    if (!stored.is_object())
        throw FormatException(u"Saved document print settings are invalid."_s);
    co_return stored;
}

QCoro::Task<Json> RestaurantServerDocuments::profile()
{
    const QString restaurantId = requireRestaurant();
    auto reading = readProfile(restaurantId);
    co_return co_await std::move(reading);
}

QCoro::Task<> RestaurantServerDocuments::saveProfile(QString destination, int copies)
{
    const auto self = shared_from_this();
    const QString restaurantId = requireRestaurant();
    if ((destination != kRestaurantDocumentThermal && destination != kRestaurantDocumentSystem) ||
        copies < 1 || copies > 5)
        throw std::invalid_argument(badProfileMessage().toStdString());
    const Json profile{{"destination", json::fromQString(destination)}, {"copies", copies}};
    auto writing = m_setup.database->cacheDao().set(
        cache_keys::restaurantPrintProfile(restaurantId), QString::fromUtf8(json::dump(profile)));
    co_await std::move(writing);
    checkRestaurant(restaurantId);
}

QCoro::Task<QList<Json>> RestaurantServerDocuments::history()
{
    const auto self = shared_from_this();
    const QString restaurantId = requireRestaurant();
    auto reading = readRestaurantPrintJournal(m_setup.database, restaurantId);
    QList<Json> entries = co_await std::move(reading);
    checkRestaurant(restaurantId);
    std::reverse(entries.begin(), entries.end());
    co_return entries;
}

QCoro::Task<QByteArray> RestaurantServerDocuments::loadPdf(RestaurantDocument document,
                                                           QString orderId,
                                                           std::optional<QString> paperFormat,
                                                           std::optional<QString> refundId,
                                                           bool reprint)
{
    const auto self = shared_from_this();
    const QString restaurantId = requireRestaurant();

    std::optional<Json> record;
    if (m_setup.offlineRecord) {
        auto looking = m_setup.offlineRecord(orderId);
        record = co_await std::move(looking);
        checkRestaurant(restaurantId);
    }
    if (record) {
        // An offline sale's documents are the device's own, online or not.
        auto building = buildOfflinePdf(document, orderId, std::move(*record), paperFormat);
        co_return co_await std::move(building);
    }

    const std::shared_ptr<RestaurantOrderApi> api = m_setup.api();
    QByteArray pdf;
    switch (document) {
    case RestaurantDocument::check: {
        auto loading = api->getGuestCheckPdf(orderId, paperFormat);
        pdf = co_await std::move(loading);
        break;
    }
    case RestaurantDocument::refund: {
        if (!refundId || refundId->isEmpty())
            throw std::invalid_argument(refundIdMissingMessage().toStdString());
        auto loading = api->getRefundPdf(orderId, *refundId, paperFormat);
        pdf = co_await std::move(loading);
        break;
    }
    case RestaurantDocument::receipt: {
        auto loading = api->getReceiptPdf(orderId, reprint, paperFormat);
        pdf = co_await std::move(loading);
        break;
    }
    }
    checkRestaurant(restaurantId);
    co_return pdf;
}

QCoro::Task<QByteArray>
RestaurantServerDocuments::buildOfflinePdf(RestaurantDocument document, QString orderId,
                                           Json record, std::optional<QString> paperFormat)
{
    const auto self = shared_from_this();
    const QString restaurantId = requireRestaurant();
    if (document == RestaurantDocument::refund)
        throw RestaurantOrderStateError(offlineNotPrintableMessage());
    if (document == RestaurantDocument::receipt) {
        // Only a recorded cash payment has a receipt.
        const QString status = json::toQString(json::member(record, "status"));
        if (status != u"pending"_s && status != u"retry"_s && status != u"attention"_s &&
            status != u"synced"_s)
            throw RestaurantOrderStateError(offlineNotPrintableMessage());
    }

    auto reading = m_setup.database->restaurantOrderDao().getOrder(orderId);
    std::optional<RestaurantOrderModel> order = co_await std::move(reading);
    checkRestaurant(restaurantId);
    if (!order) {
        const Json &kept = json::member(record, "order");
        if (!kept.is_object())
            throw RestaurantOrderStateError(offlineOrderMissingMessage());
        order = RestaurantOrderModel::fromJson(kept);
    }

    QString storeName = m_setup.storeName ? m_setup.storeName() : QString();
    if (storeName.isEmpty())
        storeName = u"No Store"_s;
    ReceiptData receipt =
        restaurantOfflineReceipt(*order, record, storeName, document == RestaurantDocument::check);
    // The receipt settings' own defaults are this document's layout; only the roll follows
    // the printer.
    const ReceiptSettingsModel settings = ReceiptSettingsModel::fromJson(
        Json{{"paper_size", json::fromQString(paperFormat.value_or(u"80mm"_s))}});
    ReceiptPdfGenerator generator;
    auto generating = generator.generate(std::move(receipt), settings);
    const ReceiptPdfDocument pdf = co_await std::move(generating);
    checkRestaurant(restaurantId);
    co_return pdf.bytes;
}

QCoro::Task<bool> RestaurantServerDocuments::print(RestaurantDocument document, QString orderId,
                                                   QString orderNumber,
                                                   std::optional<QString> refundId, bool reprint,
                                                   bool system)
{
    const auto self = shared_from_this();
    if (m_busy)
        throw RestaurantOrderStateError(busyMessage());
    auto run = std::make_shared<PrintRun>();
    run->restaurantId = requireRestaurant();
    run->document = document;
    run->orderId = orderId;
    run->orderNumber = orderNumber;
    run->refundId = refundId;
    run->reprint = reprint;
    run->system = system;
    run->entry = Json{
        {"id", json::fromQString(m_setup.newId())},
        {"order_id", json::fromQString(orderId)},
        {"order_number", json::fromQString(orderNumber)},
        {"document", json::fromQString(restaurantDocumentName(document))},
        {"refund_id", json::fromOptionalQString(refundId)},
        {"reprint", reprint},
        {"created_at", json::fromQString(clock().now().toUTC().toString(Qt::ISODateWithMs))},
        {"staff", json::fromQString(m_setup.staffName ? m_setup.staffName() : u"Unknown"_s)},
        {"status", "preparing"},
    };
    m_busy = true;
    const RestaurantDocumentBusy busy{m_busy};

    std::exception_ptr failure;
    try {
        auto printing = runPrint(run);
        co_return co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }

    QString message = restaurantDocumentFailureText(failure);
    if (run->outputStarted)
        message += outputStartedSuffix();
    run->entry["status"] = run->outputStarted ? "attention" : "failed";
    run->entry["message"] = json::fromQString(message);
    std::exception_ptr saveFailure;
    try {
        auto saving =
            saveRestaurantPrintJournalEntry(m_setup.database, run->restaurantId, run->entry);
        co_await std::move(saving);
    } catch (...) {
        saveFailure = std::current_exception();
    }
    if (saveFailure)
        message +=
            u" Print activity could not be saved: "_s + restaurantDocumentFailureText(saveFailure);
    throw RestaurantOrderStateError(message);
}

QCoro::Task<bool> RestaurantServerDocuments::runPrint(std::shared_ptr<PrintRun> run)
{
    const auto self = shared_from_this();
    auto saving = saveRestaurantPrintJournalEntry(m_setup.database, run->restaurantId, run->entry);
    co_await std::move(saving);
    auto loadingSettings = waitForPrinterSettings();
    co_await std::move(loadingSettings);
    auto reading = readProfile(run->restaurantId);
    const Json saved = co_await std::move(reading);

    // The receipt printer only when asked for and there is one; else the print dialog.
    if (!run->system &&
        json::member(saved, "destination") == json::fromQString(kRestaurantDocumentThermal) &&
        m_setup.printer)
        run->printer = m_setup.printer->configuration();
    const std::optional<int> copies = restaurantDocumentCopies(json::member(saved, "copies"));
    if (!copies)
        throw RestaurantOrderStateError(badCopiesMessage());
    run->copies = *copies;

    std::optional<QString> paperFormat;
    if (run->printer)
        paperFormat = QString::number(paperWidthMillimetres(run->printer->paperWidth)) + u"mm"_s;
    auto loading = loadPdf(run->document, run->orderId, paperFormat, run->refundId, run->reprint);
    const QByteArray pdf = co_await std::move(loading);
    checkRestaurant(run->restaurantId);

    run->entry["destination"] =
        json::fromQString(run->printer ? run->printer->name : kRestaurantDocumentDialogDestination);
    run->entry["copies"] = run->copies;
    run->entry["status"] = "sending";
    auto marking = saveRestaurantPrintJournalEntry(m_setup.database, run->restaurantId, run->entry);
    co_await std::move(marking);

    bool handedOver = false;
    if (run->printer) {
        auto printing = printOnThermal(run, pdf);
        handedOver = co_await std::move(printing);
    } else {
        auto printing = printWithDialog(run, pdf);
        handedOver = co_await std::move(printing);
    }

    run->entry["status"] = handedOver ? "submitted" : "cancelled";
    run->entry["message"] =
        handedOver ? "Submitted to printer. Physical output is not confirmed."
                   : "Print dialog cancelled or rejected. Check output before retrying.";
    auto ending = saveRestaurantPrintJournalEntry(m_setup.database, run->restaurantId, run->entry);
    co_await std::move(ending);
    co_return handedOver;
}

QCoro::Task<> RestaurantServerDocuments::waitForPrinterSettings()
{
    const std::shared_ptr<RestaurantDocumentPrinter> printer = m_setup.printer;
    if (!printer)
        co_return;
    auto loading = [](std::shared_ptr<RestaurantDocumentPrinter> held) -> QCoro::Task<bool> {
        auto settling = held->ensureSettingsLoaded();
        co_await std::move(settling);
        co_return true;
    }(printer);
    auto limited = firstWithin(clock(), kPrinterSettingsLimit, std::move(loading),
                               u"[Restaurant] document printer settings"_s);
    const std::optional<bool> loaded = co_await std::move(limited);
    if (!loaded)
        throw RestaurantOrderStateError(u"The receipt printer settings did not load in time."_s);
}

QCoro::Task<bool> RestaurantServerDocuments::printOnThermal(std::shared_ptr<PrintRun> run,
                                                            QByteArray pdf)
{
    const auto self = shared_from_this();
    const std::shared_ptr<RestaurantDocumentPrinter> printer = m_setup.printer;
    const ThermalPrinterConfig chosen = *run->printer;
    ReceiptRasterRenderer::PrintRequest request;
    request.paperWidth = chosen.paperWidth;
    request.cut = chosen.autoCut;
    request.openDrawer = false;
    request.beep = false;
    auto rendering = ReceiptRasterRenderer::renderPdfToEscPos(std::move(pdf), request);
    const QByteArray job = co_await std::move(rendering);
    checkRestaurant(run->restaurantId);

    for (int copy = 0; copy < run->copies; ++copy) {
        checkRestaurant(run->restaurantId);
        if (printer->configuration() != chosen)
            throw RestaurantOrderStateError(printerChangedMessage());
        run->outputStarted = true;
        auto sending = firstWithin(clock(), kPrinterTransferLimit, printer->printRaw(job),
                                   u"[Restaurant] document transfer"_s);
        const std::optional<bool> sent = co_await std::move(sending);
        if (!sent)
            throw RestaurantOrderStateError(u"The receipt printer did not answer in time."_s);
        if (!*sent) {
            const QString error = printer->lastError();
            throw RestaurantOrderStateError(error.isEmpty() ? transferFailedMessage() : error);
        }
    }
    co_return true;
}

QCoro::Task<bool> RestaurantServerDocuments::printWithDialog(std::shared_ptr<PrintRun> run,
                                                             QByteArray pdf)
{
    const auto self = shared_from_this();
    const std::shared_ptr<SystemPrinting> printing = m_setup.printing;
    const QString jobName = restaurantDocumentName(run->document) + u'_' + run->orderNumber;
    for (int copy = 0; copy < run->copies; ++copy) {
        checkRestaurant(run->restaurantId);
        run->outputStarted = true;
        auto asking = printing->printWithDialog(pdf, jobName, restaurantDocumentDialogPage());
        const bool printed = co_await std::move(asking);
        if (!printed)
            co_return false;
    }
    co_return true;
}

} // namespace kelvra
