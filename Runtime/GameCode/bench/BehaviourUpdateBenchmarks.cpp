/*
 * Times one update pass of the behaviour manager over 10,000 behaviours, first with a single
 * execution order and then spread over 16. The behaviours link themselves into the manager through
 * their own list nodes, and their update only increments a shared counter, so the measured time is
 * mostly the manager's walk and its virtual calls.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include <benchmark/benchmark.h>

namespace
{
    int s_Updates = 0;

    class CountingBehaviour : public Behaviour
    {
        REGISTER_DERIVED_CLASS(CountingBehaviour, Behaviour, kFirstTestClassID)
    public:
        CountingBehaviour(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode), m_Node(this)
        {
        }
        void Update() override { ++s_Updates; }
        void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, order); }
        void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_Node); }
        int order = 0;

    protected:
        ~CountingBehaviour() override {}

    private:
        BehaviourListNode m_Node;
    };
    IMPLEMENT_CLASS(CountingBehaviour)

    // 10,000 behaviours on 1,000 game objects, over the given number of execution orders.
    void BM_UpdatePass10000Behaviours(benchmark::State& state)
    {
        StartObjectModelOnce([] { RegisterClassCallbacks<CountingBehaviour>(); });
        const int orders = int(state.range(0));
        std::vector<GameObject*> gameObjects;
        for (int g = 0; g < 1000; ++g)
        {
            GameObject* gameObject = NewGameObject("g");
            for (int c = 0; c < 10; ++c)
            {
                CountingBehaviour* behaviour = ProduceTyped<CountingBehaviour>();
                // Must be set before the component is added and the game object activated, because
                // AddToManager reads it on joining. With 16 orders, g = 1 and c = 7 give 17 % 16 =
                // 1, so neighbours in creation order fall into different orders; with one order
                // the result is 0 throughout.
                behaviour->order = (g * 10 + c) % orders;
                gameObject->AddComponentInternal(behaviour);
            }
            gameObject->Activate();
            gameObjects.push_back(gameObject);
        }
        GetBehaviourManager().Update(); // the first pass moves everything out of the pending lists
        for (auto _ : state)
            GetBehaviourManager().Update();
        benchmark::DoNotOptimize(s_Updates);
        state.SetItemsProcessed(state.iterations() * 10000); // behaviours updated
        for (GameObject* gameObject : gameObjects)
            DestroyGameObject(gameObject);
    }
}

BENCHMARK(BM_UpdatePass10000Behaviours)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
