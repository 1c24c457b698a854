/*
 * Runs one packing job on three paths and exits with 0 when it has no faults, 1 for faults or an
 * exception, and 2 for wrong usage.
 */
#include <fmt/format.h>

#include "pack/pack.h"

int main(int argc, char** argv) try {
    if (argc != 4) {
        fmt::print(stderr, "usage: duskfall-pack PROJECT OUTPUT CACHE\n");
        return 2;
    }
    pack::Job job{argv[1], argv[2], argv[3]};
    pack::Run(job);
    for (const std::string& fault : job.faults) fmt::print(stderr, "{}\n", fault);
    return job.faults.empty() ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "duskfall-pack: {}\n", error.what());
    return 1;
}
