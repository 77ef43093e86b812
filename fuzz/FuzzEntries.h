#pragma once

#include <span>
#include <string_view>

namespace tandorel::fuzz {

// One reader of outside data, as the fuzzers and the regression test drive
// it: the bytes go in as a file of that kind would, through the same entry
// point the app uses. A fault shows as a crash or a sanitizer's report; an
// input that breaks what the reader promises aborts.
struct Entry {
    const char* name;  // also the folder of its regression inputs
    void (*run)(std::string_view input);
};

// Every reader, in no particular order.
std::span<const Entry> entries();

// The reader of that name; none for an unknown name.
const Entry* findEntry(std::string_view name);

// Readies the engine for the readers: the calling thread becomes the main
// thread, and the pictures the readers rely on are registered. Once, before
// the first input.
void prepare();

}  // namespace tandorel::fuzz
