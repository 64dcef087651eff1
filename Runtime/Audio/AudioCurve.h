#pragma once
#include <algorithm>
#include <vector>

// The distance curves of sources and the low-pass filter: keys of time, value and slopes, evaluated
// as cubic Hermite segments and held flat outside the keys. Serialized as the engine's animation
// curves are ("m_Curve" of keys, then the pre- and post-infinity modes), so the asset format is the
// same once those curves exist.
struct AudioCurveKey
{
    float time = 0, value = 0, inSlope = 0, outSlope = 0;

    static const char* GetTypeString() { return "Keyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

class AudioCurve
{
public:
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Keys, "m_Curve");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
        // Keys from a file may come in any order; evaluation needs them sorted.
        std::stable_sort(m_Keys.begin(), m_Keys.end(),
                         [](const AudioCurveKey& a, const AudioCurveKey& b) { return a.time < b.time; });
    }

    int GetKeyCount() const { return int(m_Keys.size()); }
    const AudioCurveKey& GetKey(int index) const { return m_Keys[size_t(index)]; }
    void SetKeyValue(int index, float value) { m_Keys[size_t(index)].value = value; }
    void Clear() { m_Keys.clear(); }
    // Makes the curve the one key (0, value).
    void SetSingleKey(float value) { m_Keys.assign(1, AudioCurveKey { 0, value, 0, 0 }); }
    // In time order; -1 and no change when a key has that time.
    int AddKey(const AudioCurveKey& key);
    // The first and last key's times (0, 0 when empty).
    void GetRange(float& first, float& last) const;
    float Evaluate(float time) const;
    // Evaluated at time clamped to the curve's range.
    float EvaluateClamped(float time) const;

private:
    std::vector<AudioCurveKey> m_Keys;
    int m_PreInfinity = 2;
    int m_PostInfinity = 2;
};
