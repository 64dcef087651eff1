#include "Runtime/Graphics/TriangleStrips.h"
#include <algorithm>
#include <cstring>

namespace
{
    const uint32_t kNone = 0xFFFFFFFFU;
    const uint8_t kNoEdge = 255;

    template<class Index>
    int DestripifyInto(const uint16_t* strip, int count, Index* out)
    {
        int written = 0;
        for (int k = 0; k + 2 < count; ++k)
        {
            const uint16_t a = strip[k], b = strip[k + 1], c = strip[k + 2];
            if (a == b || a == c || b == c)
                continue;
            out[written++] = (k & 1) != 0 ? b : a;
            out[written++] = (k & 1) != 0 ? a : b;
            out[written++] = c;
        }
        return written;
    }

    // A stable ranking of signed keys, kept between calls so that successive sorts order by several
    // keys, the last the most significant: four passes over the keys' bytes, least significant first.
    class IndexRadixSorter
    {
    public:
        const std::vector<uint32_t>& Sort(const int32_t* keys, size_t n)
        {
            if (m_Ranks.size() != n)
            {
                m_Ranks.resize(n);
                for (size_t i = 0; i < n; ++i)
                    m_Ranks[i] = uint32_t(i);
            }
            bool sorted = true;
            for (size_t i = 1; i < n && sorted; ++i)
                sorted = keys[m_Ranks[i - 1]] <= keys[m_Ranks[i]];
            if (sorted)
                return m_Ranks;
            std::vector<uint32_t> next(n);
            for (int pass = 0; pass < 4; ++pass)
            {
                const int shift = pass * 8;
                size_t counts[256] = {};
                // The sign bit flipped orders negative keys first.
                const auto byteOf = [&](uint32_t i) { return (uint32_t(keys[i]) ^ 0x80000000U) >> shift & 0xFFU; };
                for (uint32_t r : m_Ranks)
                    ++counts[byteOf(r)];
                if (counts[byteOf(m_Ranks[0])] == n)
                    continue;
                size_t offsets[256];
                size_t sum = 0;
                for (int b = 0; b < 256; ++b)
                {
                    offsets[b] = sum;
                    sum += counts[b];
                }
                for (uint32_t r : m_Ranks)
                    next[offsets[byteOf(r)]++] = r;
                m_Ranks.swap(next);
            }
            return m_Ranks;
        }

    private:
        std::vector<uint32_t> m_Ranks;
    };

    struct AdjacencyTriangle
    {
        uint32_t m_Vertices[3];
        uint32_t m_Links[3];

