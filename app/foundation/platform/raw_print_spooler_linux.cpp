// CUPS: a queue is a destination, the port text is its device URI. A job is created, then one
// raw document is streamed into it.

#include "foundation/platform/raw_print_spooler.h"

#include <cups/cups.h>

#include <memory>

namespace kelvra::spooler {

namespace {

struct CupsJob {
    std::string queue;
    int jobId = 0;
    bool documentOpen = false;
};

class CupsSpooler final : public Spooler {
public:
    std::vector<PrinterQueue> enumPrinters() override
    {
        cups_dest_t *dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        std::vector<PrinterQueue> queues;
        for (int i = 0; i < count; ++i) {
            const char *uri = cupsGetOption("device-uri", dests[i].num_options, dests[i].options);
            if (dests[i].name && *dests[i].name)
                queues.push_back({dests[i].name, uri ? uri : ""});
        }
        cupsFreeDests(count, dests);
        return queues;
    }

    Handle openPrinter(const std::string &name) override
    {
        cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
        if (!dest)
            return nullptr;
        cupsFreeDests(1, dest);
        return new CupsJob{name};
    }

    bool startDoc(Handle printer, const char *documentName, const char *) override
    {
        auto *job = static_cast<CupsJob *>(printer);
        job->jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, job->queue.c_str(), documentName, 0, nullptr);
        return job->jobId > 0;
    }

    bool startPage(Handle printer) override
    {
        auto *job = static_cast<CupsJob *>(printer);
        job->documentOpen =
            cupsStartDocument(CUPS_HTTP_DEFAULT, job->queue.c_str(), job->jobId,
                              kRawJobDocumentName, CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
        if (!job->documentOpen)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, job->queue.c_str(), job->jobId, 0);
        return job->documentOpen;
    }

    bool writePrinter(Handle printer, const char *data, std::size_t length,
                      std::size_t &written) override
    {
        auto *job = static_cast<CupsJob *>(printer);
        written = 0;
        if (!job->documentOpen)
            return false;
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, length) != HTTP_STATUS_CONTINUE)
            return false;
        written = length;
        return true;
    }

    void endPage(Handle printer) override
    {
        auto *job = static_cast<CupsJob *>(printer);
        if (job->documentOpen) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, job->queue.c_str());
            job->documentOpen = false;
        }
    }

    void endDoc(Handle) override {}

    void closePrinter(Handle printer) override { delete static_cast<CupsJob *>(printer); }

    // Raw Windows device ports do not exist here.
    bool writeExistingDevice(const std::string &path, const std::string &,
                             std::string &error) override
    {
        error = "no raw device " + path + " on this system";
        return false;
    }
};

} // namespace

Spooler &systemSpooler()
{
    static CupsSpooler spooler;
    return spooler;
}

} // namespace kelvra::spooler
