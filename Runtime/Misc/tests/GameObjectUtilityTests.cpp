/*
 * Checks how game objects and their components are made, found, messaged and destroyed, and which
 * additions and removals are refused. Two test components look on from the inside: one writes
 * warnings, messages and destruction into a shared list of lines, the other counts events and runs
 * a test's action once in the middle of one. Through that action the tests destroy or move objects
 * while the hierarchy is still being walked. Script components go by a rules object that the
 * fixture clears around each test. Game objects are remembered by ID, so clean-up skips those
 * already destroyed.
 */
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace
{
    typedef std::vector<std::string> Lines;

    // One list for the whole program, built on the first call. Components write to it from their
    // destructors too, so lines from one test's clean-up are still there when the next begins.
    Lines& Events()
    {
        static Lines events;
        return events;
    }

    // Records when it is warned, destroyed and messaged.
    class RecordingComponent : public Component
    {
        REGISTER_DERIVED_CLASS(RecordingComponent, Component, kFirstTestClassID)
    public:
        RecordingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
        void WillDestroyComponent() override
        {
            // Kept here because the destructor can no longer ask: by then the component may have
            // lost its game object.
            m_Label = GetName();
            Events().push_back("warn " + m_Label);
        }
        static void InitializeClass()
        {
            // The handler gets the receiver as a plain Object; the cast holds because it is
            // registered for this class ID. It takes an int message, so senders pass
            // MessageData::Int.
            GameObject::RegisterMessageHandler(
                kClassID, kLevelWasLoaded,
                [](Object* receiver, int, MessageData&) {
                    Events().push_back("level " + static_cast<Component*>(receiver)->GetName());
                },
                kMessageInt);
        }

    protected:
        // Without a warning before it the label is still empty, and the line reads "destroy " with
        // nothing after it.
        ~RecordingComponent() override { Events().push_back("destroy " + m_Label); }

    private:
        std::string m_Label; // the game object's name, kept when it is warned
    };
    IMPLEMENT_CLASS(RecordingComponent)

    // Counts the events its game object hears and runs a test's action once on the chosen one, as a
    // script that destroys or re-parents things from a message handler, OnEnable, OnDisable or
    // OnDestroy would.
    class HookComponent : public Component
    {
        REGISTER_DERIVED_CLASS(HookComponent, Component, kFirstTestClassID + 1)
    public:
        enum Event
        {
            kOnTransformChanged,
            kOnLayersChanged,
            kOnAwake,
            kOnDeactivate,
            kOnWillDestroy,
            kOnDidAddComponent,
            // Sizes the counters and also serves as the chosen event while none is hooked.
            kEventCount
        };

        HookComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
        void AwakeAfterLoad(AwakeFromLoadMode mode) override
        {
            // The base goes first, because the action that Hear may run can destroy this
            // component.
            Component::AwakeAfterLoad(mode);
            Hear(kOnAwake);
        }
        void Deactivate(DeactivateOperation) override { Hear(kOnDeactivate); }
        void WillDestroyComponent() override { Hear(kOnWillDestroy); }
        static void InitializeClass()
        {
            GameObject::RegisterMessageHandler(
                kClassID, kTransformChanged,
                [](Object* receiver, int, MessageData&) {
                    static_cast<HookComponent*>(receiver)->Hear(kOnTransformChanged);
                },
                kMessageInt);
            GameObject::RegisterMessageHandler(kClassID, kLayersChanged, [](Object* receiver, int, MessageData&) {
                static_cast<HookComponent*>(receiver)->Hear(kOnLayersChanged);
            });
            GameObject::RegisterMessageHandler(
                kClassID, kDidAddComponent,
                [](Object* receiver, int, MessageData&) {
                    static_cast<HookComponent*>(receiver)->Hear(kOnDidAddComponent);
                },
                kMessageComponent);
        }

        // Holds one action at a time; a second call replaces the first, even if that has not run.
        void Hook(Event event, std::function<void()> action)
        {
            m_Event = event;
            m_Action = std::move(action);
        }
        int Heard(Event event) const { return m_Heard[event]; }
        // Adding a component raises events of its own; forgetting them lets a test count from
        // zero.
        void ForgetHeard() { m_Heard.fill(0); }

    protected:
        ~HookComponent() override {}

    private:
        // Counts first, so that an event is counted whether or not it is the chosen one. Events
        // raised by the action itself find no action left and are just counted, which is what
        // makes it run once.
        void Hear(Event event)
        {
            ++m_Heard[event];
            if (event != m_Event || !m_Action)
                return;
            // The action may destroy this component.
            std::function<void()> action = std::move(m_Action);
            // A moved-from std::function is valid but need not be empty, so it is emptied by hand.
            // After the action starts, no member may be touched any more.
            m_Action = nullptr;
            action();
        }

        std::array<int, kEventCount> m_Heard {};
        Event m_Event = kEventCount;
        std::function<void()> m_Action;
    };
    IMPLEMENT_CLASS(HookComponent)

    // Stands in for the script runtime: every script is a class "Player" that requires an
    // AudioSource, except scripts listed as refused.
    class FakeScriptRules : public ScriptComponentRules
    {
    public:
        std::string CheckScriptCanBeAdded(Object& script) override
        {
            return refused.count(&script) ? "Can't add script behaviour Player. The script class can't be abstract!"
                                          : "";
        }
        // Adds a source just when there is none, so a second script shares the first one's.
        void AddRequiredComponents(GameObject& gameObject, Object&) override
        {
            if (gameObject.CountDerivedComponents(kAudioSourceClassID) == 0)
                AddComponent(gameObject, kAudioSourceClassID);
        }
        void AssignScript(Component& component, Object& script) override { scripts[&component] = &script; }
        // Knows a class by the script of a component that already has one, so a test has to add a
        // script component by its script before it adds one by name.
        Object* FindScriptByClassName(const std::string& name) override
        {
            return name == "Player" && !scripts.empty() ? scripts.begin()->second : nullptr;
        }
        bool Requires(Component&, Component& component) override
        {
            return Object::IsDerivedFrom(component, kAudioSourceClassID);
        }
        // Looking up with [] files an unknown component under a null script, so two components
        // without a script count as the same class.
        bool HasSameScriptClass(Component& a, Component& b) override { return scripts[&a] == scripts[&b]; }
        bool IsInstanceOfScript(Component& component, Object& script) override
        {
            return scripts[&component] == &script;
        }
        bool IsBeingDestroyed(Component&) override { return false; }
        std::string GetScriptClassName(Component&) override { return "Player"; }
        std::string GetScriptName(Component&) override { return "Player"; }

        std::map<Component*, Object*> scripts;
        std::set<Object*> refused;
    };

    const TestClassRegistration s_Classes([] {
        RegisterClassCallbacks<RecordingComponent>();
        RegisterClassCallbacks<HookComponent>();
    });

    class GameObjectUtilityTest : public testing::Test
    {
    protected:
        // The class set-up installs the script runtime's rules; each test starts without a runtime.
        void SetUp() override
        {
            Events().clear();
            SetScriptComponentRules(nullptr);
        }
        // The rules stay in place until the game objects and scripts are gone, then they are taken
        // out because m_Rules dies with the fixture. A game object destroyed by a test, or along
        // with its parent, is no longer found by its ID and is skipped.
        void TearDown() override
        {
            for (int instanceID : m_Made)
                if (GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(instanceID)))
                    DestroyGameObjectHierarchy(*gameObject);
            for (Object* script : m_Scripts)
                Object::DestroyAndUnregister(script);
            SetScriptComponentRules(nullptr);
        }

        GameObject& Make(const std::string& name, std::initializer_list<const char*> components = { "Transform" })
        {
            GameObject& gameObject = CreateGameObject(name, components);
            m_Made.push_back(gameObject.GetInstanceID());
            return gameObject;
        }

        // A recording game object under the parent.
        GameObject& MakeChild(const std::string& name, GameObject& parent)
        {
            // Not remembered for clean-up: the child goes when its parent's hierarchy is
            // destroyed.
            GameObject& child = CreateGameObject(name, { "Transform" });
            AddComponent(child, RecordingComponent::kClassID);
            child.QueryComponent<Transform>()->SetParent(parent.QueryComponent<Transform>());
            return child;
        }

        HookComponent& AddHook(GameObject& gameObject)
        {
            HookComponent& hook = *static_cast<HookComponent*>(AddComponent(gameObject, HookComponent::kClassID));
            hook.ForgetHeard();
            return hook;
        }

        Object* MakeScript()
        {
            m_Scripts.push_back(Object::Produce(kMonoScriptClassID));
            return m_Scripts.back();
        }

        std::vector<int> m_Made;
        std::vector<Object*> m_Scripts;
        FakeScriptRules m_Rules;
    };

    // Goes by ID, because a pointer to a destroyed object must not be followed.
    bool IsAlive(int instanceID) { return FindLoadedObjectByInstanceID(instanceID) != nullptr; }
}

