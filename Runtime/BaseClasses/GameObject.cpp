/*
 * Keeps a game object's component list, its active state and the cached mask of messages its
 * components support. Components resolve lazily through their entries, and both resolving and
 * calling them can run code that edits the list or destroys the game object. Loops therefore go by
 * index, and the call-out helpers return false once the object is gone, after which no member may
 * be touched. Activation sets the flag, calls the components, then files the object in the tagged
 * or untagged list. Changes to the component list mark the mask stale, and messages go out in list
 * order to classes with a registered callback.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace Ziruz
{
    namespace
    {
        const char* const kGameObjectFile = "Runtime/BaseClasses/GameObject";
        const uint32_t kLayerCount = 32;
    }

    IMPLEMENT_CLASS(GameObject)
    IMPLEMENT_OBJECT_SERIALIZE(GameObject)

    template<class TransferFunction>
    void GameObject::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        if (!transfer.SkipsObjectLinks())
            transfer.Transfer(m_Component, "m_Component", kMetaObjectLinkStrong);
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Tag, "m_Tag");
        transfer.Transfer(m_IsActive, "m_IsActive");
        // The active flag is a single byte, so the stream is realigned before whatever follows.
        transfer.Align();
    }

    ActiveGameObjectLists& GetActiveGameObjectLists()
    {
        // Never destroyed: a player shut down from an exit handler still walks them, whichever
        // static was made first.
        static ActiveGameObjectLists& lists = *new ActiveGameObjectLists;
        return lists;
    }

    // A new object is inactive and on no list. Its mask starts at 0 rather than -1, which is
    // already correct for an empty component list.
    GameObject::GameObject(MemoryLabel memoryLabel, ObjectCreationMode mode)
        : EditorExtension(memoryLabel, mode), m_Layer(0), m_Tag(0), m_IsActive(0), m_IsDestroying(0), m_IsActivating(0),
          m_SupportedMessages(0), m_ActiveGONode(this)
    {
    }

    GameObject::~GameObject() { m_ActiveGONode.RemoveFromList(); }

    Component* GameObject::QueryComponentExact(int classID)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (m_Component[i].classID == classID)
                return GetComponentPtrAtIndex(int(i));
        return nullptr;
    }

    // Matches on the stored class or its bases, so asking for a base class finds the first derived
    // component. That first match decides: if it does not resolve, the result is null and later
    // entries are not tried.
    Component* GameObject::QueryComponentByClassID(int classID)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (Object::IsDerivedFromClassID(m_Component[i].classID, classID))
                return GetComponentPtrAtIndex(int(i));
        return nullptr;
    }

    Component* GameObject::GetComponentPtrAtIndex(int index)
    {
        // The cast turns a negative index into a huge one, so this single comparison rejects both
        // -1 and an index past the end.
        if (size_t(index) >= m_Component.size())
            return nullptr;
        // Copied before resolving, because loading may change the list and the entry at this index
        // may then be another one.
        const int classID = m_Component[size_t(index)].classID;
        // The slot is looked up by index on each call instead of holding its address, since growth
        // of the vector would leave that address dangling. It yields null if the list has become
        // too short.
        Component* component = LazyObjectPtr<Component>::GetMovable([this, index]() -> LazyObjectPtr<Component>* {
            return size_t(index) < m_Component.size() ? &m_Component[size_t(index)].component : nullptr;
        });
        // An entry read from a file may name an object of another class than its own: it is never
        // taken for its class, and the consistency check removes it.
        return component != nullptr && component->GetClassID() == classID ? component : nullptr;
    }

    // Goes by the stored class IDs alone, so counting loads no component and also includes entries
    // that would not resolve.
    int GameObject::CountDerivedComponents(int classID) const
    {
        int count = 0;
        for (const ComponentPair& pair : m_Component)
            if (Object::IsDerivedFromClassID(pair.classID, classID))
                ++count;
        return count;
    }

    // Resolves entries until one matches, which may load components. The argument must not be
    // null, since null would equal the first entry that fails to resolve.
    int GameObject::GetComponentIndex(const Component* component)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (GetComponentPtrAtIndex(int(i)) == component)
                return int(i);
        return -1;
    }

    void GameObject::AddComponentInternal(Component* component)
    {
        // The entry and the back link are both in place before the component is woken, so its
        // awake code can reach the game object and find itself in the list.
        m_Component.push_back(ComponentPair { component->GetClassID(), LazyObjectPtr<Component>(component) });
        component->SetHideFlags(GetHideFlags() & kHideFlagsMask);
        component->m_GameObject.SetPointer(this);
        // Both IDs are taken while the objects surely exist; after the awake call they are looked
        // up by ID, without dereferencing pointers that may be stale.
        const int gameObjectID = GetInstanceID();
        const int componentID = component->GetInstanceID();
        component->AwakeAfterLoad(IsActive() ? kAwakeActivate : kAwakeDefault);
        // A script's Awake may have destroyed its component or this game object.
        if (FindLoadedObjectByInstanceID(gameObjectID) != this ||
            FindLoadedObjectByInstanceID(componentID) != component)
            return;
        MessageData data = MessageData::Pointer(kMessageComponent, component);
        SendMessageAny(kDidAddComponent, data);
        SetSupportedMessagesDirty();
    }

    void GameObject::RemoveComponentAtIndex(int index)
    {
        if (index < 0 || size_t(index) >= m_Component.size())
            return;
        // Resolved before the erase, because afterwards the same index names the following entry.
        Component* component = GetComponentPtrAtIndex(index);
        m_Component.erase(m_Component.begin() + index);
        if (component != nullptr)
            component->m_GameObject.SetPointer(nullptr);
        SetSupportedMessagesDirty();
    }

    void GameObject::FileInActiveList()
    {
        // Unlinking first lets this serve as a move between lists: an object whose tag goes from 0
        // to 5 leaves the untagged list and joins the tagged one. An inactive object simply ends
        // up on neither.
        m_ActiveGONode.RemoveFromList();
        if (!IsActive())
            return;
        ActiveGameObjectLists& lists = GetActiveGameObjectLists();
        (m_Tag != 0 ? lists.tagged : lists.untagged).push_back(m_ActiveGONode);
    }

    template<class CallOut>
    bool GameObject::CallOutToComponents(CallOut callOut)
    {
        // Watches this object from outside its own memory, so the loop can learn of its
        // destruction before reading the list size again.
        GuardedObjectPtr<GameObject> self(this);
        // A callout that returns false made no call, so the check is skipped for it. The size is
        // read at each step: with two entries, a component added during index 1 is visited at
        // index 2.
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (callOut(i) && self.Get() == nullptr)
                return false;
        return true;
    }

    template<class Call>
    bool GameObject::CallEachComponent(Call call)
    {
        return CallOutToComponents([this, &call](size_t index) {
            Component* component = GetComponentPtrAtIndex(int(index));
            if (component == nullptr)
                return false;
            call(*component);
            return true;
        });
    }

    template<class Call>
    bool GameObject::CallEachComponentActivating(Call call)
    {
        // A callback may activate or deactivate this game object again: the outer change still runs.
        const uint8_t outer = m_IsActivating;
        // For a nested change the saved value is 1, so the inner call restores 1 and the byte
        // drops to 0 only when the outermost call ends.
        m_IsActivating = 1;
        // The byte is not restored on this path, since the object holding it no longer exists.
        if (!CallEachComponent(call))
            return false;
        m_IsActivating = outer;
        return true;
    }

    bool GameObject::AwakeComponentsForActivation()
    {
        return CallEachComponentActivating([this](Component& component) {
            // Linked before the call so that the component finds its owner while waking.
            component.m_GameObject.SetPointer(this);
            component.AwakeAfterLoad(kAwakeActivate);
        });
    }

    bool GameObject::DeactivateComponents(DeactivateOperation operation)
    {
        return CallEachComponentActivating([operation](Component& component) { component.Deactivate(operation); });
    }

    bool GameObject::Activate()
    {
        // True means the object still exists, not that it changed state; the refusals below return
        // true for the same reason.
        if (IsActive())
            return true;
        if (IsPrefab())
        {
            ErrorStringAt(FormatString("Prefab GameObject's can not be made active! (%s)", m_Name.c_str()),
                          kGameObjectFile, __LINE__, GetInstanceID());
            return true;
        }
        if (IsPersistent())
        {
            ErrorStringAt(FormatString("GameObjects stored in assets can not be made active! (%s)", m_Name.c_str()),
                          kGameObjectFile, __LINE__, GetInstanceID());
            return true;
        }
        // Set before the components wake, so that they see an active owner. Filing waits until all
        // have been called and the object is known to have survived.
        m_IsActive = 1;
        if (!AwakeComponentsForActivation())
            return false;
        FileInActiveList();
        return true;
    }

    bool GameObject::Deactivate(DeactivateOperation operation)
    {
        if (!IsActive())
            return true;
        // Cleared first, so components already see an inactive owner while they are being
        // deactivated. The object leaves its list only afterwards, and if a callback destroys it,
        // the destructor does the unlinking.
        m_IsActive = 0;
        if (!DeactivateComponents(operation))
            return false;
        m_ActiveGONode.RemoveFromList();
        return true;
    }

    namespace
    {
        GameObject::HierarchyWalk* g_HierarchyWalk = nullptr;

        // Runs the visitor over the hierarchy through the installed walk, or on the root alone
        // when none is installed.
        template<class Visit>
        void WalkChildrenFirst(GameObject& root, Visit visit)
        {
            if (g_HierarchyWalk == nullptr)
            {
                visit(root);
                return;
            }
            // A lambda without captures converts to the plain function pointer the walk takes, and
            // the context carries the real visitor. That visitor is a local, so the walk must
            // finish with it before returning.
            g_HierarchyWalk(
                root, [](GameObject& gameObject, void* context) { (*static_cast<Visit*>(context))(gameObject); },
                &visit);
        }
    }

    void GameObject::SetHierarchyWalk(HierarchyWalk* walk) { g_HierarchyWalk = walk; }

    void GameObject::SetActive(bool active)
    {
        if (IsPrefab())
        {
            ErrorStringAt(FormatString("Prefab GameObject's can not be made active! (%s)", m_Name.c_str()),
                          kGameObjectFile, __LINE__, GetInstanceID());
            return;
        }
        // Every active byte is set before any component hears of the change, so a component sees
        // the final state of the whole hierarchy.
        WalkChildrenFirst(*this, [active](GameObject& gameObject) { gameObject.m_IsActive = active ? 1 : 0; });
        // The second pass makes the callbacks. An object is filed or unlinked only if its helper
        // returned true, because false means it has been destroyed.
        WalkChildrenFirst(*this, [active](GameObject& gameObject) {
            if (active)
            {
                if (gameObject.AwakeComponentsForActivation())
                    gameObject.FileInActiveList();
            }
            else if (gameObject.DeactivateComponents(kPlainDeactivate))
                gameObject.m_ActiveGONode.RemoveFromList();
        });
    }

    void GameObject::WillDestroyGameObject()
    {
        // Set before any callback, so that a component removed during teardown leaves the message
        // mask stale and triggers no recomputation or notices.
        m_IsDestroying = 1;
        // An object that is already inactive passes straight through, so its components still hear
        // of the destruction below.
        if (!Deactivate(kWillDestroyGameObjectDeactivate))
            return;
        CallEachComponent([](Component& component) { component.WillDestroyComponent(); });
    }

    void GameObject::SetLayer(uint32_t layer)
    {
        // The layer is unsigned, so one test covers the range: 31 passes, 32 is refused, and a
        // converted -1 is refused as a very large number.
        if (layer >= kLayerCount)
        {
            ErrorStringAt("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          kGameObjectFile, __LINE__, GetInstanceID());
            return;
        }
        m_Layer = layer;
        MessageData none;
        SendMessageAny(kLayersChanged, none);
    }

    void GameObject::SetTag(uint32_t tag)
    {
        m_Tag = uint16_t(tag);
        // The list depends on whether the tag is zero, so the object is refiled before handlers
        // hear of the change and find it under its new tag.
        FileInActiveList();
        MessageData none;
        SendMessageAny(kLayersChanged, none);
    }

    int GameObject::GetSupportedMessages()
    {
        // -1 marks a stale mask, which is rebuilt on first demand; 0 is a valid result meaning
        // that no component supports anything.
        if (m_SupportedMessages == -1)
            return UpdateSupportedMessages();
        return m_SupportedMessages;
    }

    int GameObject::UpdateSupportedMessages()
    {
        int mask = 0;
        for (const ComponentPair& pair : m_Component)
            pair.component.Prefetch();
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (Component* component = GetComponentPtrAtIndex(int(i)))
                mask |= component->GetSupportedMessages();
        // Components supporting 1 and 8 give a mask of 9. Entries that do not resolve add nothing.
        m_SupportedMessages = mask;
        return mask;
    }

    // Marks the mask stale and, for an active object that is not being destroyed, rebuilds it at
    // once. Otherwise it stays at -1 until someone asks for it.
    void GameObject::SetSupportedMessagesDirty()
    {
        const int old = m_SupportedMessages;
        m_SupportedMessages = -1;
        if (IsDestroying() || !IsActive())
            return;
        const int mask = UpdateSupportedMessages();
        // Components are told only of a real difference: going from 1 to 9 notifies them, while 9
        // to 9 stays silent. If the mask was already stale, the old value is -1, so a rebuilt mask
        // of 9 counts as changed.
        if (mask == old)
            return;
        CallEachComponent([mask](Component& component) { component.SupportedMessagesDidChange(mask); });
    }

    void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
    {
        const MessageHandler& handler = GetMessageHandler();
        // A handler may add components, which then hear the message too.
        CallOutToComponents([&](size_t index) {
            const int classID = m_Component[index].classID;
            // Tested on the stored class before resolving, so a message does not load components
            // whose class has no callback for it.
            if (!handler.HasMessageCallback(classID, message.messageID))
                return false;
            Component* component = GetComponentPtrAtIndex(int(index));
            if (component == nullptr)
                return false;
            handler.HandleMessage(component, classID, message.messageID, data);
            return true;
        });
    }

    // Asks without delivering: the first component whose class has a callback and whose handler
    // accepts the message settles the answer.
    bool GameObject::WillHandleMessage(const MessageIdentifier& message)
    {
        const MessageHandler& handler = GetMessageHandler();
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            const int classID = m_Component[i].classID;
            if (!handler.HasMessageCallback(classID, message.messageID))
                continue;
            Component* component = GetComponentPtrAtIndex(int(i));
            if (component != nullptr && handler.WillHandleMessage(component, classID, message.messageID))
                return true;
        }
        return false;
    }

    void GameObject::RegisterMessageHandler(int classID, const MessageIdentifier& message, MessageCallback* callback,
                                            int parameterType)
    {
        GetMessageHandler().RegisterMessageCallback(classID, message, callback, parameterType);
    }

    void GameObject::RegisterAllMessagesHandler(int classID, MessageCallback* callback,
                                                CanHandleMessageCallback* predicate)
    {
        GetMessageHandler().RegisterAllMessagesCallback(classID, callback, predicate);
    }

    void GameObject::AwakeAfterLoad(AwakeFromLoadMode mode)
    {
        EditorExtension::AwakeAfterLoad(mode);
        // The loaded components and active byte make the cached mask and the list membership out
        // of date, so both are rebuilt here.
        SetSupportedMessagesDirty();
        FileInActiveList();
    }

    // Repairs in stages: the layer, entries whose object is unavailable, entries with a wrong
    // class or owner, and finally a missing transform. Each stage relies on the entries left by
    // the one before.
    void GameObject::CheckConsistency()
    {
        const int instanceID = GetInstanceID();
        // A layer read from a file is a bit of the cameras' masks: one out of range would shift past them.
        if (m_Layer >= kLayerCount)
        {
            ErrorStringAt("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          kGameObjectFile, __LINE__, instanceID);
            m_Layer = 0;
        }
        // The index advances only when an entry is kept. Erasing B from A, B, C moves C to index
        // 1, which is then tested next.
        for (size_t i = 0; i < m_Component.size();)
        {
            if (!IsObjectAvailable(m_Component[i].component.GetInstanceID()))
            {
                ErrorStringAt(FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                                           Object::ClassIDToString(m_Component[i].classID).c_str()),
                              kGameObjectFile, __LINE__, instanceID);
                m_Component.erase(m_Component.begin() + i);
            }
            else
                ++i;
        }
        // Loading wakes components, which may change the list, so every entry is resolved once
        // before the next loop starts judging and erasing them.
        for (size_t i = 0; i < m_Component.size(); ++i)
            GetComponentPtrAtIndex(int(i));

        for (size_t i = 0; i < m_Component.size();)
        {
            Component* component = GetComponentPtrAtIndex(int(i));
            // An entry naming an object of another class would be taken for its class.
            if (component == nullptr || component->GetClassID() != m_Component[i].classID)
            {
                ErrorStringAt("Failed to load component (" + Object::ClassIDToString(m_Component[i].classID) +
                                  ")! Removing it!",
                              kGameObjectFile, __LINE__, instanceID);
                m_Component.erase(m_Component.begin() + i);
                continue;
            }
            const int owner = component->GetGameObjectInstanceID();
            // A component with no owner is adopted, since only its back link is missing. One that
            // names a different owner loses its entry here instead, so that two game objects do
            // not share it.
            if (owner == 0)
            {
                component->m_GameObject.SetPointer(this);
                ErrorStringAt("Component (" + Object::ClassName(*component) +
                                  ") has a broken GameObject reference. Fixing!",
                              kGameObjectFile, __LINE__, instanceID);
            }
            else if (owner != instanceID)
            {
                ErrorStringAt("Failed to load component (" + Object::ClassName(*component) + ")! Removing it!",
                              kGameObjectFile, __LINE__, instanceID);
                component->SetHideFlags(13);
                m_Component.erase(m_Component.begin() + i);
                continue;
            }
            ++i;
        }

        // The stored class IDs suffice here, because the loop above kept only entries whose
        // component has the class they state.
        bool hasTransform = false;
        for (const ComponentPair& pair : m_Component)
            hasTransform = hasTransform || pair.classID == kTransformClassID;
        if (!hasTransform)
        {
            ErrorStringAt("Transform component could not be found on game object. Adding one!", kGameObjectFile,
                          __LINE__, instanceID);
            // If producing or casting the transform yields null, the object goes on without one.
            if (Component* transform = dynamic_object_cast<Component>(Object::Produce(kTransformClassID)))
            {
                // The new component is reset before it is added, because adding it also wakes it.
                transform->Reset();
                AddComponentInternal(transform);
            }
        }
        // Entries may have been erased above without touching the mask, so it is marked stale once
        // at the end.
        SetSupportedMessagesDirty();
    }

    // Restores only the layer and tag beyond the base reset; the name, components and active flag
    // stay as they are.
    void GameObject::Reset()
    {
        EditorExtension::Reset();
        m_Layer = 0;
        m_Tag = 0;
    }

    void GameObject::ResetAfterCopy()
    {
        EditorExtension::ResetAfterCopy();
        // The entries are dropped without notices and without touching the components they name;
        // the copy's list has to be filled again separately.
        m_Component.clear();
    }

    // Passes the flags on to each component that resolves. Components added later take theirs from
    // this object when they are added.
    void GameObject::SetHideFlags(int flags)
    {
        EditorExtension::SetHideFlags(flags);
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (Component* component = GetComponentPtrAtIndex(int(i)))
                component->SetHideFlags(flags);
    }
} // namespace Ziruz
