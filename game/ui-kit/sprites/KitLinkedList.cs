using System.Collections.Generic;

// An item that carries its own links in a KitLinkedList.
public interface ILinkedItem<T>
    where T : class {
    T PrevItem { get; set; }
    T NextItem { get; set; }
}

// Links for a value that has none of its own.
public class LinkedItemBox<T> : ILinkedItem<LinkedItemBox<T>>
{
    public T value;
    LinkedItemBox<T> prevItem;
    LinkedItemBox<T> nextItem;

    public LinkedItemBox(T value) { this.value = value; }

    public LinkedItemBox<T> PrevItem
    {
        get {
            return prevItem;
        }
        set {
            prevItem = value;
        }
    }
    public LinkedItemBox<T> NextItem
    {
        get {
            return nextItem;
        }
        set {
            nextItem = value;
        }
    }
}

// An intrusive doubly linked list: adding and removing allocate nothing. Items are added at the
// front. Cursors are pooled per list, and removing the item a cursor stands on moves the cursor to
// the following item, so a walk that removes where it stands does not step after the removal.
// Main thread only.
public class KitLinkedList<T>
    where T : class, ILinkedItem<T>
{
    readonly List<LinkedListCursor<T>> cursorsInUse = new List<LinkedListCursor<T>>();
    readonly List<LinkedListCursor<T>> freeCursors = new List<LinkedListCursor<T>>();
    T head;
    T current;
    T lookAhead;
    int count;

    public int Count
    {
        get {
            return count;
        }
    }
    public T Head
    {
        get {
            return head;
        }
    }
    public T Current
    {
        get {
            return current;
        }
        set {
            current = value;
        }
    }
    public bool Empty
    {
        get {
            return head == null;
        }
    }

    public void Add(T item)
    {
        if (head != null)
        {
            item.NextItem = head;
            head.PrevItem = item;
        }
        head = item;
        ++count;
    }

    // An item of another list, or of none, is left alone: unlinking it here would lower this
    // list's count and cut the other list.
    public void Remove(T item)
    {
        if (item == null || !Contains(item))
            return;
        for (int i = 0; i < cursorsInUse.Count; ++i)
            if (cursorsInUse[i].Current == item)
                cursorsInUse[i].Current = item.NextItem;
        if (lookAhead == item)
            lookAhead = item.NextItem;
        T previous = item.PrevItem, next = item.NextItem;
        if (item == head)
        {
            head = next;
            if (head != null)
                head.PrevItem = null;
        }
        else if (next != null)
        {
            if (previous != null)
                previous.NextItem = next;
            next.PrevItem = previous;
        }
        else if (previous != null)
        {
            previous.NextItem = null;
        }
        item.NextItem = null;
        item.PrevItem = null;
        --count;
    }

    // Every member but the head has a previous item that links back to it; the walk back from
    // there ends at this list's head only for its own members.
    public bool Contains(T item)
    {
        if (item == null || head == null)
            return false;
        if (item == head)
            return true;
        T previous = item.PrevItem;
        if (previous == null || previous.NextItem != item)
            return false;
        T first = item;
        while (first.PrevItem != null)
            first = first.PrevItem;
        return first == head;
    }

    public void Clear()
    {
        count = 0;
        T item = head;
        while (item != null)
        {
            T next = item.NextItem;
            item.PrevItem = null;
            item.NextItem = null;
            item = next;
        }
        head = null;
        current = null;
        lookAhead = null;
    }

    public bool Rewind()
    {
        current = head;
        if (current == null)
        {
            lookAhead = null;
            return false;
        }
        lookAhead = current.NextItem;
        return true;
    }

    public bool MoveNext()
    {
        current = lookAhead;
        if (current != null)
            lookAhead = current.NextItem;
        return current != null;
    }

    public LinkedListCursor<T> GetCursor()
    {
        LinkedListCursor<T> cursor;
        if (freeCursors.Count > 0)
        {
            cursor = freeCursors[freeCursors.Count - 1];
            freeCursors.RemoveAt(freeCursors.Count - 1);
        }
        else
        {
            cursor = new LinkedListCursor<T>();
        }
        cursorsInUse.Add(cursor);
        cursor.Begin(this);
        return cursor;
    }

    public void ReleaseCursor(LinkedListCursor<T> cursor)
    {
        if (cursorsInUse.Remove(cursor))
            freeCursors.Add(cursor);
    }
}

// A walk over a KitLinkedList that its list keeps on the following item when the item under it is
// removed.
public class LinkedListCursor<T>
    where T : class, ILinkedItem<T>
{
    T current;
    KitLinkedList<T> list;

    public T Current
    {
        get {
            return current;
        }
        set {
            current = value;
        }
    }
    public bool Done
    {
        get {
            return current == null;
        }
    }

    // True when there is nothing to visit.
    public bool Begin(KitLinkedList<T> list)
    {
        this.list = list;
        current = list.Head;
        return current == null;
    }

    public bool Next()
    {
        if (current != null)
            current = current.NextItem;
        return current != null;
    }

    public bool NextOrRelease()
    {
        if (Next())
            return true;
        End();
        return false;
    }

    public void End() { list.ReleaseCursor(this); }
}
