/*
 * Keeps a material's values in two places: saved maps that are serialized, and a live property
 * sheet that passes read. The sheet is built on first use from the shader's own sheet, then
 * overlaid with the saved values; loading drops it so that the next access rebuilds it. Most
 * setters write both places, touching a saved map only if it already has the name. Saved colors
 * stay in gamma space, and the sheet holds linear ones when the project renders linear. With no
 * shader assigned, the default shader stands in.
 */
#include "Runtime/Shaders/Material.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>

using ZudiziDer::FastPropertyName;
using ZudiziDer::PropertySheet;

namespace
{
    // The top bit of m_RenderQueue records that the queue was set by hand, and the lower 31 bits
    // hold the queue. A custom queue of 3000 is stored as 0x80000BB8.
    const uint32_t kCustomQueueBit = 0x80000000u;
    Material* s_DefaultMaterial = nullptr;

    bool RendersLinear() { return GetActiveColorSpace() == kLinearColorSpace; }

    // With a null placement only the texture is handed over; otherwise scale, offset, pivot and
    // rotation go with it. A null texture reaches the sheet as a null description.
    void SetSheetTexture(PropertySheet& sheet, FastPropertyName name, Texture* texture, const ZiruzTexEnv* placement)
    {
        ZudiziDer::TexEnvTexture described;
        if (texture != nullptr)
            described = DescribeTextureForShaders(*texture);
        // Points at a local, so the description is valid only until this function returns.
        const ZudiziDer::TexEnvTexture* given = texture != nullptr ? &described : nullptr;
        if (placement == nullptr)
            sheet.SetTexture(name, given);
        else
            sheet.SetTextureWithPlacement(name, given, placement->m_Scale.x, placement->m_Scale.y,
                                          placement->m_Offset.x, placement->m_Offset.y, placement->m_Pivot.x,
                                          placement->m_Pivot.y, placement->m_Rotation);
    }

    // Alpha is not a color intensity, so it is left as it is.
    ColorRGBAf ToLinear(ColorRGBAf color)
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
        return color;
    }

    // The sheet's change callback carries its owner as void*. The cast is valid because the
    // callback is registered with a Material* in both places that set it.
    void MarkMaterialChanged(void* owner) { static_cast<Material*>(owner)->MarkPropertiesChanged(); }

    // Whether the vector is some texture's "_ST" or "_TexelSize" companion.
    bool IsTextureCompanion(const PropertySheet& sheet, const ZudiziDer::Vector4* vector)
    {
        // Companions are recognised by address, not by name, so the caller must pass a pointer to
        // the vector inside this same sheet. A pointer to a copy would match nothing.
        for (const auto& [name, texEnv] : sheet.GetTexEnvs())
            if (texEnv->scaleOffset == vector || texEnv->texelSize == vector)
                return true;
        return false;
    }
}

ZudiziDer::TexEnvTexture DescribeTextureForShaders(const Texture& texture)
{
    ZudiziDer::TexEnvTexture described;
    described.textureID = texture.GetTextureID();
    described.dimension = texture.GetDimension();
    described.uvScaleX = texture.GetUVScaleX();
    described.uvScaleY = texture.GetUVScaleY();
    described.mipBias = texture.GetSettings().m_MipBias;
    described.texelSizeX = texture.GetTexelSizeX();
    described.texelSizeY = texture.GetTexelSizeY();
    described.glWidth = texture.GetGLWidth();
    described.glHeight = texture.GetGLHeight();
    // This is the address of the texture's own user list, not a copy, so it is tied to the
    // lifetime of the texture.
    described.users = &texture.GetTexEnvUsers();
    return described;
}

template<class TransferFunction>
void ZiruzPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}

IMPLEMENT_CLASS(Material)
IMPLEMENT_OBJECT_SERIALIZE(Material)

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    // The live sheet is not stored, since it can be rebuilt from the shader and these saved
    // values.
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

Material::Material(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode)
{
    // Lets code that walks a shader's list of users get from the node back to this material.
    m_ShaderUserNode.SetData(this);
}

