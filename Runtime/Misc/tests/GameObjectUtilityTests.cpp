#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{
    typedef std::vector<std::string> Lines;

    Lines& Events()
    {
        static Lines events;
        return events;
    }

    // Records when it is warned, destroyed and messaged.
    class RecordingComponent : public Component
    {
        REGISTER_DERIVED_CLASS(RecordingComponent, Component, 7)
    public:
        RecordingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
        void WillDestroyComponent() override
        {
            m_Label = GetName();
            Events().push_back("warn " + m_Label);
        }
        static void InitializeClass()
        {
            GameObject::RegisterMessageHandler(
                kClassID, kLevelWasLoaded,
                [](Object* receiver, int, MessageData&) {
                    Events().push_back("level " + static_cast<Component*>(receiver)->GetName());
                },
                kMessageInt);
        }

    protected:
        ~RecordingComponent() override { Events().push_back("destroy " + m_Label); }

    private:
        std::string m_Label; // the game object's name, kept when it is warned
    };
    IMPLEMENT_CLASS(RecordingComponent)

    // Stands in for the script runtime: every script is a class "Player" that requires an
    // AudioSource, except scripts listed as refused.
    class FakeScriptRules : public ScriptComponentRules
    {
    public:
        std::string CheckScriptCanBeAdded(Object& script) override
        {
            return refused.count(&script) ? "Can't add script behaviour Player. The script class can't be abstract!" : "";
        }
        void AddRequiredComponents(GameObject& gameObject, Object&) override
        {
            if (gameObject.CountDerivedComponents(AudioSource::kClassID) == 0)
                AddComponent(gameObject, AudioSource::kClassID);
        }
        void AssignScript(Component& component, Object& script) override { scripts[&component] = &script; }
        Object* FindScriptByClassName(const std::string& name) override
        {
            return name == "Player" && !scripts.empty() ? scripts.begin()->second : nullptr;
        }
        bool Requires(Component&, Component& component) override
        {
            return Object::IsDerivedFrom(component, AudioSource::kClassID);
        }
        bool HasSameScriptClass(Component& a, Component& b) override { return scripts[&a] == scripts[&b]; }
        bool IsInstanceOfScript(Component& component, Object& script) override { return scripts[&component] == &script; }
        bool IsBeingDestroyed(Component&) override { return false; }
        std::string GetScriptClassName(Component&) override { return "Player"; }
        std::string GetScriptName(Component&) override { return "Player"; }

        std::map<Component*, Object*> scripts;
        std::set<Object*> refused;
    };

    const TestClassRegistration s_Classes([] { RegisterClassCallbacks<RecordingComponent>(); });

    class GameObjectUtilityTest : public testing::Test
    {
    protected:
        void SetUp() override { Events().clear(); }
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
            GameObject& child = CreateGameObject(name, { "Transform" });
            AddComponent(child, RecordingComponent::kClassID);
            child.QueryComponent<Transform>()->SetParent(parent.QueryComponent<Transform>());
            return child;
        }

        Object* MakeScript()
        {
            m_Scripts.push_back(Object::Produce(MonoScript::kClassID));
            return m_Scripts.back();
        }

        std::vector<int> m_Made;
        std::vector<Object*> m_Scripts;
        FakeScriptRules m_Rules;
    };

    bool IsAlive(int instanceID)
    {
        return FindLoadedObjectByInstanceID(instanceID) != nullptr;
    }
}

TEST_F(GameObjectUtilityTest, RequirementTablesCoverDerivedClasses)
{
    EXPECT_EQ(std::vector<int>{ Rigidbody::kClassID }, GetRequiredComponentClasses(HingeJoint::kClassID));
    EXPECT_EQ(std::vector<int>{ Transform::kClassID }, GetRequiredComponentClasses(MeshRenderer::kClassID));
    EXPECT_EQ(std::vector<int>{ AudioBehaviour::kClassID }, GetRequiredComponentClasses(AudioEchoFilter::kClassID));
    EXPECT_TRUE(GetRequiredComponentClasses(Transform::kClassID).empty());
    EXPECT_TRUE(IsMultipleAllowed(HingeJoint::kClassID));
    EXPECT_TRUE(IsMultipleAllowed(AudioSource::kClassID));
    EXPECT_FALSE(IsMultipleAllowed(SpringJoint::kClassID));
    EXPECT_FALSE(IsMultipleAllowed(Joint::kClassID));
}

