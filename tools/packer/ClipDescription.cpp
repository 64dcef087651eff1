/*
 * Turns JSON into the bytes of an animation clip, or of a lone float curve, by filling the
 * engine's own object and letting that object serialize itself. PackClipDescription checks the
 * clip-wide keys, then passes each entry of "curves" and "events" through AddEach to AddCurve or
 * AddEvent, and writes the finished clip. PackCurveDescription shares ReadKeys and ReadWrapMode
 * with it but needs no clip. A fault travels up as false with its message in error, and out is
 * touched only after the whole description has been accepted.
 */
#include "tools/packer/ClipDescription.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tools/packer/JsonChecks.h"
#include <memory>

namespace
{
    // Just under the largest finite float (about 3.4e38), so a double that passes the check in
    // ReadFloat cannot become infinite when narrowed.
    const double kLargestClipValue = 3.0e38;

    // The clip comes from Object::Produce, so it has to leave through the object system too. With
    // this deleter the unique_ptr does that on the early error returns as well as on success.
    struct ClipDeleter
    {
        void operator()(AnimationClip* clip) const { Object::DestroyAndUnregister(clip); }
    };

    // Leaves out as it was on failure, so a caller's default survives a rejected number.
    bool ReadFloat(const nlohmann::json& number, float& out)
    {
        // The comparison is negated on purpose: a NaN fails every comparison, so it is refused
        // here together with values that are too large.
        if (!number.is_number() || !(std::abs(number.get<double>()) <= kLargestClipValue))
            return false;
        out = float(number.get<double>());
        return true;
    }

    // A managed WrapMode value: 0 or a power of two up to 8.
    bool ReadWrapMode(const nlohmann::json& description, const char* key, int& out, std::string& error)
    {
        // Starts from the caller's default, which an absent key leaves in place.
        __int128 mode = out;
        // mode & (mode - 1) clears the lowest set bit, so it is zero just for 0 and the powers of
        // two: 4 & 3 is 0 and passes, 6 & 5 is 4 and fails.
        if (description.contains(key) &&
            (!JsonIntegerInRange(description[key], 0, 8, mode) || (mode & (mode - 1)) != 0))
        {
            error = std::string("\"") + key + "\" must be 0, 1, 2, 4 or 8";
            return false;
        }
        out = int(mode);
        return true;
    }

    // A bare number for float curves, an array of the value's width otherwise.
    template<class T>
    bool ReadValue(const nlohmann::json& entry, T& value)
    {
        // The width is known at compile time, and the branch that does not fit T is discarded.
        // That is what lets one template pass a float straight to ReadFloat and index the
        // components of wider values.
        constexpr int kCount = CurveValue<T>::kCount;
        if constexpr (kCount == 1)
            return ReadFloat(entry, value);
        else
        {
            // The width must match exactly; a shorter array would otherwise be indexed past its
            // end.
            if (!entry.is_array() || entry.size() != size_t(kCount))
                return false;
            // On a bad component the earlier ones have already been written, so a caller must drop
            // the value when this returns false.
            for (int i = 0; i < kCount; ++i)
                if (!ReadFloat(entry[size_t(i)], CurveValue<T>::At(value, i)))
                    return false;
            return true;
        }
    }

    // Parses the keys into a local vector and hands them to the curve only when each one is valid,
    // so a failure leaves the curve unchanged. where is the prefix of the message, such as "curve
    // 3".
    template<class T>
    bool ReadKeys(const nlohmann::json& keys, const std::string& where, AnimationCurve<T>& curve, std::string& error)
    {
        if (!keys.is_array() || keys.empty())
        {
            error = where + ": \"keys\" must be a non-empty array";
            return false;
        }
        std::vector<Keyframe<T>> read(keys.size());
        // Indices of the keys given as [time, value]; their slopes can be worked out only when the
        // curve holds its keys.
        std::vector<int> unsloped;
        for (size_t k = 0; k < keys.size(); ++k)
        {
            const nlohmann::json& key = keys[k];
            const bool sloped = key.is_array() && key.size() == 4;
            Keyframe<T>& out = read[k];
            // The order of these tests matters: the shape is settled before key[0] to key[3] are
            // indexed, and the time is read before it is compared. Times must rise strictly, and
            // they are compared as floats, so 1.0 followed by 1.00000001 is refused because both
            // round to the same float.
            if (!key.is_array() || (key.size() != 2 && !sloped) || !ReadFloat(key[0], out.time) ||
                !ReadValue(key[1], out.value) ||
                (sloped && (!ReadValue(key[2], out.inSlope) || !ReadValue(key[3], out.outSlope))) ||
                (k > 0 && !(out.time > read[k - 1].time)))
            {
                const int width = CurveValue<T>::kCount;
                error = where + ": key " + std::to_string(k) +
                        " must be [time, value] or [time, value, inSlope, outSlope], with " +
                        (width == 1 ? std::string("numbers") : "arrays of " + std::to_string(width) + " numbers") +
                        ", later than the key before";
                return false;
            }
            if (!sloped)
                unsloped.push_back(int(k));
        }
        // Assign has to come before the smoothing, which addresses keys by their index in the
        // curve.
        curve.Assign(read.data(), read.data() + read.size());
        // Keys with explicit slopes are not in the list and keep the slopes they were given.
        for (int k : unsloped)
            curve.SmoothTangents(k, 0.0F);
        return true;
    }

