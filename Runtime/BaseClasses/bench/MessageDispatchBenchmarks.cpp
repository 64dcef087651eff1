/*
 * Measures sending one message to many game objects whose components handle it only in part.
 * ListeningComponent registers a handler that just counts, so the time is mostly that of finding
 * and calling handlers. The objects are built before the timed loop and destroyed after it.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>

namespace
{
    int s_Delivered = 0;

    // Handles OnLayersChanged; the plain Transform beside it handles nothing.
    class ListeningComponent : public Component
    {
        REGISTER_DERIVED_CLASS(ListeningComponent, Component, kFirstTestClassID)
    public:
        ListeningComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
        static void InitializeClass()
        {
            // The lambda captures nothing; the count therefore lives in a namespace variable.
            GameObject::RegisterMessageHandler(kClassID, kLayersChanged,
                                               [](Object*, int, MessageData&) { ++s_Delivered; });
        }

    protected:
        ~ListeningComponent() override {}
    };
    IMPLEMENT_CLASS(ListeningComponent)

    // 10,000 components on 1,000 game objects, every other one a listener.
    void BM_SendMessageTo10000Components(benchmark::State& state)
    {
        StartObjectModelOnce([] { RegisterClassCallbacks<ListeningComponent>(); });
        std::vector<GameObject*> gameObjects;
        for (int g = 0; g < 1000; ++g)
        {
            GameObject* gameObject = NewGameObject("g");
            for (int c = 0; c < 10; ++c)
            {
                // Odd positions listen, so each object has five listeners and one pass makes 5,000
                // deliveries.
                if (c % 2)
                    AddNewComponent<ListeningComponent>(*gameObject);
                else
                    gameObject->AddComponentInternal(static_cast<Component*>(Object::Produce(kTransformClassID)));
            }
            gameObject->Activate();
            gameObjects.push_back(gameObject);
        }
        // Drops anything counted during set-up.
        s_Delivered = 0;
        for (auto _ : state)
            for (GameObject* gameObject : gameObjects)
            {
                MessageData none;
                gameObject->SendMessageAny(kLayersChanged, none);
            }
        benchmark::DoNotOptimize(s_Delivered);
        // Must equal objects times components above, 1,000 * 10; Transforms count too, although
        // they handle nothing.
        state.SetItemsProcessed(state.iterations() * 10000); // components visited
        for (GameObject* gameObject : gameObjects)
            DestroyGameObject(gameObject);
    }
}

BENCHMARK(BM_SendMessageTo10000Components)->Unit(benchmark::kMicrosecond);