TEST_F(GameObjectUtilityTest, RequirementTablesCoverDerivedClasses)
{
    EXPECT_EQ(std::vector<int> { Rigidbody::kClassID }, GetRequiredComponentClasses(HingeJoint::kClassID));
    EXPECT_EQ(std::vector<int> { Transform::kClassID }, GetRequiredComponentClasses(MeshRenderer::kClassID));
    // A requirement may be a class too general to create, here the audio behaviour; another test
    // below shows how adding then fails.
    EXPECT_EQ(std::vector<int> { kAudioBehaviourClassID }, GetRequiredComponentClasses(kAudioEchoFilterClassID));
    EXPECT_TRUE(GetRequiredComponentClasses(Transform::kClassID).empty());
    EXPECT_TRUE(IsMultipleAllowed(HingeJoint::kClassID));
    EXPECT_TRUE(IsMultipleAllowed(kAudioSourceClassID));
    // The permission is kept per class: HingeJoint has it while SpringJoint and the general Joint
    // do not.
    EXPECT_FALSE(IsMultipleAllowed(SpringJoint::kClassID));
    EXPECT_FALSE(IsMultipleAllowed(Joint::kClassID));
}

TEST_F(GameObjectUtilityTest, AJointBringsItsRigidBodyAndUniqueComponentsStayUnique)
{
    GameObject& body = Make("body");
    // Index 0 is the transform, 1 the rigid body that the joint needs and 2 the hinge itself:
    // requirements are added before the component that asks for them.
    Component* hinge = AddComponent(body, HingeJoint::kClassID);
    ASSERT_NE(nullptr, hinge);
    ASSERT_EQ(3, body.GetComponentCount());
    EXPECT_EQ(Rigidbody::kClassID, body.GetComponentClassIDAtIndex(1));
    EXPECT_EQ(hinge, body.GetComponentPtrAtIndex(2));
    EXPECT_NE(nullptr, AddComponent(body, HingeJoint::kClassID));

    std::string error;
    EXPECT_EQ(nullptr, AddComponent(body, Rigidbody::kClassID, nullptr, &error));
    EXPECT_EQ("Can't add component 'Rigidbody' to body because such a component is already added to the game object!",
              error);
    // Only components of the same class or a derived one count: hinges do not stop a spring.
    EXPECT_NE(nullptr, AddComponent(body, SpringJoint::kClassID));
    EXPECT_EQ(nullptr, AddComponent(body, SpringJoint::kClassID, nullptr, &error));
    EXPECT_EQ("Can't add component 'SpringJoint' to body because such a component is already added to the game "
              "object!",
              error);
    EXPECT_EQ(nullptr, AddComponent(body, Material::kClassID, nullptr, &error));
    EXPECT_EQ("Can't add component because 'Material' is not derived from Component.", error);
}

