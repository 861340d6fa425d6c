#include "data/repositories/transfer_monitor_repository.h"

#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"

#include <QtCore/QChar>
#include <simdjson.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const Json &transferMonitorObject(const Json &value, const char *what)
{
    if (!value.is_object())
        throw RecordFormatException(
            u"transfer monitor %1: expected an object"_s.arg(QLatin1String(what)));
    return value;
}

// The "data" list of an answer; a missing one is empty unless `required`.
const Json &transferMonitorList(const Json &answer, const char *what, bool required)
{
    static const Json empty = Json::array();
    const Json &data = json::member(answer, "data");
    if (data.is_null() && !required)
        return empty;
    if (!data.is_array())
        throw RecordFormatException(
            u"transfer monitor %1: expected a list"_s.arg(QLatin1String(what)));
    return data;
}

template<typename Record> QList<Record> transferMonitorRecords(const Json &list)
{
    QList<Record> records;
    records.reserve(static_cast<qsizetype>(list.size()));
    for (const Json &element : list)
        records.append(Record::fromJson(element));
    return records;
}

// The "data" object of an answer, or its member `key`.
const Json &transferMonitorData(const Json &answer, const char *key = nullptr)
{
    const Json &data = transferMonitorObject(json::member(answer, "data"), "answer");
    return key ? json::member(data, key) : data;
}

QString transferMonitorTextOrEmpty(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

namespace ondemand = simdjson::ondemand;

// Anything the quick walk does not take as it comes (a refused value, a repeated "data", text
// that is no JSON) is read again through the tree, which answers as it always has.
struct TransferListFallback {};

void transferListCheck(simdjson::error_code error)
{
    if (error)
        throw TransferListFallback{};
}

Json transferListValue(ondemand::value value)
{
    ondemand::json_type type;
    transferListCheck(value.type().get(type));
    switch (type) {
    case ondemand::json_type::null:
        return nullptr;
    case ondemand::json_type::boolean: {
        bool flag = false;
        transferListCheck(value.get_bool().get(flag));
        return flag;
    }
    case ondemand::json_type::string: {
        std::string_view text;
        transferListCheck(value.get_string().get(text));
        return std::string(text);
    }
    case ondemand::json_type::number: {
        ondemand::number_type kind;
        transferListCheck(value.get_number_type().get(kind));
        if (kind == ondemand::number_type::signed_integer) {
            std::int64_t number = 0;
            transferListCheck(value.get_int64().get(number));
            return number;
        }
        if (kind == ondemand::number_type::unsigned_integer) {
            std::uint64_t number = 0;
            transferListCheck(value.get_uint64().get(number));
            return number;
        }
        double number = 0;
        transferListCheck(value.get_double().get(number));
        return number;
    }
    case ondemand::json_type::array:
    case ondemand::json_type::object:
        // A record member that is a list or an object is read (or refused) by the tree.
        break;
    }
    throw TransferListFallback{};
}

// The short texts a long list repeats (a status, a bank, a currency) are made once per read
// and shared by the records.
class TransferListTexts {
public:
    QString text(IncomingTransferModel::Member member, std::string_view utf8)
    {
        using Member = IncomingTransferModel::Member;
        if (member != Member::status && member != Member::bank && member != Member::source &&
            member != Member::currency && member != Member::deviceName)
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        std::vector<std::pair<std::string, QString>> &seen = m_seen[std::size_t(member)];
        for (const auto &[sent, shared] : seen) {
            if (sent == utf8)
                return shared;
        }
        QString made = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        if (seen.size() < kKept)
            seen.emplace_back(std::string(utf8), made);
        return made;
    }

private:
    static constexpr std::size_t kKept = 8;
    std::array<std::vector<std::pair<std::string, QString>>, 16> m_seen;
};

IncomingTransferModel transferOfListElement(ondemand::value element, TransferListTexts &texts)
{
    ondemand::object object;
    transferListCheck(element.get_object().get(object));
    IncomingTransferModel transfer;
    for (auto field : object) {
        std::string_view key;
        transferListCheck(field.unescaped_key().get(key));
        const std::optional<IncomingTransferModel::Member> member =
            IncomingTransferModel::memberOf(key);
        if (!member)
            continue;
        ondemand::value value;
        transferListCheck(field.value().get(value));
        ondemand::json_type type;
        transferListCheck(value.type().get(type));
        if (type == ondemand::json_type::string) {
            std::string_view utf8;
            transferListCheck(value.get_string().get(utf8));
            transfer.readTextMember(*member, texts.text(*member, utf8), utf8);
        } else {
            transfer.readMember(*member, transferListValue(value));
        }
    }
    return transfer;
}

// The list in the answer's text, without the tree in between; none for a missing "data".
std::optional<QList<IncomingTransferModel>> transferListQuick(const QByteArray &text)
{
    qsizetype end = text.size();
    while (end > 0 && QChar::isSpace(uchar(text[end - 1])))
        --end;
    if (end == 0 || text[end - 1] != '}')
        throw TransferListFallback{};
    thread_local ondemand::parser parser;
    thread_local std::string padded;
    padded.assign(text.constData(), std::size_t(text.size()));
    padded.resize(padded.size() + simdjson::SIMDJSON_PADDING);
    ondemand::document document;
    transferListCheck(
        parser.iterate(padded.data(), std::size_t(text.size()), padded.size()).get(document));
    ondemand::object answer;
    transferListCheck(document.get_object().get(answer));
    std::optional<QList<IncomingTransferModel>> transfers;
    for (auto field : answer) {
        std::string_view key;
        transferListCheck(field.unescaped_key().get(key));
        if (key != "data")
            continue;
        if (transfers)
            throw TransferListFallback{};
        ondemand::value data;
        transferListCheck(field.value().get(data));
        ondemand::array list;
        transferListCheck(data.get_array().get(list));
        transfers.emplace();
        TransferListTexts texts;
        for (auto element : list) {
            ondemand::value value;
            transferListCheck(element.get(value));
            transfers->append(transferOfListElement(value, texts));
        }
    }
    return transfers;
}

} // namespace

