#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Packs the "clip" of an AnimationClip object in a scene description as the clip's own write
// transfer stores it:
//     { "name": "Walk", "sampleRate": 30, "wrapMode": 2, "compressed": false,
//       "curves": [{ "path": "hips/spine", "class": "Transform", "property": "m_LocalRotation",
//                    "keys": [[time, value], [time, value, inSlope, outSlope], …] }, …],
//       "events": [{ "time": 0.5, "functionName": "Step", "data": "left", "floatParameter": 1.5,
//                    "intParameter": 2, "messageOptions": 1 }, …] }
// A Transform's "m_LocalPosition", "m_LocalRotation" and "m_LocalScale" take values of 3, 4 and 3
// numbers; any other property of a component class is a float curve of single numbers. Keys come in
// increasing time; one without slopes gets the smooth slopes of the curve editor. Events need a
// time and a function name. False with a message naming the curve, key or event on any fault.
// Needs the class registry.
bool PackClipDescription(const nlohmann::json& description, std::vector<uint8_t>& out, std::string& error);

// Appends a float curve as its own write transfer stores it, from the keys of a clip's curve and
// the managed wrap modes before and after them (clamp when left out):
//     { "keys": [[time, value], [time, value, inSlope, outSlope], …], "preWrapMode": 2, "postWrapMode": 4 }
// Null describes a curve of no keys. False with a message on any fault.
bool PackCurveDescription(const nlohmann::json* description, std::vector<uint8_t>& out, std::string& error);
