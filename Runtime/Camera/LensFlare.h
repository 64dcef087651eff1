#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/BitField.h"
#include "math/Color.h"

class Flare;

// Places a flare asset at its transform's position, or, when directional, far along the direction
// opposite to the transform's forward axis (a sun shining along it). Occluders on the ignored
// layers do not hide it.
class LensFlare : public Behaviour
{
    REGISTER_DERIVED_CLASS(LensFlare, Behaviour, kLensFlareClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    LensFlare(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    static void InitializeClass();
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Flare* GetFlare() const;
    void SetFlare(Flare* flare);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness);
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers);
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional);
    // Hands the flare's state to the flare manager while registered.
    void PushState();

protected:
    ~LensFlare() override {}

private:
    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 0);
    float m_Brightness = 1;
    // Layers 1 and 2: "TransparentFX" and "Ignore Raycast".
    BitField m_IgnoreLayers { 6 };
    bool m_Directional = false;
    int m_Handle = -1;
};

// Lets its game object's camera fade and draw the flares.
class FlareLayer : public Behaviour
{
    REGISTER_DERIVED_CLASS(FlareLayer, Behaviour, kFlareLayerClassID)
public:
    FlareLayer(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode) {}
    void AddToManager() override;
    void RemoveFromManager() override;

protected:
    ~FlareLayer() override {}

private:
    int m_CameraID = 0;
};
