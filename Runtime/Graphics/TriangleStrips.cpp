/*
 * Turns 16-bit triangle strips into triangle lists and builds one strip from a triangle list.
 * Expansion is a single loop that serves both to count and to write. Building goes in three
 * stages: sorted edges give the triangles links to their neighbours, a greedy search grows strips
 * along those links until no triangle is left, and the strips are joined by repeated vertices. The
 * order of the starts and the way ties are broken shape the resulting sequence.
 */
#include "Runtime/Graphics/TriangleStrips.h"
#include <algorithm>
#include <cstddef>

namespace
{
    // Cannot clash with a real link: the edge number in the top two bits is at most 2, while here
    // those bits hold 3.
    const uint32_t kNone = 0xFFFFFFFFU;
    const uint8_t kNoEdge = 255;

    // Returns the number of non-degenerate triangles; a null out just counts, so a caller can size
    // its buffer first. Fewer than three indices give 0.
    template<class Index>
    int ExpandStrip(const uint16_t* strip, int count, Index* out)
    {
        int written = 0;
        for (int k = 0; k + 2 < count; ++k)
        {
            const uint16_t a = strip[k], b = strip[k + 1], c = strip[k + 2];
            if (a == b || a == c || b == c)
                continue;
            if (out != nullptr)
            {
                // The swap follows the position k in the strip, not the number written, so skipped
                // triangles still count towards parity. The strip 0 1 2 3 gives (0, 1, 2) and then
                // (2, 1, 3).
                out[written * 3] = Index(k % 2 == 0 ? a : b);
                out[written * 3 + 1] = Index(k % 2 == 0 ? b : a);
                out[written * 3 + 2] = Index(c);
            }
            ++written;
        }
        return written;
    }

    // A triangle and, per edge (0 {V0, V1}, 1 {V0, V2}, 2 {V1, V2}), its neighbour's index with the
    // neighbour's shared edge in the top two bits, or kNone.
    struct AdjacencyTriangle
    {
        uint32_t m_Vertices[3];
        uint32_t m_Links[3];

        uint8_t EdgeIndex(uint32_t a, uint32_t b) const
        {
            const uint32_t* v = m_Vertices;
            if ((v[0] == a && v[1] == b) || (v[0] == b && v[1] == a))
                return 0;
            if ((v[0] == a && v[2] == b) || (v[0] == b && v[2] == a))
                return 1;
            if ((v[1] == a && v[2] == b) || (v[1] == b && v[2] == a))
                return 2;
            return kNoEdge;
        }
        uint32_t ThirdVertex(uint32_t a, uint32_t b) const
        {
            switch (EdgeIndex(a, b))
            {
            case 0: return m_Vertices[2];
            case 1: return m_Vertices[1];
            case 2: return m_Vertices[0];
            }
            return kNone;
        }
        // Only the directed edges of the triangle's own winding.
        uint8_t DirectedEdgeIndex(uint32_t a, uint32_t b, bool flag) const
        {
            // The winding runs V0 to V1, V1 to V2 and V2 to V0. With the flag set the pair is
            // tested backwards: (1, 0) in triangle (0, 1, 2) then matches edge 0.
            if (flag)
                std::swap(a, b);
            if (a == m_Vertices[0] && b == m_Vertices[1])
                return 0;
            if (a == m_Vertices[2] && b == m_Vertices[0])
                return 1;
            if (a == m_Vertices[1] && b == m_Vertices[2])
                return 2;
            return kNoEdge;
        }
    };

    struct AdjacencyEdge
    {
        uint32_t m_Low, m_High, m_Triangle;
    };

    // Stores the link on both sides. The index takes the low 30 bits: neighbour 5 across its edge
    // 2 becomes 0x80000005. Returns false when either triangle lacks the edge.
    bool LinkTriangles(std::vector<AdjacencyTriangle>& triangles, uint32_t t0, uint32_t t1, uint32_t a, uint32_t b)
    {
        const uint8_t e0 = triangles[t0].EdgeIndex(a, b), e1 = triangles[t1].EdgeIndex(a, b);
        if (e0 == kNoEdge || e1 == kNoEdge)
            return false;
        triangles[t0].m_Links[e0] = t1 | (uint32_t(e1) << 30);
        triangles[t1].m_Links[e1] = t0 | (uint32_t(e0) << 30);
        return true;
    }

