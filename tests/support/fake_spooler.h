#pragma once
// A print spooler that records every call, for the raw-job and name-resolution code. Queues
// open by exact name; a write may be told to come up short or fail.

#include "foundation/platform/raw_print_spooler.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <future>
#include <mutex>

namespace kelvra::test {

class FakeSpooler final : public spooler::Spooler {
public:
    std::vector<spooler::PrinterQueue> queues;
    // 1-based write number that reports one byte fewer than given; 0 for none.
    int shortWriteAt = 0;
    bool deviceExists = true;
    // When valid, every write blocks until it is ready: a spooler that hangs.
    std::shared_future<void> writeGate;

    QStringList calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    QList<QByteArray> jobs() const
    {
        std::lock_guard lock(m_mutex);
        return m_jobs;
    }
    QList<QByteArray> deviceWrites() const
    {
        std::lock_guard lock(m_mutex);
        return m_deviceWrites;
    }

    std::vector<spooler::PrinterQueue> enumPrinters() override
    {
        record(QStringLiteral("enum"));
        return queues;
    }
    Handle openPrinter(const std::string &name) override
    {
        record("open " + QString::fromStdString(name));
        for (const auto &queue : queues) {
            if (queue.name == name)
                return &m_handle;
        }
        return nullptr;
    }
    bool startDoc(Handle, const char *documentName, const char *dataType) override
    {
        record(QStringLiteral("startDoc %1 %2").arg(documentName, dataType));
        return true;
    }
    bool startPage(Handle) override
    {
        record(QStringLiteral("startPage"));
        return true;
    }
    bool writePrinter(Handle, const char *data, std::size_t length, std::size_t &written) override
    {
        record(QStringLiteral("write %1").arg(length));
        if (writeGate.valid())
            writeGate.wait();
        std::lock_guard lock(m_mutex);
        ++m_writes;
        written = m_writes == shortWriteAt ? length - 1 : length;
        m_jobs << QByteArray(data, static_cast<qsizetype>(written));
        return true;
    }
    void endPage(Handle) override { record(QStringLiteral("endPage")); }
    void endDoc(Handle) override { record(QStringLiteral("endDoc")); }
    void closePrinter(Handle) override { record(QStringLiteral("close")); }
    bool writeExistingDevice(const std::string &path, const std::string &bytes,
                             std::string &error) override
    {
        record("device " + QString::fromStdString(path));
        if (!deviceExists) {
            error = "no such device";
            return false;
        }
        std::lock_guard lock(m_mutex);
        m_deviceWrites << QByteArray::fromStdString(bytes);
        return true;
    }

private:
    void record(const QString &call)
    {
        std::lock_guard lock(m_mutex);
        m_calls << call;
    }

    mutable std::mutex m_mutex;
    QStringList m_calls;
    QList<QByteArray> m_jobs;
    QList<QByteArray> m_deviceWrites;
    int m_writes = 0;
    int m_handle = 0;
};

} // namespace kelvra::test
