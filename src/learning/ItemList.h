#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tinyxml2 {
class XMLElement;
}

namespace tandorel {

// One entry element of an item list, as the list's reader sees it while
// `readItemList` hands it over; it lives only for that call.
class ItemEntry {
  public:
    explicit ItemEntry(const tinyxml2::XMLElement& element) : element_(element) {}

    // The attribute's value as written in the list; empty when the entry
    // lacks it.
    std::string attribute(std::string_view name) const;

  private:
    const tinyxml2::XMLElement& element_;
};

// Reads the item list at `path` (through the asset search path) and hands
// each child element of the root named `entryName` that holds nothing at all
// to `action`, in document order. A missing, empty or malformed file, a file
// without a root and a root without children hand over nothing, silently.
// Nothing is kept between reads.
void readItemList(const std::string& path, std::string_view entryName,
                  const std::function<void(const ItemEntry&)>& action);

}  // namespace tandorel