    // One body for the rotation, position and scale lists, whose records differ in the curve's
    // value type; ReadKeys takes the expected width of a value from that type. The record joins
    // the list only after its keys were read.
    template<class Record>
    bool AddTransformCurve(std::vector<Record, STLAllocator<Record, kMemAnimation>>& records, const std::string& path,
                           const nlohmann::json& keys, const std::string& where, std::string& error)
    {
        Record record;
        record.path = path;
        if (!ReadKeys(keys, where, record.curve, error))
            return false;
        records.push_back(std::move(record));
        return true;
    }

    // Validates one entry and routes it by class and property to one of the clip's four curve
    // lists. The property name is not checked against the class, so a misspelt one is packed as a
    // float curve.
    bool AddCurve(const nlohmann::json& entry, size_t index, AnimationClip& clip, std::string& error)
    {
        const std::string where = "curve " + std::to_string(index);
        std::string unknown;
        // FindUnknownKey fills unknown just when it finds a stray key, so an empty unknown below
        // means that a required key is missing or has the wrong type.
        if (!entry.is_object() || FindUnknownKey(entry, { "path", "class", "property", "keys" }, unknown) ||
            !entry.contains("keys") || !entry.contains("class") || !entry["class"].is_string() ||
            !entry.contains("property") || !entry["property"].is_string() ||
            (entry.contains("path") && !entry["path"].is_string()))
        {
            error = where + (unknown.empty() ? ": needs a \"class\", a \"property\" and \"keys\", and a text \"path\""
                                             : ": unknown key '" + unknown + "'");
            return false;
        }
        const std::string className = entry["class"].get<std::string>();
        const int classID = Object::StringToClassID(className);
        // -1 means the name is no registered class; it is tested first so that it never reaches
        // the hierarchy check.
        if (classID == -1 || !Object::IsDerivedFromClassID(classID, kComponentClassID))
        {
            error = where + ": '" + PrintableText(className) + "' is not a component class";
            return false;
        }
        const std::string path = entry.value("path", std::string());
        const std::string property = entry["property"].get<std::string>();
        const nlohmann::json& keys = entry["keys"];
        // These three tests ask for the exact Transform class. Another property of a Transform, or
        // the same name on another class, falls through to the float curves, where a key holding
        // an array of numbers is refused.
        if (classID == kTransformClassID && property == "m_LocalRotation")
            return AddTransformCurve(clip.GetRotationCurves(), path, keys, where, error);
        if (classID == kTransformClassID && property == "m_LocalPosition")
            return AddTransformCurve(clip.GetPositionCurves(), path, keys, where, error);
        if (classID == kTransformClassID && property == "m_LocalScale")
            return AddTransformCurve(clip.GetScaleCurves(), path, keys, where, error);
        // The float list mixes properties and classes, so its records carry both, whereas a
        // transform record is identified by the list it sits in.
        FloatCurve record;
        record.path = path;
        record.attribute = property;
        record.classID = classID;
        if (!ReadKeys(keys, where, record.curve, error))
            return false;
        clip.GetFloatCurves().push_back(std::move(record));
        return true;
    }

    // Reads into a local event and adds it to the clip only when each part was valid. Events are
    // added in the order of the array; their times are not compared with each other.
    bool AddEvent(const nlohmann::json& entry, size_t index, AnimationClip& clip, std::string& error)
    {
        const std::string where = "event " + std::to_string(index);
        std::string unknown;
        if (!entry.is_object() ||
            FindUnknownKey(entry,
                           { "time", "functionName", "data", "floatParameter", "intParameter", "messageOptions" },
                           unknown))
        {
            error = where + (unknown.empty() ? ": must be an object" : ": unknown key '" + unknown + "'");
            return false;
        }
        AnimationEvent event;
        __int128 number = 0;
        // An absent key counts as success and leaves the field at the value AnimationEvent was
        // constructed with. number is only scratch space for the wide result.
        const auto optionalInt = [&](const char* key, int& out) {
            if (!entry.contains(key))
                return true;
            if (!JsonIntegerInRange(entry[key], INT32_MIN, INT32_MAX, number))
                return false;
            out = int(number);
            return true;
        };
        // The event is filled while it is being checked, and the first failing part ends the
        // chain. "floatParameter" is read only when present, so it too keeps its constructed value
        // otherwise.
        if (!entry.contains("time") || !ReadFloat(entry["time"], event.time) || !entry.contains("functionName") ||
            !entry["functionName"].is_string() || (entry.contains("data") && !entry["data"].is_string()) ||
            (entry.contains("floatParameter") && !ReadFloat(entry["floatParameter"], event.floatParameter)) ||
            !optionalInt("intParameter", event.intParameter) || !optionalInt("messageOptions", event.messageOptions))
        {
            error = where + ": needs a \"time\" and a \"functionName\"; \"data\" is a text, \"floatParameter\" a "
                            "number, \"intParameter\" and \"messageOptions\" 32-bit integers";
            return false;
        }
        event.functionName = entry["functionName"].get<std::string>();
        event.data = entry.value("data", std::string());
        clip.AddEvent(event);
        return true;
    }

