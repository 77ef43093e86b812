// A libFuzzer target: the reader that the build names (FUZZ_ENTRY) fed with
// the fuzzer's inputs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzEntries.h"

namespace {
const tandorel::fuzz::Entry* reader = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tandorel::fuzz::prepare();
    reader = tandorel::fuzz::findEntry(FUZZ_ENTRY);
    if (reader == nullptr) {
        std::fprintf(stderr, "no reader is named %s\n", FUZZ_ENTRY);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reader->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
