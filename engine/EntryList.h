#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// The entries of a frame's run (actions, updates, timers) in the order they
// were added, each knowing its `place`. An entry taken out between runs
// leaves an empty place, so that no other entry shifts; one taken out while
// the list is walked stays, marked `removed`, until the walk ends. Both go
// when the list is compacted, once a frame, or between frames once empty
// places outnumber the entries.
template <class Entry>
class EntryList {
  public:
    // Places, empty ones included: walk them by index, as the list may grow
    // while it is walked.
    size_t places() const { return entries_.size(); }
    // The entry at a place; none for an empty one.
    Entry* at(size_t place) const { return entries_[place].get(); }

    Entry& add(std::unique_ptr<Entry> entry) {
        entry->place = entries_.size();
        entries_.push_back(std::move(entry));
        return *entries_.back();
    }

    // Frees the entry now, leaving its place empty.
    void free(Entry& entry) {
        // Moved out first: freeing it may free objects whose destructors
        // come back to this list.
        std::unique_ptr<Entry> gone = std::move(entries_[entry.place]);
        ++emptyPlaces_;
        if (emptyPlaces_ >= kCompactAfterEmptyPlaces && emptyPlaces_ * 2 > entries_.size())
            compact();
    }

    // The entry, marked removed, stays until the next compaction.
    void keepUntilCompacted() { ++keptRemoved_; }

    // Drops empty places and removed entries, renumbering the others; the
    // removed ones are freed once the list is whole again.
    void compact() {
        if (emptyPlaces_ == 0 && keptRemoved_ == 0)
            return;
        std::vector<std::unique_ptr<Entry>> gone;
        // At once: growing it step by step makes the allocator sweep its
        // small free blocks at every step.
        gone.reserve(keptRemoved_);
        size_t kept = 0;
        for (auto& entry : entries_) {
            if (!entry)
                continue;
            if (entry->removed) {
                gone.push_back(std::move(entry));
                continue;
            }
            entry->place = kept;
            entries_[kept++] = std::move(entry);
        }
        entries_.resize(kept);
        emptyPlaces_ = 0;
        keptRemoved_ = 0;
    }

    // Hands every entry over, leaving the list empty.
    std::vector<std::unique_ptr<Entry>> takeAll() {
        emptyPlaces_ = 0;
        keptRemoved_ = 0;
        return std::exchange(entries_, {});
    }

  private:
    static constexpr size_t kCompactAfterEmptyPlaces = 64;

    std::vector<std::unique_ptr<Entry>> entries_;
    size_t emptyPlaces_ = 0;
    size_t keptRemoved_ = 0;
};

}  // namespace engine
