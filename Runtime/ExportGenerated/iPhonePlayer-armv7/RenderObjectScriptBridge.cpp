/*
 * Lets scripts that have the render-object method draw along with the cameras. The installed maker
 * builds an entry for such a script, SetActive adds that entry to the render manager or removes
 * it, and the manager's callback starts the script if needed before calling its method.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderObjectScriptBridge.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include <memory>

namespace
{
    // The render manager's entry of one script while the script is enabled.
    class ScriptRenderObject : public ScriptBehaviourExtension, public RenderObjectCallback
    {
    public:
        explicit ScriptRenderObject(MonoBehaviour& behaviour) : m_BehaviourID(behaviour.GetInstanceID()) {}
        // Leaves the render manager before the memory goes, so the manager keeps no pointer to a
        // dead entry.
        ~ScriptRenderObject() override { SetActive(false); }
        ScriptRenderObject(const ScriptRenderObject&) = delete;
        ScriptRenderObject& operator=(const ScriptRenderObject&) = delete;

        void SetActive(bool active) override
        {
            // Repeated calls change nothing, so an entry is added once and removed only if it was
            // added.
            if (active == m_Joined)
                return;
            // Removal tolerates a render manager that is already gone, while joining requires one.
            if (active)
                GetRenderManager().AddRenderObjectCallback(*this);
            else if (RenderManager* manager = GetRenderManagerPtr())
                manager->RemoveRenderObjectCallback(*this);
            m_Joined = active;
        }

        void RenderObject() override
        {
            // Start may destroy the behaviour, and this entry with it.
            const int id = m_BehaviourID;
            MonoBehaviour* behaviour = PPtr<MonoBehaviour>(id);
            if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->CallStart())
                return;
            // Looked up anew through the local ID, because after CallStart no member of this entry
            // may be touched.
            if (MonoBehaviour* self = PPtr<MonoBehaviour>(id); self != nullptr && self->GetInstance() != nullptr)
                self->CallMethodInactive(kScriptOnRenderObject);
        }

    private:
        int m_BehaviourID;
        bool m_Joined = false;
    };

    std::unique_ptr<ScriptBehaviourExtension> MakeScriptRenderObject(MonoBehaviour& behaviour)
    {
        // Returning null means a script without the method gets no entry and costs the render
        // manager nothing.
        if (behaviour.GetMethod(kScriptOnRenderObject) == nullptr)
            return nullptr;
        return std::make_unique<ScriptRenderObject>(behaviour);
    }
} // namespace

void InstallRenderObjectScriptBridge()
{
    MonoBehaviour::SetExtensionMaker(ScriptBehaviourExtension::kRenderObject, &MakeScriptRenderObject);
}
