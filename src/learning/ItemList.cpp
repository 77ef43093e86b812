#include "learning/ItemList.h"

#include <tinyxml2.h>

#include "engine/assets/FileUtils.h"

namespace tandorel {

std::string ItemEntry::attribute(std::string_view name) const {
    const char* value = element_.Attribute(std::string(name).c_str());
    return value ? value : "";
}

void readItemList(const std::string& path, std::string_view entryName,
                  const std::function<void(const ItemEntry&)>& action) {
    const std::string bytes = engine::FileUtils::instance().getDataFromFile(path);
    if (bytes.empty())
        return;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // A list that does not parse leaves no tree behind, and so no entries.
    document.Parse(bytes.data(), bytes.size());
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr)
        return;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // Text, a comment or an element inside an entry makes it no entry.
        if (entryName == element->Name() && element->NoChildren())
            action(ItemEntry(*element));
    }
}

}  // namespace tandorel