        // Edge 0 is {V0, V1}, edge 1 {V0, V2}, edge 2 {V1, V2}.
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
            default: return kNone;
            }
        }

        // Only the directed edges of the triangle's own winding.
        uint8_t DirectedEdgeIndex(uint32_t a, uint32_t b, bool flag) const
        {
            if (flag)
                std::swap(a, b);
            const uint32_t* v = m_Vertices;
            if (a == v[0] && b == v[1])
                return 0;
            if (a == v[2] && b == v[0])
                return 1;
            if (a == v[1] && b == v[2])
                return 2;
            return kNoEdge;
        }
    };

    struct AdjacencyEdge
    {
        uint32_t m_Low, m_High, m_Triangle;
    };

    class TriangleAdjacency
    {
    public:
        // False when an edge is shared by more than two triangles.
        bool Init(int triangleCount, const uint32_t* indices)
        {
            m_Triangles.clear();
            m_Triangles.reserve(size_t(triangleCount));
            std::vector<AdjacencyEdge> edges;
            edges.reserve(size_t(triangleCount) * 3);
            for (int t = 0; t < triangleCount; ++t)
                AddTriangle(indices[t * 3], indices[t * 3 + 1], indices[t * 3 + 2], edges);
            return BuildLinks(edges);
        }

        std::vector<AdjacencyTriangle> m_Triangles;

    private:
        void AddTriangle(uint32_t a, uint32_t b, uint32_t c, std::vector<AdjacencyEdge>& edges)
        {
            const uint32_t t = uint32_t(m_Triangles.size());
            m_Triangles.push_back({ { a, b, c }, { kNone, kNone, kNone } });
            edges.push_back({ std::min(a, b), std::max(a, b), t });
            edges.push_back({ std::min(a, c), std::max(a, c), t });
            edges.push_back({ std::min(b, c), std::max(b, c), t });
        }

        bool BuildLinks(const std::vector<AdjacencyEdge>& edges)
        {
            const size_t n = edges.size();
            std::vector<int32_t> keys(n);
            IndexRadixSorter sorter;
            const std::vector<uint32_t>* ranks = nullptr;
            for (const auto field : { &AdjacencyEdge::m_Triangle, &AdjacencyEdge::m_Low, &AdjacencyEdge::m_High })
            {
                for (size_t i = 0; i < n; ++i)
                    keys[i] = int32_t(edges[i].*field);
                ranks = &sorter.Sort(keys.data(), n);
            }
            uint32_t low = kNone, high = kNone, held[2] = { kNone, kNone };
            int heldCount = 0;
            for (size_t i = 0; i < n; ++i)
            {
                const AdjacencyEdge& e = edges[(*ranks)[i]];
                if (e.m_Low == low && e.m_High == high)
                {
                    if (heldCount == 2)
                        return false;
                    held[heldCount++] = e.m_Triangle;
                    continue;
                }
                if (heldCount == 2 && !LinkTriangles(held[0], held[1], low, high))
                    return false;
                low = e.m_Low;
                high = e.m_High;
                held[0] = e.m_Triangle;
                heldCount = 1;
            }
            return heldCount != 2 || LinkTriangles(held[0], held[1], low, high);
        }

        bool LinkTriangles(uint32_t t0, uint32_t t1, uint32_t a, uint32_t b)
        {
            const uint8_t e0 = m_Triangles[t0].EdgeIndex(a, b), e1 = m_Triangles[t1].EdgeIndex(a, b);
            if (e0 == kNoEdge || e1 == kNoEdge)
                return false;
            m_Triangles[t0].m_Links[e0] = t1 | uint32_t(e1) << 30;
            m_Triangles[t1].m_Links[e1] = t0 | uint32_t(e0) << 30;
            return true;
        }
    };

    class Stripifier
    {
    public:
        bool Init(const uint32_t* indices, int count)
        {
            m_TriangleCount = count / 3;
            return m_Adjacency.Init(m_TriangleCount, indices);
        }

        void Compute()
        {
            const size_t n = size_t(m_TriangleCount);
            m_Tags.assign(n, 0);
            std::vector<int32_t> connectivity(n);
            for (size_t t = 0; t < n; ++t)
            {
                const AdjacencyTriangle& tri = m_Adjacency.m_Triangles[t];
                connectivity[t] =
                    int32_t((tri.m_Links[0] != kNone) + (tri.m_Links[1] != kNone) + (tri.m_Links[2] != kNone));
            }
            IndexRadixSorter sorter;
            const std::vector<uint32_t>& ranking = sorter.Sort(connectivity.data(), n);
            size_t p = 0;
            int done = 0;
            while (done < m_TriangleCount)
            {
                while (m_Tags[ranking[p]] != 0)
                    ++p;
                done += BuildBestStrip(ranking[p]);
            }
            JoinStrips();
        }

        std::vector<uint32_t> m_Joined;

    private:
        int WalkStrip(uint32_t t, uint32_t oldest, uint32_t middle, uint32_t* strip, uint32_t* faces,
                      std::vector<uint8_t>& tags, bool flag) const
        {
            strip[0] = oldest;
            strip[1] = middle;
            int n = 2, f = 0;
            for (;;)
            {
                const AdjacencyTriangle& tri = m_Adjacency.m_Triangles[t];
                const uint32_t newest = tri.ThirdVertex(oldest, middle);
                strip[n++] = newest;
                faces[f++] = t;
                tags[t] = 1;
                const uint8_t e = tri.EdgeIndex(middle, newest);
                const uint32_t link = e == kNoEdge ? kNone : tri.m_Links[e];
                if (link == kNone)
                    return n;
                flag = !flag;
                const uint32_t u = link & 0x3FFFFFFFU;
                if (tags[u] != 0 || m_Adjacency.m_Triangles[u].DirectedEdgeIndex(middle, newest, flag) == kNoEdge)
                    return n;
                oldest = middle;
                middle = newest;
                t = u;
            }
        }

        int BuildBestStrip(uint32_t t)
        {
            const uint32_t* v = m_Adjacency.m_Triangles[t].m_Vertices;
            const uint32_t starts[3][2] = { { v[0], v[1] }, { v[2], v[0] }, { v[1], v[2] } };
            const size_t n = size_t(m_TriangleCount);
            std::vector<uint32_t> strips[3], faces[3];
            int lengths[3], firsts[3];
            for (int j = 0; j < 3; ++j)
            {
                strips[j].assign(n + 5, kNone);
                faces[j].assign(n + 2, kNone);
                std::vector<uint8_t> tags = m_Tags;
                const int l1 = WalkStrip(t, starts[j][0], starts[j][1], strips[j].data(), faces[j].data(), tags, false);
                std::reverse(strips[j].begin(), strips[j].begin() + l1);
                std::reverse(faces[j].begin(), faces[j].begin() + (l1 - 2));
                const int l2 = WalkStrip(t, strips[j][size_t(l1 - 3)], strips[j][size_t(l1 - 2)],
                                         strips[j].data() + (l1 - 3), faces[j].data() + (l1 - 3), tags, true);
                lengths[j] = l1 + l2 - 3;
                firsts[j] = l1;
            }
            int best = 0;
            for (int j = 1; j < 3; ++j)
                if (lengths[j] > lengths[best])
                    best = j;
            int length = lengths[best];
            const int triangles = length - 2;
            for (int i = 0; i < triangles; ++i)
                m_Tags[faces[best][size_t(i)]] = 1;
            std::vector<uint32_t> strip(strips[best].begin(), strips[best].begin() + length);
            // The strip must start with the winding of its first triangle.
            if ((firsts[best] & 1) != 0)
            {
                if (length == 3 || length == 4)
                    std::swap(strip[1], strip[2]);
                else
                {
                    std::reverse(strip.begin(), strip.end());
                    if (((length - firsts[best]) & 1) != 0)
                    {
                        strip.insert(strip.begin(), strip.front());
                        ++length;
                    }
                }
            }
            m_Strips.push_back(std::move(strip));
            return triangles;
        }

        // One strip, the strips chained by degenerate triangles that keep each one's winding.
        void JoinStrips()
        {
            m_Joined.clear();
            for (size_t k = 0; k < m_Strips.size(); ++k)
            {
                const std::vector<uint32_t>& strip = m_Strips[k];
                size_t from = 0;
                if (k > 0)
                {
                    m_Joined.push_back(m_Strips[k - 1].back());
                    m_Joined.push_back(strip.front());
                    if ((m_Joined.size() & 1) != 0)
                    {
                        if (strip.size() > 1 && strip[0] == strip[1])
                            from = 1;
                        else
                            m_Joined.push_back(strip.front());
                    }
                }
                m_Joined.insert(m_Joined.end(), strip.begin() + std::ptrdiff_t(from), strip.end());
            }
        }

        TriangleAdjacency m_Adjacency;
        std::vector<uint8_t> m_Tags;
        std::vector<std::vector<uint32_t>> m_Strips;
        int m_TriangleCount = 0;
    };
}

int CountTrianglesInStrip(const uint16_t* strip, int count)
{
    int triangles = 0;
    for (int k = 0; k + 2 < count; ++k)
        triangles += strip[k] != strip[k + 1] && strip[k] != strip[k + 2] && strip[k + 1] != strip[k + 2];
    return triangles;
}

void Destripify(const uint16_t* strip, int count, uint16_t* out) { DestripifyInto(strip, count, out); }

void Destripify(const uint16_t* strip, int count, uint32_t* out) { DestripifyInto(strip, count, out); }

void AppendTrianglesFromStrip(const uint16_t* strip, int count, std::vector<uint32_t>& out)
{
    const size_t first = out.size();
    out.resize(first + size_t(CountTrianglesInStrip(strip, count)) * 3);
    DestripifyInto(strip, count, out.data() + first);
}

bool ConvertTrianglesToStrip(const uint32_t* indices, int count, std::vector<uint32_t>& out)
{
    Stripifier stripifier;
    if (!stripifier.Init(indices, count))
        return false;
    stripifier.Compute();
    out.swap(stripifier.m_Joined);
    return true;
}
