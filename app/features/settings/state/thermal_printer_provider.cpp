#include "features/settings/state/thermal_printer_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/receipt_fonts.h"
#include "services/printing/receipt_logo_loader.h"
#include "services/printing/receipt_pdf_generator.h"
#include "services/printing/receipt_raster_renderer.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcThermalPrinter, "kelvra.printing.thermal")

namespace kelvra {

namespace {

const QString kThermalNotConfigured = QStringLiteral("Printer not configured");

// The printer's texts have always shown what() and a lower-case "unknown error".
const MessageForm kThermalFailureForm{.familyMessage = false,
                                      .unknown = QStringLiteral("unknown error")};

// The receipt laid out for the printer's roll whatever roll the store chose. Kept out of the
// coroutine: no JSON value lives across a suspension.
ReceiptSettingsModel thermalSettingsOnRoll(const ReceiptSettingsModel &settings,
                                           const QString &roll)
{
    Json json = settings.toJson();
    json["paper_size"] = roll.toStdString();
    return ReceiptSettingsModel::fromJson(json);
}

} // namespace

ThermalPrinterNotifier::ThermalPrinterNotifier(Clock &clock, spooler::Spooler &spooler)
    : Notifier<ThermalPrinterState>(ThermalPrinterState{})
    , m_clock(clock)
    , m_spooler(spooler)
    , m_socket(clock)
{}

ThermalPrinterNotifier::~ThermalPrinterNotifier()
{
    m_socket.drop();
    closeBluetoothDetached();
}

void ThermalPrinterNotifier::update(const ThermalPrinterState::Changes &changes)
{
    setState(state().copyWith(changes));
}

void ThermalPrinterNotifier::setError(const QString &error)
{
    update({.error = error});
}

void ThermalPrinterNotifier::closeBluetoothDetached()
{
    if (!state().config || state().config->connectionType != PrinterConnectionType::bluetooth)
        return;
    startDetached(
        [](BluetoothPrinterService bluetooth) -> QCoro::Task<> {
            try {
                co_await bluetooth.disconnect();
            } catch (...) {
                qCWarning(lcThermalPrinter).noquote()
                    << "Could not close Bluetooth printer: " +
                           userMessage(std::current_exception(), kThermalFailureForm);
            }
        }(m_bluetooth),
        QStringLiteral("ThermalPrinterNotifier.closeBluetooth"));
}

void ThermalPrinterNotifier::configure(ThermalPrinterConfig config)
{
    m_socket.drop();
    closeBluetoothDetached();
    m_generator.emplace();
    ThermalPrinterState next = state();
    next.config = std::move(config);
    next.status = PrinterStatus::disconnected;
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<bool> ThermalPrinterNotifier::connect()
{
    if (!state().config) {
        update({.status = PrinterStatus::error, .error = kThermalNotConfigured});
        co_return false;
    }
    update({.status = PrinterStatus::connecting, .clearError = true});
    const ThermalPrinterConfig config = *state().config;
    const LifeToken life = lifeToken();
    QString failure;
    try {
        switch (config.connectionType) {
        case PrinterConnectionType::usb:
            update({.status = PrinterStatus::connected});
            co_return true;
        case PrinterConnectionType::network: {
            const bool connected = co_await connectNetwork();
            co_return connected;
        }
        case PrinterConnectionType::bluetooth: {
            static const QRegularExpression mac(
                QStringLiteral("^([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}$"));
            const QString address = config.address.value_or(QString()).trimmed();
            if (!mac.match(address).hasMatch())
                throw std::invalid_argument(
                    "Invalid argument: Select a paired Bluetooth printer first.");
            BluetoothPrinterService bluetooth = m_bluetooth;
            co_await bluetooth.connect(address);
            if (!life)
                co_return false;
            update({.status = PrinterStatus::connected});
            co_return true;
        }
        }
    } catch (...) {
        failure = userMessage(std::current_exception(), kThermalFailureForm);
    }
    if (!life)
        co_return false;
    update({.status = PrinterStatus::error, .error = failure});
    co_return false;
}

QCoro::Task<bool> ThermalPrinterNotifier::connectNetwork()
{
    const ThermalPrinterConfig config = *state().config;
    if (!config.address || config.address->isEmpty()) {
        update({.status = PrinterStatus::error,
                .error = QStringLiteral("Printer IP address not configured")});
        co_return false;
    }
    m_socket.drop();
    const LifeToken life = lifeToken();
    // A printer that goes away between jobs (restarted, unplugged) is reconnected by the next
    // job instead of being written into a dead connection.
    const std::uint64_t connection =
        m_socket.open(*config.address, static_cast<quint16>(config.port), [this] {
            if (state().status != PrinterStatus::connected)
                return;
            m_socket.drop();
            update({.status = PrinterStatus::disconnected});
        });
    const QString failure = co_await m_socket.connected(kConnectTimeout);
    if (!life)
        co_return false;
    if (!m_socket.isCurrent(connection)) {
        update({.status = PrinterStatus::error,
                .error = QStringLiteral("Connection failed: connection replaced")});
        co_return false;
    }
    if (!failure.isEmpty()) {
        m_socket.drop();
        update({.status = PrinterStatus::error, .error = "Network error: " + failure});
        co_return false;
    }
    qCDebug(lcThermalPrinter).noquote()
        << QStringLiteral("Connected to printer at %1:%2").arg(*config.address).arg(config.port);
    update({.status = PrinterStatus::connected});
    co_return true;
}

QCoro::Task<> ThermalPrinterNotifier::disconnect()
{
    m_socket.drop();
    const LifeToken life = lifeToken();
    if (state().config && state().config->connectionType == PrinterConnectionType::bluetooth) {
        BluetoothPrinterService bluetooth = m_bluetooth;
        try {
            co_await bluetooth.disconnect();
        } catch (...) {
            qCWarning(lcThermalPrinter).noquote()
                << "Could not close Bluetooth printer: " +
                       userMessage(std::current_exception(), kThermalFailureForm);
        }
        if (!life)
            co_return;
    }
    update({.status = PrinterStatus::disconnected});
}

QCoro::Task<bool> ThermalPrinterNotifier::sendBytes(QByteArray bytes)
{
    if (!state().config)
        co_return false;
    const ThermalPrinterConfig config = *state().config;
    switch (config.connectionType) {
    case PrinterConnectionType::usb: {
        const bool sent = co_await sendToUsb(std::move(bytes));
        co_return sent;
    }
    case PrinterConnectionType::network: {
        const bool sent = co_await sendToNetwork(std::move(bytes));
        co_return sent;
    }
    case PrinterConnectionType::bluetooth:
        break;
    }
    const LifeToken life = lifeToken();
    BluetoothPrinterService bluetooth = m_bluetooth;
    QString failure;
    try {
        co_await bluetooth.printBytes(config.address.value_or(QString()), bytes);
        co_return true;
    } catch (...) {
        failure = userMessage(std::current_exception(), kThermalFailureForm);
    }
    if (life)
        update({.status = PrinterStatus::error, .error = "Bluetooth print failed: " + failure});
    co_return false;
}

QCoro::Task<bool> ThermalPrinterNotifier::sendToNetwork(QByteArray bytes)
{
    if (!m_socket.isOpen()) {
        setError(QStringLiteral("Not connected to printer"));
        co_return false;
    }
    const LifeToken life = lifeToken();
    const QString failure = co_await m_socket.write(bytes, kNetworkWriteTimeout);
    if (!life)
        co_return false;
    if (failure.isEmpty())
        co_return true;
    setError("Network send failed: " + failure);
    co_await disconnect();
    co_return false;
}

QCoro::Task<bool> ThermalPrinterNotifier::sendToUsb(QByteArray bytes)
{
    const std::optional<QString> address = state().config ? state().config->address : std::nullopt;
    if (!address) {
        setError(QStringLiteral("USB printer port not configured"));
        co_return false;
    }
    const QString target = address->trimmed();
    const LifeToken life = lifeToken();
    // The job is given up after a while so the till goes on.
    auto job = sendRawPrinterJob(m_clock, m_spooler, target, std::move(bytes), kSpoolerTimeout,
                                 QStringLiteral("ThermalPrinterNotifier.sendToUsb"));
    std::optional<bool> outcome;
    QString failure;
    try {
        outcome = co_await std::move(job);
        if (!outcome)
            failure = QStringLiteral("timed out");
    } catch (...) {
        failure = userMessage(std::current_exception(), kThermalFailureForm);
    }
    if (!life)
        co_return false;
    if (!failure.isEmpty()) {
        setError("USB print failed: " + failure);
        co_return false;
    }
    if (*outcome)
        co_return true;
    setError("Windows spooler could not resolve printer \"" + target +
             "\". Use an installed printer name or USB port like USB004.");
    co_return false;
}

QCoro::Task<bool> ThermalPrinterNotifier::printReceipt(ReceiptData data,
                                                       ReceiptResolvedBranding branding,
                                                       ReceiptSettingsModel settings)
{
    if (!m_generator || !state().config) {
        setError(kThermalNotConfigured);
        co_return false;
    }
    const ThermalPrinterConfig config = *state().config;
    const QString roll =
        QString::number(paperWidthMillimetres(config.paperWidth)) + QStringLiteral("mm");
    const QString paperSize = settings.paperSize();
    if (paperSize != u"58mm" && paperSize != u"80mm") {
        update({.status = PrinterStatus::error,
                .error = "Receipt paper size is " + paperSize + ", but this thermal printer uses " +
                         roll +
                         ". Select a receipt roll size for direct printing, or use system printing "
                         "for A4/Letter."});
        co_return false;
    }
    const LifeToken life = lifeToken();
    if (state().status != PrinterStatus::connected) {
        const bool connected = co_await connect();
        if (!life || !connected)
            co_return false;
    }
    update({.status = PrinterStatus::printing, .clearError = true});
    QString failure;
    bool allSent = true;
    try {
        const int copies = std::clamp(settings.numberOfCopies(), 1, 5);
        const ReceiptSettingsModel rollSettings = thermalSettingsOnRoll(settings, roll);
        ReceiptPdfGenerator::pageFormatFor(rollSettings);
        // The faces are registered with the font database here, on the event loop's thread.
        receipt_fonts::familyFor(rollSettings.fontFamily());
        QImage logo;
        const QString logoAddress = branding.logoUrl().value_or(QString()).trimmed();
        if (rollSettings.showLogo() && !logoAddress.isEmpty()) {
            const ReceiptLogoLoader::Result loaded =
                co_await ReceiptLogoLoader::shared().load(logoAddress);
            if (!life)
                co_return false;
            if (loaded.ok())
                logo = loaded.image;
        }
        // The layout and the rasterising both run on the pool.
        auto laying = runInThreadPool([data, rollSettings, branding, logo] {
            return ReceiptPdfGenerator::layout(data, rollSettings, branding, logo);
        });
        const ReceiptPdfDocument pdf = co_await std::move(laying);
        if (!life)
            co_return false;
        const ReceiptRasterRenderer::PrintRequest print{
            .paperWidth = config.paperWidth,
            .printDensity = settings.printDensity(),
            .cut = settings.cutPaperAfterPrint(),
            .openDrawer = settings.openCashDrawer(),
            .beep = settings.beepAfterPrint(),
        };
        auto rendering = ReceiptRasterRenderer::renderToEscPos(pdf, print);
        const QByteArray job = co_await std::move(rendering);
        if (!life)
            co_return false;
        for (int copy = 0; copy < copies && allSent; ++copy) {
            allSent = co_await sendBytes(job);
            if (!life)
                co_return false;
        }
    } catch (...) {
        failure = userMessage(std::current_exception(), kThermalFailureForm);
    }
    if (!life)
        co_return false;
    if (!failure.isEmpty()) {
        update({.status = PrinterStatus::error, .error = "Print error: " + failure});
        co_return false;
    }
    if (!allSent) {
        update({.status = PrinterStatus::error,
                .error = state().error.value_or(QStringLiteral("Failed to send data to printer"))});
        co_return false;
    }
    update({.status = PrinterStatus::connected, .lastPrintTime = m_clock.now().toLocalTime()});
    co_return true;
}

QCoro::Task<bool> ThermalPrinterNotifier::openCashDrawer()
{
    if (!m_generator) {
        setError(kThermalNotConfigured);
        co_return false;
    }
    const LifeToken life = lifeToken();
    QString failure;
    try {
        if (state().status != PrinterStatus::connected) {
            const bool connected = co_await connect();
            if (!life || !connected)
                co_return false;
        }
        const bool sent = co_await sendBytes(m_generator->openCashDrawer());
        co_return sent;
    } catch (...) {
        failure = userMessage(std::current_exception(), kThermalFailureForm);
    }
    if (life)
        setError("Failed to open drawer: " + failure);
    co_return false;
}

QCoro::Task<bool> ThermalPrinterNotifier::printRaw(QByteArray bytes)
{
    const LifeToken life = lifeToken();
    if (state().status != PrinterStatus::connected) {
        const bool connected = co_await connect();
        if (!life || !connected)
            co_return false;
    }
    const bool sent = co_await sendBytes(std::move(bytes));
    co_return sent;
}

QCoro::Task<bool> ThermalPrinterNotifier::printTestPage()
{
    if (!m_generator) {
        setError(kThermalNotConfigured);
        co_return false;
    }
    const LifeToken life = lifeToken();
    QString failure;
    try {
        if (state().status != PrinterStatus::connected) {
            const bool connected = co_await connect();
            if (!life || !connected)
                co_return false;
        }
        const QString text =
            QStringLiteral("Kelvra POS\n\nPrinter Test\n\nConnection: OK\n\n") +
            m_clock.now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const bool sent = co_await sendBytes(m_generator->generateText(text, PosAlign::center));
        co_return sent;
    } catch (...) {
        failure = userMessage(std::current_exception(), kThermalFailureForm);
    }
    if (life)
        setError("Test print failed: " + failure);
    co_return false;
}

QCoro::Task<> ThermalPrinterNotifier::clearConfig()
{
    const LifeToken life = lifeToken();
    co_await disconnect();
    if (!life)
        co_return;
    m_generator.reset();
    setState(ThermalPrinterState{});
}

const NotifierProvider<ThermalPrinterNotifier> thermalPrinterProvider(
    [](Ref &ref) { return std::make_shared<ThermalPrinterNotifier>(*ref.read(clockProvider)); },
    ProviderOptions{QStringLiteral("thermalPrinterProvider")});

const NotifierProvider<AutoPrintEnabledNotifier>
    autoPrintEnabledProvider([](Ref &) { return std::make_shared<AutoPrintEnabledNotifier>(); },
                             ProviderOptions{QStringLiteral("autoPrintEnabledProvider")});

const FutureProvider<bool> printerSettingsInitProvider(
    [](Ref &ref) -> QCoro::Task<bool> {
        const std::shared_ptr<AppDatabase> database = ref.read(databaseProvider);
        const std::shared_ptr<ThermalPrinterNotifier> printer =
            ref.notifier(thermalPrinterProvider);
        const std::shared_ptr<AutoPrintEnabledNotifier> autoPrint =
            ref.notifier(autoPrintEnabledProvider);
        try {
            auto readingConfig = database->cacheDao().get(cache_keys::thermalPrinterConfig);
            const std::optional<QString> stored = co_await std::move(readingConfig);
            if (stored && !printer->state().config)
                printer->configure(ThermalPrinterConfig::fromJson(json::parse(*stored)));
        } catch (const std::exception &e) {
            qCWarning(lcThermalPrinter).noquote()
                << "Stored printer configuration unreadable: " + QString::fromUtf8(e.what());
        }
        auto readingAuto = database->cacheDao().get(cache_keys::autoPrintReceipt);
        const std::optional<QString> autoText = co_await std::move(readingAuto);
        autoPrint->set(autoText && *autoText == u"true");
        co_return true;
    },
    ProviderOptions{QStringLiteral("printerSettingsInitProvider")});

QCoro::Task<std::optional<QString>> storedReceiptPrinter(ProviderContainer &container)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    auto reading = database->cacheDao().get(cache_keys::thermalPrinterConfig);
    co_return co_await std::move(reading);
}

QCoro::Task<bool> storedAutoPrint(ProviderContainer &container)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    auto reading = database->cacheDao().get(cache_keys::autoPrintReceipt);
    const std::optional<QString> text = co_await std::move(reading);
    co_return text &&*text == u"true";
}

