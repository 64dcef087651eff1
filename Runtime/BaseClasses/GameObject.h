#pragma once
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"
#include <cstdint>
#include <vector>

// Why a component is being deactivated.
enum DeactivateOperation
{
    kPlainDeactivate = 0,
    kLevelLoadDeactivate = 1,
    kWillDestroySingleComponentDeactivate = 2,
    kWillDestroyGameObjectDeactivate = 3,
};

// Bits of the supported-message mask, the OR of the components' GetSupportedMessages.
enum SupportedMessageBits
{
    kSupportsCollisionStay = 1,
    kSupportsCollisionEnterExit = 2,
    kSupportsTransformChanged = 8,
    kSupportsWillRenderObject = 16,
};

namespace Ziruz
{
    class GameObject;

    // A part of a game object. Main thread only.
    class Component : public EditorExtension
    {
        REGISTER_DERIVED_CLASS(Component, EditorExtension, kComponentClassID)
        DECLARE_OBJECT_SERIALIZE()
    public:
        Component(MemoryLabel memoryLabel, ObjectCreationMode mode);

        // The owning game object, or null for a component that belongs to none.
        GameObject* GetGameObjectPtr() const;
        GameObject& GetGameObject() const { return *GetGameObjectPtr(); }
        int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
        // Links without messages or checks, for building a copied hierarchy.
        void SetGameObjectInternal(GameObject* gameObject) { m_GameObject.SetPointer(gameObject); }
        bool IsActive() const;
        template<class T>
        T* QueryComponent() const;

        // Virtual operations added to those of EditorExtension, in slot order.
        virtual int GetSupportedMessages() { return 0; }
        virtual void SupportedMessagesDidChange(int mask) {}
        virtual void WillDestroyComponent() {}
        virtual void Deactivate(DeactivateOperation operation) {}

        void CheckConsistency() override;
        std::string GetName() const override;
        void SetName(const std::string& name) override;
        void ResetAfterCopy() override;

        // Delivers to the components of this component's game object.
        void SendMessageAny(const MessageIdentifier& message, MessageData& data);

    protected:
        ~Component() override;

    private:
        friend class GameObject;
        mutable LazyObjectPtr<GameObject> m_GameObject;
    };

    // A named container of components; active game objects sit in one of the two active lists.
    // Main thread only.
    class GameObject : public EditorExtension
    {
        REGISTER_DERIVED_CLASS(GameObject, EditorExtension, kGameObjectClassID)
        DECLARE_OBJECT_SERIALIZE()
    public:
        struct ComponentPair
        {
            int classID; // the component's class when it was added
            LazyObjectPtr<Component> component;

            static const char* GetTypeString() { return "pair"; }
            template<class TransferFunction>
            void Transfer(TransferFunction& transfer)
            {
                transfer.Transfer(classID, "first");
                transfer.Transfer(component, "second");
            }
        };
        typedef std::vector<ComponentPair> Container;

        GameObject(MemoryLabel memoryLabel, ObjectCreationMode mode);

        int GetComponentCount() const { return int(m_Component.size()); }
        int GetComponentClassIDAtIndex(int index) const { return m_Component[size_t(index)].classID; }
        // Reading the component from its file wakes it, which may change the list.
        Component* GetComponentPtrAtIndex(int index);
        // Null for a component that is not in memory, which is then not read.
        Component* GetLoadedComponentAtIndex(int index) const
        {
            return m_Component[size_t(index)].component.GetIfLoaded();
        }
        Component* QueryComponentExact(int classID);
        Component* QueryComponentByClassID(int classID);
        template<class T>
        T* QueryComponent()
        {
            return static_cast<T*>(QueryComponentByClassID(T::kClassID));
        }
        int CountDerivedComponents(int classID) const;
        int GetComponentIndex(const Component* component);
        // Adds a component created by the caller; the checks before it are AddComponent's.
        void AddComponentInternal(Component* component);
        // The list itself, for building a copied hierarchy; nothing is notified.
        Container& GetComponentContainerInternal() { return m_Component; }
        // Unlinks the entry; the caller destroys the component.
        void RemoveComponentAtIndex(int index);

