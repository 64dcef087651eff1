/*
 * Runs a script's OnRenderImage as a filter of the camera beside it. The installed maker looks the
 * method up on a behaviour and makes an extension only when it is there, reading the two
 * attributes once into the filter record. Enabling the script adds that record to the camera, and
 * disabling takes it off. When the filter is called, the callback turns the record's target back
 * into the behaviour and passes both render textures to the managed method.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ImageFilterScriptBridge.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include <memory>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/reflection.h>

namespace
{
    // False also when the attribute's class is not found. Mono hands the attribute info to the
    // caller, so it is freed here before returning.
    bool HasAttribute(MonoMethod* method, int commonClass)
    {
        MonoClass* attribute = GetCommonClass(commonClass);
        MonoCustomAttrInfo* info = attribute != nullptr ? mono_custom_attrs_from_method(method) : nullptr;
        if (info == nullptr)
            return false;
        const bool has = mono_custom_attrs_has_attr(info, attribute) != 0;
        mono_custom_attrs_free(info);
        return has;
    }

    void InvokeRenderImage(Ziruz::Component& target, RenderTexture* source, RenderTexture* destination)
    {
        // The cast holds because the constructor below stores a MonoBehaviour as the filter's
        // target.
        auto& behaviour = static_cast<MonoBehaviour&>(target);
        // Taken before CallStart, since the reference may be dangling afterwards and only the ID
        // can still be looked up.
        const int id = behaviour.GetInstanceID();
        if (behaviour.GetInstance() == nullptr || !behaviour.CallStart())
            return;
        // Start may have destroyed the behaviour or let go of its instance.
        MonoBehaviour* self = PPtr<MonoBehaviour>(id);
        if (self == nullptr || self->GetInstance() == nullptr)
            return;
        void* arguments[] = { NativeObjectToManaged(source), NativeObjectToManaged(destination) };
        self->CallMethodWithArguments(self->GetMethod(kScriptOnRenderImage), arguments);
    }

    // The filter record of one script, on the camera it joined while the script is enabled.
    class ScriptImageFilter : public ScriptBehaviourExtension
    {
    public:
        ScriptImageFilter(MonoBehaviour& behaviour, bool transformsToLDR, bool afterOpaque)
            : m_Filter { &behaviour, &InvokeRenderImage, transformsToLDR, afterOpaque }
        {
        }
        void SetActive(bool active) override
        {
            // Looked up by ID, so a destroyed camera reads as null. Enabling twice with a live
            // camera adds no second record; once that camera is gone, enabling again joins the one
            // now found.
            Camera* joined = PPtr<Camera>(m_CameraID);
            if (active && joined == nullptr)
                if (Camera* camera = m_Filter.target->QueryComponent<Camera>())
                {
                    camera->AddImageFilter(m_Filter);
                    m_CameraID = camera->GetInstanceID();
                }
            if (!active)
            {
                if (joined != nullptr)
                    joined->RemoveImageFilter(m_Filter);
                // Cleared even if the camera is already gone, so the next enabling searches
                // afresh.
                m_CameraID = 0;
            }
        }

    private:
        ImageFilter m_Filter;
        int m_CameraID = 0;
    };

    std::unique_ptr<ScriptBehaviourExtension> MakeScriptImageFilter(MonoBehaviour& behaviour)
    {
        MonoMethod* method = behaviour.GetMethod(kScriptOnRenderImage);
        if (method == nullptr)
            return nullptr;
        return std::make_unique<ScriptImageFilter>(behaviour, HasAttribute(method, kCommonImageEffectTransformsToLDR),
                                                   HasAttribute(method, kCommonImageEffectOpaque));
    }
} // namespace

void InstallImageFilterScriptBridge()
{
    MonoBehaviour::SetExtensionMaker(ScriptBehaviourExtension::kImageFilter, &MakeScriptImageFilter);
}
