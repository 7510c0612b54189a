// xwmdbread: reads a desktop database file for the xwmdb library and writes
// what it finds to file descriptor 3 (see Wire.h). It runs as its own process
// so that a file that crashes or stalls libmdb costs only this process.
//
//   xwmdbread schema FILE        every user table with its columns
//   xwmdbread rows FILE TABLE    one table's rows
#include "JetFileReader.h"
#include "WireWriter.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define XW_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XW_UNDER_ASAN 1
#endif
#endif

#ifdef XW_UNDER_ASAN
// A small quarantine: the helper streams tables of any length and should
// stay small under the sanitizer too.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}
#endif

namespace {

void harden()
{
    // libmdb prints to stdout under MDBOPTS and changes its text encoding
    // under MDBICONV; neither may reach this stream.
    unsetenv("MDBOPTS");
    unsetenv("MDBICONV");
    unsetenv("MDBPATH");

    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none); // a crash on a damaged file leaves no core file
#ifndef XW_UNDER_ASAN
    // A damaged length can make libmdb allocate without end; fail instead of
    // taking the machine's memory. (AddressSanitizer reserves far more
    // address space than this, so the limit is left out under it.)
    rlimit mem{rlim_t(4) << 30, rlim_t(4) << 30};
    setrlimit(RLIMIT_AS, &mem);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    harden();
    if (fcntl(mdb::wire::dataFd, F_GETFD) == -1)
        return mdb::wire::exitUsage;
    mdb::wire::WireWriter out(mdb::wire::dataFd);

    const bool schema = argc == 3 && std::strcmp(argv[1], "schema") == 0;
    const bool rows = argc == 4 && std::strcmp(argv[1], "rows") == 0;
    if (!schema && !rows) {
        out.tag(mdb::wire::Error);
        out.u8(static_cast<std::uint8_t>(mdb::wire::ErrorKind::Usage));
        out.str("usage: xwmdbread schema FILE | rows FILE TABLE");
        out.flush();
        return mdb::wire::exitUsage;
    }
    try {
        mdb::JetFileReader reader(argv[2]);
        out.tag(mdb::wire::Hello);
        out.u8(static_cast<std::uint8_t>(reader.jetVersion()));
        if (schema)
            reader.writeSchema(out);
        else
            reader.writeRows(argv[3], out);
        out.tag(mdb::wire::End);
        out.flush();
        return 0;
    } catch (const mdb::JetFailure& f) {
        out.tag(mdb::wire::Error);
        out.u8(static_cast<std::uint8_t>(f.kind));
        out.str(f.message);
        out.flush();
        return mdb::wire::exitReported;
    }
}
