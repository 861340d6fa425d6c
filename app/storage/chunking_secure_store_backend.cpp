#include "storage/chunking_secure_store_backend.h"

#include "foundation/utils/log.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace kelvra {

namespace {

// Stored forms under the key itself:
//   text not starting with the mark      the value as it is
//   mark "=" value                       a short value that itself starts with the mark
//   mark "c" count "." generation "." digest   a head naming `count` chunk entries
// The generation changes on every long write, so new chunks never overwrite the ones the
// current head names.
constexpr QChar kMark(0x0001);
constexpr int kGenerations = 1000;
constexpr int kMaxChunks = 99999;

QString escapePrefix()
{
    return QStringLiteral("\u0001=");
}

using BackendPtr = std::shared_ptr<SecureStoreBackend>;

struct Head {
    int count = 0;
    int generation = 0;
    QString digest;
};

QString digestOf(const QString &value)
{
    const QByteArray hash = QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(16));
}

QString headText(const Head &head)
{
    return QStringLiteral("\u0001c%1.%2.").arg(head.count).arg(head.generation) + head.digest;
}

std::optional<Head> parseHead(const QString &stored)
{
    static const QRegularExpression form(QStringLiteral("^\\x{0001}c(\\d{1,5})\\.(\\d{1,3})\\."
                                                        "([0-9a-f]{16})$"));
    const auto match = form.match(stored);
    if (!match.hasMatch())
        return std::nullopt;
    Head head{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3)};
    if (head.count < 1)
        return std::nullopt;
    return head;
}

QString chunkKey(const QString &key, int generation, int index)
{
    return key + QStringLiteral("#%1.%2").arg(generation).arg(index);
}

int utf8Size(const QString &text)
{
    return static_cast<int>(text.toUtf8().size());
}

// Pieces of at most `limit` UTF-8 bytes, cut between characters (a surrogate pair stays
// whole; a lone surrogate counts as the replacement character it is stored as).
QStringList splitChunks(const QString &value, int limit)
{
    QStringList chunks;
    qsizetype start = 0;
    int bytes = 0;
    for (qsizetype i = 0; i < value.size();) {
        const char16_t unit = value.at(i).unicode();
        int units = 1;
        int size = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (QChar::isHighSurrogate(unit) && i + 1 < value.size() &&
            QChar::isLowSurrogate(value.at(i + 1).unicode())) {
            units = 2;
            size = 4;
        }
        if (bytes + size > limit) {
            chunks.append(value.mid(start, i - start));
            start = i;
            bytes = 0;
        }
        bytes += size;
        i += units;
    }
    chunks.append(value.mid(start));
    return chunks;
}

// Chunks no head names any more are garbage, not data: failing to remove them does not
// undo the change that was already made.
QCoro::Task<> removeChunks(BackendPtr inner, QString key, Head head)
{
    std::optional<int> failureCode;
    for (int i = 0; i < head.count; ++i) {
        try {
            co_await inner->remove(chunkKey(key, head.generation, i));
        } catch (const SecureStorePlatformError &error) {
            failureCode = error.code;
        }
    }
    if (failureCode)
        qCWarning(lcSecureStorage).noquote()
            << QStringLiteral("[SecureStorage] stale chunks not removed (code: %1).")
                   .arg(*failureCode);
}

QCoro::Task<std::optional<QString>> readFrom(BackendPtr inner, QString key)
{
    const std::optional<QString> stored = co_await inner->read(key);
    if (!stored || !stored->startsWith(kMark))
        co_return stored;
    if (stored->startsWith(escapePrefix()))
        co_return stored->mid(2);

    const std::optional<Head> head = parseHead(*stored);
    if (!head) {
        qCWarning(lcSecureStorage).noquote()
            << QStringLiteral("[SecureStorage] unreadable entry head; treated as absent.");
        co_return std::nullopt;
    }
    QString value;
    for (int i = 0; i < head->count; ++i) {
        const std::optional<QString> chunk =
            co_await inner->read(chunkKey(key, head->generation, i));
        if (!chunk) {
            qCWarning(lcSecureStorage).noquote()
                << QStringLiteral("[SecureStorage] entry chunk missing; treated as absent.");
            co_return std::nullopt;
        }
        value += *chunk;
    }
    if (digestOf(value) != head->digest) {
        qCWarning(lcSecureStorage).noquote()
            << QStringLiteral("[SecureStorage] entry chunks do not match; treated as absent.");
        co_return std::nullopt;
    }
    co_return value;
}

QCoro::Task<> writeTo(BackendPtr inner, int limit, QString key, QString value)
{
    const std::optional<QString> stored = co_await inner->read(key);
    const std::optional<Head> previous = stored ? parseHead(*stored) : std::nullopt;

    const QString inlineForm = value.startsWith(kMark) ? escapePrefix() + value : value;
    if (utf8Size(inlineForm) <= limit) {
        co_await inner->write(key, inlineForm);
        if (previous)
            co_await removeChunks(inner, key, *previous);
        co_return;
    }

    const QStringList chunks = splitChunks(value, limit);
    if (chunks.size() > kMaxChunks)
        throw std::length_error("value too long for the secure store");
    const Head head{static_cast<int>(chunks.size()),
                    previous ? (previous->generation + 1) % kGenerations : 0, digestOf(value)};
    for (int i = 0; i < head.count; ++i)
        co_await inner->write(chunkKey(key, head.generation, i), chunks.at(i));
    co_await inner->write(key, headText(head));
    if (previous)
        co_await removeChunks(inner, key, *previous);
}

QCoro::Task<> removeFrom(BackendPtr inner, QString key)
{
    const std::optional<QString> stored = co_await inner->read(key);
    if (!stored)
        co_return;
    co_await inner->remove(key);
    if (const std::optional<Head> head = parseHead(*stored))
        co_await removeChunks(inner, key, *head);
}

} // namespace

ChunkingSecureStoreBackend::ChunkingSecureStoreBackend(std::shared_ptr<SecureStoreBackend> inner,
                                                       int entryLimit)
    : m_inner(std::move(inner))
    , m_entryLimit(entryLimit)
{
    if (m_entryLimit < minimumEntryLimit)
        throw std::invalid_argument("secure store entry limit is too small for a chunk head");
}

// The work runs in free functions holding their own reference to the inner store, so it
// finishes safely even if this decorator is destroyed meanwhile.
QCoro::Task<std::optional<QString>> ChunkingSecureStoreBackend::read(QString key)
{
    return readFrom(m_inner, std::move(key));
}

QCoro::Task<> ChunkingSecureStoreBackend::write(QString key, QString value)
{
    return writeTo(m_inner, m_entryLimit, std::move(key), std::move(value));
}

QCoro::Task<> ChunkingSecureStoreBackend::remove(QString key)
{
    return removeFrom(m_inner, std::move(key));
}

} // namespace kelvra