        // Components may destroy the game object from their callbacks: Activate and Deactivate return
        // false when that happened, and the game object must not be touched then.
        bool Activate();
        bool Deactivate(DeactivateOperation operation);
        // Acts on the whole transform hierarchy.
        void SetActive(bool active);
        // The transform hierarchy lives above the object model; it installs how SetActive walks the
        // game objects under a root: depth first, children in their transform order before their
        // parent, the root last, reading each child list as it goes, so that a game object destroyed
        // by a callback is passed over. Without one a game object has no children.
        typedef void HierarchyVisit(GameObject& gameObject, void* context);
        typedef void HierarchyWalk(GameObject& root, HierarchyVisit* visit, void* context);
        static void SetHierarchyWalk(HierarchyWalk* walk);
        void WillDestroyGameObject();
        // Active in the scene: a game object stored in an asset file never is, whatever its stored
        // byte says; its clones are.
        bool IsActive() const { return m_IsActive != 0 && !IsPersistent(); }
        // The stored byte alone, as scripts read it.
        bool IsActiveFlagSet() const { return m_IsActive != 0; }
        // Only the stored byte: the object is filed and its components woken when it is next awakened.
        void SetActiveByteInternal(bool active) { m_IsActive = active ? 1 : 0; }
        bool IsDestroying() const { return m_IsDestroying != 0; }
        // While its components hear of an activation or a deactivation.
        bool IsActivating() const { return m_IsActivating != 0; }

        uint32_t GetLayer() const { return m_Layer; }
        void SetLayer(uint32_t layer);
        uint32_t GetTag() const { return m_Tag; }
        void SetTag(uint32_t tag);

        // -1 while stale; GetSupportedMessages recomputes it then.
        int GetSupportedMessagesRaw() const { return m_SupportedMessages; }
        int GetSupportedMessages();
        int UpdateSupportedMessages();
        void SetSupportedMessagesDirty();

        void SendMessageAny(const MessageIdentifier& message, MessageData& data);
        bool WillHandleMessage(const MessageIdentifier& message);
        static void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageCallback* callback,
                                           int parameterType = kMessageNoData);
        static void RegisterAllMessagesHandler(int classID, MessageCallback* callback,
                                               CanHandleMessageCallback* predicate);

        void AwakeAfterLoad(AwakeFromLoadMode mode) override;
        void CheckConsistency() override;
        void Reset() override;
        std::string GetName() const override { return m_Name; }
        void SetName(const std::string& name) override { m_Name = name; }
        void ResetAfterCopy() override;
        void SetHideFlags(int flags) override;

    protected:
        ~GameObject() override;

    private:
        // Hands the entries' indices to the callout in list order, re-reading the list at every step
        // since a callout may add or remove components; the callout reads what it needs from the entry
        // before it calls out and says whether it did. False as soon as a callout has destroyed this game object.
        template<class CallOut>
        bool CallOutToComponents(CallOut callOut);
        // The same with every component that resolves.
        template<class Call>
        bool CallEachComponent(Call call);
        // Runs the call on every component with the activating byte set; false as CallEachComponent.
        template<class Call>
        bool CallEachComponentActivating(Call call);
        bool AwakeComponentsForActivation();
        bool DeactivateComponents(DeactivateOperation operation);
        void FileInActiveList();

        Container m_Component;
        uint32_t m_Layer;
        uint16_t m_Tag;
        uint8_t m_IsActive;
        uint8_t m_IsDestroying;
        uint8_t m_IsActivating;
        int m_SupportedMessages;
        std::string m_Name;
        ListNode<GameObject> m_ActiveGONode;
    };

    // The active game objects: those with a non-zero tag, and the untagged ones.
    struct ActiveGameObjectLists
    {
        List<GameObject> tagged;
        List<GameObject> untagged;
    };
    ActiveGameObjectLists& GetActiveGameObjectLists();

    // Inline: the transform's and the behaviours' hot paths ask for it on every call.
    inline GameObject* Component::GetGameObjectPtr() const { return m_GameObject.Get(); }

    template<class T>
    T* Component::QueryComponent() const
    {
        GameObject* gameObject = GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->QueryComponent<T>() : nullptr;
    }
} // namespace Ziruz

using Ziruz::ActiveGameObjectLists;
using Ziruz::Component;
using Ziruz::GameObject;
using Ziruz::GetActiveGameObjectLists;
