/*
 * Builds small data sets word by word in the kit's binary layout, loads them, and checks counts,
 * visibility and the refusal of broken bytes. Both sample sets begin with the same objects and
 * portals; the rooms set then appends baked cells, so the door results can be compared with and
 * without them. Expected lists follow by hand from the indices in those two builders, so a changed
 * word there changes the results expected in several tests.
 */
#include "Platform/Occlusion/OcclusionKit.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>

namespace
{
    // The data's layout written word by word.
    std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
    {
        std::vector<uint8_t> bytes = { 'Z', 'O', 'C', '1' };
        // Lowest byte first, whatever the host's own byte order: the word 10 is pushed as 10, 0,
        // 0, 0.
        for (const uint32_t word : words)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(word >> shift));
        return bytes;
    }

    // Four objects (user indices 10 to 13); portal 0 (user index 4) guards objects 1 and 2, portal 1
    // (user index 5) guards object 2.
    std::vector<uint8_t> TwoDoors() { return Words({ 4, 2, 10, 11, 12, 13, 4, 2, 1, 2, 5, 1, 2 }); }

    // The float's bit pattern as a word, so that box corners can stand in the same list as counts
    // and indices. The copy avoids reading a float through an integer pointer, which the language
    // leaves undefined. 1.0 gives 0x3F800000.
    uint32_t Bits(float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        return word;
    }

    // The two doors, and two baked cells side by side along x: from the first (0 to 10) objects 0
    // and 1 are seen, from the second (10 to 20) objects 1, 2 and 3.
    std::vector<uint8_t> TwoRooms(float firstMaximumY = 10)
    {
        // The first thirteen words are those of TwoDoors. Then come the cell count and, per cell,
        // six corner words, a seen count and that many indices. One corner is a parameter so that
        // a test can spoil the first box while every length stays right.
        return Words({ 4,
                       2,
                       10,
                       11,
                       12,
                       13,
                       4,
                       2,
                       1,
                       2,
                       5,
                       1,
                       2,
                       2,
                       Bits(0),
                       Bits(0),
                       Bits(0),
                       Bits(10),
                       Bits(firstMaximumY),
                       Bits(10),
                       2,
                       0,
                       1,
                       Bits(10),
                       Bits(0),
                       Bits(0),
                       Bits(20),
                       Bits(10),
                       Bits(10),
                       3,
                       1,
                       2,
                       3 });
    }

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
    // Bit 0 is portal 0 and bit 1 is portal 1. State 2 closes portal 0 and hides 1 and 2, although
    // portal 1, which also guards 2, is open. State 1 closes portal 1 alone, so just 2 goes.
    const Case cases[] = {
        { 3, { 0, 1, 2, 3 } },
        { 2, { 0, 3 } },
        { 1, { 0, 1, 3 } },
        { 0, { 0, 3 } },
    };
    for (const Case& c : cases)
    {
        // The query keeps this pointer and not the word, so c has to refer to the array's element,
        // which outlives the call.
        query.SetPortalState(&c.state);
        EXPECT_EQ(Visible(query), c.visible) << "state " << c.state;
    }
    EXPECT_FALSE(query.IsResultFinal());
}

// The first cell holding the camera decides what is seen, and closed portals hide what they guard
// from there too; outside every cell, or before the camera is known, everything is seen.
TEST(OcclusionKitTests, TheCellHoldingTheCameraDecidesWhatIsSeen)
{
    const std::vector<uint8_t> bytes = TwoRooms();
    const std::unique_ptr<occlusion::Data> data = occlusion::Data::Load(bytes.data(), bytes.size());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetCellCount(), 2U);
    occlusion::Query query(*data);
    EXPECT_EQ(Visible(query), (std::vector<int> { 0, 1, 2, 3 })) << "no view point yet";
    struct Case
    {
        const char* where;
        float x, y, z;
        uint32_t portals;
        std::vector<int> visible;
    };
    // At x = 10 the point lies in both boxes, as their faces belong to them, and the first cell
    // wins. At x = 15 with state 2 the cell's 1, 2 and 3 lose 1 and 2 to closed portal 0, which
    // leaves 3.
    const Case cases[] = {
        { "in the first cell", 5, 5, 5, 3, { 0, 1 } },
        { "in the second cell", 15, 1, 9, 3, { 1, 2, 3 } },
        { "on the face they share", 10, 5, 5, 3, { 0, 1 } },
        { "in the second behind a closed door", 15, 5, 5, 2, { 3 } },
        { "in the first behind the other closed door", 5, 5, 5, 1, { 0, 1 } },
        { "above both", 5, 11, 5, 3, { 0, 1, 2, 3 } },
        { "outside both behind a closed door", -1, 5, 5, 2, { 0, 3 } },
    };
    for (const Case& c : cases)
    {
        const float position[3] = { c.x, c.y, c.z };
        query.SetViewPoint(position);
        query.SetPortalState(&c.portals);
        EXPECT_EQ(Visible(query), c.visible) << c.where;
    }
}

TEST(OcclusionKitTests, UnusableBytesLoadNothing)
{
    const std::vector<uint8_t> whole = TwoDoors();
    std::vector<uint8_t> wrongMagic = whole;
    wrongMagic[3] = '2';
    std::vector<uint8_t> longer = whole;
    // The two doors end where the optional cell count would begin, so one extra byte is neither
    // the end of the data nor a whole count.
    longer.push_back(0);
    const std::vector<uint8_t> rooms = TwoRooms();
    // Each huge count has to be compared with the bytes left before anything is reserved or read
    // for it. In the entry with a guarded object outside the objects there is one object, so index
    // 1 is the first that does not exist.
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
        { "more cells than bytes", Words({ 1, 0, 0, 0xFFFFFFFF }) },
        { "a cell cut short", std::vector<uint8_t>(rooms.begin(), rooms.end() - 4) },
        { "a cell whose minimum lies above its maximum", TwoRooms(-1) },
        { "a cell of no number", TwoRooms(std::nanf("")) },
        { "a seen object outside the objects",
          Words({ 1, 0, 0, 1, Bits(0), Bits(0), Bits(0), Bits(1), Bits(1), Bits(1), 1, 1 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(occlusion::Data::Load(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
    // Twelve bytes: the magic and two zero counts, with the cell count left out. The header alone
    // is refused above because those two counts are not optional.
    const std::vector<uint8_t> none = Words({ 0, 0 });
    EXPECT_NE(occlusion::Data::Load(none.data(), none.size()), nullptr) << "a set of nothing is valid";
}