TEST_F(GameObjectUtilityTest, AJointBringsItsRigidBodyAndUniqueComponentsStayUnique)
{
    GameObject& body = Make("body");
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
    std::string error = "untouched";
    EXPECT_EQ(nullptr, AddComponent(bare, AudioLowPassFilter::kClassID, nullptr, &error));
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
    EXPECT_EQ("", error);

    LogCapture log;
    const int rigidbodyID = rigidbody.GetInstanceID();
    DestroyObjectImmediately(&rigidbody);
    DestroyObjectImmediately(&transform);
    EXPECT_TRUE(IsAlive(rigidbodyID));
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Can't remove Rigidbody because HingeJoint depends on it", log.Entries()[0].message);
    EXPECT_EQ(rigidbodyID, log.Entries()[0].instanceID);

    DestroyObjectImmediately(&rigidbody, true);
    EXPECT_FALSE(IsAlive(rigidbodyID));
    EXPECT_EQ(2, body.GetComponentCount());
}

TEST_F(GameObjectUtilityTest, ScriptComponentsThroughTheRuntimesRules)
{
    GameObject& player = Make("player");
    std::string error;
    Object* script = MakeScript();
    EXPECT_EQ(nullptr, AddComponent(player, MonoBehaviour::kClassID, script, &error));
    EXPECT_EQ("Can't add script behaviour because the script couldn't be found.", error);

    FakeScriptRules& rules = m_Rules;
    SetScriptComponentRules(&rules);
    Component* behaviour = AddComponent(player, MonoBehaviour::kClassID, script, &error);
    ASSERT_NE(nullptr, behaviour);
    ASSERT_EQ(3, player.GetComponentCount());
    Component& audio = *player.GetComponentPtrAtIndex(1);
    EXPECT_EQ(AudioSource::kClassID, audio.GetClassID());
    EXPECT_EQ(behaviour, GetComponentByClassOrScript(player, MonoBehaviour::kClassID, script));
    EXPECT_EQ(&audio, GetComponentByClassOrScript(player, AudioBehaviour::kClassID, nullptr));
    EXPECT_EQ("Player (Script)", GetComponentDisplayName(*behaviour));
    EXPECT_EQ("player (Player)", GetObjectDescription(behaviour));

    EXPECT_FALSE(CanRemoveComponent(audio, &error));
    EXPECT_EQ("Can't remove AudioSource because Player (Script) depends on it", error);
    Component* second = AddComponentByName(player, "AudioSource");
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(CanRemoveComponent(audio, &error));
    EXPECT_NE(nullptr, AddComponentByName(player, "Player"));

    Object* refused = MakeScript();
    rules.refused.insert(refused);
    EXPECT_EQ(nullptr, AddComponent(player, MonoBehaviour::kClassID, refused, &error));
    EXPECT_EQ("Can't add script behaviour Player. The script class can't be abstract!", error);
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

    DestroyObjectImmediately(&a);
    EXPECT_EQ((Lines{ "warn a", "warn b", "warn d", "warn c", "destroy d", "destroy b", "destroy c", "destroy a" }),
              Events());
    EXPECT_EQ(0, holder.QueryComponent<Transform>()->GetChildrenCount());
}

TEST_F(GameObjectUtilityTest, ImmediateDestructionRefusals)
{
    GameObject& target = Make("target", { "Transform", "Rigidbody" });
    LogCapture log;
    Object::SetDisableImmediateDestruction(1);
    DestroyObjectImmediately(&target);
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
    Object::DestroyAndUnregister(bundle);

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
    EXPECT_EQ((Lines{ "level second", "level first" }), Events());

    GameObject& off = Make("off", { "Transform", "Camera" });
    static_cast<Behaviour*>(off.GetComponentPtrAtIndex(1))->SetEnabled(false);
    off.SetTag(5);
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject& main = Make("main", { "Transform", "Camera" });
    main.SetTag(5);
    second.SetTag(5);
    EXPECT_EQ(main.GetComponentPtrAtIndex(1), static_cast<Component*>(FindMainCamera()));
    EXPECT_EQ(&off, FindGameObjectWithTag(5));
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(5, tagged);
    EXPECT_EQ((std::vector<GameObject*>{ &off, &main, &second }), tagged);
    EXPECT_EQ(nullptr, FindGameObjectWithTag(6));
    EXPECT_EQ("null", GetObjectDescription(nullptr));
    EXPECT_EQ("main (VarurIzorov.Camera)", GetObjectDescription(main.GetComponentPtrAtIndex(1)));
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
    for (int i = 0; i < 8000; ++i)
    {
        Transform* child = CreateGameObject("n", { "Transform" }).QueryComponent<Transform>();
        child->SetParent(parent, 0);
        parent = child;
    }
    const int leafID = parent->GetInstanceID();
    Thread thread;
    ASSERT_TRUE(thread.Run(&DestroyOnSmallStack, &root, 256 * 1024));
    thread.WaitForExit();
    EXPECT_FALSE(IsAlive(leafID));
}
