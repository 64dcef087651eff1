#pragma once
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Matrix4x4.h"
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct BuiltinShaderParamValues;

namespace ZudiziDer
{
    struct Vector4
    {
        float x, y, z, w;
        friend bool operator==(const Vector4&, const Vector4&) = default;
    };

    class PropertySheet;
    class TexEnv;

    // The records that show one texture, kept by the texture so it can tell them when its values change.
    typedef List<TexEnv> TexEnvUsers;

    // What a texture tells the records that show it: its identifier and dimension, the scale of its
    // used part and its mip bias, its texel size and device size.
    struct TexEnvTexture
    {
        int32_t textureID = 0;
        int32_t dimension = 2;
        float uvScaleX = 1, uvScaleY = 1;
        float mipBias = 0;
        float texelSizeX = 1, texelSizeY = 1;
        int32_t glWidth = 1, glHeight = 1;
        // The texture's list of records; a record showing it joins the list. Null for none.
        TexEnvUsers* users = nullptr;
    };

    // What the device binds on one texture unit.
    struct TextureBinding
    {
        int32_t texture;
        int32_t unit;
        float mipBias;
        int32_t dimension;
        int32_t texGen;
        bool identity;
        Matrix4x4f matrix;
    };

    // What binds a record to a texture unit (the graphics device installs itself), and the textures that
    // stand in for no texture, by dimension (the built-in textures install theirs). Null for none.
    typedef void (*TextureBindingTarget)(const TextureBinding& binding);
    typedef int32_t (*DefaultTextureSource)(int32_t dimension);
    void SetTextureBindingTarget(TextureBindingTarget target);
    void SetDefaultTextureSource(DefaultTextureSource source);

    // One texture property: the bound texture, its placement (scale, offset, pivot, rotation) and the
    // two companion vectors named after it ("_ST" scale-offset, "_TexelSize"), which live in the owning
    // sheet's vectors or in the device's built-in vectors.
    class TexEnv
    {
    public:
        TexEnv() { Reset(); }
        // A copy shows the same texture, so it joins the same list of users.
        TexEnv(const TexEnv& other);
        TexEnv& operator=(const TexEnv&) = delete;

        // Identity matrix and placement, no matrix property, identity flag set.
        void Reset();
        // Binds the texture with its values; the companion, when given, gets the scale-offset.
        void SetTexture(const TexEnvTexture& texture, Vector4* scaleOffset);
        // Texture 0, dimension 0, UV scale (1, 1), mip bias 0: the default texture takes over.
        void DropTexture();
        // Writes (texel size x, y, width, height) of the device texture into the texel-size companion.
        void SetTexelSize(float x, float y, int32_t width, int32_t height);
        void SetScale(float x, float y);
        void SetOffset(float x, float y);
        void SetPivot(float x, float y);
        void SetRotation(float degrees);
        // 0-6: scale x, scale y, offset x, offset y, pivot x, pivot y, rotation.
        void SetPlacementComponent(int component, float value);
        // Stores the matrix; no matrix property, not identity.
        void SetMatrix(const Matrix4x4f& matrix);
        void SetMatrixName(FastPropertyName name);
        // From the texture, when its own values change; the owner's state becomes dirty.
        void SetUVScale(float x, float y);
        void SetMipBias(float bias);
        void SetTexGen(int mode) { m_TexGen = mode; }

        // The placement matrix, or the matrix property's value, times the UV scale.
        Matrix4x4f GetMatrix(const PropertySheet* properties, bool& identity) const;
        // The assigned texture, else the one its default name gives (0 when none).
        int32_t GetEffectiveTexture() const;
        // Binds for one unit (the device's default texture when none).
        TextureBinding PrepareBinding(int32_t unit, const PropertySheet* properties);
        void ApplyBinding(int32_t unit, const PropertySheet* properties);

        int32_t GetTextureID() const { return m_TextureID; }
        int32_t GetDimension() const { return m_Dimension; }
        int32_t GetDeclaredDimension() const { return m_DeclaredDimension; }
        int32_t GetTexGen() const { return m_TexGen; }
        FastPropertyName GetDefaultName() const { return m_DefaultName; }
        FastPropertyName GetMatrixName() const { return m_MatrixName; }
        bool IsIdentity() const { return m_Identity; }
        float GetRotation() const { return m_Rotation; }
        const float* GetScale() const { return m_Scale; }
        const float* GetOffset() const { return m_Offset; }
        const float* GetPivot() const { return m_Pivot; }
        const float* GetUVScale() const { return m_UVScale; }
        float GetMipBias() const { return m_MipBias; }
        const Matrix4x4f& GetPlacementMatrix() const { return m_Matrix; }