QCoro::Task<std::optional<QString>> storedInvoicePrinter(ProviderContainer &container)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    auto reading = database->cacheDao().get(cache_keys::invoicePrinterProfile);
    co_return co_await std::move(reading);
}

ThermalPrinterConfig receiptPrinterFromStored(const QString &text)
{
    return ThermalPrinterConfig::fromJson(json::parse(text));
}

InvoicePrinterProfile invoicePrinterFromStored(const QString &text)
{
    return InvoicePrinterProfile::fromJson(json::parse(text));
}

QCoro::Task<> storeReceiptPrinter(ProviderContainer &container, ThermalPrinterConfig config,
                                  bool autoPrint)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    const QDateTime now = database->clock().now();
    const QString configText = QString::fromStdString(config.toJson().dump());
    const QString autoText = autoPrint ? QStringLiteral("true") : QStringLiteral("false");
    auto writing = database->transaction([configText, autoText, now](SqliteConnection &connection) {
        CacheDao::set(connection, cache_keys::thermalPrinterConfig, configText, std::nullopt, now);
        CacheDao::set(connection, cache_keys::autoPrintReceipt, autoText, std::nullopt, now);
    });
    co_await std::move(writing);
}

QCoro::Task<> forgetReceiptPrinter(ProviderContainer &container)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    auto removing = database->transaction([](SqliteConnection &connection) {
        CacheDao::remove(connection, cache_keys::thermalPrinterConfig);
        CacheDao::remove(connection, cache_keys::autoPrintReceipt);
    });
    co_await std::move(removing);
}

