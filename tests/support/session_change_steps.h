#pragma once
// A session changed as the app changes it, through the secure-storage service, and the two
// requests a test then makes: both carry the change, the second without reading the store.

#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/in_memory_secure_store.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace kelvra::test {

inline void changeSessionThroughService(SecureStorageService &storage,
                                        const QMap<QString, QString> &writes,
                                        const QStringList &removes)
{
    for (auto it = writes.begin(); it != writes.end(); ++it)
        await(storage.write(it.key(), it.value()));
    for (const QString &key : removes)
        await(storage.remove(key));
}

// `send` makes one request and checks what it carried.
inline void sendTwiceReadingTheStoreOnce(const InMemorySecureStore &store,
                                         const std::function<void()> &send)
{
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        const qsizetype calls = store.calls().size();
        send();
        if (request == 1)
            EXPECT_EQ(store.calls().size(), calls) << "the unchanged session was read";
    }
}

} // namespace kelvra::test
