/*
 * Exercises an intrusive list: the links sit inside the items, so linking, moving and unlinking
 * work on nodes the list does not own. The tests build items, change one or two lists and compare
 * the values read by walking from begin to end. Emptied lists are also checked for a begin that
 * equals their end.
 */
#include "Runtime/Utilities/LinkedList.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    struct Item
    {
        explicit Item(int v) : value(v), node(this) {}
        int value;
        // Built with the address of its item, which is how GetData() leads from a link back to the
        // value.
        ListNode<Item> node;
    };

    std::vector<int> Values(List<Item>& list)
    {
        std::vector<int> values;
        for (List<Item>::iterator i = list.begin(); i != list.end(); ++i)
            values.push_back(i->GetData()->value);
        return values;
    }

    // After a swap or an append, an emptied list whose links still led to nodes of the other list
    // would fail here.
    bool SentinelIsSelf(List<Item>& list) { return list.empty() && list.begin() == list.end(); }
}

TEST(LinkedList, PushBackAppendsAndMovesBetweenLists)
{
    Item a(1), b(2), c(3);
    List<Item> first, second;
    first.push_back(a.node);
    first.push_back(b.node);
    second.push_back(c.node);
    second.push_back(a.node); // moves out of the first list
    EXPECT_EQ((std::vector<int> { 2 }), Values(first));
    EXPECT_EQ((std::vector<int> { 3, 1 }), Values(second));
    EXPECT_EQ(2u, second.size());
}

TEST(LinkedList, InsertBeforePositionAndBeforeItself)
{
    Item a(1), b(2), c(3);
    List<Item> list;
    list.push_back(a.node);
    list.push_back(c.node);
    // An iterator can be made straight from a node. The new node goes in front of it, so b lands
    // between 1 and 3.
    list.insert(List<Item>::iterator(&c.node), b.node);
    EXPECT_EQ((std::vector<int> { 1, 2, 3 }), Values(list));
    // The position is the node being moved. Unlinking it first would clear the links that say
    // where it belongs.
    list.insert(List<Item>::iterator(&b.node), b.node);
    EXPECT_EQ((std::vector<int> { 1, 2, 3 }), Values(list));
}

TEST(LinkedList, RemoveFromListClearsLinksAndIgnoresUnlinkedNodes)
{
    Item a(1), b(2), loose(3);
    List<Item> list;
    list.push_back(a.node);
    list.push_back(b.node);
    a.node.RemoveFromList();
    EXPECT_FALSE(a.node.IsInList());
    EXPECT_EQ(nullptr, a.node.GetNext());
    EXPECT_EQ(nullptr, a.node.GetPrev());
    loose.node.RemoveFromList();
    EXPECT_FALSE(loose.node.IsInList());
    EXPECT_EQ((std::vector<int> { 2 }), Values(list));
}

TEST(LinkedList, SwapExchangesContentsAndEmptyResultsPointToThemselves)
{
    struct Case
    {
        int inFirst;
        int inSecond;
    };
    // The four mixes of empty and filled: a list that receives nothing must end up linked to
    // itself.
    const Case cases[] = { { 0, 0 }, { 2, 0 }, { 0, 3 }, { 2, 3 } };
    for (const Case& c : cases)
    {
        // Declared before the lists, so the lists are destroyed first, while the nodes still
        // exist. The pointers keep each item at a fixed address when the vector grows.
        std::vector<std::unique_ptr<Item>> items;
        List<Item> first, second;
        for (int i = 0; i < c.inFirst; ++i)
            first.push_back(items.emplace_back(new Item(10 + i))->node);
        for (int i = 0; i < c.inSecond; ++i)
            second.push_back(items.emplace_back(new Item(20 + i))->node);
        first.swap(second);
        EXPECT_EQ(size_t(c.inSecond), first.size());
        EXPECT_EQ(size_t(c.inFirst), second.size());
        if (c.inSecond == 0)
            EXPECT_TRUE(SentinelIsSelf(first));
        else
            EXPECT_EQ(20, first.begin()->GetData()->value);
        if (c.inFirst == 0)
            EXPECT_TRUE(SentinelIsSelf(second));
        else
            EXPECT_EQ(10, second.begin()->GetData()->value);
        // The lists stay walkable both ways after the exchange.
        if (!first.empty())
        {
            // Steps back from the end to the last node, whose next link must be the end of this
            // list and not of the one it came from.
            EXPECT_EQ(first.end().GetNode(), (--first.end())->GetNext());
        }
    }
}

TEST(LinkedList, AppendMovesAllNodesInOrder)
{
    Item a(1), b(2), c(3);
    List<Item> list, other;
    list.push_back(a.node);
    other.push_back(b.node);
    other.push_back(c.node);
    list.append(other);
    EXPECT_EQ((std::vector<int> { 1, 2, 3 }), Values(list));
    EXPECT_TRUE(SentinelIsSelf(other));
}

TEST(LinkedList, ClearUnlinksEveryNode)
{
    Item a(1), b(2);
    List<Item> list;
    list.push_back(a.node);
    list.push_back(b.node);
    // The items are on the stack, so clearing may only detach them.
    list.clear();
    EXPECT_TRUE(SentinelIsSelf(list));
    EXPECT_FALSE(a.node.IsInList());
    EXPECT_EQ(nullptr, b.node.GetNext());
}

TEST(LinkedList, NodeLeavesItsListWhenDestroyed)
{
    Item a(1);
    List<Item> list;
    list.push_back(a.node);
    {
        // Goes out of scope while still linked. Its node has to unlink itself, or the walk below
        // would reach a dead object.
        Item b(2);
        list.push_back(b.node);
    }
    EXPECT_EQ((std::vector<int> { 1 }), Values(list));
}
