#include "Runtime/ExportGenerated/InternalCallTable.h"
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
    std::vector<std::string> DocumentedKeys()
    {
        std::vector<std::string> keys;
        std::ifstream file(ZIRUZ_INTERNAL_CALL_KEYS);
        for (std::string line; std::getline(file, line);)
            if (!line.empty() && line[0] != '#')
                keys.push_back(line);
        return keys;
    }
}

// A key without a native fails a script at its first call, so every documented key must be in the
// generated table under exactly that name.
TEST(InternalCallKeyListTests, EveryDocumentedKeyHasANative)
{
    const std::vector<std::string> keys = DocumentedKeys();
    ASSERT_EQ(keys.size(), 2298U) << "the key list did not load whole from " << ZIRUZ_INTERNAL_CALL_KEYS;
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "the list repeats a key";
    std::vector<std::string> missing;
    for (const std::string& key : keys)
        if (!IsInternalCallRegistered(key.c_str()))
            missing.push_back(key);
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys have no native, the first " << missing.front();
}
