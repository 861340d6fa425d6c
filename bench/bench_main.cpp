// The benchmarks' entry point. Debian's Google Benchmark library is compiled without NDEBUG, so
// its console report warns "Library was built as DEBUG" whatever we build; the timing loop itself
// is inline in benchmark.h and compiled with our flags. The report's header therefore names our
// own build instead, and says so plainly when the figures come from a Debug build. Only the
// console display is ours: "--benchmark_format=json|csv" and "--benchmark_out" are the
// library's, as it documents them.
// The program is an offscreen widget application, so benchmarks that lay out text, paint or
// rasterise (receipts, the register's grid of item views) run on a machine without a display.

#include "register_resident_bench.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>
#include <string_view>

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

// The display format as the library reads it: the last "--benchmark_format=" given, else the
// BENCHMARK_FORMAT environment variable, else the console.
std::string benchDisplayFormat(int argc, char **argv)
{
    std::string format = qEnvironmentVariableIsSet("BENCHMARK_FORMAT")
                             ? qEnvironmentVariable("BENCHMARK_FORMAT").toStdString()
                             : std::string("console");
    constexpr std::string_view flag = "--benchmark_format=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with(flag))
            format = argument.substr(flag.size());
    }
    return format;
}

} // namespace

int main(int argc, char **argv)
{
    // Always offscreen: figures must not depend on the desktop the run happens to see.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Benchmarks keep their data for the whole run and never free it (catalogues of up to a
    // million products, files of gigabytes): their temporary folders are made in this one,
    // removed as the run ends.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kelvra_bench_run-XXXXXX"));
    if (scratch.isValid())
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
    // A benchmark that measures a fresh process starts this program again as its child.
    if (argc > 1 && argv[1] == kelvra::bench::kRegisterResidentChildFlag)
        return kelvra::bench::runRegisterResidentChild(argc, argv);
    // Read before the library takes its flags out of the arguments.
    const bool console = benchDisplayFormat(argc, argv) == "console";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    KelvraConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(console ? &reporter : nullptr);
    benchmark::Shutdown();
    return 0;
}