TEST_F(GameObjectUtilityTest, AbstractRequirementsAndClassesAreRefused)
{
    GameObject& bare = Make("bare", {});
    LogCapture log;
    // A marker: a missing requirement is reported in the log and leaves the error string alone,
    // whereas the refusal of the abstract Collider below fills the string.
    std::string error = "untouched";
    EXPECT_EQ(nullptr, AddComponent(bare, kAudioLowPassFilterClassID, nullptr, &error));
    EXPECT_EQ("untouched", error);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game "
              "object 'bare' first.",
              log.Entries()[0].message);
    EXPECT_EQ(kLogError, log.Entries()[0].mode);

    EXPECT_EQ(nullptr, AddComponent(bare, Collider::kClassID, nullptr, &error));
    EXPECT_EQ("Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived "
              "from 'Collider' instead.",
              error);
    ASSERT_EQ(1, bare.GetComponentCount());
    EXPECT_EQ(Transform::kClassID, bare.GetComponentClassIDAtIndex(0));
}

TEST_F(GameObjectUtilityTest, AddingByName)
{
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    // The namespace in front is optional, and the error texts below name the class without it.
    EXPECT_NE(nullptr, dynamic_object_cast<Rigidbody>(AddComponentByName(a, "VarurIzorov.Rigidbody")));
    EXPECT_NE(nullptr, dynamic_object_cast<Rigidbody>(AddComponentByName(b, "Rigidbody")));
    std::string error;
    EXPECT_EQ(nullptr, AddComponentByName(a, "Rigidbody", &error));
    EXPECT_NE(std::string::npos, error.find("already added"));
    EXPECT_EQ(nullptr, AddComponentByName(a, "NoSuchThing", &error));
    EXPECT_EQ("Can't add component because class 'NoSuchThing' doesn't exist!", error);
    EXPECT_EQ(nullptr, AddComponentByName(a, "VarurIzorov.Mesh", &error));
    EXPECT_EQ("Can't add component because 'Mesh' is not derived from Component.", error);
}

