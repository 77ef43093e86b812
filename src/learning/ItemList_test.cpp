/*
 * Reads item lists from fixture files and from memory, and checks which elements are handed over,
 * in which order and with which attribute values. Lists that are broken, empty or absent have to
 * give no entries instead of an error. The last test cuts one list at each of its lengths to show
 * that a partial result does not come out.
 */
#include "learning/ItemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/testing/Harness.h"

namespace tandorel {
namespace {

// `APP_TEST_FIXTURES` has to be a string literal supplied by the build; the fixtures lie in its
// "items" folder.
std::string fixture(const std::string& name) {
    return std::string(APP_TEST_FIXTURES) + "/items/" + name;
}

// The `name` of every entry handed over, in order.
std::vector<std::string> namesIn(const std::string& path) {
    std::vector<std::string> names;
    readItemList(path, "item",
                 [&](const ItemEntry& entry) { names.push_back(entry.attribute("name")); });
    return names;
}

TEST(ReadItemList, HandsOverTheEmptyItemChildrenOfTheRootInDocumentOrder) {
    struct Case {
        const char* file;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        // Beside the entries: an element named in another case, entries holding
        // text, a comment or an element, and an entry one level down. A space
        // alone between the tags leaves nothing in the tree: that one counts.
        {"order.xml", {"fish", "crab", "space", "shrimp"}},
        {"bom.xml", {"duck", "cat"}},
        {"no_root.xml", {}},
        {"childless_root.xml", {}},
        {"malformed.xml", {}},
        {"empty.xml", {}},
        {"absent.xml", {}},
    };
    for (const Case& c : cases) {
        // A new harness for each file, so that one case does not run in the engine state left by
        // another.
        engine::testing::Harness harness;
        EXPECT_EQ(namesIn(fixture(c.file)), c.names) << c.file;
    }
}

TEST(ReadItemList, GivesEachAttributeAsWrittenAndEmptyWhenAbsent) {
    engine::testing::Harness harness;
    std::vector<std::vector<std::string>> entries;
    // The values are copied out as strings inside the callback, because an entry may not be used
    // after its call.
    readItemList(fixture("order.xml"), "item", [&](const ItemEntry& entry) {
        entries.push_back(
            {entry.attribute("name_vi"), entry.attribute("file"), entry.attribute("snd")});
    });
    // Has to hold before entries 0 and 3 are indexed.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0],
              (std::vector<std::string>{"C o n - C á", "res/items/ocean/fish.csb", ""}));
    EXPECT_EQ(entries[3],
              (std::vector<std::string>{"T ô m", "res/items/ocean/shrimp.csb", "ignored"}));
}

TEST(ReadItemList, FindsEntriesByTheNameItIsGiven) {
    engine::testing::Harness harness;
    // The list mixes `pos` and `item` elements, so a reader that took every child would also hand
    // over "x".
    engine::FileUtils::instance().addMemoryFile(
        "res/count/number.xml",
        "<numbers><pos name=\"một\"/><item name=\"x\"/><pos name=\"hai\"/></numbers>");
    std::vector<std::string> names;
    readItemList("res/count/number.xml", "pos",
                 [&](const ItemEntry& entry) { names.push_back(entry.attribute("name")); });
    EXPECT_EQ(names, (std::vector<std::string>{"một", "hai"}));
}

TEST(ReadItemList, ATruncatedListGivesAllOfItsEntriesOrNone) {
    engine::testing::Harness harness;
    const std::string whole = engine::FileUtils::instance().getDataFromFile(fixture("order.xml"));
    ASSERT_FALSE(whole.empty());
    const std::vector<std::string> all = namesIn(fixture("order.xml"));
    // Length 0 is the empty file, and the longest cut lacks just the last byte. A cut that loses
    // nothing but text after the root's closing tag may still give the whole list, which is why
    // both outcomes are allowed.
    for (size_t length = 0; length < whole.size(); ++length) {
        // The same path gets new content each time, so the test also depends on nothing being kept
        // between reads.
        engine::FileUtils::instance().addMemoryFile("res/items/cut/cut.xml",
                                                    whole.substr(0, length));
        const std::vector<std::string> names = namesIn("res/items/cut/cut.xml");
        EXPECT_TRUE(names.empty() || names == all) << "cut after " << length << " bytes";
    }
}

}  // namespace
}  // namespace tandorel
