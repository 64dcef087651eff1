#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include <vector>

// A soft glow around its transform's position: a camera-facing square of the scene's halo falloff,
// its centre pulled towards the viewer, fading in between one and two sizes in front of the camera.
class Halo : public Behaviour
{
    REGISTER_DERIVED_CLASS(Halo, Behaviour, kHaloClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Halo(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    static void InitializeClass();
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const ColorRGBA32& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA32& color);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    // Hands position, colour, size and layer to the halo manager while registered.
    void PushState();
    // Takes a handle when the halo runs without one (it started before the manager had its slot).
    void JoinManagerIfRunning();

protected:
    ~Halo() override {}

private:
    ColorRGBA32 m_Color { 128, 128, 128, 255 };
    float m_Size = 5;
    int m_Handle = 0;
};

// Every active halo of the level, drawn in one triangle strip for each camera when its render queue
// reaches 3000. Handles are positive; a new one is the last record's plus one. Main thread only.
class HaloManager : public LevelGameManager, public Renderable
{
    REGISTER_DERIVED_CLASS(HaloManager, LevelGameManager, kHaloManagerClassID)
public:
    // One strip holds 65,520 vertices: the halos past this many are not drawn.
    static constexpr size_t kMaxHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;
    static constexpr int kRenderQueue = 3000;

    struct HaloRecord
    {
        Vector3f position = Vector3f(0, 0, 0);
        ColorRGBA32 color { 0, 0, 0, 255 };
        float size = 1;
        int handle = 0;
        int layerMask = 1;
    };

    HaloManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : LevelGameManager(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int AddHalo();
    // Nothing for a handle no record has.
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, int layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    // Draws the halos for the render manager's current camera.
    void RenderRenderable() override;

protected:
    ~HaloManager() override;

private:
    std::vector<HaloRecord> m_Halos;
    bool m_Registered = false;
};

// Null while no level is loaded.
HaloManager* GetHaloManagerPtr();
// A halo or a light that wants a halo while no halo manager is in its slot (a level's objects start
// before its managers take theirs) waits for the manager's next draw; a second wait changes nothing.
void WaitForHaloManager(int instanceID);
void StopWaitingForHaloManager(int instanceID);