TEST_F(GameObjectUtilityTest, CreatedGameObjectsAreActiveWithTheirComponents)
{
    LogCapture log;
    // An unknown name is logged and passed over; the components named beside it are still made, so
    // two are left.
    GameObject& made = Make("made", { "Transform", "Rigidbody", "Nope" });
    EXPECT_TRUE(made.IsActive());
    EXPECT_EQ("made", made.GetName());
    ASSERT_EQ(2, made.GetComponentCount());
    EXPECT_TRUE(made.GetComponentPtrAtIndex(1)->IsActive());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Can't add component because class 'Nope' doesn't exist!", log.Entries()[0].message);

    GameObject& hidden = CreateGameObjectWithHideFlags("hidden", false, kHideFlagsDontSave, { "Transform" });
    m_Made.push_back(hidden.GetInstanceID());
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(kHideFlagsDontSave, hidden.GetComponentPtrAtIndex(0)->GetHideFlags());
}

TEST_F(GameObjectUtilityTest, RemovalIsRefusedWhileSomethingDependsOnTheComponent)
{
    GameObject& body = Make("body");
    AddComponent(body, HingeJoint::kClassID);
    Component& transform = *body.GetComponentPtrAtIndex(0);
    Component& rigidbody = *body.GetComponentPtrAtIndex(1);
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(rigidbody, &error));
    EXPECT_EQ("Can't remove Rigidbody because HingeJoint depends on it", error);
    EXPECT_FALSE(CanRemoveComponent(transform, &error));
    EXPECT_EQ("Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on the "
              "game object instead. Destroying the transform component is not allowed.",
              error);
    EXPECT_TRUE(CanRemoveComponent(*body.GetComponentPtrAtIndex(2), &error));
    // Success also clears the string, which still held the refusal from the call before.
    EXPECT_EQ("", error);

    LogCapture log;
    const int rigidbodyID = rigidbody.GetInstanceID();
    DestroyObjectImmediately(&rigidbody);
    DestroyObjectImmediately(&transform);
    EXPECT_TRUE(IsAlive(rigidbodyID));
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Can't remove Rigidbody because HingeJoint depends on it", log.Entries()[0].message);
    EXPECT_EQ(rigidbodyID, log.Entries()[0].instanceID);

    // The second argument overrides the dependency check, so the hinge stays without its body:
    // three components become two.
    DestroyObjectImmediately(&rigidbody, true);
    EXPECT_FALSE(IsAlive(rigidbodyID));
    EXPECT_EQ(2, body.GetComponentCount());
}

TEST_F(GameObjectUtilityTest, ScriptComponentsThroughTheRuntimesRules)
{
    GameObject& player = Make("player");
    std::string error;
    Object* script = MakeScript();
    // No rules are installed yet, so no script can be resolved, not even a valid one.
    EXPECT_EQ(nullptr, AddComponent(player, kMonoBehaviourClassID, script, &error));
    EXPECT_EQ("Can't add script behaviour because the script couldn't be found.", error);

    FakeScriptRules& rules = m_Rules;
    SetScriptComponentRules(&rules);
    Component* behaviour = AddComponent(player, kMonoBehaviourClassID, script, &error);
    ASSERT_NE(nullptr, behaviour);
    ASSERT_EQ(3, player.GetComponentCount());
    Component& audio = *player.GetComponentPtrAtIndex(1);
    EXPECT_EQ(kAudioSourceClassID, audio.GetClassID());
    EXPECT_EQ(behaviour, GetComponentByClassOrScript(player, kMonoBehaviourClassID, script));
    EXPECT_EQ(&audio, GetComponentByClassOrScript(player, kAudioBehaviourClassID, nullptr));
    EXPECT_EQ("Player (Script)", GetComponentDisplayName(*behaviour));
    EXPECT_EQ("player (Player)", GetObjectDescription(behaviour));

    EXPECT_FALSE(CanRemoveComponent(audio, &error));
    EXPECT_EQ("Can't remove AudioSource because Player (Script) depends on it", error);
    // With a second source the requirement is still met after the first goes.
    Component* second = AddComponentByName(player, "AudioSource");
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(CanRemoveComponent(audio, &error));
    // Found by name because the fake rules know "Player" from the component added above.
    EXPECT_NE(nullptr, AddComponentByName(player, "Player"));

    Object* refused = MakeScript();
    rules.refused.insert(refused);
    EXPECT_EQ(nullptr, AddComponent(player, kMonoBehaviourClassID, refused, &error));
    EXPECT_EQ("Can't add script behaviour Player. The script class can't be abstract!", error);
}

