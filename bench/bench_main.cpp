// The benchmarks' entry point. Debian's Google Benchmark library is compiled without NDEBUG, so
// its console report warns "Library was built as DEBUG" whatever we build; the timing loop itself
// is inline in benchmark.h and compiled with our flags. The report's header therefore names our
// own build instead, and says so plainly when the figures come from a Debug build.
// The program is an offscreen widget application, so benchmarks that lay out text, paint or
// rasterise (receipts, the register's grid of item views) run on a machine without a display.

#include <QtWidgets/QApplication>
#include <QtCore/QDateTime>
#include <benchmark/benchmark.h>

#include <ostream>

namespace {

class KelvraConsoleReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context &context) override
    {
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        std::ostream &out = GetOutputStream();
        out << QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() << '\n';
        out << "Run on (" << context.cpu_info.num_cpus << " X "
            << context.cpu_info.cycles_per_second / 1'000'000.0 << " MHz CPU)\n";
        if (!context.cpu_info.load_avg.empty()) {
            out << "Load Average:";
            for (double load : context.cpu_info.load_avg)
                out << ' ' << load;
            out << '\n';
        }
#ifdef NDEBUG
        out << "Kelvra build: optimised (" << KELVRA_BENCH_FLAGS << ")\n";
#else
        out << "***WARNING*** Kelvra was built as DEBUG: these are not figures; use "
               "scripts/bench.\n";
#endif
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Always offscreen: figures must not depend on the desktop the run happens to see.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    KelvraConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