    // By high, then low, then triangle (the order they were made in). Vertex numbers within reach
    // of the edge count sort by two stable counting passes, low then high; others by comparison.
    void SortEdges(std::vector<AdjacencyEdge>& edges)
    {
        uint32_t highest = 0;
        for (const AdjacencyEdge& edge : edges)
            highest = std::max(highest, edge.m_High);
        // The counting passes need a table as long as the highest vertex number, so sparse
        // numbering falls back to std::sort. A single triangle has 3 edges, which allows numbers
        // up to 3 × 4 + 1024 = 1036.
        if (uint64_t(highest) > uint64_t(edges.size()) * 4 + 1024)
        {
            std::sort(edges.begin(), edges.end(), [](const AdjacencyEdge& x, const AdjacencyEdge& y) {
                if (x.m_High != y.m_High)
                    return x.m_High < y.m_High;
                if (x.m_Low != y.m_Low)
                    return x.m_Low < y.m_Low;
                return x.m_Triangle < y.m_Triangle;
            });
            return;
        }
        std::vector<AdjacencyEdge> sorted(edges.size());
        std::vector<uint32_t> firsts(size_t(highest) + 2);
        // Low must come first: the pass on high keeps the order of equal keys, so the low order
        // survives within each high. (1,2) (0,2) (0,1) becomes (0,2) (0,1) (1,2), then (0,1) (0,2)
        // (1,2).
        for (uint32_t AdjacencyEdge::*key : { &AdjacencyEdge::m_Low, &AdjacencyEdge::m_High })
        {
            std::fill(firsts.begin(), firsts.end(), 0U);
            // Counts go one slot up, so after the running sum firsts[key] is the number of smaller
            // keys, the first free position for that key.
            for (const AdjacencyEdge& edge : edges)
                ++firsts[size_t(edge.*key) + 1];
            for (size_t k = 1; k < firsts.size(); ++k)
                firsts[k] += firsts[k - 1];
            for (const AdjacencyEdge& edge : edges)
                sorted[firsts[size_t(edge.*key)]++] = edge;
            edges.swap(sorted);
        }
    }

    // Equal edges lie next to each other after the sort, so a run of one is a border, a run of two
    // is a linked pair, and a third makes the function fail. On failure triangles may be left
    // partly linked.
    bool BuildAdjacency(const uint32_t* indices, uint32_t triangleCount, std::vector<AdjacencyTriangle>& triangles)
    {
        std::vector<AdjacencyEdge> edges;
        edges.reserve(size_t(triangleCount) * 3);
        triangles.resize(triangleCount);
        for (uint32_t t = 0; t < triangleCount; ++t)
        {
            const uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
            triangles[t] = AdjacencyTriangle { { a, b, c }, { kNone, kNone, kNone } };
            edges.push_back({ std::min(a, b), std::max(a, b), t });
            edges.push_back({ std::min(a, c), std::max(a, c), t });
            edges.push_back({ std::min(b, c), std::max(b, c), t });
        }
        SortEdges(edges);
        uint32_t held[2] = { 0, 0 };
        int heldCount = 0;
        for (size_t i = 0; i < edges.size(); ++i)
        {
            const AdjacencyEdge& edge = edges[i];
            if (i > 0 && edge.m_Low == edges[i - 1].m_Low && edge.m_High == edges[i - 1].m_High)
            {
                if (heldCount == 2)
                    return false;
                held[heldCount++] = edge.m_Triangle;
                continue;
            }
            // A run is linked when the next edge begins, so edges[i - 1] still names it; the last
            // run has no successor and is handled in the return.
            if (heldCount == 2 && !LinkTriangles(triangles, held[0], held[1], edges[i - 1].m_Low, edges[i - 1].m_High))
                return false;
            held[0] = edge.m_Triangle;
            heldCount = 1;
        }
        return heldCount != 2 || LinkTriangles(triangles, held[0], held[1], edges.back().m_Low, edges.back().m_High);
    }