TEST_F(GameObjectUtilityTest, AnAddedScriptComponentIsBoundToItsScriptBeforeItsGameObjectHearsOfIt)
{
    SetScriptComponentRules(&m_Rules);
    // The audio source is there from the start, so the rules add none and the hook hears of one
    // new component, the script's.
    GameObject& player = Make("player", { "Transform", "AudioSource" });
    HookComponent& hook = AddHook(player);
    std::map<Component*, Object*> boundWhenHeard;
    // Copies the bindings at the moment of the message; if the script were assigned after it, the
    // copy would be empty.
    hook.Hook(HookComponent::kOnDidAddComponent, [&] { boundWhenHeard = m_Rules.scripts; });
    Object* script = MakeScript();
    Component* behaviour = AddComponent(player, kMonoBehaviourClassID, script);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(hook.Heard(HookComponent::kOnDidAddComponent), 1);
    EXPECT_EQ(boundWhenHeard, (std::map<Component*, Object*> { { behaviour, script } }));
}

TEST_F(GameObjectUtilityTest, DestroyingAHierarchyWarnsParentsFirstAndDestroysChildrenFirst)
{
    GameObject& holder = Make("holder");
    GameObject& a = CreateGameObject("a", { "Transform" });
    AddComponent(a, RecordingComponent::kClassID);
    a.QueryComponent<Transform>()->SetParent(holder.QueryComponent<Transform>());
    GameObject& b = MakeChild("b", a);
    MakeChild("c", a);
    MakeChild("d", b);
    Events().clear();

    // The tree is a with the children b and c, and d below b. Warnings run top down, a b d c, all
    // of them before the first destruction; destruction runs bottom up, d b c a, so that no parent
    // goes before its children.
    DestroyObjectImmediately(&a);
    EXPECT_EQ((Lines { "warn a", "warn b", "warn d", "warn c", "destroy d", "destroy b", "destroy c", "destroy a" }),
              Events());
    EXPECT_EQ(0, holder.QueryComponent<Transform>()->GetChildrenCount());
}

namespace
{
    // A walk over a hierarchy that calls out to components, and the event its callout raises.
    struct HierarchyWalkCase
    {
        const char* name;
        // Has to be an event that the walk raises in a HookComponent, or the action never runs.
        HookComponent::Event event;
        std::function<void(GameObject& root)> walk;
    };

    void MoveRoot(GameObject& root) { root.QueryComponent<Transform>()->SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F)); }

    void BroadcastLayersChanged(GameObject& root)
    {
        // This message carries no value, which is why its handler is registered without a
        // parameter type.
        MessageData none;
        root.QueryComponent<Transform>()->BroadcastMessageAny(kLayersChanged, none);
    }

    const HierarchyWalkCase kWalksThatCallOut[] = {
        { "transform change", HookComponent::kOnTransformChanged, &MoveRoot },
        { "broadcast", HookComponent::kOnLayersChanged, &BroadcastLayersChanged },
        { "deactivation", HookComponent::kOnDeactivate, [](GameObject& root) { root.SetActive(false); } },
        { "activation", HookComponent::kOnAwake, [](GameObject& root) { root.SetActive(true); } },
    };
}