Material::~Material()
{
    ReleaseProperties();
    // Without this, GetDefault would go on returning a destroyed object; with it, the next call
    // produces a new one.
    if (this == s_DefaultMaterial)
        s_DefaultMaterial = nullptr;
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
    Material* material = static_cast<Material*>(Object::Produce(kMaterialClassID));
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    // The shader has to be assigned before BuildProperties, which reads m_Shader to choose the
    // sheet and the queue.
    material->m_Shader = &shader;
    material->FillSavedPropertiesFromShader(shader);
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialFromSource(const std::string& source, int hideFlags)
{
    Shader* shader = static_cast<Shader*>(Object::Produce(kShaderClassID));
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    shader->SetScript(source);
    // Must come after SetScript and before CreateMaterial, which reads the runtime shader for its
    // defaults and queue.
    shader->AwakeAfterLoad(kAwakeAfterCopy);
    return CreateMaterial(*shader, hideFlags);
}

Material* Material::CreateMaterialCopy(const Material& source, int hideFlags)
{
    Material* material = static_cast<Material*>(Object::Produce(kMaterialClassID));
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    ZiruzPropertySheet& saved = material->m_SavedProperties;
    saved.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(), source.m_SavedProperties.m_TexEnvs.end());
    saved.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(), source.m_SavedProperties.m_Floats.end());
    saved.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(), source.m_SavedProperties.m_Colors.end());
    // The copy's sheet is built from the shader and the saved values just inserted. Values that
    // live only in the source's sheet, such as matrices, do not come along.
    material->BuildProperties();
    return material;
}

// Created on first call. Its m_Shader stays null at creation, so GetShader and BuildProperties
// fall back to the default shader.
Material* Material::GetDefault()
{
    if (s_DefaultMaterial == nullptr)
    {
        s_DefaultMaterial = static_cast<Material*>(Object::Produce(kMaterialClassID));
        s_DefaultMaterial->SetHideFlags(13);
    }
    return s_DefaultMaterial;
}

void Material::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading may have replaced the shader and the saved values, so a sheet built earlier could be
    // stale. It is dropped here and rebuilt by the next GetProperties.
    ReleaseProperties();
    MarkPropertiesChanged();
}

void Material::Reset()
{
    Super::Reset();
    ReleaseProperties();
    // Cleared before the refill because FillSavedPropertiesFromShader only adds missing names; old
    // values would otherwise outlive the reset.
    m_SavedProperties = ZiruzPropertySheet();
    if (Shader* shader = m_Shader)
        FillSavedPropertiesFromShader(*shader);
    BuildProperties();
}

void Material::ReleaseProperties()
{
    // The node leaves the shader's user list together with the sheet; BuildProperties links it
    // again. This also keeps a destroyed material out of that list.
    m_ShaderUserNode.RemoveFromList();
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = nullptr;
}

Shader* Material::GetShader() const
{
    Shader* shader = m_Shader;
    return shader != nullptr ? shader : Shader::GetDefault();
}

// Builds the sheet on demand, so callers get a valid reference. Do not hold it across a call that
// rebuilds or releases the sheet, such as SetShader, Reset or CopyPropertiesFromMaterial.
PropertySheet& Material::GetProperties()
{
    if (m_Properties == nullptr)
        BuildProperties();
    return *m_Properties;
}

void Material::BuildProperties()
{
    // The material owns one reference to its sheet and gives it up before taking another.
    if (m_Properties != nullptr)
        m_Properties->Release();
    Shader* own = m_Shader;
    Shader& shader = own != nullptr ? *own : *Shader::GetDefault();
    // The shader's queue is picked up here, which is why GetActualRenderQueue makes sure the sheet
    // exists first. A custom queue is left alone.
    TakeShaderQueue(shader.GetRuntimeShader().GetQueue());
    m_Properties = shader.CreatePropertySheet();
    m_Properties->SetChangeCallback(&MarkMaterialChanged, this);
    OverlaySavedProperties();
    // Only an assigned shader gets this material as a user; one that merely borrows the default
    // shader is not registered.
    if (own != nullptr)
        own->AddMaterialUser(m_ShaderUserNode);
}

