/*
 * Measures the time per transform for reading world matrices, with caches cleared and with caches
 * filled, and for sending a change message through a subtree. Each benchmark starts the object
 * model, builds a Scene of 10,000 transforms before the timed loop and reports through an inverted
 * rate counter. The scene's destructor then destroys its game objects, so runs share only the
 * started object model and the s_Heard count.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <benchmark/benchmark.h>

namespace
{
    const int kTransformCount = 10000;
    int s_Heard = 0;

    class ListeningComponent : public Component
    {
        REGISTER_DERIVED_CLASS(ListeningComponent, Component, kFirstTestClassID)
    public:
        ListeningComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
        static void InitializeClass()
        {
            // The handler does nothing but count, so the listening run measures delivery and not
            // the work of a receiver.
            GameObject::RegisterMessageHandler(
                kClassID, kTransformChanged, [](Object*, int, MessageData&) { ++s_Heard; }, kMessageInt);
        }

    protected:
        ~ListeningComponent() override {}
    };
    IMPLEMENT_CLASS(ListeningComponent)

    void Start()
    {
        StartObjectModelOnce([] { RegisterClassCallbacks<ListeningComponent>(); });
    }

    struct Scene
    {
        std::vector<GameObject*> gameObjects;
        std::vector<Transform*> transforms;
        std::vector<Transform*> roots;

        Transform* Add(Transform* parent, bool listening)
        {
            GameObject* gameObject = NewGameObject("t");
            gameObjects.push_back(gameObject);
            Transform* t = AddNewComponent<Transform>(*gameObject);
            // A turn of about 0.1 radians around y, with an offset and a scale, so no part of the
            // matrix product is an identity. The scale stays close to one because it multiplies
            // down a chain: 1.01 to the 40th is only about 1.49.
            t->SetLocalTRS(Vector3f(0.5F, 1, 0), Quaternionf(0, 0.0499792F, 0, 0.99875F),
                           Vector3f(1.01F, 1.01F, 1.01F));
            if (listening)
                AddNewComponent<ListeningComponent>(*gameObject);
            if (parent != nullptr)
                t->SetParent(parent, 0);
            else
                roots.push_back(t);
            transforms.push_back(t);
            return t;
        }
        ~Scene()
        {
            for (GameObject* gameObject : gameObjects)
                DestroyGameObject(gameObject);
        }
    };

    // 10,000 transforms in chains of the given depth.
    void MakeChains(Scene& scene, int depth)
    {
        // Depth must be at least 1, or the outer loop would add nothing and never end. Depth 40
        // gives 250 chains; a depth that does not divide 10,000 leaves the last chain shorter,
        // because the inner loop checks the total too.
        while (int(scene.transforms.size()) < kTransformCount)
        {
            Transform* parent = nullptr;
            for (int d = 0; d < depth && int(scene.transforms.size()) < kTransformCount; ++d)
                parent = scene.Add(parent, false);
        }
    }

    void BM_WorldMatrixCold(benchmark::State& state)
    {
        Start();
        Scene scene;
        MakeChains(scene, int(state.range(0)));
        Matrix4x4f m;
        for (auto _ : state)
        {
            // Clearing has to happen in every iteration, so its cost is part of the reported
            // figure.
            for (Transform* root : scene.roots)
                root->InvalidateCacheRecursive();
            // Leaves last, so each chain is filled from the first transform that asks.
            for (auto i = scene.transforms.rbegin(); i != scene.transforms.rend(); ++i)
                benchmark::DoNotOptimize((*i)->GetLocalToWorldMatrix(m));
        }
        // The inverted rate is elapsed time divided by transforms handled: 1,000 iterations in 0.1
        // s cover 10,000,000 transforms, which gives 10 ns each.
        state.counters["ns/transform"] = benchmark::Counter(double(state.iterations()) * kTransformCount,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_WorldMatrixCold)->Arg(1)->Arg(5)->Arg(20)->Arg(40);

    void BM_WorldMatrixCached(benchmark::State& state)
    {
        Start();
        Scene scene;
        MakeChains(scene, int(state.range(0)));
        Matrix4x4f m;
        // Fills every cache before timing starts, so the loop below measures only repeated reads.
        for (Transform* t : scene.transforms)
            t->GetLocalToWorldMatrix(m);
        for (auto _ : state)
            for (Transform* t : scene.transforms)
                benchmark::DoNotOptimize(t->GetLocalToWorldMatrix(m));
        state.counters["ns/transform"] = benchmark::Counter(double(state.iterations()) * kTransformCount,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_WorldMatrixCached)->Arg(1)->Arg(5)->Arg(20)->Arg(40);

    // A subtree of 10,000 transforms, ten children per node; with listeners on every game object or on none.
    void BM_SendTransformChanged(benchmark::State& state)
    {
        Start();
        const bool listening = state.range(0) != 0;
        Scene scene;
        Transform* root = scene.Add(nullptr, listening);
        // Transform i hangs under (i - 1) / 10: 1 to 10 go under the root, 11 under 1 and 9,999
        // under 999. The parent's index is always lower, so it already exists.
        for (int i = 1; i < kTransformCount; ++i)
            scene.Add(scene.transforms[(i - 1) / 10], listening);
        for (auto _ : state)
            root->SendTransformChanged(kPositionChanged);
        benchmark::DoNotOptimize(s_Heard);
        state.counters["ns/transform"] = benchmark::Counter(double(state.iterations()) * kTransformCount,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(BM_SendTransformChanged)->Arg(0)->Arg(1);
}
