/*
 * Checks how an IDList hands out control identifiers as a GUI pass asks for them hint by hint. The
 * lists draw new numbers from a counter in the GUIState, while each list keeps its own entries and
 * an index into them. A request searches from the index onwards, and a match moves the index just
 * past it. Reset starts the next pass over the same entries, so a pass has to call it before
 * asking again.
 */
#include "Runtime/GUI/GUIState.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    const int A = 10, B = 11, C = 12, X = 13;

    // Asks in the order given, because each request moves the list's index and so affects the next
    // one.
    std::vector<int> Ask(GUIState& state, IDList& list, const std::vector<int>& hints)
    {
        std::vector<int> ids;
        for (int hint : hints)
            ids.push_back(list.CalculateNextFromHintList(state, hint));
        return ids;
    }
}

TEST(IDList, IdentifiersStartAtOneAndAreUniqueAcrossLists)
{
    GUIState state;
    IDList first, second;
    EXPECT_EQ(1, first.CalculateNextFromHintList(state, A));
    EXPECT_EQ(2, second.CalculateNextFromHintList(state, A));
    EXPECT_EQ(3, state.m_NextControlID);
}

TEST(IDList, PassesInTheSameOrderKeepTheirIdentifiers)
{
    GUIState state;
    IDList list;
    const std::vector<int> first = Ask(state, list, { A, B, C });
    list.Reset();
    EXPECT_EQ(first, Ask(state, list, { A, B, C }));
    EXPECT_EQ(3U, list.GetEntryCount());
}

TEST(IDList, ANewHintGivesFreshIdentifiersToTheControlsAfterIt)
{
    GUIState state;
    IDList list;
    const std::vector<int> first = Ask(state, list, { A, B, C });
    list.Reset();
    // A matches entry 0 and keeps 1. X has no match, gets 4 and is appended, which leaves the
    // index at the end, so B and C get 5 and 6.
    const std::vector<int> second = Ask(state, list, { A, X, B, C });
    EXPECT_EQ(first[0], second[0]);
    // X was appended at the end, so B's and C's old entries lie behind the index.
    EXPECT_EQ((std::vector<int> { 4, 5, 6 }), std::vector<int>(second.begin() + 1, second.end()));
    EXPECT_EQ(6U, list.GetEntryCount());
}

TEST(IDList, AHintOnlyBeforeTheIndexGetsANewIdentifier)
{
    GUIState state;
    IDList list;
    const std::vector<int> first = Ask(state, list, { A, B });
    list.Reset();
    // Matching B moves the index to 2, past A's entry.
    EXPECT_EQ(first[1], list.CalculateNextFromHintList(state, B));
    EXPECT_EQ(3, list.CalculateNextFromHintList(state, A));
    EXPECT_EQ(3U, list.GetEntryCount());
}

TEST(IDList, SkipToControlIDMovesOnlyForwardOntoAKnownIdentifier)
{
    GUIState state;
    IDList list;
    const std::vector<int> first = Ask(state, list, { A, B, C });
    list.Reset();
    list.SkipToControlID(99);
    EXPECT_EQ(0U, list.GetCurrentIndex());
    // The index stops on the entry, not behind it, so the next request for C still matches.
    list.SkipToControlID(first[2]);
    EXPECT_EQ(2U, list.GetCurrentIndex());
    EXPECT_EQ(first[2], list.CalculateNextFromHintList(state, C));
    list.SkipToControlID(first[0]); // behind the index now
    EXPECT_EQ(3U, list.GetCurrentIndex());
}