// Walks the names in the sheet rather than the saved ones. A saved value the current shader has no
// property for is skipped but stays in its map, ready for a shader that does have it.
void Material::OverlaySavedProperties()
{
    PropertySheet& sheet = *m_Properties;
    for (const auto& [name, value] : sheet.GetFloats())
    {
        auto saved = m_SavedProperties.m_Floats.find(name);
        if (saved != m_SavedProperties.m_Floats.end())
            sheet.SetFloat(name, saved->second);
    }
    for (const auto& [name, value] : sheet.GetVectors())
    {
        auto saved = m_SavedProperties.m_Colors.find(name);
        if (saved == m_SavedProperties.m_Colors.end())
            continue;
        // Only properties the sheet marks as colors are converted. A plain vector is data, and
        // gamma conversion would change its meaning.
        const ColorRGBAf color = sheet.IsColor(name) && RendersLinear() ? ToLinear(saved->second) : saved->second;
        sheet.SetVector(name, { color.r, color.g, color.b, color.a });
    }
    for (const auto& [name, texEnv] : sheet.GetTexEnvs())
    {
        auto saved = m_SavedProperties.m_TexEnvs.find(name);
        // Passing the whole saved entry restores pivot and rotation as well, although these are
        // not serialized.
        if (saved != m_SavedProperties.m_TexEnvs.end())
            SetSheetTexture(sheet, name, saved->second.m_Texture, &saved->second);
    }
}

// Adds the shader's defaults for names not saved yet. Since emplace keeps an existing entry, a
// float saved as 0.3 stays 0.3 even if the new shader's default is 1.
void Material::FillSavedPropertiesFromShader(Shader& shader)
{
    const PropertySheet& defaults = shader.GetRuntimeShader().GetDefaultProperties();
    for (const auto& [name, value] : defaults.GetFloats())
        m_SavedProperties.m_Floats.emplace(name, value);
    // Tiling and texel size vectors belong to a texture and are left out here; placement is saved
    // with the texture entry below. The loop binds by reference so that &value is the address
    // inside the sheet.
    for (const auto& [name, value] : defaults.GetVectors())
        if (!IsTextureCompanion(defaults, &value))
            m_SavedProperties.m_Colors.emplace(name, ColorRGBAf(value.x, value.y, value.z, value.w));
    for (const auto& [name, texEnv] : defaults.GetTexEnvs())
    {
        // Scale is read from the diagonal and offset from the last column. With 2 at (0, 0) and
        // 0.5 at (0, 3), the saved entry gets scale x 2 and offset x 0.5. Texture, pivot and
        // rotation keep their defaults.
        const Matrix4x4f& matrix = texEnv->GetPlacementMatrix();
        ZiruzTexEnv saved;
        saved.m_Scale = Vector2f(matrix.Get(0, 0), matrix.Get(1, 1));
        saved.m_Offset = Vector2f(matrix.Get(0, 3), matrix.Get(1, 3));
        m_SavedProperties.m_TexEnvs.emplace(name, saved);
    }
}

float Material::GetFloat(FastPropertyName name) { return GetProperties().GetFloat(name); }

