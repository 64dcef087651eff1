// The kit's grid path search under Mono, beside a plain A* in C# and the same plain A* in C++, on one
// 256 x 256 grid with a quarter of its cells blocked and 1,000 start and goal pairs, in one run. Each
// iteration searches every pair; the report ends with the kit's time over each plain loop's.
#include <algorithm>
#include <functional>
#include <utility>
#include "ManagedBenchHost.h"

namespace
{
    // Passed to the managed Setup and also used as the row stride in PlainSearch, so both sides
    // see the same grid.
    constexpr int kSize = 256;
    constexpr double kBlocked = 0.25;
    constexpr int kSeed = 1234;
    constexpr int kPairs = 1000;

    using bench::FindMethod;
    using bench::Invoke;

    struct Managed
    {
        MonoMethod* kit = nullptr;
        MonoMethod* plain = nullptr;
        // One byte per cell, nonzero when open, at index z * kSize + x.
        std::vector<uint8_t> cells;
        // Start and goal cell indices in turn, two entries for each pair.
        std::vector<int32_t> pairs;

        Managed()
        {
            MonoImage* image = bench::OpenAssembly(ZIRUZ_MANAGED_DIR, "GridSearchBenchManaged");
            int size = kSize, seed = kSeed, count = kPairs;
            double blocked = kBlocked;
            void* setup[] = { &size, &blocked, &seed, &count };
            // Setup runs before Cells and Pairs are read. The pointers must follow the order of
            // its signature, since nothing here checks their types.
            Invoke(FindMethod(image, "Morvask.Bench.GridSearchBench:Setup(int,double,int,int)"), setup);
            kit = FindMethod(image, "Morvask.Bench.GridSearchBench:Kit()");
            plain = FindMethod(image, "Morvask.Bench.GridSearchBench:Plain()");
            auto* bytes = reinterpret_cast<MonoArray*>(
                Invoke(FindMethod(image, "Morvask.Bench.GridSearchBench:Cells()"), nullptr));
            const uint8_t* firstCell = mono_array_addr(bytes, uint8_t, 0);
            // Copied into C++ memory, so the native search holds no pointer into the managed heap.
            cells.assign(firstCell, firstCell + mono_array_length(bytes));
            auto* ints = reinterpret_cast<MonoArray*>(
                Invoke(FindMethod(image, "Morvask.Bench.GridSearchBench:Pairs()"), nullptr));
            const int32_t* firstPair = mono_array_addr(ints, int32_t, 0);
            pairs.assign(firstPair, firstPair + mono_array_length(ints));
        }

        int64_t Run(MonoMethod* method) { return bench::InvokeLong(method, nullptr); }
    };

    Managed& Runtime()
    {
        static Managed managed;
        return managed;
    }

    // The plain A* of the C# side on the same cells: lazy insertion, stale entries skipped.
    class PlainSearch
    {
    public:
        // Keeps a reference to the cells, which must outlive the search. The stamps start at 0 and
        // the first search is number 1, so no cell looks visited at first.
        explicit PlainSearch(const std::vector<uint8_t>& open) : m_Open(open), m_G(open.size()), m_Stamp(open.size()) {}

        int64_t Run(int start, int goal)
        {
            // A new number makes every older entry of m_G stale at once, which saves clearing
            // 65,536 cells for each pair.
            ++m_Search;
            m_Heap.clear();
            m_G[start] = 0;
            m_Stamp[start] = m_Search;
            Push(Estimate(start, goal), start);
            while (!m_Heap.empty())
            {
                // With std::greater the smallest key comes out first; equal keys are ordered by
                // cell index.
                std::pop_heap(m_Heap.begin(), m_Heap.end(), std::greater<>());
                auto [key, cell] = m_Heap.back();
                m_Heap.pop_back();
                // Tested when the cell is taken out, not when it is pushed, because a cheaper way
                // to the goal may still turn up in between.
                if (cell == goal)
                    return m_G[cell];
                // The key less the estimate is the cost at the time of the push. If a cell was
                // pushed at 2000 and later reached for 1414, the older entry gives 2000 > 1414 and
                // is skipped.
                if (key - Estimate(cell, goal) > m_G[cell])
                    continue;
                int links = Links(cell);
                for (int i = 0; i < 8; ++i)
                {
                    if ((links & (1 << i)) == 0)
                        continue;
                    // Links has already ruled out steps off the grid, so the index can't wrap into
                    // a neighbouring row. Directions 0 to 3 are straight and cost 1000, 4 to 7 are
                    // diagonal and cost 1414.
                    int next = cell + kDz[i] * kSize + kDx[i];
                    int64_t cost = m_G[cell] + (i < 4 ? 1000 : 1414);
                    // The stamp is tested first, because m_G of a cell not yet reached in this
                    // search holds an older search's cost.
                    if (m_Stamp[next] != m_Search || cost < m_G[next])
                    {
                        m_Stamp[next] = m_Search;
                        m_G[next] = cost;
                        Push(cost + Estimate(next, goal), next);
                    }
                }
            }
            return -1;
        }

