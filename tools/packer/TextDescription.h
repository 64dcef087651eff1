#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

// Objects of a scene description whose class holds source text (text assets, shaders) may name a file
// under "text" in place of the "m_Script" field:
//     { "id": 7, "class": "Shader", "text": "shaders/Normal-Diffuse.shader", "fields": { "m_Name": "Normal-Diffuse" } }
// The path is relative to folder; the file's bytes become "m_Script" and the "text" key is dropped.
// False, with a message naming the object, on any error.
bool ExpandTextDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error);
