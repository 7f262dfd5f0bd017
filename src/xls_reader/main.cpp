// The worksheet reader: reads the first worksheet of the workbook named by its one argument and
// writes it to standard output as a reply (platform/xls/xls_sheet.h). The program starts it for
// every workbook a user picks, so that a file that crashes the reading library, or makes it run
// away with memory or time, ends this process and never the program.
#include <QFile>

#include "platform/xls/xls_sheet.h"
#include "xls_reader/workbook_reading.h"

#include <sys/resource.h>

#include <cstdio>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void limit(int resource, rlim_t value)
{
    const rlimit l {value, value};
    setrlimit(resource, &l);
}

void limitThisProcess()
{
    // The address sanitizer reserves terabytes of address space and is its own memory guard.
    if (!kAddressSanitizer)
        limit(RLIMIT_AS, rlim_t(512) * 1024 * 1024);
    // Ten seconds of processor time, beyond which the process is ended (the program also ends it
    // after ten seconds of waiting).
    const rlimit cpu {10, 11};
    setrlimit(RLIMIT_CPU, &cpu);
    limit(RLIMIT_CORE, 0);
}

bool writeAll(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    limitThisProcess();
    if (argc != 2)
        return 2;
    QByteArray reply;
    try {
        const auto read = ReadWorkbook(QFile::decodeName(argv[1]));
        reply = std::holds_alternative<XlsSheet>(read) ? xls_reply::Encode(std::get<XlsSheet>(read))
                                                       : xls_reply::Encode(std::get<XlsFailure>(read));
    } catch (const std::bad_alloc&) {
        reply = xls_reply::Encode(XlsFailure::Damaged);
    }
    return writeAll(reply) ? 0 : 1;
}