TEST_F(GameObjectUtilityTest, ACallbackMayDestroyALaterSiblingInTheMiddleOfAWalk)
{
    std::vector<HierarchyWalkCase> cases(std::begin(kWalksThatCallOut), std::end(kWalksThatCallOut));
    // Added for this test alone, as the root and everything under it are gone afterwards, which
    // the other tests do not expect.
    cases.push_back({ "destroy warning", HookComponent::kOnWillDestroy,
                      [](GameObject& root) { DestroyObjectImmediately(&root); } });
    for (const HierarchyWalkCase& walk : cases)
    {
        SCOPED_TRACE(walk.name);
        GameObject& root = Make("root");
        // a comes before b among the root's children, so the walk is at a when b, still to be
        // visited, disappears together with its child c.
        GameObject& a = MakeChild("a", root);
        GameObject& b = MakeChild("b", root);
        GameObject& c = MakeChild("c", b);
        const int aID = a.GetInstanceID(), bID = b.GetInstanceID(), cID = c.GetInstanceID();
        AddHook(a).Hook(walk.event, [&b] { DestroyObjectImmediately(&b); });
        Events().clear();

        walk.walk(root);
        EXPECT_FALSE(IsAlive(bID));
        EXPECT_FALSE(IsAlive(cID));
        // Once each: when the root is being destroyed as well, the outer destruction must not
        // repeat what the callback has done.
        EXPECT_EQ(1, std::count(Events().begin(), Events().end(), "destroy b"));
        EXPECT_EQ(1, std::count(Events().begin(), Events().end(), "destroy c"));
        if (walk.event == HookComponent::kOnWillDestroy)
            EXPECT_FALSE(IsAlive(aID));
        else
        {
            ASSERT_TRUE(IsAlive(aID));
            Transform& rootTransform = *root.QueryComponent<Transform>();
            ASSERT_EQ(1, rootTransform.GetChildrenCount());
            EXPECT_EQ(a.QueryComponent<Transform>(), &rootTransform.GetChild(0));
        }
    }
}

TEST_F(GameObjectUtilityTest, ACallbackMayDestroyItsOwnGameObject)
{
    // The walks run over the parent; these run on the game object alone.
    const HierarchyWalkCase alone[] = {
        { "message", HookComponent::kOnLayersChanged, [](GameObject& self) { self.SetLayer(3); } },
        { "single deactivation", HookComponent::kOnDeactivate,
          [](GameObject& self) { self.Deactivate(kPlainDeactivate); } },
        { "single activation", HookComponent::kOnAwake,
          [](GameObject& self) {
              // The game object starts out active, so it is put to sleep first to give Activate
              // something to wake.
              self.Deactivate(kPlainDeactivate);
              self.Activate();
          } },
        // Keeping the world pose notifies several times in a row.
        { "re-parenting", HookComponent::kOnTransformChanged,
          [](GameObject& self) { self.QueryComponent<Transform>()->SetParent(nullptr); } },
    };
    std::vector<std::pair<HierarchyWalkCase, bool>> cases;
    for (const HierarchyWalkCase& walk : kWalksThatCallOut)
        cases.push_back({ walk, false });
    for (const HierarchyWalkCase& walk : alone)
        cases.push_back({ walk, true });
    for (const auto& [walk, onSelf] : cases)
    {
        SCOPED_TRACE(walk.name);
        GameObject& root = Make("root");
        GameObject& self = MakeChild("self", root);
        const int selfID = self.GetInstanceID();
        // The component whose handler is running is destroyed along with its game object, so the
        // walk must not touch either when the handler returns.
        AddHook(self).Hook(walk.event, [&self] { DestroyObjectImmediately(&self); });
        // A component after the hook and a sibling after the game object, both in the walk's way.
        AddComponent(self, Rigidbody::kClassID);
        MakeChild("sibling", root);
        Events().clear();

        walk.walk(onSelf ? self : root);
        EXPECT_FALSE(IsAlive(selfID));
        EXPECT_EQ(1, std::count(Events().begin(), Events().end(), "destroy self"));
        // The sibling is left and nothing else, including the case where self was moving out of
        // the root.
        EXPECT_EQ(1, root.QueryComponent<Transform>()->GetChildrenCount());
    }
}

TEST_F(GameObjectUtilityTest, AChildAppendedInTheMiddleOfAWalkIsReached)
{
    for (const HierarchyWalkCase& walk : kWalksThatCallOut)
    {
        SCOPED_TRACE(walk.name);
        GameObject& root = Make("root");
        GameObject& a = MakeChild("a", root);
        GameObject& newcomer = Make("newcomer");
        HookComponent& listener = AddHook(newcomer);
        // The move puts the newcomer behind a in the root's children while the walk stands at a,
        // so the walk has to look at the number of children anew. The 0 leaves out keeping the
        // world pose, which would notify several times.
        AddHook(a).Hook(walk.event,
                        [&] { newcomer.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), 0); });
        listener.ForgetHeard();

        // Reached by the walk, the newcomer hears the event once; missing it would give 0, or 1
        // instead of 2 for the transform change.
        walk.walk(root);
        // Re-parenting alone sends the newcomer one change of its own.
        EXPECT_EQ(walk.event == HookComponent::kOnTransformChanged ? 2 : 1, listener.Heard(walk.event));
    }
}

