#pragma once
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector2.h"
#include <map>
#include <string>

class Shader;
class ChannelAssigns;
namespace ZudiziDer
{
    class PropertySheet;
    struct TexEnvTexture;
}

// What a texture property records of the texture: identifier, dimension, used part, mip bias, sizes.
ZudiziDer::TexEnvTexture DescribeTextureForShaders(const Texture& texture);

// Stored by its name; reading registers it.
template<>
struct SerializeTraits<ZudiziDer::FastPropertyName>
{
    static constexpr int kExtraMetaFlags = 0;
    static constexpr bool kMightContainPPtr = false;
    static std::string GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    static void Transfer(ZudiziDer::FastPropertyName& data, TransferFunction& transfer)
    {
        std::string name = data.index != -1 ? data.GetName() : std::string();
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
            data.Init(name.c_str());
    }
};

// A saved texture property: the texture and its placement (pivot and rotation live in memory only).
struct ZiruzTexEnv
{
    Vector2f m_Scale { 1, 1 };
    Vector2f m_Offset { 0, 0 };
    Vector2f m_Pivot { 0, 0 };
    float m_Rotation = 0;
    PPtr<Texture> m_Texture;

    static const char* GetTypeString() { return "ZiruzTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

// The properties a material stores, which survive a change of its shader.
struct ZiruzPropertySheet
{
    std::map<ZudiziDer::FastPropertyName, ZiruzTexEnv> m_TexEnvs;
    std::map<ZudiziDer::FastPropertyName, float> m_Floats;
    std::map<ZudiziDer::FastPropertyName, ColorRGBAf> m_Colors;

    static const char* GetTypeString() { return "ZiruzPropertySheet"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A shader and values for its properties: the saved ones the file holds, and a live property sheet
// built on demand from the shader's defaults overlaid with them, which drawing reads. Main thread only.
class Material : public NamedObject
{
    REGISTER_DERIVED_CLASS(Material, NamedObject, kMaterialClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Material(MemoryLabel memoryLabel, ObjectCreationMode mode);

    static Material* CreateMaterial(Shader& shader, int hideFlags);
    // A new shader made from the text, and a material on it.
    static Material* CreateMaterialFromSource(const std::string& source, int hideFlags);
    static Material* CreateMaterialCopy(const Material& source, int hideFlags);
    // The shared material without a shader.
    static Material* GetDefault();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // A renderer's own copy was just cloned from this material; kinds of material finish it here.
    virtual void PrepareInstance(Material&) const {}

    float GetFloat(ZudiziDer::FastPropertyName name);
    void SetFloat(ZudiziDer::FastPropertyName name, float value);
    ColorRGBAf GetColor(ZudiziDer::FastPropertyName name);
    void SetColor(ZudiziDer::FastPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(ZudiziDer::FastPropertyName name, int component, float value);
    Matrix4x4f GetMatrix(ZudiziDer::FastPropertyName name);
    void SetMatrix(ZudiziDer::FastPropertyName name, const Matrix4x4f& matrix);
    // The saved entry's texture, null when there is none.
    Texture* GetTexture(ZudiziDer::FastPropertyName name) const;
    void SetTexture(ZudiziDer::FastPropertyName name, Texture* texture);
    void SetTextureScale(ZudiziDer::FastPropertyName name, const Vector2f& scale);
    void SetTextureOffset(ZudiziDer::FastPropertyName name, const Vector2f& offset);
    // 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTexturePlacementComponent(ZudiziDer::FastPropertyName name, int component, float value);
    void SetTextureRotation(ZudiziDer::FastPropertyName name, float degrees);
    Vector2f GetTextureScale(ZudiziDer::FastPropertyName name);
    Vector2f GetTextureOffset(ZudiziDer::FastPropertyName name);
    Vector2f GetTexturePivot(ZudiziDer::FastPropertyName name);
    bool HasProperty(ZudiziDer::FastPropertyName name);
    std::string GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue);
    void CopyPropertiesFromMaterial(Material& other);
    // Floats and vectors of start blended towards end's (0 where end lacks one), t clamped to 0..1.
    void Lerp(Material& start, Material& end, float t);

    // Sets the device up for the pass of the subshader; null for a grab pass, or for indices the
    // shader does not have.
    const ChannelAssigns* SetPass(int passIndex, int subShaderIndex);
    const ChannelAssigns* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    int GetPassCount();
    Shader* GetShader() const;
    void SetShader(Shader* shader);
    int GetActualRenderQueue();
    void SetCustomRenderQueue(int queue);
    // The shader's queue, unless a custom one is set.
    void TakeShaderQueue(int queue);
    void ClearCachedPassState() { m_PropertiesChanged = false; }
    // The object a per-object copy was made for (a renderer's own material); none when shared.
    PPtr<Object> GetOwner() const { return m_Owner; }
    void SetOwner(PPtr<Object> owner) { m_Owner = owner; }

    ZudiziDer::PropertySheet& GetProperties();
    const ZiruzPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    bool PropertiesChanged() const { return m_PropertiesChanged; }
    void MarkPropertiesChanged() { m_PropertiesChanged = true; }

protected:
    ~Material() override;

private:
    void BuildProperties();
    void ReleaseProperties();
    void FillSavedPropertiesFromShader(Shader& shader);
    void OverlaySavedProperties();

    PPtr<Shader> m_Shader;
    ZudiziDer::PropertySheet* m_Properties = nullptr;
    bool m_PropertiesChanged = true;
    uint32_t m_RenderQueue = 2000;
    ZiruzPropertySheet m_SavedProperties;
    ListNode<Material> m_ShaderUserNode;
    PPtr<Object> m_Owner;
};