        // The declared dimension (5 any), default texture name and texture generation of a parsed property.
        void Declare(int dimension, FastPropertyName defaultName, FastPropertyName matrixName, int texGen);
        // The sheet whose material is told of changes; null for none.
        void SetOwner(PropertySheet* owner) { m_Owner = owner; }

        Vector4* scaleOffset = nullptr;
        Vector4* texelSize = nullptr;

    private:
        void UpdatePlacementMatrix();
        void MarkOwnerDirty();

        Matrix4x4f m_Matrix;
        float m_Scale[2];
        float m_Offset[2];
        float m_Pivot[2];
        float m_Rotation;
        float m_UVScale[2] = { 1, 1 };
        float m_MipBias = 0;
        int32_t m_TextureID = 0;
        int32_t m_Dimension = 0;
        int32_t m_DeclaredDimension = 5;
        int32_t m_TexGen = 0;
        FastPropertyName m_DefaultName;
        FastPropertyName m_MatrixName;
        bool m_Identity;
        PropertySheet* m_Owner = nullptr;
        ListNode<TexEnv> m_UserLink { this };
        TexEnvUsers* m_Users = nullptr;
    };

    // Names of texture dimensions by number: "NONE", "1D", "2D", "3D", "cubemap", "any".
    const char* GetTextureDimensionName(int dimension);

    // The values a shader reads by name: floats, vectors, matrices and texture environments, ordered by
    // handle. Held by reference count (atomic, so the device may hold a sheet while drawing); the maps
    // themselves are changed from one thread at a time.
    class PropertySheet
    {
    public:
        typedef std::map<FastPropertyName, float> Floats;
        typedef std::map<FastPropertyName, Vector4> Vectors;
        typedef std::map<FastPropertyName, Matrix4x4f> Matrices;
        typedef std::map<FastPropertyName, std::unique_ptr<TexEnv>> TexEnvs;

        PropertySheet() = default;
        // Values copied; each texture gets a new record whose companions live in this sheet.
        PropertySheet(const PropertySheet& other);
        PropertySheet& operator=(const PropertySheet&) = delete;
        ~PropertySheet() = default;

        void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
        // Frees the sheet at the last reference.
        void Release();

        float GetFloat(FastPropertyName name) const;
        // The zero vector when absent.
        Vector4 GetVector(FastPropertyName name) const;
        const float* FindFloat(FastPropertyName name) const;
        const Vector4* FindVector(FastPropertyName name) const
        {
            // An empty slot answers with its null value, so no handle needs a test of its own.
            for (size_t slot = VectorSlotOf(name.index);; slot = (slot + 1) & (m_VectorIndex.size() - 1))
            {
                const IndexEntry& entry = m_VectorIndex[slot];
                if (entry.handle == name.index || entry.handle == -1)
                    return entry.value;
            }
        }
        const Matrix4x4f* FindMatrix(FastPropertyName name) const;
        void SetFloat(FastPropertyName name, float value) { m_Floats[name] = value; }
        void SetVector(FastPropertyName name, const Vector4& value) { VectorSlot(name, value) = value; }
        void SetMatrix(FastPropertyName name, const Matrix4x4f& value) { m_Matrices[name] = value; }
        TexEnv* GetTexEnv(FastPropertyName name) const;
        TexEnv* GetOrCreateTexEnv(FastPropertyName name);
        // Null drops the texture. A dimension that differs from a declared one logs two errors and is
        // still assigned.
        void SetTexture(FastPropertyName name, const TexEnvTexture* texture);
        void SetTextureWithPlacement(FastPropertyName name, const TexEnvTexture* texture, float scaleX, float scaleY,
                                     float offsetX, float offsetY, float pivotX, float pivotY, float rotation);
        void SetTextureScale(FastPropertyName name, float x, float y);
        void SetTextureOffset(FastPropertyName name, float x, float y);
        // 0 scale x, 1 scale y, 2 offset x, 3 offset y.
        void SetTexturePlacementComponent(FastPropertyName name, int component, float value);
        void SetTextureRotation(FastPropertyName name, float degrees);
        bool HasProperty(FastPropertyName name) const;
        bool IsColor(FastPropertyName name) const { return m_Colors.count(name) != 0; }
        void AddColorName(FastPropertyName name) { m_Colors.insert(name); }
        // For every float and vector of from: t × to + (1 − t) × from, 0 where to lacks it.
        void LerpProperties(const PropertySheet& from, const PropertySheet& to, float t);
        // Creates the record's companions in this sheet (or points them at built-ins).
        void SetupTextureCompanions(FastPropertyName name, TexEnv& texEnv);

        const Floats& GetFloats() const { return m_Floats; }
        const Vectors& GetVectors() const { return m_Vectors; }
        const Matrices& GetMatrices() const { return m_Matrices; }
        const TexEnvs& GetTexEnvs() const { return m_TexEnvs; }

