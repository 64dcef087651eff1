#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include <map>
#include <string>
#include <vector>

class BinaryReadTransfer;
class Camera;
class Material;
class ResourceImage;
class Texture;
class ChannelAssigns;

// One quad of a flare: a cell of the atlas placed along the line from the source (position 0) to the
// view centre (position 1), its half-width in hundredths of the flare's depth.
struct FlareElement
{
    uint32_t m_ImageIndex = 0;
    float m_Position = 0;
    float m_Size = 0.5F;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 0);
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A lens flare asset: its elements, drawn in order, and the atlas they take their images from.
class Flare : public NamedObject
{
    REGISTER_DERIVED_CLASS(Flare, NamedObject, kFlareClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Flare(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // The cell (uMin, vMin, uMax, vMax) of image index in an atlas of that layout, v counted from the
    // image's top, inset by half a texel (hx, hy). Layouts past 5 are grids as 2 to 5 are.
    static void GetAtlasCell(int layout, uint32_t index, float hx, float hy, float cell[4]);

    // Draws the elements for a source at camera-space position p (in front: p.z < 0) with the current
    // pass's channel binding. Nothing when the device's dynamic buffer has no room.
    void Render(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, const ChannelAssigns& channels);

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    std::vector<FlareElement>& GetElements() { return m_Elements; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool fog) { m_UseFog = fog; }

protected:
    ~Flare() override {}

private:
    // The elements as 32-byte records at the range the stream names in its resource image.
    void ReadElementsFromImage(BinaryReadTransfer& transfer, ResourceImage& image);

    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    std::vector<FlareElement> m_Elements;
    bool m_UseFog = true;
    // Half a texel of the texture; -1 until the first draw.
    float m_HalfTexelX = -1, m_HalfTexelY = -1;
};

// Every active flare of the process and, for each camera with a flare layer, how far each has faded
// in. Slots are reused, never removed; a handle is a slot's index. Main thread only.
class FlareManager
{
public:
    struct FlareRecord
    {
        ColorRGBAf color;
        Vector3f position = Vector3f(0, 0, 0);
        int flare = 0;
        uint32_t layerMask = ~0U;
        uint32_t ignoreLayers = ~0U;
        float brightness = 0;
        bool directional = false;
        bool used = true;
    };

    int AddFlare();
    // Handles no slot has are ignored.
    void UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers);
    void DeleteFlare(int handle);
    void AddCamera(int cameraID);
    void RemoveCamera(int cameraID);
    // Fades and draws for the render manager's current camera.
    void RenderFlares();

    const std::vector<FlareRecord>& GetFlares() const { return m_Flares; }
    // The camera's fades, one per slot, or null without its flare layer.
    const std::vector<float>* GetFades(int cameraID) const;

private:
    void CreateMaterialIfMissing();
    void UpdateFades(Camera& camera, std::vector<float>& fades);

    PPtr<Material> m_Material;
    bool m_MaterialTried = false;
    std::vector<FlareRecord> m_Flares;
    std::map<int, std::vector<float>> m_Cameras;
};

// The one manager, made on first use and kept until the process ends; its material comes with its first draw.
FlareManager& GetFlareManager();
