/*
 * Links a component to its game object and answers for it: name, active state and messages are all
 * taken from or passed to the owner. The back link is one half of a pair whose other half is the
 * owner's component list, and the consistency check restores the list half when it is missing. A
 * component without an owner is valid, so the forwarding methods test for null first.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace Ziruz
{
    IMPLEMENT_CLASS(Component)
    IMPLEMENT_OBJECT_SERIALIZE(Component)

    template<class TransferFunction>
    void Component::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        // Without object links the owner is left as it was, and only the base data passes.
        if (!transfer.SkipsObjectLinks())
            transfer.Transfer(m_GameObject, "m_GameObject", kMetaObjectLinkStrong);
    }

    Component::Component(MemoryLabel memoryLabel, ObjectCreationMode mode) : EditorExtension(memoryLabel, mode) {}

    Component::~Component()
    {
        // Observers such as animation bindings must drop what they hold of the component.
        if (NotificationManager* notifications = GetNotificationManagerPtr())
            notifications->PostNotification(kDestroyedComponentNotification, this);
    }

    bool Component::IsActive() const
    {
        GameObject* gameObject = GetGameObjectPtr();
        return gameObject != nullptr && gameObject->IsActive();
    }

    std::string Component::GetName() const
    {
        GameObject* gameObject = GetGameObjectPtr();
        // Without an owner the class name stands in, so a detached component still has a printable
        // name.
        return gameObject != nullptr ? gameObject->GetName() : Object::ClassName(*this);
    }

    void Component::SetName(const std::string& name)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->SetName(name);
    }

    void Component::ResetAfterCopy()
    {
        EditorExtension::ResetAfterCopy();
        // The copy has no owner until something links it; otherwise it would claim an owner whose
        // list does not hold it.
        m_GameObject.SetPointer(nullptr);
    }

    void Component::CheckConsistency()
    {
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
            return;
        ErrorStringAt(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.",
                                   Object::ClassName(*this).c_str()),
                      "Runtime/BaseClasses/GameObject", __LINE__, gameObject->GetInstanceID());
        // This appends the entry, sets the back link again and wakes the component.
        gameObject->AddComponentInternal(this);
    }

    void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->SendMessageAny(message, data);
    }
} // namespace Ziruz