void Material::SetFloat(FastPropertyName name, float value)
{
    // Fetched before the saved value changes, so a sheet built here starts from the old state and
    // the explicit write below brings it up to date.
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_Floats.find(name);
    // A name without a saved entry changes only the live sheet, so its value is lost when the
    // sheet is rebuilt. The other setters with a saved map follow the same rule.
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    sheet.SetFloat(name, value);
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    PropertySheet& sheet = GetProperties();
    const ZudiziDer::Vector4 v = sheet.GetVector(name);
    ColorRGBAf color(v.x, v.y, v.z, v.w);
    // Undoes the conversion made by SetColor, so callers see gamma values whichever color space is
    // rendered. Alpha was not converted and is returned as stored.
    if (sheet.IsColor(name) && RendersLinear())
    {
        color.r = LinearToGammaSpace(color.r);
        color.g = LinearToGammaSpace(color.g);
        color.b = LinearToGammaSpace(color.b);
    }
    return color;
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_Colors.find(name);
    // The saved copy takes the color as given, in gamma space; only the live one is converted.
    // Saving the linear value would convert it twice at the next rebuild.
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    const ColorRGBAf live = sheet.IsColor(name) && RendersLinear() ? ToLinear(color) : color;
    sheet.SetVector(name, { live.r, live.g, live.b, live.a });
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    // The component indexes memory from the first member onwards, so anything outside 0..3 would
    // write past the color.
    if (component < 0 || component > 3)
        return;
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_Colors.find(name);
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    // Component 3 is alpha and is passed through unconverted, matching ToLinear.
    const float live = component < 3 && sheet.IsColor(name) && RendersLinear() ? GammaToLinearSpace(value) : value;
    // The sheet is written a whole vector at a time, so the other three components are read back
    // first.
    ZudiziDer::Vector4 vector = sheet.GetVector(name);
    (&vector.x)[component] = live;
    sheet.SetVector(name, vector);
}

Matrix4x4f Material::GetMatrix(FastPropertyName name)
{
    const Matrix4x4f* matrix = GetProperties().FindMatrix(name);
    return matrix != nullptr ? *matrix : Matrix4x4f::identity;
}

// Matrices have no saved map, so one set here lasts only as long as the current sheet.
void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    sheet.SetMatrix(name, matrix);
}

// Answers from the saved map alone, which is why it can be const and does not build the sheet.
Texture* Material::GetTexture(FastPropertyName name) const
{
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    // Null placement: only the texture is replaced here, and the saved entry keeps its scale and
    // offset too.
    SetSheetTexture(sheet, name, texture, nullptr);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    sheet.SetTextureScale(name, scale.x, scale.y);
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    sheet.SetTextureOffset(name, offset.x, offset.y);
}

void Material::SetTexturePlacementComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // The first two components pick scale and the last two offset, then even means x and odd
        // means y. Component 3 is therefore offset y.
        Vector2f& pair = component < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (component % 2 == 0 ? pair.x : pair.y) = value;
    }
    sheet.SetTexturePlacementComponent(name, component, value);
}

void Material::SetTextureRotation(FastPropertyName name, float degrees)
{
    PropertySheet& sheet = GetProperties();
    MarkPropertiesChanged();
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    // Kept in the saved entry, though not serialized, so that a rebuilt sheet gets the rotation
    // back.
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Rotation = degrees;
    sheet.SetTextureRotation(name, degrees);
}

Vector2f Material::GetTextureScale(FastPropertyName name)
{
    const ZudiziDer::TexEnv* texEnv = GetProperties().GetTexEnv(name);
    // An unknown texture name reports the neutral placement: scale 1 here, and offset and pivot 0
    // in the getters below.
    return texEnv != nullptr ? Vector2f(texEnv->GetScale()[0], texEnv->GetScale()[1]) : Vector2f(1, 1);
}

Vector2f Material::GetTextureOffset(FastPropertyName name)
{
    const ZudiziDer::TexEnv* texEnv = GetProperties().GetTexEnv(name);
    return texEnv != nullptr ? Vector2f(texEnv->GetOffset()[0], texEnv->GetOffset()[1]) : Vector2f(0, 0);
}

Vector2f Material::GetTexturePivot(FastPropertyName name)
{
    const ZudiziDer::TexEnv* texEnv = GetProperties().GetTexEnv(name);
    return texEnv != nullptr ? Vector2f(texEnv->GetPivot()[0], texEnv->GetPivot()[1]) : Vector2f(0, 0);
}

bool Material::HasProperty(FastPropertyName name) { return GetProperties().HasProperty(name); }

