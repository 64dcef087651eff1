#pragma once
#include <cstddef>

// Intrusive doubly linked list. The node lives inside the object it links, so joining and
// leaving a list never allocates. A node in no list has both links null; a list is a
// sentinel node that points to itself when the list is empty. Not thread-safe.
template<class T>
class List;

template<class T>
class ListNode
{
public:
    explicit ListNode(T* data = nullptr) : m_Prev(nullptr), m_Next(nullptr), m_Data(data) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }

    // Joins the neighbours and clears both links; a node in no list stays unchanged.
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }
    ListNode* GetPrev() const { return m_Prev; }
    ListNode* GetNext() const { return m_Next; }

private:
    friend class List<T>;

    // Links this unlinked node in before position.
    void LinkBefore(ListNode* position)
    {
        m_Prev = position->m_Prev;
        m_Next = position;
        m_Prev->m_Next = this;
        position->m_Prev = this;
    }

    ListNode* m_Prev;
    ListNode* m_Next;
    T* m_Data;
};

template<class T>
class List
{
public:
    typedef ListNode<T> Node;

    class iterator
    {
    public:
        explicit iterator(Node* node) : m_Node(node) {}
        Node& operator*() const { return *m_Node; }
        Node* operator->() const { return m_Node; }
        iterator& operator++()
        {
            m_Node = m_Node->GetNext();
            return *this;
        }
        iterator& operator--()
        {
            m_Node = m_Node->GetPrev();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Node == other.m_Node; }
        bool operator!=(const iterator& other) const { return m_Node != other.m_Node; }
        Node* GetNode() const { return m_Node; }

    private:
        Node* m_Node;
    };

    List() { ResetRoot(); }
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }
    bool empty() const { return m_Root.m_Next == &m_Root; }

    size_t size() const
    {
        size_t count = 0;
        for (const Node* n = m_Root.m_Next; n != &m_Root; n = n->m_Next)
            ++count;
        return count;
    }

    // Moves the node to the end, out of whatever list held it.
    void push_back(Node& node)
    {
        node.RemoveFromList();
        node.LinkBefore(&m_Root);
    }

    // Moves the node in before position; inserting a node before itself does nothing.
    void insert(iterator position, Node& node)
    {
        if (position.GetNode() == &node)
            return;
        node.RemoveFromList();
        node.LinkBefore(position.GetNode());
    }

    // Moves every node of other, in order, to the end of this list.
    void append(List& other)
    {
        if (&other == this || other.empty())
            return;
        Node* first = other.m_Root.m_Next;
        Node* last = other.m_Root.m_Prev;
        first->m_Prev = m_Root.m_Prev;
        m_Root.m_Prev->m_Next = first;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
        other.ResetRoot();
    }

    void swap(List& other)
    {
        if (&other == this)
            return;
        Node* myFirst = m_Root.m_Next;
        Node* myLast = m_Root.m_Prev;
        bool iWasEmpty = empty();
        if (other.empty())
            ResetRoot();
        else
            Adopt(other.m_Root.m_Next, other.m_Root.m_Prev);
        if (iWasEmpty)
            other.ResetRoot();
        else
            other.Adopt(myFirst, myLast);
    }

    // Unlinks every node (their links become null).
    void clear()
    {
        Node* n = m_Root.m_Next;
        while (n != &m_Root)
        {
            Node* next = n->m_Next;
            n->m_Prev = nullptr;
            n->m_Next = nullptr;
            n = next;
        }
        ResetRoot();
    }

private:
    void ResetRoot()
    {
        m_Root.m_Prev = &m_Root;
        m_Root.m_Next = &m_Root;
    }

    void Adopt(Node* first, Node* last)
    {
        m_Root.m_Next = first;
        m_Root.m_Prev = last;
        first->m_Prev = &m_Root;
        last->m_Next = &m_Root;
    }

    Node m_Root;
};

// Visits every element of the list once, though a visit may unlink any element, the visited one
// included: all nodes wait in a private list and each goes back to the end of the real one just
// before its visit. Elements added during the walk are not visited.
template<class T, class Visit>
void VisitListSafely(List<T>& list, Visit&& visit)
{
    List<T> pending;
    pending.append(list);
    while (!pending.empty())
    {
        ListNode<T>& node = *pending.begin();
        list.push_back(node);
        visit(*node.GetData());
    }
}