    // Each entry of the array under key, through add; an absent key adds nothing.
    template<class Add>
    bool AddEach(const nlohmann::json& description, const char* key, AnimationClip& clip, Add add, std::string& error)
    {
        if (!description.contains(key))
            return true;
        if (!description[key].is_array())
        {
            error = std::string("\"") + key + "\" must be an array";
            return false;
        }
        // Stops at the first bad entry. The entries before it are already in the clip, so the
        // caller has to discard the clip on false. The index goes along for the message.
        for (size_t i = 0; i < description[key].size(); ++i)
            if (!add(description[key][i], i, clip, error))
                return false;
        return true;
    }
} // namespace

// The clip-wide values are checked before a clip is produced, so those errors return without
// creating an object. On success out is replaced, not extended.
bool PackClipDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error)
{
    std::string unknown;
    if (!description.is_object())
    {
        error = "\"clip\" must be an object";
        return false;
    }
    if (FindUnknownKey(description, { "name", "sampleRate", "wrapMode", "compressed", "curves", "events" }, unknown))
    {
        error = "unknown key '" + unknown + "' in the clip";
        return false;
    }
    if (description.contains("name") && !description["name"].is_string())
    {
        error = "\"name\" must be a text";
        return false;
    }
    float sampleRate = 60.0F;
    // ReadFloat has ruled out NaN and infinity, which leaves the sign. The test is on the float,
    // so a tiny rate such as 1e-50, which narrows to 0, is refused too.
    if (description.contains("sampleRate") && (!ReadFloat(description["sampleRate"], sampleRate) || sampleRate <= 0))
    {
        error = "\"sampleRate\" must be a positive number";
        return false;
    }
    int wrapMode = kWrapDefault;
    if (!ReadWrapMode(description, "wrapMode", wrapMode, error))
        return false;
    if (description.contains("compressed") && !description["compressed"].is_boolean())
    {
        error = "\"compressed\" must be true or false";
        return false;
    }
    // Produce returns the base type; the cast is right because the class ID asked for is the
    // clip's own.
    std::unique_ptr<AnimationClip, ClipDeleter> clip(
        static_cast<AnimationClip*>(Object::Produce(kAnimationClipClassID)));
    // Defaults go in before the described values; resetting later could wipe out what the setters
    // stored.
    clip->Reset();
    clip->SetName(description.value("name", std::string()));
    clip->SetSampleRate(sampleRate);
    clip->SetWrapMode(wrapMode);
    clip->SetCompressed(description.value("compressed", false));
    // Curves come first, and events are not looked at when a curve fails. Returning here lets the
    // unique_ptr destroy the half-filled clip while out still holds its old bytes.
    if (!AddEach(description, "curves", *clip, &AddCurve, error) ||
        !AddEach(description, "events", *clip, &AddEvent, error))
        return false;
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes, kTransferFromFile);
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// A null description skips the reading and writes the curve just as it was constructed, without
// setting its wrap modes.
bool PackCurveDescription(const nlohmann::json* description, std::vector<uint8_t>& out, std::string& error)
{
    AnimationCurveFloat curve;
    if (description != nullptr)
    {
        std::string unknown;
        if (!description->is_object() ||
            FindUnknownKey(*description, { "keys", "preWrapMode", "postWrapMode" }, unknown))
        {
            error = unknown.empty() ? "a curve must be an object" : "unknown key '" + unknown + "' in the curve";
            return false;
        }
        int preWrapMode = kWrapClampForever;
        int postWrapMode = kWrapClampForever;
        // Unlike a clip's curve, this one may leave "keys" out and stay empty, but an empty "keys"
        // array is still an error, because ReadKeys refuses it.
        if ((description->contains("keys") && !ReadKeys((*description)["keys"], "curve", curve, error)) ||
            !ReadWrapMode(*description, "preWrapMode", preWrapMode, error) ||
            !ReadWrapMode(*description, "postWrapMode", postWrapMode, error))
            return false;
        curve.SetPreInfinity(preWrapMode);
        curve.SetPostInfinity(postWrapMode);
    }
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(kTransferFromFile);
    transfer.SetupWrite(writer);
    curve.Transfer(transfer);
    // The transfer is completed before bytes is read, so that the copy below sees the whole
    // output.
    transfer.CompleteWriting();
    // Added after whatever out already holds, so a caller can pack a curve behind other data.
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}