std::string Material::GetTag(const std::string& tag, bool firstSubShaderOnly, const std::string& defaultValue)
{
    // Tag values are ids too: the tag name is turned into an id, the lookup gives the value's id,
    // and -1 means the tag is absent.
    const int value = GetShader()->GetRuntimeShader().GetTag(ZudiziDer::GetShaderTagID(tag), firstSubShaderOnly);
    return value != -1 ? ZudiziDer::GetShaderTagName(value) : defaultValue;
}

// Takes over both the saved values and a copy of the live sheet, so values that were never saved,
// such as matrices, are carried over too. The shader assigned to this material does not change.
void Material::CopyPropertiesFromMaterial(Material& other)
{
    if (&other == this)
        return;
    m_SavedProperties = other.m_SavedProperties;
    PropertySheet& source = other.GetProperties();
    PropertySheet* copy = new PropertySheet(source);
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = copy;
    // Changes to the copied sheet must mark this material, not the one it was copied from.
    m_Properties->SetChangeCallback(&MarkMaterialChanged, this);
    MarkPropertiesChanged();
    // BuildProperties is not run on this path, so the queue is taken from this material's own
    // shader here.
    TakeShaderQueue(GetShader()->GetRuntimeShader().GetQueue());
}

void Material::Lerp(Material& start, Material& end, float t)
{
    PropertySheet& from = start.GetProperties();
    PropertySheet& to = end.GetProperties();
    // Only the live sheet is blended; the saved values stay as they were, so a rebuild drops the
    // result. A t of 1.5 is treated as 1.
    GetProperties().LerpProperties(from, to, std::clamp(t, 0.0F, 1.0F));
    MarkPropertiesChanged();
}

const ChannelAssigns* Material::SetPass(int passIndex, int subShaderIndex)
{
    return SetPassWithShader(passIndex, GetShader(), subShaderIndex);
}

// Applies a pass of the given shader with this material's own sheet, which lets a shader other
// than the assigned one draw with these values. A null shader or an index out of range gives null
// before any pass is applied.
const ChannelAssigns* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    if (shader == nullptr)
        return nullptr;
    if (m_PropertiesChanged)
        ClearCachedPassState();
    PropertySheet& sheet = GetProperties();
    ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
    if (subShaderIndex < 0 || subShaderIndex >= runtime.GetSubShaderCount())
        return nullptr;
    ZudiziDer::SubShader& subShader = runtime.GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader.GetTotalPassCount())
        return nullptr;
    return subShader.GetPass(passIndex).ApplyPass(&sheet);
}

// Counts the passes of the first subshader only, and gives 0 for a shader without subshaders.
int Material::GetPassCount()
{
    const ZudiziDer::IntShader& runtime = GetShader()->GetRuntimeShader();
    return runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
}

void Material::SetShader(Shader* shader)
{
    // Leaves the old shader's user list before m_Shader changes; BuildProperties then joins the
    // new shader's list.
    m_ShaderUserNode.RemoveFromList();
    m_Shader = shader;
    if (shader == nullptr)
    {
        TakeShaderQueue(Shader::GetDefault()->GetRuntimeShader().GetQueue());
        return;
    }
    // Runs before the build so that the overlay finds an entry for the new shader's properties.
    // Values already saved under the old shader win over the new defaults.
    FillSavedPropertiesFromShader(*shader);
    BuildProperties();
    ClearCachedPassState();
}

int Material::GetActualRenderQueue()
{
    // Called for its side effect: building the sheet takes the shader's queue. Without it, a
    // material not yet used would report the initial 2000.
    GetProperties();
    // Strips the marker bit, so a stored 0x80000BB8 is returned as 3000.
    return static_cast<int>(m_RenderQueue & ~kCustomQueueBit);
}

void Material::SetCustomRenderQueue(int queue)
{
    m_RenderQueue = (uint32_t(queue) & ~kCustomQueueBit) | kCustomQueueBit;
}

void Material::TakeShaderQueue(int queue)
{
    // Once the custom bit is set, later shader changes and rebuilds no longer affect the queue.
    if ((m_RenderQueue & kCustomQueueBit) == 0)
        m_RenderQueue = uint32_t(queue) & ~kCustomQueueBit;
}