    class Stripifier
    {
    public:
        explicit Stripifier(std::vector<AdjacencyTriangle> triangles)
            : m_Triangles(std::move(triangles)), m_Tags(m_Triangles.size(), 0)
        {
        }

        std::vector<uint32_t> Compute()
        {
            const uint32_t count = uint32_t(m_Triangles.size());
            // The triangles by how many neighbours they have, fewest first, in mesh order among equals.
            auto connectivity = [&](uint32_t t) {
                return std::count_if(m_Triangles[t].m_Links, m_Triangles[t].m_Links + 3,
                                     [](uint32_t link) { return link != kNone; });
            };
            size_t firsts[5] = {};
            for (uint32_t t = 0; t < count; ++t)
                ++firsts[connectivity(t) + 1];
            for (int k = 1; k < 5; ++k)
                firsts[k] += firsts[k - 1];
            std::vector<uint32_t> ranking(count);
            for (uint32_t t = 0; t < count; ++t)
                ranking[firsts[connectivity(t)]++] = t;
            uint32_t done = 0;
            size_t p = 0;
            // Each strip tags at least its start triangle, so done grows on every turn. Tags are
            // never cleared, which lets p move forward without going back over the ranking.
            while (done < count)
            {
                while (m_Tags[ranking[p]] != 0)
                    ++p;
                done += BuildBestStrip(ranking[p]);
            }
            return JoinStrips();
        }

    private:
        // Taken for good, or by the walks of the trial under way.
        bool IsTaken(uint32_t t) const { return m_Tags[t] != 0 || m_Trial[t] == m_TrialStamp; }

        // Walks from t across the edge opposite oldest until there is no neighbour, the neighbour
        // is taken or its winding does not fit. Writes n vertices and n − 2 faces and returns n,
        // at least 3; t itself is taken without a check.
        int WalkStrip(uint32_t t, uint32_t oldest, uint32_t middle, uint32_t* strip, uint32_t* faces, bool flag)
        {
            strip[0] = oldest;
            strip[1] = middle;
            int n = 2, faceCount = 0;
            for (;;)
            {
                const uint32_t newest = m_Triangles[t].ThirdVertex(oldest, middle);
                strip[n++] = newest;
                faces[faceCount++] = t;
                m_Trial[t] = m_TrialStamp;
                const uint8_t e = m_Triangles[t].EdgeIndex(middle, newest);
                const uint32_t link = m_Triangles[t].m_Links[e];
                if (link == kNone)
                    return n;
                // Winding alternates along a strip, so the direction expected of the shared edge
                // flips at each step.
                flag = !flag;
                const uint32_t u = link & 0x3FFFFFFFU;
                if (IsTaken(u) || m_Triangles[u].DirectedEdgeIndex(middle, newest, flag) == kNoEdge)
                    return n;
                oldest = middle;
                middle = newest;
                t = u;
            }
        }

