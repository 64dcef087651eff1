/*
 * Keeps shader property values by name handle and resolves them at draw time. The class bits of a
 * handle choose the source: built-in handles go to the device's store or the built-in texture
 * records, ordinary ones to the given sheet and then to the global sheet. A texture property is a
 * TexEnv record with its placement, plus pointers to two companion vectors ("_ST" and
 * "_TexelSize") that shaders can read; the setters here keep record and companions in step. For
 * drawing, ResolveTexEnv picks a record, PrepareBinding turns it into a TextureBinding, and the
 * registered target receives it.
 */
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace ZudiziDer
{
    PropertySheet* g_GlobalProperties = nullptr;

    namespace
    {
        // While this is null, bindings are still computed but go nowhere.
        TextureBindingTarget s_BindingTarget = nullptr;
        DefaultTextureSource s_DefaultTextures = nullptr;
        BuiltinShaderParamValues* s_BuiltinValues = nullptr;
        // Freed by the clean-up alone: exit handlers of a program that never cleans up run after the
        // memory manager that holds them is gone.
        TexEnv* s_DefaultTexEnvs = nullptr;
        TexEnv* s_BuiltinTexEnvs = nullptr;

        // Scale in x and y, offset in z and w.
        const Vector4 kScaleOffsetDefault = { 1, 1, 0, 0 };
        const Vector4 kTexelSizeDefault = { 1, 1, 1, 1 };

        // Null for a number outside the table. The cast relies on a stored vector having the
        // layout of Vector4, and the pointer leads into the store itself, so writing through it
        // changes the built-in value.
        Vector4* BuiltinVector(int number)
        {
            if (number < 0 || number >= kShaderVecCount)
                return nullptr;
            return reinterpret_cast<Vector4*>(GetBuiltinPropertyValues().GetVector(number));
        }

        // Dimension 5 accepts a texture of any dimension. A record without a texture never fits,
        // which is what makes ResolveTexEnv go on to its next candidate.
        bool Fits(const TexEnv* texEnv, int dimension)
        {
            return texEnv != nullptr && texEnv->GetTextureID() != 0 &&
                   (dimension == 5 || texEnv->GetDimension() == dimension);
        }
    }

    void SetTextureBindingTarget(TextureBindingTarget target) { s_BindingTarget = target; }
    void SetDefaultTextureSource(DefaultTextureSource source) { s_DefaultTextures = source; }

    void SetBuiltinPropertyValues(BuiltinShaderParamValues* values) { s_BuiltinValues = values; }

    BuiltinShaderParamValues& GetBuiltinPropertyValues()
    {
        // Without a device the built-ins are one process-wide store, so resolution never fails.
        static BuiltinShaderParamValues s_Fallback;
        return s_BuiltinValues != nullptr ? *s_BuiltinValues : s_Fallback;
    }

    const char* GetTextureDimensionName(int dimension)
    {
        // The position is the dimension number used throughout: 2 is a 2D texture, 4 a cubemap, 5
        // matches anything.
        static const char* const kNames[] = { "NONE", "1D", "2D", "3D", "cubemap", "any" };
        return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "unknown";
    }

    // ---- TexEnv

    void TexEnv::Reset()
    {
        // Only the placement goes back to neutral; the texture, its UV scale, its mip bias and the
        // declared dimension stay.
        m_Matrix.SetIdentity();
        m_Scale[0] = m_Scale[1] = 1;
        m_Offset[0] = m_Offset[1] = 0;
        m_Pivot[0] = m_Pivot[1] = 0;
        m_Rotation = 0;
        m_MatrixName.index = -1;
        m_Identity = true;
    }

    // The list link is not copied, because a link stands for one record; the copy enters the
    // texture's user list with its own. The companion pointers are copied as they are and still
    // lead to the source's vectors, so a copy meant for another sheet has to have them replaced.
    TexEnv::TexEnv(const TexEnv& other)
        : scaleOffset(other.scaleOffset), texelSize(other.texelSize), m_Matrix(other.m_Matrix),
          m_Rotation(other.m_Rotation), m_MipBias(other.m_MipBias), m_TextureID(other.m_TextureID),
          m_Dimension(other.m_Dimension), m_DeclaredDimension(other.m_DeclaredDimension), m_TexGen(other.m_TexGen),
          m_DefaultName(other.m_DefaultName), m_MatrixName(other.m_MatrixName), m_Identity(other.m_Identity),
          m_Owner(other.m_Owner)
    {
        std::copy_n(other.m_Scale, 2, m_Scale);
        std::copy_n(other.m_Offset, 2, m_Offset);
        std::copy_n(other.m_Pivot, 2, m_Pivot);
        std::copy_n(other.m_UVScale, 2, m_UVScale);
        // A texture that went away emptied its list, so the pointer is only followed while linked.
        if (other.m_UserLink.IsInList())
        {
            m_Users = other.m_Users;
            m_Users->push_back(m_UserLink);
        }
    }

    void TexEnv::Declare(int dimension, FastPropertyName defaultName, FastPropertyName matrixName, int texGen)
    {
        m_DeclaredDimension = dimension;
        m_Dimension = dimension;
        m_DefaultName = defaultName;
        m_MatrixName = matrixName;
        m_Identity = matrixName.index == -1;
        m_TexGen = texGen;
    }

    // Takes over the texture's values and enters the record in its user list. A texture of another
    // dimension than the declared one is reported, yet stays assigned; 5 as the declared dimension
    // accepts all.
    void TexEnv::SetTexture(const TexEnvTexture& texture, Vector4* companion)
    {
        m_TextureID = texture.textureID;
        m_Dimension = texture.dimension;
        m_UVScale[0] = texture.uvScaleX;
        m_UVScale[1] = texture.uvScaleY;
        m_MipBias = texture.mipBias;
        m_Users = texture.users;
        // A texture without a user list must still take the record out of the list of the texture
        // it held before.
        if (m_Users != nullptr)
            m_Users->push_back(m_UserLink);
        else
            m_UserLink.RemoveFromList();
        if (m_DeclaredDimension != 5 && m_DeclaredDimension != texture.dimension)
            ErrorStringAt(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                       GetTextureDimensionName(texture.dimension),
                                       GetTextureDimensionName(m_DeclaredDimension)),
                          "External/zudizider/Library/texenv", 221);
        // The companion holds the product of both scales: a UV scale of 0.5 with a placement scale
        // of 4 gives 2. The offset is passed on as set.
        if (companion != nullptr)
            *companion = { m_UVScale[0] * m_Scale[0], m_UVScale[1] * m_Scale[1], m_Offset[0], m_Offset[1] };
    }

    // The dimension becomes 0 rather than the declared one, and PrepareBinding treats 0 as 2D. The
    // placement is kept for the next texture.
    void TexEnv::DropTexture()
    {
        m_TextureID = 0;
        m_Dimension = 0;
        m_UVScale[0] = m_UVScale[1] = 1;
        m_MipBias = 0;
        m_UserLink.RemoveFromList();
        m_Users = nullptr;
    }

    void TexEnv::SetTexelSize(float x, float y, int32_t width, int32_t height)
    {
        if (texelSize != nullptr)
            *texelSize = { x, y, static_cast<float>(width), static_cast<float>(height) };
    }

    // Scales and rotates about the pivot, then adds pivot and offset. The translation carries the
    // pivot terms so that the pivot stays where it is without an offset: with scale 2, pivot 0.5
    // and no rotation it is 0.5 - 0.5 * 2 = -0.5, and the coordinate 0.5 maps to 2 * 0.5 - 0.5 =
    // 0.5.
    void TexEnv::UpdatePlacementMatrix()
    {
        float c = 1, s = 0;
        if (m_Rotation != 0)
        {
            // Degrees to radians: 90 / 360 * 2 pi is pi / 2.
            const float theta = m_Rotation / 360.0f * kTwoPI;
            c = std::cos(theta);
            s = std::sin(theta);
        }
        const float sx = m_Scale[0], sy = m_Scale[1];
        const float px = m_Pivot[0], py = m_Pivot[1];
        m_Matrix.SetIdentity();
        m_Matrix.Get(0, 0) = c * sx;
        m_Matrix.Get(1, 0) = -s * sx;
        m_Matrix.Get(0, 1) = s * sy;
        m_Matrix.Get(1, 1) = c * sy;
        m_Matrix.Get(0, 3) = px + m_Offset[0] - px * c * sx - py * s * sy;
        m_Matrix.Get(1, 3) = py + m_Offset[1] + px * s * sx - py * c * sy;
    }

    // A scale within 1e-6 of 1 on both axes is stored as exactly 1. The identity flag is only
    // cleared here, never set again, so after a scale of 2 and then 1 it stays false: a false flag
    // does not prove that the matrix differs from identity, while Reset makes it true again.
    void TexEnv::SetScale(float x, float y)
    {
        if (std::fabs(x - 1) < 1e-6f && std::fabs(y - 1) < 1e-6f)
            m_Scale[0] = m_Scale[1] = 1;
        else
        {
            m_Scale[0] = x;
            m_Scale[1] = y;
            m_Identity = false;
        }
        UpdatePlacementMatrix();
    }

    // Snaps to exactly 0 when both axes are within 1e-6 of it; one larger axis keeps both values
    // as given.
    void TexEnv::SetOffset(float x, float y)
    {
        if (std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f)
            m_Offset[0] = m_Offset[1] = 0;
        else
        {
            m_Offset[0] = x;
            m_Offset[1] = y;
            m_Identity = false;
        }
        UpdatePlacementMatrix();
    }

    // The identity flag is left alone because a pivot alone moves nothing: with scale 1 and no
    // rotation its terms cancel out in the matrix.
    void TexEnv::SetPivot(float x, float y)
    {
        m_Pivot[0] = x;
        m_Pivot[1] = y;
        UpdatePlacementMatrix();
    }

    void TexEnv::SetRotation(float degrees)
    {
        m_Rotation = degrees;
        if (std::fabs(degrees) >= 1e-6f)
            m_Identity = false;
        UpdatePlacementMatrix();
    }

    void TexEnv::SetPlacementComponent(int component, float value)
    {
        // Components 0 to 3 have the order of the "_ST" companion's x, y, z and w, which
        // SetTexturePlacementComponent depends on.
        float* const slots[7] = { &m_Scale[0], &m_Scale[1], &m_Offset[0], &m_Offset[1],
                                  &m_Pivot[0], &m_Pivot[1], &m_Rotation };
        if (component < 0 || component > 6)
            return;
        *slots[component] = value;
        m_Identity = false;
        if (m_Rotation != 0)
            UpdatePlacementMatrix();
        else
        {
            m_Matrix.Get(0, 0) = m_Scale[0];
            m_Matrix.Get(1, 1) = m_Scale[1];
            m_Matrix.Get(0, 3) = m_Offset[0];
            m_Matrix.Get(1, 3) = m_Offset[1];
        }
    }

    // Forgetting the name is what makes the given matrix count, since GetMatrix prefers a named
    // one. The next placement setter that rebuilds the matrix replaces it again.
    void TexEnv::SetMatrix(const Matrix4x4f& matrix)
    {
        m_Matrix = matrix;
        m_MatrixName.index = -1;
        m_Identity = false;
    }

    // The stored matrix stays underneath and is used again once the name is -1.
    void TexEnv::SetMatrixName(FastPropertyName name)
    {
        m_MatrixName = name;
        m_Identity = false;
    }

    void TexEnv::MarkOwnerDirty()
    {
        // A record that belongs to no sheet has nobody to tell.
        if (m_Owner != nullptr)
            m_Owner->NotifyChanged();
    }

    // Renews only the scale half of the companion, with the same product that SetTexture writes; z
    // and w do not depend on the UV scale.
    void TexEnv::SetUVScale(float x, float y)
    {
        m_UVScale[0] = x;
        m_UVScale[1] = y;
        if (scaleOffset != nullptr)
        {
            scaleOffset->x = x * m_Scale[0];
            scaleOffset->y = y * m_Scale[1];
        }
        MarkOwnerDirty();
    }

    void TexEnv::SetMipBias(float bias)
    {
        m_MipBias = bias;
        MarkOwnerDirty();
    }

    // A named matrix replaces the stored one first, and the UV scale is applied to whichever was
    // chosen. A name found nowhere resolves to an identity matrix, but `identity` is still false
    // then.
    Matrix4x4f TexEnv::GetMatrix(const PropertySheet* properties, bool& identity) const
    {
        Matrix4x4f m = m_Matrix;
        identity = m_Identity;
        if (m_MatrixName.index != -1)
        {
            m = ResolveMatrixProperty(properties, m_MatrixName);
            identity = false;
        }
        if (m_UVScale[0] != 1 || m_UVScale[1] != 1)
        {
            // Scales the whole first two rows, translation included: with a UV scale of 0.5, a
            // scale of 4 and a translation of 0.2 become 2 and 0.1.
            for (int column = 0; column < 4; ++column)
            {
                m.Get(0, column) *= m_UVScale[0];
                m.Get(1, column) *= m_UVScale[1];
            }
            identity = false;
        }
        return m;
    }

    // The record's own texture wins. Otherwise the default name is followed for one step: the
    // named record's texture is taken, but not that record's default in turn. A default name of a
    // built-in vector or matrix gives 0.
    int32_t TexEnv::GetEffectiveTexture() const
    {
        if (m_TextureID != 0 || m_DefaultName.index == -1)
            return m_TextureID;
        const TexEnv* source = nullptr;
        if (m_DefaultName.IsBuiltinTexture())
            source = GetBuiltinTexEnv(m_DefaultName.BuiltinIndex());
        else if (g_GlobalProperties != nullptr && !m_DefaultName.IsBuiltin())
            source = g_GlobalProperties->GetTexEnv(m_DefaultName);
        // A record naming itself as its default would never end.
        return source != nullptr && source != this ? source->m_TextureID : 0;
    }

    TextureBinding TexEnv::PrepareBinding(int32_t unit, const PropertySheet* properties)
    {
        TextureBinding binding;
        binding.texture = GetEffectiveTexture();
        int32_t dimension = m_Dimension;
        if (binding.texture == 0)
        {
            if (dimension == 0 || dimension == 5)
                dimension = 2;
            binding.texture = s_DefaultTextures != nullptr ? s_DefaultTextures(dimension) : 0;
        }
        else if (m_TextureID == 0 && (dimension == 0 || dimension == 5))
            dimension = 2;
        binding.unit = unit;
        binding.mipBias = m_MipBias;
        binding.dimension = dimension;
        binding.texGen = m_TexGen;
        binding.matrix = GetMatrix(properties, binding.identity);
        return binding;
    }

    void TexEnv::ApplyBinding(int32_t unit, const PropertySheet* properties)
    {
        const TextureBinding binding = PrepareBinding(unit, properties);
        if (s_BindingTarget != nullptr)
            s_BindingTarget(binding);
    }

    // ---- PropertySheet

    PropertySheet::PropertySheet(const PropertySheet& other)
        : m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_Matrices(other.m_Matrices), m_Colors(other.m_Colors)
    {
        // The index holds pointers into the map, so the other sheet's index is of no use here. It
        // must be built before the loop, as setting up companions probes it.
        IndexVectors();
        for (const auto& [name, source] : other.m_TexEnvs)
        {
            auto copy = std::make_unique<TexEnv>(*source);
            // These still lead into the other sheet. SetupTextureCompanions fills only empty
            // slots, so without clearing them the copy would write to the other sheet's vectors.
            copy->scaleOffset = nullptr;
            copy->texelSize = nullptr;
            copy->SetOwner(this);
            TexEnv& record = *m_TexEnvs.emplace(name, std::move(copy)).first->second;
            SetupTextureCompanions(name, record);
            if (source->scaleOffset != nullptr && record.scaleOffset != nullptr)
                *record.scaleOffset = *source->scaleOffset;
            if (source->texelSize != nullptr && record.texelSize != nullptr)
                *record.texelSize = *source->texelSize;
        }
    }

    void PropertySheet::Release()
    {
        // fetch_sub returns the count before the subtraction, so 1 means the last reference. The
        // acquire and release ordering lets the deleting thread see what the other holders wrote.
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    const float* PropertySheet::FindFloat(FastPropertyName name) const
    {
        auto it = m_Floats.find(name);
        return it != m_Floats.end() ? &it->second : nullptr;
    }

    const Matrix4x4f* PropertySheet::FindMatrix(FastPropertyName name) const
    {
        auto it = m_Matrices.find(name);
        return it != m_Matrices.end() ? &it->second : nullptr;
    }

    // An absent name reads as 0; FindFloat is the call that tells absent from a stored 0.
    float PropertySheet::GetFloat(FastPropertyName name) const
    {
        const float* value = FindFloat(name);
        return value != nullptr ? *value : 0.0f;
    }

    Vector4 PropertySheet::GetVector(FastPropertyName name) const
    {
        const Vector4* value = FindVector(name);
        return value != nullptr ? *value : Vector4 { 0, 0, 0, 0 };
    }

    TexEnv* PropertySheet::GetTexEnv(FastPropertyName name) const
    {
        auto it = m_TexEnvs.find(name);
        return it != m_TexEnvs.end() ? it->second.get() : nullptr;
    }

    // Creating a record also adds its companion vectors to the sheet, so even a call that only
    // sets a rotation can make "_ST" and "_TexelSize" appear there.
    TexEnv* PropertySheet::GetOrCreateTexEnv(FastPropertyName name)
    {
        auto it = m_TexEnvs.find(name);
        if (it != m_TexEnvs.end())
            return it->second.get();
        auto record = std::make_unique<TexEnv>();
        record->SetOwner(this);
        TexEnv& created = *m_TexEnvs.emplace(name, std::move(record)).first->second;
        SetupTextureCompanions(name, created);
        return &created;
    }

    // For a property "_MainTex" the names are "_MainTex_ST" and "_MainTex_TexelSize". A companion
    // that the device knows as a built-in vector is linked to the built-in store, any other to a
    // vector of this sheet.
    void PropertySheet::SetupTextureCompanions(FastPropertyName name, TexEnv& texEnv)
    {
        struct Companion
        {
            const char* suffix;
            // A pointer to member, so that one loop can fill either field of the record.
            Vector4* TexEnv::*slot;
            Vector4 initial;
        };
        const Companion companions[] = { { "_ST", &TexEnv::scaleOffset, kScaleOffsetDefault },
                                         { "_TexelSize", &TexEnv::texelSize, kTexelSizeDefault } };
        for (const Companion& companion : companions)
        {
            if (texEnv.*companion.slot != nullptr)
                continue;
            const std::string companionName = std::string(name.GetName()) + companion.suffix;
            const int builtin = FindBuiltinShaderParam(kBuiltinVectorParam, companionName.c_str());
            if (builtin >= 0)
            {
                texEnv.*companion.slot = BuiltinVector(builtin);
                continue;
            }
            FastPropertyName handle;
            handle.Init(companionName.c_str());
            // The name registry is full: the slot stays null, which is why users of the companions
            // test them first.
            if (handle.index == -1)
                continue;
            // An existing vector of that name keeps its value; the initial one serves a new entry
            // only. The record keeps the address, so m_Vectors must be a container that does not
            // move its values when it grows.
            texEnv.*companion.slot = &VectorSlot(handle, companion.initial);
        }
    }

    // SetTexture reports a mismatch without knowing the property, so this adds a message with its
    // name. `line` is merely the line given to the log, which tells the two callers apart.
    void PropertySheet::AssignTexture(FastPropertyName name, TexEnv& texEnv, const TexEnvTexture& texture, int line)
    {
        texEnv.SetTexture(texture, texEnv.scaleOffset);
        texEnv.SetTexelSize(texture.texelSizeX, texture.texelSizeY, texture.glWidth, texture.glHeight);
        const int declared = texEnv.GetDeclaredDimension();
        if (declared != 5 && declared != texture.dimension)
            ErrorStringAt(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                       GetTextureDimensionName(texture.dimension), GetTextureDimensionName(declared),
                                       name.GetName()),
                          "External/zudizider/Library/properties", line);
    }

    // Null removes the texture but still creates the record, so HasProperty is true for the name
    // afterwards.
    void PropertySheet::SetTexture(FastPropertyName name, const TexEnvTexture* texture)
    {
        TexEnv* texEnv = GetOrCreateTexEnv(name);
        if (texture == nullptr)
        {
            texEnv->DropTexture();
            if (texEnv->scaleOffset != nullptr)
                *texEnv->scaleOffset = kScaleOffsetDefault;
            if (texEnv->texelSize != nullptr)
                *texEnv->texelSize = kTexelSizeDefault;
            return;
        }
        AssignTexture(name, *texEnv, *texture, 107);
    }

    // The placement has to be set before the texture, because SetTexture computes the companion
    // from the record's scale and offset. With a null texture the placement arguments are ignored.
    void PropertySheet::SetTextureWithPlacement(FastPropertyName name, const TexEnvTexture* texture, float scaleX,
                                                float scaleY, float offsetX, float offsetY, float pivotX, float pivotY,
                                                float rotation)
    {
        if (texture == nullptr)
        {
            SetTexture(name, nullptr);
            return;
        }
        TexEnv* texEnv = GetOrCreateTexEnv(name);
        texEnv->SetOffset(offsetX, offsetY);
        texEnv->SetScale(scaleX, scaleY);
        texEnv->SetPivot(pivotX, pivotY);
        texEnv->SetRotation(rotation);
        AssignTexture(name, *texEnv, *texture, 157);
    }

    void PropertySheet::SetTextureScale(FastPropertyName name, float x, float y)
    {
        TexEnv* texEnv = GetOrCreateTexEnv(name);
        texEnv->SetScale(x, y);
        if (texEnv->scaleOffset != nullptr)
        {
            // With a UV scale of 0.5 a scale of 3 is stored as 1.5, the value SetTexture would
            // write for it.
            texEnv->scaleOffset->x = texEnv->GetUVScale()[0] * x;
            texEnv->scaleOffset->y = texEnv->GetUVScale()[1] * y;
        }
    }

    void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
    {
        TexEnv* texEnv = GetOrCreateTexEnv(name);
        texEnv->SetOffset(x, y);
        if (texEnv->scaleOffset != nullptr)
        {
            texEnv->scaleOffset->z = x;
            texEnv->scaleOffset->w = y;
        }
    }

    void PropertySheet::SetTexturePlacementComponent(FastPropertyName name, int component, float value)
    {
        // Checked before the record is looked up, so a bad component leaves the sheet as it was.
        // Pivot and rotation have no place in the companion and are not accepted here.
        if (component < 0 || component > 3)
            return;
        TexEnv* texEnv = GetOrCreateTexEnv(name);
        texEnv->SetPlacementComponent(component, value);
        if (texEnv->scaleOffset == nullptr)
            return;
        // Indexing from x relies on x, y, z and w lying one after another. Value 3 for component 1
        // with a vertical UV scale of 0.5 stores 1.5 in y; components 2 and 3 are stored unscaled.
        float* companion = &texEnv->scaleOffset->x;
        companion[component] = component < 2 ? value * texEnv->GetUVScale()[component] : value;
    }

    void PropertySheet::SetTextureRotation(FastPropertyName name, float degrees)
    {
        GetOrCreateTexEnv(name)->SetRotation(degrees);
    }

    // Finds or adds a vector and keeps the hash index in step with the map. Vectors must be added
    // through here or be followed by IndexVectors, or lookups through the index would miss them.
    Vector4& PropertySheet::VectorSlot(FastPropertyName name, const Vector4& initial)
    {
        const auto [it, added] = m_Vectors.emplace(name, initial);
        if (!added)
            return it->second;
        // The size already counts the new vector. Keeping the table at most half full guarantees
        // an empty slot for every probe to stop at: a third vector in a table of 4 gives 6 > 4 and
        // a rebuild with 8 slots, which enters the new vector as well.
        if (m_Vectors.size() * 2 > m_VectorIndex.size())
        {
            IndexVectors();
            return it->second;
        }
        size_t slot = VectorSlotOf(name.index);
        // Linear probing to the next free slot; the mask wraps round at the end because the size
        // is a power of two.
        while (m_VectorIndex[slot].handle != -1)
            slot = (slot + 1) & (m_VectorIndex.size() - 1);
        m_VectorIndex[slot] = { name.index, &it->second };
        return it->second;
    }

    void PropertySheet::IndexVectors()
    {
        // Starts at 1 so that an empty sheet still has one free slot. Five vectors need 10 and get
        // 16.
        size_t size = 1;
        while (size < m_Vectors.size() * 2)
            size *= 2;
        m_VectorIndex.assign(size, IndexEntry());
        for (auto& [name, value] : m_Vectors)
        {
            size_t slot = VectorSlotOf(name.index);
            while (m_VectorIndex[slot].handle != -1)
                slot = (slot + 1) & (size - 1);
            m_VectorIndex[slot] = { name.index, &value };
        }
    }

    // Companion vectors kept in the sheet count too, so creating a texture record makes its "_ST"
    // name a property as well.
    bool PropertySheet::HasProperty(FastPropertyName name) const
    {
        return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Matrices.count(name) != 0 ||
               m_TexEnvs.count(name) != 0;
    }

    // Goes by the names in `from`: one that `to` lacks blends towards 0, and one found only in
    // `to` is ignored. From 2 to 6 with t 0.25 gives 0.25 * 6 + 0.75 * 2 = 3. Matrices and
    // textures are not blended.
    void PropertySheet::LerpProperties(const PropertySheet& from, const PropertySheet& to, float t)
    {
        for (const auto& [name, value] : from.m_Floats)
            m_Floats[name] = t * to.GetFloat(name) + (1 - t) * value;
        for (const auto& [name, value] : from.m_Vectors)
        {
            const Vector4 end = to.GetVector(name);
            SetVector(name, { t * end.x + (1 - t) * value.x, t * end.y + (1 - t) * value.y,
                              t * end.z + (1 - t) * value.z, t * end.w + (1 - t) * value.w });
        }
    }

    // ---- Resolution

    namespace
    {
        // The sources in their order: a built-in vector, the sheet, the global sheet. `find` looks a
        // name up in one sheet, `fromBuiltin` takes the value out of a built-in vector.
        template<typename T, typename Find, typename FromBuiltin>
        T ResolveFromSources(const PropertySheet* sheet, FastPropertyName name, PropertySource* source, Find find,
                             FromBuiltin fromBuiltin)
        {
            // Stays so, with a zero value, when nothing matches. A built-in matrix or texture
            // handle ends there too, without a look at the sheets.
            PropertySource found = kPropertyNotFound;
            T value {};
            if (name.index == -1)
                found = kPropertyNoName;
            else if (name.IsBuiltinVector())
            {
                if (const Vector4* builtin = BuiltinVector(name.BuiltinIndex()))
                {
                    value = fromBuiltin(*builtin);
                    found = kPropertyFromBuiltin;
                }
            }
            else if (name.IsBuiltin())
                ;
            else if (const T* own = sheet != nullptr ? find(*sheet, name) : nullptr)
            {
                value = *own;
                found = kPropertyFromSheet;
            }
            else if (const T* global = g_GlobalProperties != nullptr ? find(*g_GlobalProperties, name) : nullptr)
            {
                value = *global;
                found = kPropertyFromGlobal;
            }
            if (source != nullptr)
                *source = found;
            return value;
        }
    }

    // A built-in vector read as a float gives its x.
    float ResolveFloatProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource* source)
    {
        return ResolveFromSources<float>(
            sheet, name, source, [](const PropertySheet& in, FastPropertyName n) { return in.FindFloat(n); },
            [](const Vector4& builtin) { return builtin.x; });
    }

    Vector4 ResolveVectorPropertyFromAnySource(const PropertySheet* sheet, FastPropertyName name,
                                               PropertySource* source)
    {
        return ResolveFromSources<Vector4>(
            sheet, name, source, [](const PropertySheet& in, FastPropertyName n) { return in.FindVector(n); },
            [](const Vector4& builtin) { return builtin; });
    }

    // Same order of sources as for floats and vectors, but an unresolved name gives the identity
    // matrix, which leaves coordinates unchanged where zeros would collapse them.
    Matrix4x4f ResolveMatrixProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource* source)
    {
        PropertySource found = kPropertyNotFound;
        Matrix4x4f value;
        value.SetIdentity();
        if (name.index == -1)
            found = kPropertyNoName;
        else if (name.IsBuiltinMatrix())
        {
            // Only numbers below this count have a stored matrix; a higher one is reported as not
            // found.
            if (name.BuiltinIndex() < kShaderExtraMatCount)
            {
                value = Matrix4x4f(GetBuiltinPropertyValues().GetExtraMatrix(name.BuiltinIndex()));
                found = kPropertyFromBuiltin;
            }
        }
        else if (name.IsBuiltin())
            ;
        else if (const Matrix4x4f* own = sheet != nullptr ? sheet->FindMatrix(name) : nullptr)
        {
            value = *own;
            found = kPropertyFromSheet;
        }
        else if (const Matrix4x4f* global =
                     g_GlobalProperties != nullptr ? g_GlobalProperties->FindMatrix(name) : nullptr)
        {
            value = *global;
            found = kPropertyFromGlobal;
        }
        if (source != nullptr)
            *source = found;
        return value;
    }

    // Never returns null: the last resort is the shared default record of the dimension. A
    // candidate must hold a texture of the wanted dimension, so a request for a cubemap (4) passes
    // over a record with a 2D texture and goes on.
    TexEnv* ResolveTexEnv(const PropertySheet* sheet, FastPropertyName name, int dimension, PropertySource* source)
    {
        auto answer = [source](TexEnv* texEnv, PropertySource from) {
            if (source != nullptr)
                *source = from;
            return texEnv;
        };
        if (name.IsBuiltinTexture())
        {
            TexEnv* builtin = GetBuiltinTexEnv(name.BuiltinIndex());
            if (Fits(builtin, dimension))
                return answer(builtin, kPropertyFromBuiltin);
        }
        else if (name.index != -1 && !name.IsBuiltin())
        {
            if (TexEnv* own = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr)
            {
                if (Fits(own, dimension))
                    return answer(own, kPropertyFromSheet);
                // The sheet has the property but no fitting texture. The default named by that
                // record is tried before the global record of the property's own name.
                const FastPropertyName fallback = own->GetDefaultName();
                if (fallback.IsBuiltinTexture())
                {
                    TexEnv* builtin = GetBuiltinTexEnv(fallback.BuiltinIndex());
                    if (Fits(builtin, dimension))
                        return answer(builtin, kPropertyFromBuiltin);
                }
                else if (fallback.index != -1 && !fallback.IsBuiltin() && g_GlobalProperties != nullptr)
                {
                    TexEnv* global = g_GlobalProperties->GetTexEnv(fallback);
                    if (Fits(global, dimension))
                        return answer(global, kPropertyFromGlobal);
                }
            }
            TexEnv* global = g_GlobalProperties != nullptr ? g_GlobalProperties->GetTexEnv(name) : nullptr;
            if (Fits(global, dimension))
                return answer(global, kPropertyFromGlobal);
        }
        return answer(&GetDefaultTexEnv(dimension), kPropertyNotFound);
    }

    // Unlike ResolveTexEnv this does not ask for a texture: a record without one still reports its
    // dimension and generation mode. Both are -1 when there is no record.
    void GetTexEnvGenInfo(const PropertySheet* sheet, FastPropertyName name, int& dimension, int& texGen)
    {
        const TexEnv* texEnv = nullptr;
        if (name.IsBuiltinTexture())
            texEnv = GetBuiltinTexEnv(name.BuiltinIndex());
        else if (name.index != -1 && !name.IsBuiltin())
        {
            texEnv = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
            // The global sheet is asked only if the sheet has no record at all.
            if (texEnv == nullptr && g_GlobalProperties != nullptr)
                texEnv = g_GlobalProperties->GetTexEnv(name);
        }
        dimension = texEnv != nullptr ? texEnv->GetDimension() : -1;
        texGen = texEnv != nullptr ? texEnv->GetTexGen() : -1;
    }

    void ApplyTexEnvForStage(const PropertySheet* sheet, FastPropertyName texture, FastPropertyName matrix,
                             int32_t unit)
    {
        TexEnv* texEnv = ResolveTexEnv(sheet, texture, 5);
        // Must come before PrepareBinding, which reads the matrix through this name.
        if (matrix.index != -1)
            texEnv->SetMatrixName(matrix);
        TextureBinding binding = texEnv->PrepareBinding(unit, sheet);
        int dimension = -1, texGen = -1;
        // ResolveTexEnv may have answered with a default or global record, so the generation mode
        // is taken from the property's own record where there is one; otherwise the binding keeps
        // the mode it has.
        GetTexEnvGenInfo(sheet, texture, dimension, texGen);
        if (texGen != -1)
            binding.texGen = texGen;
        if (s_BindingTarget != nullptr)
            s_BindingTarget(binding);
    }

    // The six records are made on first use, one for each dimension number, and a number outside 0
    // to 5 gets the 2D one. The reference is good until CleanupZudiziDer.
    TexEnv& GetDefaultTexEnv(int dimension)
    {
        if (!s_DefaultTexEnvs)
        {
            s_DefaultTexEnvs = new TexEnv[6];
            for (int i = 0; i < 6; ++i)
                s_DefaultTexEnvs[i].Declare(i, FastPropertyName(), FastPropertyName(), 0);
        }
        return s_DefaultTexEnvs[dimension >= 0 && dimension <= 5 ? dimension : 2];
    }

    // All records are allocated at once, with the count at the first valid request. Null for a
    // number out of range, which Fits accepts.
    TexEnv* GetBuiltinTexEnv(int number)
    {
        const int count = GetBuiltinShaderParamCount(kBuiltinTexture);
        if (number < 0 || number >= count)
            return nullptr;
        if (!s_BuiltinTexEnvs)
            s_BuiltinTexEnvs = new TexEnv[count];
        return &s_BuiltinTexEnvs[number];
    }

    void InitializeZudiziDer()
    {
        // A repeated call keeps the existing global sheet and its values.
        if (g_GlobalProperties == nullptr)
            g_GlobalProperties = new PropertySheet();
        GetDefaultTexEnv(2);
    }

    void CleanupZudiziDer()
    {
        // Released rather than deleted, since others may hold a reference to the sheet.
        if (g_GlobalProperties != nullptr)
            g_GlobalProperties->Release();
        g_GlobalProperties = nullptr;
        delete[] s_DefaultTexEnvs;
        // Cleared so that a later use allocates the records anew instead of following a freed
        // pointer.
        s_DefaultTexEnvs = nullptr;
        delete[] s_BuiltinTexEnvs;
        s_BuiltinTexEnvs = nullptr;
        // Comes last: it restarts the numbering at 0, after which handles kept in any record or
        // sheet would stand for other names.
        CleanupFastPropertyNames();
    }
}