QCoro::Task<> storeInvoicePrinter(ProviderContainer &container, InvoicePrinterProfile profile)
{
    const QString text = QString::fromStdString(profile.toJson().dump());
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    auto writing = database->cacheDao().set(cache_keys::invoicePrinterProfile, text);
    co_await std::move(writing);
}

QCoro::Task<> forgetInvoicePrinter(ProviderContainer &container)
{
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    auto removing = database->cacheDao().remove(cache_keys::invoicePrinterProfile);
    co_await std::move(removing);
}

QCoro::Task<> ThermalReceiptPrinterPort::ensureSettingsLoaded()
{
    auto settled = std::make_shared<SharedResult<void>>();
    const Subscription watching = m_container.listen(
        printerSettingsInitProvider,
        [settled](const AsyncValue<bool> *, const AsyncValue<bool> &value) {
            if (value.hasError())
                settled->setError(value.error());
            else if (value.hasValue())
                settled->setDone();
        },
        true);
    co_await settled->wait();
}

bool ThermalReceiptPrinterPort::isConfigured() const
{
    return m_container.notifier(thermalPrinterProvider)->isConfigured();
}

QCoro::Task<bool> ThermalReceiptPrinterPort::printReceipt(ReceiptData data,
                                                          ReceiptResolvedBranding branding,
                                                          ReceiptSettingsModel settings)
{
    const std::shared_ptr<ThermalPrinterNotifier> printer =
        m_container.notifier(thermalPrinterProvider);
    auto printing =
        printer->printReceipt(std::move(data), std::move(branding), std::move(settings));
    co_return co_await std::move(printing);
}

QString ThermalReceiptPrinterPort::lastError() const
{
    return m_container.notifier(thermalPrinterProvider)->state().error.value_or(QString());
}

} // namespace kelvra
