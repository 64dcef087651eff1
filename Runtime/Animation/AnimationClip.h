/*
 * Holds the data of an animation clip: rotation, position, scale and float curves, each tied by
 * path to what it moves, plus timed events. Every record has a Transfer template that names its
 * serialized members in a fixed order, so a single function describes the layout for any transfer
 * type. The clip owns its records by value and links to the states that use it through m_Users.
 * Code that edits the curve vectors through the getters is expected to finish with
 * ClipWasModified, so that those states hear of the change.
 */
#pragma once
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"
#include <string>

class AnimationState;
struct CompressedAnimationCurve;

// A reference to the script class of a float curve's component; only its instance ID is kept.
struct ScriptReference
{
    int instanceID = 0;

    // Compares IDs alone, so two references can be matched without touching the script object.
    bool operator==(const ScriptReference& other) const { return instanceID == other.instanceID; }
    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};

// Common base of the rotation and vector records: path, curve and Transfer live here, and each
// derived record adds just the type name it is serialized under.
template<class T>
struct TransformCurveRecord
{
    std::string path;
    AnimationCurve<T> curve;
    uint32_t bindingHash = 0; // computed by the first binding; not serialized

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the serialized layout, and it differs from the order of
        // declaration: the curve comes before the path. Swapping calls would change what is
        // written and how position-based data is read.
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        // A string may end at any byte, so the stream is realigned before whatever follows it;
        // reading and writing share this call and therefore agree on the padding.
        transfer.Align();
    }
};

struct QuaternionCurve : TransformCurveRecord<Quaternionf>
{
    static const char* GetTypeString() { return "QuaternionCurve"; }
};

struct Vector3Curve : TransformCurveRecord<Vector3f>
{
    static const char* GetTypeString() { return "Vector3Curve"; }
};

// Animates one scalar. Path, classID, attribute and script together name the target field, so two
// records may share a path and still drive different fields.
struct FloatCurve
{
    std::string path;
    std::string attribute;
    int classID = 0;
    ScriptReference script;
    AnimationCurve<float> curve;
    // Transfer does not mention it, so a record that has just been read still holds the 0 set
    // here.
    uint32_t bindingHash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // As in the transform records, call order is layout: curve, attribute, path, classID,
        // script, with a realignment after each of the two strings.
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Align();
        transfer.Transfer(path, "path");
        transfer.Align();
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// An object reference parameter of an event; any class.
struct EventObjectReference
{
    int instanceID = 0;

    static const char* GetTypeString() { return "PPtr<Object>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};

// One timed call with one parameter of each kind: a string, an object reference, a float and an
// int. They are serialized whether or not the receiver uses them.
struct AnimationEvent
{
    float time = 0.0F;
    std::string functionName;
    std::string data;
    EventObjectReference objectReferenceParameter;
    float floatParameter = 0.0F;
    int intParameter = 0;
    int messageOptions = 0;
    // A bare pointer that owns nothing and is not part of Transfer, so it never reaches serialized
    // data.
    AnimationState* stateSender = nullptr; // set only while the event is delivered

    static const char* GetTypeString() { return "AnimationEvent"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Align();
        transfer.Transfer(data, "data");
        transfer.Align();
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// Keyframe animation of a transform hierarchy and of component fields, addressed by path, with
// time-sorted events. Every change of curves or events ends with ClipWasModified, which tells the
// states that play the clip. Main thread only.
class AnimationClip : public NamedObject
{
    REGISTER_DERIVED_CLASS(AnimationClip, NamedObject, kAnimationClipClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // The allocator is part of the vector type: these containers cannot be swapped with or
    // assigned from a std::vector that uses the default allocator, even when the elements are the
    // same.
    typedef std::vector<QuaternionCurve, STLAllocator<QuaternionCurve, kMemAnimation>> QuaternionCurves;
    typedef std::vector<Vector3Curve, STLAllocator<Vector3Curve, kMemAnimation>> Vector3Curves;
    typedef std::vector<FloatCurve, STLAllocator<FloatCurve, kMemAnimation>> FloatCurves;
    typedef std::vector<AnimationEvent, STLAllocator<AnimationEvent, kMemAnimation>> Events;
    typedef List<AnimationState> Users;
    // Told of every change of a clip (clip) and of its destruction (null).
    typedef void ModifiedHook(AnimationClip* clip, Users& users);

    AnimationClip(MemoryLabel memoryLabel, ObjectCreationMode mode);

    static void InitializeClass();
    // The hook is static, so one function serves all clips; it receives the clip's user list along
    // with the clip.
    static void SetAnimationClipModifiedHook(ModifiedHook* hook);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    size_t RuntimeMemorySize() const override { return sizeof(*this); }

    void GetRange(float& start, float& stop);
    // Returns the stop time, not the distance from start to stop: a clip whose range is 1 to 3 has
    // a length of 3.
    float GetLength()
    {
        float start, stop;
        GetRange(start, stop);
        return stop;
    }
    float GetSampleRate() const { return m_SampleRate; }
    // Whether the rotation curves are written compressed; reading sets it from the file.
    bool IsCompressed() const { return m_Compressed; }
    // Sets the flag only; the curves in memory stay as they are.
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    // Stores the rate without moving a key: key times are not frame numbers, so a new rate changes
    // which frame a key falls on, not when it plays.
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }

    // These four getters hand out the live vectors. Nothing here notices an edit made through
    // them, so the caller has to call ClipWasModified afterwards. References into a vector also
    // die when it grows.
    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    // Read-only, unlike the curve getters: events have to stay sorted by time, so additions go
    // through AddEvent.
    const Events& GetEvents() const { return m_Events; }
    void AddEvent(const AnimationEvent& event);

    void ClipWasModified();
    Users& GetUsers() { return m_Users; }

    // Null curve removes.
    void SetCurve(const std::string& path, int classID, ScriptReference script, const std::string& property,
                  const AnimationCurve<float>* curve);
    void ClearCurves();
    void EnsureQuaternionContinuity();
    // Edits only: nobody is notified.
    void CropToFrames(int firstFrame, int lastFrame, bool addLoopFrame);

protected:
    // Protected, so outside code can neither delete a clip directly nor place one on the stack.
    ~AnimationClip() override;

private:
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed);
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);
    // A template over the record type, so that quaternion and vector records can go through one
    // body.
    template<class Record>
    void SetTransformCurve(std::vector<Record, STLAllocator<Record, kMemAnimation>>& records, const std::string& path,
                           const std::string& property, const char* const names[2], int components,
                           const char* removeMessage, const AnimationCurve<float>* curve);

    Users m_Users;
    float m_SampleRate;
    bool m_Compressed;
    int m_WrapMode;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    float m_CachedStart;
    float m_CachedStop;
    AABB m_Bounds;
};
