#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// The entries of a frame's run (actions, updates, timers) in the order they
// were added, each knowing its `place`. An entry taken out between runs
// leaves an empty place, so that no other entry shifts; one taken out while
// the list is walked stays, marked `removed`, until the walk ends. Both go
// when the list is compacted, once a frame, or between frames once empty
// places outnumber the entries. Entries live in blocks the list keeps and
// reuses, so that adding and removing them does not go to the allocator.
template <class Entry>
class EntryList {
  public:
    EntryList() = default;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    ~EntryList() { clear(); }

    // Places, empty ones included: walk them by index, as the list may grow
    // while it is walked.
    size_t places() const { return places_.size(); }
    // The entry at a place; none for an empty one.
    Entry* at(size_t place) const { return places_[place]; }

    template <class... Args>
    Entry& emplace(Args&&... args) {
        Entry* entry = new (takeSlot()) Entry{std::forward<Args>(args)...};
        entry->place = places_.size();
        places_.push_back(entry);
        return *entry;
    }

    // Frees the entry now, leaving its place empty.
    void free(Entry& entry) {
        places_[entry.place] = nullptr;
        ++emptyPlaces_;
        // Taken out first: freeing it may free objects whose destructors
        // come back to this list.
        destroy(&entry);
        if (emptyPlaces_ >= kCompactAfterEmptyPlaces && emptyPlaces_ * 2 > places_.size())
            compact();
    }

    // The entry, marked removed, stays until the next compaction.
    void keepUntilCompacted() { ++keptRemoved_; }

    // Drops empty places and removed entries, renumbering the others; the
    // removed ones are freed once the list is whole again.
    void compact() {
        if (emptyPlaces_ == 0 && keptRemoved_ == 0)
            return;
        std::vector<Entry*> gone;
        gone.reserve(keptRemoved_);
        size_t kept = 0;
        for (Entry* entry : places_) {
            if (entry == nullptr)
                continue;
            if (entry->removed) {
                gone.push_back(entry);
                continue;
            }
            entry->place = kept;
            places_[kept++] = entry;
        }
        places_.resize(kept);
        emptyPlaces_ = 0;
        keptRemoved_ = 0;
        for (Entry* entry : gone)
            destroy(entry);
    }

    // Frees every entry, once the list is empty.
    void clear() {
        std::vector<Entry*> all = std::exchange(places_, {});
        emptyPlaces_ = 0;
        keptRemoved_ = 0;
        for (Entry* entry : all) {
            if (entry != nullptr)
                destroy(entry);
        }
    }

  private:
    static constexpr size_t kCompactAfterEmptyPlaces = 64;
    static constexpr size_t kEntriesPerBlock = 256;

    union Slot {
        Slot* next;
        alignas(Entry) unsigned char storage[sizeof(Entry)];
    };

    void* takeSlot() {
        if (freeSlots_ == nullptr) {
            blocks_.push_back(std::make_unique<Slot[]>(kEntriesPerBlock));
            Slot* block = blocks_.back().get();
            for (size_t i = kEntriesPerBlock; i-- > 0;) {
                block[i].next = freeSlots_;
                freeSlots_ = &block[i];
            }
        }
        Slot* slot = freeSlots_;
        freeSlots_ = slot->next;
        return slot->storage;
    }

    void destroy(Entry* entry) {
        entry->~Entry();
        Slot* slot = reinterpret_cast<Slot*>(entry);
        slot->next = freeSlots_;
        freeSlots_ = slot;
    }

    std::vector<Entry*> places_;
    size_t emptyPlaces_ = 0;
    size_t keptRemoved_ = 0;
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    Slot* freeSlots_ = nullptr;
};

}  // namespace engine