QList<IncomingTransferModel> incomingTransfersOfAnswer(const Json &answer, bool required)
{
    return transferMonitorRecords<IncomingTransferModel>(
        transferMonitorList(answer, "transfers", required));
}

QList<IncomingTransferModel> incomingTransfersOfAnswerText(const QByteArray &text, bool required)
{
    try {
        std::optional<QList<IncomingTransferModel>> transfers = transferListQuick(text);
        if (transfers)
            return *std::move(transfers);
        if (!required)
            return {};
    } catch (const TransferListFallback &) {
    } catch (const std::exception &) {
    }
    bool tooDeep = false;
    Json answer = json::parse(text, tooDeep);
    if (tooDeep)
        throw FormatException(
            u"The server's answer is nested deeper than %1 levels and was not read."_s.arg(
                json::kMaxNesting));
    // Text that is no JSON is the answer's text, as the client hands such an answer.
    if (answer.is_discarded())
        answer = QString::fromUtf8(text).toStdString();
    return incomingTransfersOfAnswer(answer, required);
}

TransferMonitorRepository::TransferMonitorRepository(std::shared_ptr<TransferMonitorApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<TransferMonitorSettingsRead> TransferMonitorRepository::getSettings()
{
    auto api = m_api;
    const Json answer = co_await api->getSettings();
    const Json &data = transferMonitorData(answer);
    co_return TransferMonitorSettingsRead{
        TransferMonitorSettings::fromJson(json::member(data, "settings")),
        transferMonitorTextOrEmpty(json::member(data, "ingest_url"))};
}

QCoro::Task<TransferMonitorSettings>
TransferMonitorRepository::updateSettings(TransferMonitorSettings settings)
{
    auto api = m_api;
    const Json answer = co_await api->updateSettings(std::move(settings));
    co_return TransferMonitorSettings::fromJson(transferMonitorData(answer, "settings"));
}

QCoro::Task<QList<TransferIngestDeviceModel>> TransferMonitorRepository::listDevices()
{
    auto api = m_api;
    const Json answer = co_await api->listDevices();
    QList<TransferIngestDeviceModel> devices = transferMonitorRecords<TransferIngestDeviceModel>(
        transferMonitorList(answer, "devices", false));
    devices.removeIf(
        [](const TransferIngestDeviceModel &device) { return device.revokedAt.has_value(); });
    co_return devices;
}

QCoro::Task<TransferDevicePairing>
TransferMonitorRepository::pairDevice(QString name, std::optional<QString> platform,
                                      QString idempotencyKey)
{
    auto api = m_api;
    const Json answer =
        co_await api->pairDevice(std::move(name), std::move(platform), std::move(idempotencyKey));
    try {
        const Json &data = transferMonitorData(answer);
        co_return TransferDevicePairing{
            TransferIngestDeviceModel::fromJson(json::member(data, "device")),
            transferMonitorTextOrEmpty(json::member(data, "token")),
            transferMonitorTextOrEmpty(json::member(data, "ingest_url"))};
    } catch (const RecordFormatException &unreadable) {
        throw UnreadableAnswerException(unreadable.message());
    }
}

QCoro::Task<void> TransferMonitorRepository::revokeDevice(QString deviceId)
{
    auto api = m_api;
    co_await api->revokeDevice(std::move(deviceId));
}

QCoro::Task<QList<IncomingTransferModel>>
TransferMonitorRepository::listTransfers(std::optional<QString> status)
{
    auto api = m_api;
    QByteArray answer = co_await api->listTransfers(std::move(status));
    // A store's pending list can run to thousands: parsed and read off the GUI thread.
    auto reading = runInThreadPool(
        [answer = std::move(answer)] { return incomingTransfersOfAnswerText(answer, false); });
    co_return co_await std::move(reading);
}

QCoro::Task<QList<TransferCandidateOrder>> TransferMonitorRepository::candidates(QString transferId)
{
    auto api = m_api;
    const Json answer = co_await api->candidates(std::move(transferId));
    co_return transferMonitorRecords<TransferCandidateOrder>(
        transferMonitorList(answer, "candidates", false));
}

QCoro::Task<IncomingTransferModel> TransferMonitorRepository::match(QString transferId,
                                                                    QString orderId,
                                                                    bool recordPayment,
                                                                    QString idempotencyKey)
{
    auto api = m_api;
    const Json answer = co_await api->match(std::move(transferId), std::move(orderId),
                                            recordPayment, std::move(idempotencyKey));
    try {
        co_return IncomingTransferModel::fromJson(transferMonitorData(answer));
    } catch (const RecordFormatException &unreadable) {
        throw UnreadableAnswerException(unreadable.message());
    }
}

QCoro::Task<IncomingTransferModel> TransferMonitorRepository::ignore(QString transferId)
{
    auto api = m_api;
    const Json answer = co_await api->ignore(std::move(transferId));
    co_return IncomingTransferModel::fromJson(transferMonitorData(answer));
}

QCoro::Task<IncomingTransferModel> TransferMonitorRepository::acknowledge(QString transferId)
{
    auto api = m_api;
    const Json answer = co_await api->acknowledge(std::move(transferId));
    co_return IncomingTransferModel::fromJson(transferMonitorData(answer));
}

QCoro::Task<QList<IncomingTransferModel>>
TransferMonitorRepository::checkoutCandidates(Money amount)
{
    auto api = m_api;
    QByteArray answer = co_await api->checkoutCandidates(std::move(amount));
    auto reading = runInThreadPool(
        [answer = std::move(answer)] { return incomingTransfersOfAnswerText(answer, true); });
    co_return co_await std::move(reading);
}

} // namespace kelvra
