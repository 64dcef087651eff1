#include "Platform/Occlusion/OcclusionKit.h"
#include <gtest/gtest.h>
#include <initializer_list>

namespace
{
    // The data's layout written word by word.
    std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
    {
        std::vector<uint8_t> bytes = { 'Z', 'O', 'C', '1' };
        for (const uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(word >> shift));
        return bytes;
    }

    // Four objects (user indices 10 to 13); portal 0 (user index 4) guards objects 1 and 2, portal 1
    // (user index 5) guards object 2.
    std::vector<uint8_t> TwoDoors() { return Words({ 4, 2, 10, 11, 12, 13, 4, 2, 1, 2, 5, 1, 2 }); }

    std::vector<int> Visible(const occlusion::Query& query)
    {
        std::vector<int> visible;
        query.QueryVisible(1, visible);
        return visible;
    }
}

TEST(OcclusionKitTests, LoadsCountsAndUserIndices)
{
    const std::vector<uint8_t> bytes = TwoDoors();
    const std::unique_ptr<occlusion::Data> data = occlusion::Data::Load(bytes.data(), bytes.size());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetObjectCount(), 4U);
    EXPECT_EQ(data->GetPortalCount(), 2U);
    EXPECT_EQ(data->GetObjectUserIndex(3), 13U);
    EXPECT_EQ(data->GetPortalUserIndex(1), 5U);
    EXPECT_EQ(data->GetBytes(), bytes);
    EXPECT_EQ(data->GetPortalStateSize(), 4U);
}

// What a closed portal guards is hidden, whichever other portal is open.
TEST(OcclusionKitTests, ClosedPortalsHideWhatTheyGuard)
{
    const std::vector<uint8_t> bytes = TwoDoors();
    const std::unique_ptr<occlusion::Data> data = occlusion::Data::Load(bytes.data(), bytes.size());
    ASSERT_NE(data, nullptr);
    occlusion::Query query(*data);
    EXPECT_EQ(Visible(query), (std::vector<int> { 0, 1, 2, 3 })) << "no state: every portal open";
    struct Case
    {
        uint32_t state;
        std::vector<int> visible;
    };
    const Case cases[] = {
        { 3, { 0, 1, 2, 3 } },
        { 2, { 0, 3 } },
        { 1, { 0, 1, 3 } },
        { 0, { 0, 3 } },
    };
    for (const Case& c : cases)
    {
        query.SetPortalState(&c.state);
        EXPECT_EQ(Visible(query), c.visible) << "state " << c.state;
    }
    EXPECT_FALSE(query.IsResultFinal());
}

TEST(OcclusionKitTests, UnusableBytesLoadNothing)
{
    const std::vector<uint8_t> whole = TwoDoors();
    std::vector<uint8_t> wrongMagic = whole;
    wrongMagic[3] = '2';
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "header alone", { 'Z', 'O', 'C', '1' } },
        { "wrong magic", wrongMagic },
        { "cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 1) },
        { "a byte too many", longer },
        { "more objects than bytes", Words({ 0xFFFFFFFF, 0 }) },
        { "more guarded objects than bytes", Words({ 1, 1, 0, 4, 0xFFFFFFF0 }) },
        { "a guarded object outside the objects", Words({ 1, 1, 0, 4, 1, 1 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(occlusion::Data::Load(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
    const std::vector<uint8_t> none = Words({ 0, 0 });
    EXPECT_NE(occlusion::Data::Load(none.data(), none.size()), nullptr) << "a set of nothing is valid";
}