        uint32_t BuildBestStrip(uint32_t t)
        {
            const uint32_t* v = m_Triangles[t].m_Vertices;
            const uint32_t starts[3][2] = { { v[0], v[1] }, { v[2], v[0] }, { v[1], v[2] } };
            const size_t count = m_Triangles.size();
            // The trials walk in buffers kept across strips, so a strip costs its own length, not the
            // mesh's; each trial's walks mark their triangles with a stamp of their own.
            if (m_Trial.empty())
            {
                m_Trial.assign(count, 0);
                m_Strip.assign(count + 5, kNone);
                m_Faces.assign(count + 2, kNone);
            }
            std::vector<uint32_t> bestStrip, bestFaces;
            int bestLength = -1, bestFirst = 0;
            for (const auto& start : starts)
            {
                // A new stamp releases the triangles of the previous trial without clearing the
                // array. Stamps start at 1, so the initial 0 means untouched, and three per strip
                // for fewer than 2^30 triangles cannot wrap.
                ++m_TrialStamp;
                uint32_t* strip = m_Strip.data();
                uint32_t* faces = m_Faces.data();
                const int l1 = WalkStrip(t, start[0], start[1], strip, faces, false);
                std::reverse(strip, strip + l1);
                std::reverse(faces, faces + (l1 - 2));
                // After the reversal t's three vertices end the buffer, and the second walk starts
                // from t again to leave through the start edge. It rewrites those three, hence the
                // - 3 below: walks of 5 and 4 give 6.
                const int l2 = WalkStrip(t, strip[l1 - 3], strip[l1 - 2], strip + (l1 - 3), faces + (l1 - 3), true);
                const int length = l1 + l2 - 3;
                // The strict comparison lets the earliest start win a tie.
                if (length > bestLength)
                {
                    bestLength = length;
                    bestFirst = l1;
                    bestStrip.assign(strip, strip + length);
                    bestFaces.assign(faces, faces + (length - 2));
                }
            }
            for (int i = 0; i < bestLength - 2; ++i)
                m_Tags[bestFaces[size_t(i)]] = 1;
            const uint32_t triangles = uint32_t(bestLength - 2);
            bestStrip.resize(size_t(bestLength));
            // Odd first walks start the strip on the wrong winding.
            if (bestFirst % 2 == 1)
            {
                // For one or two triangles a swap is enough: 0 1 2 3 becomes 0 2 1 3, the same two
                // triangles wound the other way.
                if (bestLength == 3 || bestLength == 4)
                    std::swap(bestStrip[1], bestStrip[2]);
                else
                {
                    std::reverse(bestStrip.begin(), bestStrip.end());
                    // Reading a strip backwards reverses its winding when the length is odd. With
                    // an even length the triangles also change parity, which cancels that, so a
                    // repeated first vertex shifts them by one: length 6 with a first walk of 3
                    // becomes 7 entries.
                    if ((bestLength - bestFirst) % 2 == 1)
                        bestStrip.insert(bestStrip.begin(), bestStrip.front());
                }
            }
            m_Strips.push_back(std::move(bestStrip));
            return triangles;
        }

        std::vector<uint32_t> JoinStrips() const
        {
            std::vector<uint32_t> joined;
            for (size_t k = 0; k < m_Strips.size(); ++k)
            {
                const std::vector<uint32_t>& strip = m_Strips[k];
                size_t first = 0;
                if (k > 0)
                {
                    joined.push_back(m_Strips[k - 1].back());
                    joined.push_back(strip.front());
                    // A strip keeps its winding only when it starts at an even position. Joining a
                    // b c and d e f gives a b c c d, five entries, so d is added again; a strip
                    // that already starts with a doubled vertex drops one instead.
                    if (joined.size() % 2 == 1)
                    {
                        if (strip.size() > 1 && strip[0] == strip[1])
                            first = 1;
                        else
                            joined.push_back(strip.front());
                    }
                }
                joined.insert(joined.end(), strip.begin() + ptrdiff_t(first), strip.end());
            }
            return joined;
        }

        std::vector<AdjacencyTriangle> m_Triangles;
        std::vector<uint8_t> m_Tags;
        std::vector<uint32_t> m_Trial, m_Strip, m_Faces;
        uint32_t m_TrialStamp = 0;
        std::vector<std::vector<uint32_t>> m_Strips;
    };
}

int CountTrianglesInStrip(const uint16_t* strip, int count) { return ExpandStrip<uint16_t>(strip, count, nullptr); }

void Destripify(const uint16_t* strip, int count, uint16_t* out) { ExpandStrip(strip, count, out); }

void Destripify(const uint16_t* strip, int count, uint32_t* out) { ExpandStrip(strip, count, out); }

void AppendTrianglesFromStrip(const uint16_t* strip, int count, std::vector<uint32_t>& out)
{
    const size_t start = out.size();
    out.resize(start + 3 * size_t(CountTrianglesInStrip(strip, count)));
    Destripify(strip, count, out.data() + start);
}

bool ConvertTrianglesToStrip(const uint32_t* indices, int count, std::vector<uint32_t>& out)
{
    // Indices left over after the last full triple are ignored, and the limit below keeps triangle
    // numbers within a link's 30 bits.
    const uint32_t triangleCount = count > 0 ? uint32_t(count / 3) : 0;
    std::vector<AdjacencyTriangle> triangles;
    if (triangleCount == 0 || triangleCount >= (1U << 30) || !BuildAdjacency(indices, triangleCount, triangles))
        return false;
    out = Stripifier(std::move(triangles)).Compute();
    return true;
}