    private:
        // The order matters to Links: diagonal 4 + i lies between straight directions i and (i +
        // 1) % 4. For i = 0, (0, -1) and (1, 0) enclose (1, -1).
        static constexpr int kDx[8] = { 0, 1, 0, -1, 1, 1, -1, -1 };
        static constexpr int kDz[8] = { -1, 0, 1, 0, -1, 1, 1, -1 };

        // The bounds come before the look-up; without them x = -1 in row 1 would read cell 255,
        // the end of row 0.
        bool Open(int x, int z) const { return x >= 0 && z >= 0 && x < kSize && z < kSize && m_Open[z * kSize + x]; }

        int Links(int cell) const
        {
            int x = cell % kSize, z = cell / kSize, links = 0;
            for (int i = 0; i < 4; ++i)
                links |= Open(x + kDx[i], z + kDz[i]) ? 1 << i : 0;
            for (int i = 0; i < 4; ++i)
            {
                // A diagonal needs its own cell open and at least one of the two straight
                // neighbours beside it, so a path may pass one blocked corner but not squeeze
                // between two. The straight bits must all be set before this loop reads them.
                if ((links & (1 << i | 1 << ((i + 1) % 4))) != 0 && Open(x + kDx[4 + i], z + kDz[4 + i]))
                    links |= 1 << (4 + i);
            }
            return links;
        }

        // The longer distance plus 0.4 of the shorter. For 3 by 1 cells that is 3400, against a
        // real cost of 2 * 1000 + 1414 = 3414; staying at or below the real cost keeps the paths
        // found the cheapest.
        static int64_t Estimate(int cell, int goal)
        {
            int64_t dx = std::abs(cell % kSize - goal % kSize) * 1000LL;
            int64_t dz = std::abs(cell / kSize - goal / kSize) * 1000LL;
            return (dz < dx ? 10 * dx + 4 * dz : 10 * dz + 4 * dx) / 10;
        }

        void Push(int64_t key, int cell)
        {
            m_Heap.emplace_back(key, cell);
            std::push_heap(m_Heap.begin(), m_Heap.end(), std::greater<>());
        }

        const std::vector<uint8_t>& m_Open;
        std::vector<int64_t> m_G;
        std::vector<int> m_Stamp;
        std::vector<std::pair<int64_t, int>> m_Heap;
        int m_Search = 0;
    };

    // Every case must find paths of the same total cost, the first measured one's.
    int64_t g_ReferenceCost = -1;

    void Report(benchmark::State& state, int64_t cost)
    {
        // A negative value means that no case has reported yet. The total depends only on the
        // pairs, so repeated runs must match it too.
        if (g_ReferenceCost < 0)
            g_ReferenceCost = cost;
        if (cost != g_ReferenceCost)
            state.SkipWithError("the searches disagree on the paths' costs");
        // The library multiplies by the iterations and divides by the time: 1,000 pairs in 10 ms
        // an iteration show as 100,000 paths a second.
        state.counters["paths/s"] =
            benchmark::Counter(static_cast<double>(kPairs), benchmark::Counter::kIsIterationInvariantRate);
    }

    void PlainCpp(benchmark::State& state)
    {
        Managed& m = Runtime();
        // Built before the loop, so allocating its arrays isn't timed; the stamps let one object
        // serve every pair and iteration.
        PlainSearch search(m.cells);
        int64_t cost = 0;
        for (auto _ : state)
        {
            // Starts again in each iteration; otherwise the total would grow with the iteration
            // count and Report would see a mismatch.
            cost = 0;
            for (size_t p = 0; p < m.pairs.size(); p += 2)
                cost += search.Run(m.pairs[p], m.pairs[p + 1]);
        }
        Report(state, cost);
    }

    void PlainMono(benchmark::State& state)
    {
        Managed& m = Runtime();
        int64_t cost = 0;
        for (auto _ : state)
            cost = m.Run(m.plain);
        Report(state, cost);
    }

    void KitMono(benchmark::State& state)
    {
        Managed& m = Runtime();
        int64_t cost = 0;
        for (auto _ : state)
            cost = m.Run(m.kit);
        Report(state, cost);
    }
}

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("GridSearch/plain/cpp", PlainCpp)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridSearch/plain/mono", PlainMono)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GridSearch/kit/mono", KitMono)->Unit(benchmark::kMillisecond);
    // The names must equal the registered ones exactly, as the reporter leaves out a ratio when
    // either name has no result.
    bench::RatioReporter reporter("the kit's search over each plain loop, CPU time for the same paths",
                                  { { "GridSearch/kit/mono", "GridSearch/plain/mono" },
                                    { "GridSearch/kit/mono", "GridSearch/plain/cpp" } });
    return bench::Run(argc, argv, reporter);
}
