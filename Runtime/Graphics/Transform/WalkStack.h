#pragma once
#include <vector>

// The pending entries of a walk over a subtree or a chain; only a wide or deep one spills to the
// heap.
template<class T>
class WalkStack
{
public:
    bool Empty() const { return m_Size == 0; }
    void Push(const T& value)
    {
        if (m_Size < kInline)
            m_Inline[m_Size] = value;
        else
            m_Overflow.push_back(value);
        ++m_Size;
    }
    T& Top() { return m_Size - 1 < kInline ? m_Inline[m_Size - 1] : m_Overflow.back(); }
    T Pop()
    {
        --m_Size;
        if (m_Size < kInline)
            return m_Inline[m_Size];
        T value = m_Overflow.back();
        m_Overflow.pop_back();
        return value;
    }

private:
    static constexpr int kInline = 32;
    T m_Inline[kInline];
    std::vector<T> m_Overflow;
    int m_Size = 0;
};
