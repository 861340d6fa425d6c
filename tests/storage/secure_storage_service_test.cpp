#include "foundation/errors/exceptions.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/in_memory_secure_store.h"

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::await;
using kelvra::test::InMemorySecureStore;

namespace {

// Collects every message logged while it lives.
class AllLogLines {
public:
    AllLogLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                               const QString &text) { s_lines.append(text); });
    }
    ~AllLogLines() { qInstallMessageHandler(m_previous); }
    const QStringList &lines() const { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class SecureStorageServiceTest : public ::testing::Test {
protected:
    // Writes take longer than the other calls: without the queue they would be overtaken.
    void SetUp() override { store->setAsync(true, 3); }

    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    SecureStorageService service{store};
};

// Which CacheException a failed call raised, with its platform cause.
struct Caught {
    QString message;
    std::optional<QString> code;
    std::optional<int> platformCode;
};

template<typename T> std::optional<Caught> cacheFailureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const CacheException &error) {
        Caught caught{error.message(), error.code(), std::nullopt};
        try {
            std::rethrow_exception(error.cause());
        } catch (const SecureStorePlatformError &platform) {
            caught.platformCode = platform.code;
        } catch (...) {
        }
        return caught;
    }
    return std::nullopt;
}

} // namespace

TEST_F(SecureStorageServiceTest, WriteThenReadWithoutAwaitingGivesWrittenValue)
{
    store->set("k", "old");
    auto writing = service.write("k", "new");
    auto reading = service.read("k");
    EXPECT_EQ(await(std::move(reading)), QString("new"));
    await(std::move(writing));
    EXPECT_EQ(store->callLog(), (QStringList{"write k", "read k"}));
}

TEST_F(SecureStorageServiceTest, FailedWriteDoesNotStopTheNextCall)
{
    store->set("k", "old");
    store->failNext(1);
    auto writing = service.write("k", "new");
    auto reading = service.read("k");
    EXPECT_EQ(await(std::move(reading)), QString("old"));
    EXPECT_TRUE(cacheFailureOf(std::move(writing)).has_value());
    EXPECT_EQ(store->callLog(), (QStringList{"write k (failed)", "read k"}));
}

TEST_F(SecureStorageServiceTest, AbsentKeyAndFailingStore)
{
    EXPECT_EQ(await(service.read("missing")), std::nullopt);
    EXPECT_EQ(await(service.readRequired("missing")), std::nullopt);
    await(service.remove("missing"));
    EXPECT_FALSE(store->contains("missing"));

    store->set("k", "v");
    store->failAll();
    EXPECT_EQ(await(service.read("k")), std::nullopt);
    const auto failure = cacheFailureOf(service.readRequired("k"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, QString("SECURE_STORAGE_ERROR"));
}

TEST_F(SecureStorageServiceTest, PlatformFailureBecomesOneErrorAndLogsNoSecrets)
{
    const QString secretKey = "key_7f3a";
    const QString secretValue = "value_9c1e";
    struct Case {
        const char *operation;
        std::function<QCoro::Task<>(SecureStorageService &)> call;
    };
    const Case cases[] = {
        {"read",
         [&](SecureStorageService &s) -> QCoro::Task<> { co_await s.readRequired(secretKey); }},
        {"write", [&](SecureStorageService &s) { return s.write(secretKey, secretValue); }},
        {"delete", [&](SecureStorageService &s) { return s.remove(secretKey); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        store->failAll(42);
        AllLogLines log;
        const auto failure = cacheFailureOf(c.call(service));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, SecureStorageService::errorMessage());
        EXPECT_EQ(failure->code, QString("SECURE_STORAGE_ERROR"));
        EXPECT_EQ(failure->platformCode, 42);
        EXPECT_EQ(log.lines(),
                  QStringList(QString("[SecureStorage] %1 failed (code: 42).").arg(c.operation)));
        for (const QString &line : log.lines()) {
            EXPECT_FALSE(line.contains(secretKey));
            EXPECT_FALSE(line.contains(secretValue));
        }
    }
    EXPECT_EQ(SecureStorageService::errorMessage(),
              "Unable to access this device's secure storage. Restart the device and try again. "
              "If this continues, contact support. Do not clear app data or uninstall while "
              "sales are unsynced.");
}

TEST_F(SecureStorageServiceTest, TwoInstancesRunInCallOrderOneAtATime)
{
    SecureStorageService other{store};
    auto first = service.write("k", "1");
    auto second = other.write("k", "2");
    auto third = service.read("k");
    auto fourth = other.remove("k");
    auto fifth = service.read("k");
    EXPECT_EQ(await(std::move(fifth)), std::nullopt);
    EXPECT_EQ(await(std::move(third)), QString("2"));
    await(std::move(first));
    await(std::move(second));
    await(std::move(fourth));
    EXPECT_EQ(store->callLog(),
              (QStringList{"write k", "write k", "read k", "delete k", "read k"}));
    EXPECT_EQ(store->maxConcurrentCalls(), 1);
}

TEST_F(SecureStorageServiceTest, QueuedCallOutlivesItsService)
{
    store->hold();
    auto blocker = service.read("a");
    QCoro::Task<> writing = [&]() {
        SecureStorageService shortLived{store};
        return shortLived.write("b", "kept");
    }();
    store->release();
    await(std::move(blocker));
    await(std::move(writing));
    EXPECT_EQ(store->value("b"), QString("kept"));
}

TEST(SecureStorageServiceQueue, OtherFailuresPassThroughUnchangedAndQueueGoesOn)
{
    int ran = 0;
    auto failing = SecureStorageService::serialized([&]() -> QCoro::Task<int> {
        ++ran;
        throw std::logic_error("bug");
        co_return 0;
    });
    auto next = SecureStorageService::serialized([&]() -> QCoro::Task<int> {
        ++ran;
        co_return 7;
    });
    EXPECT_EQ(await(std::move(next)), 7);
    EXPECT_THROW(await(std::move(failing)), std::logic_error);
    EXPECT_EQ(ran, 2);

    // Through the service too: only platform errors are translated.
    struct BrokenBackend final : SecureStoreBackend {
        QCoro::Task<std::optional<QString>> read(QString) override
        {
            throw std::logic_error("bug");
            co_return std::nullopt;
        }
        QCoro::Task<> write(QString, QString) override { co_return; }
        QCoro::Task<> remove(QString) override { co_return; }
    };
    SecureStorageService service{std::make_shared<BrokenBackend>()};
    EXPECT_THROW(await(service.readRequired("k")), std::logic_error);
    EXPECT_EQ(await(service.read("k")), std::nullopt);
}
