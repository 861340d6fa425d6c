#pragma once
// Stores values longer than one platform entry allows as several entries, invisibly to
// callers. A long value goes into chunk entries named after its key, then a small head
// entry under the key itself names them; the head is written last, so a write cut short
// leaves the previous value readable. A head whose chunks are missing or do not match it
// reads as absent, never as wrong text. Chunks of a replaced or removed value are removed
// after the head has changed.
//
// Sizes are UTF-8 bytes; chunks split between characters, never inside one. Keys ending
// in "#<number>.<number>" are taken by chunk entries.
//
// Calls must not overlap (SecureStorageService runs them one at a time).

#include "storage/secure_store_backend.h"

#include <memory>

namespace kelvra {

class ChunkingSecureStoreBackend final : public SecureStoreBackend {
public:
    // What one Windows credential entry holds (qtkeychain's cap).
    static constexpr int defaultEntryLimit = 2560;
    // The longest head entry fits in this.
    static constexpr int minimumEntryLimit = 32;

    // Throws std::invalid_argument for a limit below minimumEntryLimit.
    explicit ChunkingSecureStoreBackend(std::shared_ptr<SecureStoreBackend> inner,
                                        int entryLimit = defaultEntryLimit);

    int entryLimit() const { return m_entryLimit; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    std::shared_ptr<SecureStoreBackend> m_inner;
    int m_entryLimit;
};

} // namespace kelvra
