#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/LinkedList.h"

class Behaviour;
typedef ListNode<Behaviour> BehaviourListNode;

// A component that can be switched on and off and takes part in the update phases. While it is
// enabled and its game object is active it is registered with its managers (m_IsAdded).
class Behaviour : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(Behaviour, Component, kBehaviourClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Behaviour(MemoryLabel memoryLabel, ObjectCreationMode mode);

    bool GetEnabled() const { return m_Enabled; }
    // Scripts set the flag often to what it already is: that costs no virtual call.
    void SetEnabledWhenChanged(bool enabled)
    {
        if (enabled != m_Enabled)
            SetEnabled(enabled);
    }
    bool IsAddedToManager() const { return m_IsAdded; }
    void UpdateEnabledState(bool active);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // Virtual operations added to those of Component, in slot order.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Each subclass joins the managers it needs with its own list nodes, and leaves them again.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    // Create and delete the four update managers.
    static void InitializeClass();
    static void CleanupClass();

protected:
    ~Behaviour() override {}

private:
    bool m_Enabled;
    bool m_IsAdded;
};
