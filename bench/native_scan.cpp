// The entry scan in the native build: the launcher's driver on the
// in-memory stand-in platform, finding the last entry of a configuration
// file read from disk ('VXM -t TARGET'), timed over several runs.
//
//   native_scan CONFIG TARGET RUNS
//
// Writes one line of name=value fields: the file's bytes, the runs, the
// best and median time of one run in seconds, and the peak resident set
// before the file was loaded and after the last run (kilobytes).

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fake_platform.h"
#include "vxm.h"

namespace {

const char config_path[] = "C:\\VXM.CFG";

// Peak resident set of this program in KiB. Linux keeps getrusage's
// ru_maxrss across exec, so a child of a large parent would report the
// parent's peak; the address space's own high-water mark (VmHWM) starts
// afresh with the program.
long peak_rss_kb()
{
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = -1;
        while (kb < 0 && std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) != 1)
                kb = -1;
        std::fclose(f);
        if (kb >= 0)
            return kb;
    }
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool read_whole(const char *path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Sized once, so that reading leaves no spare capacity in the peak.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0);
    out.resize((size_t)size);
    return (bool)in.read(&out[0], size);
}

// A fresh platform holding the configuration. The bytes are moved in and
// out of the stand-in's file table, so that the benchmark keeps no copy of
// its own: while a run goes on the file is in memory twice, in the table
// and in the open handle's copy.
void load_platform(std::string &bytes)
{
    fake_reset();
    fake().files.push_back({config_path, std::move(bytes)});
    // A -W line makes the launcher wait for a key at the end: one poll
    // finds nothing (the wait first drains waiting keys), then a key comes.
    fake().polls_before_keys = 1;
    fake().keys = {'\r'};
}

void take_back(std::string &bytes)
{
    bytes = std::move(fake().files.front().second);
    fake_reset();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: native_scan CONFIG TARGET RUNS\n");
        return 2;
    }
    const std::string target = argv[2];
    const int runs = std::max(1, std::atoi(argv[3]));
    // Large blocks always from mmap and back to the system when freed:
    // otherwise glibc raises its threshold after the first free, and the
    // copies made run after run pile up in the heap.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    const long rss_before = peak_rss_kb();

    std::string bytes;
    if (!read_whole(argv[1], bytes)) {
        std::fprintf(stderr, "native_scan: cannot read %s\n", argv[1]);
        return 2;
    }
    const size_t size = bytes.size();
    const std::string expected = "zzview " + target;

    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        load_platform(bytes);
        launch_state = launch_record();
        auto t0 = std::chrono::steady_clock::now();
        int status = fake_run({"C:\\VXM.COM", "-t", target});
        auto t1 = std::chrono::steady_clock::now();
        if (status != 0 || fake().out.find(expected) == std::string::npos) {
            std::fprintf(stderr, "native_scan: run %d gave status %d and output '%s'\n", i,
                         status, fake().out.c_str());
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        take_back(bytes);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("bytes=%zu runs=%d best_s=%.6f median_s=%.6f rss_before_kb=%ld rss_peak_kb=%ld\n",
                size, runs, seconds.front(), seconds[seconds.size() / 2], rss_before,
                peak_rss_kb());
    return 0;
}
