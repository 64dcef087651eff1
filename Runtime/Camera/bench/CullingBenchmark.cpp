// A camera's culling pass over 100,000 renderers spread through a volume that its frustum cuts about
// in half, against a plain loop of the same plane test over the same boxes that lists the visible
// indices: nanoseconds per node.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{
    // The grid in Level's constructor is 100 x 10 x 100 and its divisors 100, 10 and 1000 are
    // written out there, so a new count needs new divisors too.
    const int kNodes = 100000;

    // A renderer of a unit box that draws nothing.
    class BoxRenderer : public Renderer
    {
        REGISTER_DERIVED_CLASS(BoxRenderer, Renderer, kFirstTestClassID)
    public:
        BoxRenderer(MemoryLabel memoryLabel, ObjectCreationMode mode) : Renderer(kRendererMesh, memoryLabel, mode) {}
        // Empty because the benchmark stops at the list of visible nodes.
        void Render(int, const ChannelAssigns&) override {}
        void UpdateLocalAABB() override
        {
            // The second vector is the half size, so the box reaches from -0.5 to 0.5. With grid
            // steps of 2, a gap of 1 stays between neighbours.
            m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5F, 0.5F, 0.5F));
        }

    protected:
        ~BoxRenderer() override {}
    };
    IMPLEMENT_CLASS(BoxRenderer)

    // The level with its renderers on a 100 x 10 x 100 grid around the origin, a camera at the grid's
    // edge looking in; made once for both benchmarks.
    struct Level
    {
        Level()
        {
            StartObjectModelOnce([] { RegisterClassCallbacks<BoxRenderer>(); });
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            SetManagerInContext(ManagerContext::kRenderManager, ProduceTyped<RenderManager>());
            SetManagerInContext(ManagerContext::kScene, ProduceTyped<Scene>());
            RenderSettings* settings = ProduceTyped<RenderSettings>();
            settings->Reset();
            SetManagerInContext(ManagerContext::kRenderSettings, settings);
            for (int i = 0; i < kNodes; ++i)
            {
                GameObject& g = CreateGameObject("box", { "Transform" });
                // Node 12345 gets x = 45 * 2 - 100 = -10, y = 3 * 2 - 10 = -4 and z = 12 * 2 - 100
                // = -76. Over all nodes x and z run from -100 to 98 and y from -10 to 8.
                g.QueryComponent<Transform>()->SetPosition(
                    Vector3f(float(i % 100) * 2 - 100, float(i / 100 % 10) * 2 - 10, float(i / 1000) * 2 - 100));
                AddComponentByName(g, "BoxRenderer");
            }
            // Has to come after the last box is placed and before the bounds are copied below,
            // because boxes is a snapshot that later moves do not reach.
            Renderer::UpdateAllRenderers();

            Matrix4x4f projection, view;
            projection.SetPerspective(60, 1.5F, 0.3F, 1000);
            view.SetTranslate(Vector3f(0, 0, -100)); // world to camera: the camera at z = 100 looks down -z
            Matrix4x4f worldToClip = projection;
            // The product is projection * view, so a world point passes through the view first.
            // The far plane at 1000 lies well behind the last row, about 200 away, so the side
            // planes do the cutting.
            worldToClip *= view;
            ExtractProjectionPlanes(worldToClip, parameters.planes);
            parameters.planeCount = 6;
            parameters.worldToClip = worldToClip;
            // The same camera as in the view matrix, which shifts z = 100 to 0. The two must be
            // changed together.
            parameters.position = Vector3f(0, 0, 100);
            const Scene& scene = *GetScenePtr();
            // Handles run from 0 without gaps, so boxes[handle] is that node's box and both
            // benchmarks test the same set.
            for (int handle = 0; handle < scene.GetNodeCount(); ++handle)
                boxes.push_back(scene.GetBounds(handle));
        }

        CullingParameters parameters;
        std::vector<AABB> boxes;
    };

    Level& GetLevel()
    {
        // Built by the first caller, before its timed loop starts, and then reused by the other
        // benchmark.
        static Level level;
        return level;
    }

    // The plain plane test: the boxes not wholly outside any plane, by index.
    void PlainVisible(const Level& level, std::vector<int>& visible)
    {
        // Keeps the capacity, so repeated calls with the same vector need no new allocation.
        visible.clear();
        for (size_t i = 0; i < level.boxes.size(); ++i)
        {
            const AABB& box = level.boxes[i];
            bool inside = true;
            // Leaves at the first plane that rejects the box.
            for (int p = 0; p < 6 && inside; ++p)
            {
                const Plane& plane = level.parameters.planes[p];
                const float distance = Dot(plane.normal, box.m_Center) + plane.distance;
                // How far the box reaches along the normal. For the normal (0.6, 0, 0.8) and half
                // sizes of 0.5 it is 0.3 + 0.4 = 0.7, so a centre at distance -0.5 gives 0.2 and
                // stays, while one at -0.8 gives -0.1 and goes.
                const float radius = std::fabs(plane.normal.x) * box.m_Extent.x +
                                     std::fabs(plane.normal.y) * box.m_Extent.y +
                                     std::fabs(plane.normal.z) * box.m_Extent.z;
                // A box that only touches the plane gives 0 and counts as inside.
                inside = distance + radius >= 0;
            }
            if (inside)
                visible.push_back(int(i));
        }
    }

    void EngineCulling(benchmark::State& state)
    {
        Level& level = GetLevel();
        Culler culler;
        VisibleNodes visible;
        for (auto _ : state)
        {
            culler.Cull(level.parameters, visible);
            // Inside the timed loop, so its cost is part of the nanoseconds per node.
            GetScenePtr()->EndFrameVisibility();
            benchmark::DoNotOptimize(visible.data());
        }
        state.counters["visible"] = double(visible.size());
        // The rate is nodes times iterations over seconds, and kInvert turns it into seconds per
        // node. At 1 ms per pass that is 0.001 / 100,000 = 10 ns.
        state.counters["ns per node"] =
            benchmark::Counter(double(kNodes),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        // The same boxes must pass as in the plain loop, or the two do different work.
        std::vector<int> plain;
        PlainVisible(level, plain);
        // Compares the two counts, and also refuses a frustum that keeps nothing or everything,
        // since such a level would not exercise the cut.
        if (plain.size() != visible.size() || plain.empty() || plain.size() == level.boxes.size())
            state.SkipWithError("the culler and the plain loop keep different boxes");
        culler.Flush();
    }

    void PlainLoop(benchmark::State& state)
    {
        Level& level = GetLevel();
        std::vector<int> visible;
        // Room for the case that all boxes pass, so push_back never reallocates while the loop is
        // timed.
        visible.reserve(level.boxes.size());
        for (auto _ : state)
        {
            PlainVisible(level, visible);
            benchmark::DoNotOptimize(visible.data());
        }
        state.counters["visible"] = double(visible.size());
        state.counters["ns per node"] =
            benchmark::Counter(double(kNodes),
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

// Both names are repeated in main for the reporter, so a renamed benchmark must be renamed there
// as well.
BENCHMARK(EngineCulling)->Name("Culling/Engine100000Nodes")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Name("Culling/PlainLoop100000Nodes")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The engine's pass is named first and the plain loop it is set against second.
    BenchmarkRatioReporter reporter("Culling/Engine100000Nodes", "Culling/PlainLoop100000Nodes", "for 100,000 nodes");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