namespace
{
    // Counts the reads that resolving a reference to an object out of memory would start.
    class CountingStore : public PersistentStore
    {
    public:
        CountingStore() { SetPersistentStore(this); }
        ~CountingStore() override { SetPersistentStore(nullptr); }
        Object* LoadObject(int) override { return ++reads, nullptr; }
        Object* ReadObject(int) override { return ++reads, nullptr; }
        // Says yes to any ID, so a look-up is not cut short before it reaches the counted reads.
        bool IsObjectAvailable(int) override { return true; }
        void MakeObjectUnpersistent(int, int) override {}
        int reads = 0;
    };
}

TEST_F(GameObjectUtilityTest, DeletingGameObjectMemoryRunsNoCallbackAndReadsNothing)
{
    GameObject& gameObject = CreateGameObject("freed", { "Transform", "Rigidbody" });
    AddComponent(gameObject, RecordingComponent::kClassID);
    bool deactivated = false;
    AddHook(gameObject).Hook(HookComponent::kOnDeactivate, [&deactivated] { deactivated = true; });
    // One held by instance ID and in memory, one held by an ID whose object is not.
    Object* rigidbody = gameObject.GetComponentPtrAtIndex(1);
    // This pair now names its component by ID instead of by pointer. The deletion has to find it
    // in memory without asking the store.
    gameObject.GetComponentContainerInternal()[1].component.SetInstanceID(rigidbody->GetInstanceID());
    GameObject::ComponentPair unloaded { Rigidbody::kClassID, {} };
    // No object is loaded under this ID, so resolving it would be what starts a read.
    unloaded.component.SetInstanceID(424242);
    gameObject.GetComponentContainerInternal().push_back(unloaded);

    std::vector<int> instanceIDs { gameObject.GetInstanceID() };
    // Stops one short of the end, because the last pair has no loaded object. That gives four
    // components, and with the game object five IDs.
    for (int i = 0; i + 1 < gameObject.GetComponentCount(); ++i)
        instanceIDs.push_back(gameObject.GetLoadedComponentAtIndex(i)->GetInstanceID());
    ASSERT_EQ(5u, instanceIDs.size());
    Events().clear();
    // Installed after the set-up, so the count covers the deletion and the look-ups after it.
    CountingStore store;
    DeleteGameObjectMemory(gameObject);
    for (int instanceID : instanceIDs)
        EXPECT_FALSE(IsAlive(instanceID));
    EXPECT_FALSE(deactivated);
    EXPECT_EQ(0, store.reads);
    // The recording component was destructed, never warned.
    EXPECT_EQ(Lines { "destroy " }, Events());
}

TEST_F(GameObjectUtilityTest, ImmediateDestructionRefusals)
{
    GameObject& target = Make("target", { "Transform", "Rigidbody" });
    LogCapture log;
    Object::SetDisableImmediateDestruction(1);
    DestroyObjectImmediately(&target);
    // Switched back before the checks, since a failing assertion would leave the test with the
    // global switch still on.
    Object::SetDisableImmediateDestruction(0);
    EXPECT_TRUE(IsAlive(target.GetInstanceID()));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Destroying object immediately is not permitted during physics trigger and contact callbacks. You must "
              "use Destroy instead.",
              log.Entries()[0].message);

    Object* bundle = Object::Produce(AssetBundle::kClassID);
    DestroyObjectImmediately(bundle);
    EXPECT_TRUE(IsAlive(bundle->GetInstanceID()));
    EXPECT_EQ("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset "
              "bundle.",
              log.Entries()[1].message);
    // The bundle is not a game object that the fixture knows, so the test removes it itself, by
    // the route that the refusal does not cover.
    Object::DestroyAndUnregister(bundle);

    // Puts the game object in the state it has while its destruction is under way. Destroying it
    // or one of its components is then refused with the same message.
    target.WillDestroyGameObject();
    const int rigidbodyID = target.GetComponentPtrAtIndex(1)->GetInstanceID();
    DestroyObjectImmediately(target.GetComponentPtrAtIndex(1));
    DestroyObjectImmediately(&target);
    EXPECT_TRUE(IsAlive(rigidbodyID));
    ASSERT_EQ(4u, log.Count());
    EXPECT_EQ(log.Entries()[2].message, log.Entries()[3].message);
    EXPECT_EQ("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or "
              "OnDestroy.",
              log.Entries()[2].message);
    DestroyObjectImmediately(nullptr);
    EXPECT_EQ(4u, log.Count());
}