        // What a texture environment calls when its texture's values change (the material's dirty flag).
        typedef void (*ChangeCallback)(void* owner);
        void SetChangeCallback(ChangeCallback callback, void* owner)
        {
            m_ChangeCallback = callback;
            m_ChangeOwner = owner;
        }
        void NotifyChanged() const
        {
            if (m_ChangeCallback)
                m_ChangeCallback(m_ChangeOwner);
        }

    private:
        struct IndexEntry
        {
            int handle = -1;
            Vector4* value = nullptr;
        };

        size_t VectorSlotOf(int handle) const
        {
            return (static_cast<uint32_t>(handle) * 2654435769u >> 16) & (m_VectorIndex.size() - 1);
        }
        void AssignTexture(FastPropertyName name, TexEnv& texEnv, const TexEnvTexture& texture, int line);
        // The vector of that name, made with initial when absent.
        Vector4& VectorSlot(FastPropertyName name, const Vector4& initial);
        // Rebuilds the index over every vector, at least twice as large as their count.
        void IndexVectors();

        Floats m_Floats;
        Vectors m_Vectors;
        // An open-addressed table of the vectors' handles and their values in the map (whose nodes stay
        // put): drawing looks vectors up in no order a branch predictor could follow through the map's
        // nodes. A power of two in size, at most half full.
        std::vector<IndexEntry> m_VectorIndex = std::vector<IndexEntry>(1);
        Matrices m_Matrices;
        TexEnvs m_TexEnvs;
        std::set<FastPropertyName> m_Colors;
        std::atomic<int> m_RefCount { 1 };
        ChangeCallback m_ChangeCallback = nullptr;
        void* m_ChangeOwner = nullptr;
    };

    // Where a resolved value came from.
    enum PropertySource
    {
        kPropertyFromSheet = 0,
        kPropertyFromGlobal = 1,
        kPropertyFromBuiltin = 2,
        kPropertyNoName = 3,
        kPropertyNotFound = 4,
    };

    // Resolution for drawing: built-in device value, the sheet (may be null), the global sheet, zero.
    float ResolveFloatProperty(const PropertySheet* sheet, FastPropertyName name, PropertySource* source = nullptr);
    Vector4 ResolveVectorPropertyFromAnySource(const PropertySheet* sheet, FastPropertyName name,
                                               PropertySource* source);
    // An ordinary name the sheet holds, the common case when drawing, is answered here.
    inline Vector4 ResolveVectorProperty(const PropertySheet* sheet, FastPropertyName name,
                                         PropertySource* source = nullptr)
    {
        if (sheet != nullptr &&
            static_cast<uint32_t>(name.index) < static_cast<uint32_t>(FastPropertyName::kBuiltinVectorMark))
            if (const Vector4* own = sheet->FindVector(name))
            {
                if (source != nullptr)
                    *source = kPropertyFromSheet;
                return *own;
            }
        return ResolveVectorPropertyFromAnySource(sheet, name, source);
    }
    Matrix4x4f ResolveMatrixProperty(const PropertySheet* sheet, FastPropertyName name,
                                     PropertySource* source = nullptr);
    // The record of a texture stage fitting the dimension (5 any); a default record of that dimension
    // when nothing fits.
    TexEnv* ResolveTexEnv(const PropertySheet* sheet, FastPropertyName name, int dimension,
                          PropertySource* source = nullptr);
    // (dimension, texture generation) of a texture property; (-1, -1) when there is none.
    void GetTexEnvGenInfo(const PropertySheet* sheet, FastPropertyName name, int& dimension, int& texGen);
    // Binds the record a texture stage draws with (any dimension) to the unit; a stage's matrix
    // property replaces the record's placement. The coordinates are generated as the sheet declares
    // them (as the stage's channels were bound), also when the texture comes through the
    // declaration's default name from a global or built-in record.
    void ApplyTexEnvForStage(const PropertySheet* sheet, FastPropertyName texture, FastPropertyName matrix,
                             int32_t unit);

    // The global sheet (scripts' global values, the render loops' per-frame values).
    extern PropertySheet* g_GlobalProperties;
    // Default records by dimension 0-5.
    TexEnv& GetDefaultTexEnv(int dimension);
    // The device's built-in texture records, by built-in number.
    TexEnv* GetBuiltinTexEnv(int number);
    // The device's store of built-in vectors and matrices; the device installs its own.
    void SetBuiltinPropertyValues(BuiltinShaderParamValues* values);
    BuiltinShaderParamValues& GetBuiltinPropertyValues();

    // The shared state of the shader language: the global sheet, the default records, the LOD limit.
    void InitializeZudiziDer();
    void CleanupZudiziDer();
}