TEST_F(GameObjectUtilityTest, MessagesToEveryoneAndTagLookups)
{
    GameObject& first = Make("first");
    AddComponent(first, RecordingComponent::kClassID);
    GameObject& second = Make("second");
    AddComponent(second, RecordingComponent::kClassID);
    GameObject& asleep = Make("asleep");
    AddComponent(asleep, RecordingComponent::kClassID);
    asleep.Deactivate(kPlainDeactivate);
    Events().clear();
    MessageData data = MessageData::Int(1);
    SendMessageToEveryone(kLevelWasLoaded, data);
    // Ascending instance IDs: run-time IDs count down, so the newer game object comes first.
    EXPECT_EQ((Lines { "level second", "level first" }), Events());

    GameObject& off = Make("off", { "Transform", "Camera" });
    // Tagged, but with its camera switched off, so the search for a main camera passes it over;
    // the search by tag alone further down still returns it.
    static_cast<Behaviour*>(off.GetComponentPtrAtIndex(1))->SetEnabled(false);
    off.SetTag(5);
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject& main = Make("main", { "Transform", "Camera" });
    main.SetTag(5);
    // Made before the other two but tagged last, and so last in the list: the order is that of the
    // tagging.
    second.SetTag(5);
    EXPECT_EQ(main.GetComponentPtrAtIndex(1), static_cast<Component*>(FindMainCamera()));
    EXPECT_EQ(&off, FindGameObjectWithTag(5));
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(5, tagged);
    EXPECT_EQ((std::vector<GameObject*> { &off, &main, &second }), tagged);
    EXPECT_EQ(nullptr, FindGameObjectWithTag(6));
    EXPECT_EQ("null", GetObjectDescription(nullptr));
    EXPECT_EQ("main (VarurIzorov.Camera)", GetObjectDescription(main.GetComponentPtrAtIndex(1)));
}

// A player shut down from an exit handler, registered before the first game object was filed as
// active, still messages every game object: the lists of active ones outlive the handler.
TEST(GameObjectUtilityExitTest, MessagesToEveryoneFromAnExitHandler)
{
    // In this style the child process starts the program afresh and runs just this test, so
    // statics are built anew and the order of exit handlers is the one set up here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                // Handlers run in the reverse order of registration, mixed with the destructors of
                // statics. A static finished after this handler was registered is therefore
                // destroyed before it runs.
                Events().clear();
                MessageData data = MessageData::Int(1);
                SendMessageToEveryone(kLevelWasLoaded, data);
                // Ends the process at once with 0 for the expected line and 1 otherwise; calling
                // exit again from a handler is undefined. The 2 given to std::exit shows just when
                // the handler did not get this far.
                std::_Exit(Events() == Lines { "level late" } ? 0 : 1);
            });
            GameObject& late = CreateGameObject("late", { "Transform" });
            AddComponent(late, RecordingComponent::kClassID);
            std::exit(2);
        },
        testing::ExitedWithCode(0), "");
}

namespace
{
    void* DestroyOnSmallStack(void* gameObject)
    {
        DestroyObjectImmediately(static_cast<GameObject*>(gameObject));
        return nullptr;
    }
}

TEST_F(GameObjectUtilityTest, DeepHierarchiesAreDestroyedWithoutTheCallStack)
{
    GameObject& root = CreateGameObject("root", { "Transform" });
    Transform* parent = root.QueryComponent<Transform>();
    // A chain of 8000 game objects under the root. With a stack of 256 KiB there are about 32
    // bytes for each level, too few for a call frame, so a recursive destruction would overflow.
    for (int i = 0; i < 8000; ++i)
    {
        Transform* child = CreateGameObject("n", { "Transform" }).QueryComponent<Transform>();
        child->SetParent(parent, 0);
        parent = child;
    }
    const int leafID = parent->GetInstanceID();
    Thread thread;
    ASSERT_TRUE(thread.Run(&DestroyOnSmallStack, &root, 256 * 1024));
    // The other thread must be finished before the check, and before the fixture's clean-up
    // touches any objects.
    thread.WaitForExit();
    EXPECT_FALSE(IsAlive(leafID));
}
