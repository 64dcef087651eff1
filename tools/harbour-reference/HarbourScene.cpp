/*
 * Turns the JSON scene description into the flat Scene in passes that build on one another.
 * Objects are first indexed by id, then every Transform's local placement is gathered and the
 * animations' first keys are laid over the rotations. Textures come next, because cameras,
 * materials and overlays refer to them by id and are stored with an index into Scene::textures
 * instead. Game objects then yield cameras, lights and drawn meshes from their world matrices,
 * followed by the overlays. Scene is filled in place, so a failed read leaves in it whatever was
 * read before the failure.
 */
#include "tools/harbour-reference/HarbourScene.h"
#include "tools/packer/GeneratedTextures.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace harbour
{
    namespace
    {
        using nlohmann::json;

        // Component kinds as they stand in "first" of a game object's m_Component entries;
        // "second" holds the component's object id.
        const int kTransform = 4, kCamera = 20, kMeshRenderer = 23, kMeshFilter = 33, kLight = 108, kAnimation = 111;

        // A transform relative to its father, starting as the identity so that fields missing from
        // the description change nothing. Father is the id of another Transform, 0 at a root.
        struct Local
        {
            Vec3 position { 0, 0, 0 };
            std::array<float, 4> rotation { 0, 0, 0, 1 };
            Vec3 scale { 1, 1, 1 };
            int father = 0;
        };

        // The fallback serves only when the whole key is missing. A key that is present with a
        // component left out reads that component as 0: a scale of x 2, y 2 and no z gives { 2, 2,
        // 0 }, whatever the fallback.
        Vec3 ReadVec3(const json& fields, const char* key, Vec3 fallback)
        {
            if (!fields.contains(key))
                return fallback;
            const json& v = fields[key];
            return { v.value("x", 0.0F), v.value("y", 0.0F), v.value("z", 0.0F) };
        }

        // As ReadVec3, except that a missing alpha reads as 1, so a colour given by r, g and b
        // alone is opaque.
        Color ReadColor(const json& fields, const char* key, Color fallback)
        {
            if (!fields.contains(key))
                return fallback;
            const json& v = fields[key];
            return { v.value("r", 0.0F), v.value("g", 0.0F), v.value("b", 0.0F), v.value("a", 1.0F) };
        }

        // Scales first, then rotates, then translates. The quaternion is taken to be of unit
        // length; it is not normalised here.
        Matrix TRS(const Local& t)
        {
            const float x = t.rotation[0], y = t.rotation[1], z = t.rotation[2], w = t.rotation[3];
            // Each line of three is a column of the rotation, the image of one axis. For 90
            // degrees about y (y and w about 0.7071) the first line gives { 0, 0, -1 } and the
            // last { 1, 0, 0 }, so +z turns to +x.
            const float r[9] = { 1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                                 2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                                 2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y) };
            Matrix m {};
            // Scaling whole columns applies the scale along the object's own axes, before the
            // rotation.
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    m[column * 4 + row] = r[column * 3 + row] * t.scale[column];
            m[12] = t.position[0];
            m[13] = t.position[1];
            m[14] = t.position[2];
            m[15] = 1;
            return m;
        }

        // With w 1 the vector is a point and takes the translation; with w 0 it is a direction and
        // does not. The matrix's bottom row is left out, so this suits placements but not a
        // projection.
        Vec3 Transform(const Matrix& m, const Vec3& p, float w)
        {
            return { m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12] * w,
                     m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13] * w,
                     m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14] * w };
        }

        // The vector must not be of zero length, as its length is the divisor.
        Vec3 Normalized(const Vec3& v)
        {
            const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            return { v[0] / length, v[1] / length, v[2] / length };
        }

        // The inverse of a matrix made of a rotation and a translation only.
        Matrix RigidInverse(const Matrix& m)
        {
            Matrix inverse {};
            // A rotation's inverse is its transpose, which holds only while the columns have unit
            // length. A camera and its fathers therefore need a scale of 1.
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    inverse[column * 4 + row] = m[row * 4 + column];
            // The translation is turned by the transposed rotation and negated, so the loop above
            // has to run first. Without rotation, a move of { 3, 0, 0 } becomes { -3, 0, 0 }.
            for (int row = 0; row < 3; ++row)
                inverse[12 + row] = -(inverse[row] * m[12] + inverse[4 + row] * m[13] + inverse[8 + row] * m[14]);
            inverse[15] = 1;
            return inverse;
        }
    }

    bool LightReaches(const Light& light, const DrawnObject& object)
    {
        if (light.type == 1)
            return true;
        // Sums the squared distance from the light to the nearest point of the box, axis by axis.
        // With bounds 2 to 5, a light at 0 adds 2 squared, one at 3 adds nothing and one at 9 adds
        // 4 squared. A light inside the box thus has distance 0.
        float d2 = 0;
        for (int k = 0; k < 3; ++k)
        {
            const float c = light.position[k], low = object.boundsMin[k], high = object.boundsMax[k];
            const float v = c < low ? low - c : (c > high ? c - high : 0);
            d2 += v * v;
        }
        // Comparing squares spares the root, and a sphere that just touches the box counts as
        // reaching it. A spot light is judged by its range alone, not by its cone.
        return d2 <= light.range * light.range;
    }

    // The product applies b first, then a. The sum is built in a local matrix, so a caller may
    // assign the result to one of the arguments, as the walk up the fathers in ReadScene does.
    Matrix Multiply(const Matrix& a, const Matrix& b)
    {
        Matrix m {};
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k)
                    m[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
        return m;
    }

    Matrix Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip)
    {
        // The angle is the full vertical one; dividing by 360 rather than 180 halves it while
        // turning it into radians. At 90 degrees the tangent is 1, so f is 1.
        const float f = 1.0F / std::tan(fieldOfViewDegrees * 3.14159265F / 360.0F);
        Matrix m {};
        m[0] = f / aspect;
        m[5] = f;
        // Together with m[11] and m[14] this maps eye z of -nearClip to -1 and -farClip to 1 after
        // the division by w, which is -z. The two clip distances must differ.
        m[10] = (farClip + nearClip) / (nearClip - farClip);
        m[11] = -1;
        m[14] = 2 * farClip * nearClip / (nearClip - farClip);
        return m;
    }

    bool ReadScene(const std::string& path, Scene& scene, std::string& error)
    {
        std::ifstream file(path);
        if (!file)
        {
            error = "cannot read " + path;
            return false;
        }
        // Parsing without exceptions gives a discarded value on malformed text, which is not an
        // object and so fails the check below.
        const json description = json::parse(file, nullptr, false);
        if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array())
        {
            error = path + " is not a scene description";
            return false;
        }
        // The map orders objects by ascending id whatever their order in the file, and that order
        // carries over to the textures, lights, objects and overlays. If an id occurs twice, the
        // later object replaces the earlier one.
        std::map<int, json> byID;
        for (const json& object : description["objects"])
            byID[object.value("id", 0)] = object;
        // An unknown id, or an object without fields, yields an empty object, so lookups with
        // value() through a missing reference fall to their defaults. References default to 0 for
        // the same reason.
        auto fieldsOf = [&byID](int id) -> json {
            auto it = byID.find(id);
            return it != byID.end() && it->second.contains("fields") ? it->second["fields"] : json::object();
        };

        // Transforms of inactive objects are gathered too, since they may still be the fathers of
        // others.
        std::map<int, Local> locals;
        std::map<int, int> transformOfGameObject;
        for (const auto& [id, object] : byID)
            if (object.value("class", "") == "Transform")
            {
                const json fields = fieldsOf(id);
                Local& local = locals[id];
                local.position = ReadVec3(fields, "m_LocalPosition", local.position);
                local.scale = ReadVec3(fields, "m_LocalScale", local.scale);
                if (fields.contains("m_LocalRotation"))
                {
                    const json& q = fields["m_LocalRotation"];
                    local.rotation = { q.value("x", 0.0F), q.value("y", 0.0F), q.value("z", 0.0F), q.value("w", 1.0F) };
                }
                local.father = fields.value("m_Father", 0);
                transformOfGameObject[fields.value("m_GameObject", 0)] = id;
            }

        // An animation shows its clip's first key on the level's first frame.
        for (const auto& [id, object] : byID)
            if (object.value("class", "") == "Animation")
            {
                const json fields = fieldsOf(id);
                const auto clip = byID.find(fields.value("m_Animation", 0));
                const auto transform = transformOfGameObject.find(fields.value("m_GameObject", 0));
                if (clip == byID.end() || transform == transformOfGameObject.end() || !clip->second.contains("clip"))
                    continue;
                for (const json& curve : clip->second["clip"].value("curves", json::array()))
                    if (curve.value("class", "") == "Transform" && curve.value("property", "") == "m_LocalRotation")
                    {
                        // A key is a pair of time and value: at(0) takes the first key, at(1) its
                        // quaternion as x, y, z, w.
                        const json& value = curve["keys"].at(0).at(1);
                        locals[transform->second].rotation = { value[0], value[1], value[2], value[3] };
                    }
            }

        // Walks from the transform up to the root, putting each father's matrix on the left. A
        // child at x 1 under a father at x 10 with scale 2 lands at 10 + 2 * 1 = 12. The father
        // links must lead to 0 for the walk to end; an unknown id gets a default Local, whose
        // father is 0, and ends it too.
        auto worldOf = [&locals](int transform) {
            Matrix world = TRS(locals[transform]);
            for (int father = locals[transform].father; father != 0; father = locals[father].father)
                world = Multiply(TRS(locals[father]), world);
            return world;
        };

        // From a texture's object id to its index in Scene::textures. It has to be complete before
        // the next passes, because a texture's id may be higher than that of the object using it.
        std::map<int, int> textureIndex;
        for (const auto& [id, object] : byID)
        {
            const std::string kind = object.value("class", "");
            const json fields = fieldsOf(id);
            if (kind == "Texture2D" && object.contains("texture"))
            {
                Texture texture;
                if (!GenerateTexture(object["texture"], texture.width, texture.height, texture.rgba, error))
                    return false;
                texture.mipmaps = object["texture"].value("mipmaps", false);
                texture.format = object["texture"].value("format", texture.format);
                texture.point = fields.value("m_TextureSettings", json::object()).value("m_FilterMode", 1) == 0;
                // The index is the size before the push, so it names the element about to be
                // added.
                textureIndex[id] = int(scene.textures.size());
                scene.textures.push_back(std::move(texture));
            }
            else if (kind == "RenderTexture")
            {
                // The pixels stay empty, as a camera is to draw them; only the size and the format
                // are known here.
                Texture texture;
                texture.width = fields.value("m_Width", 256);
                texture.height = fields.value("m_Height", 256);
                texture.format = "RenderTexture";
                textureIndex[id] = int(scene.textures.size());
                scene.textures.push_back(std::move(texture));
            }
            else if (kind == "RenderSettings")
            {
                // The current value is passed as the fallback, so a setting absent from the
                // description keeps what the scene already had.
                scene.ambient = ReadColor(fields, "m_AmbientLight", scene.ambient);
                scene.fog = fields.value("m_Fog", scene.fog);
                scene.fogMode = fields.value("m_FogMode", scene.fogMode);
                scene.fogColor = ReadColor(fields, "m_FogColor", scene.fogColor);
                scene.fogStart = fields.value("m_LinearFogStart", scene.fogStart);
                scene.fogEnd = fields.value("m_LinearFogEnd", scene.fogEnd);
                scene.fogDensity = fields.value("m_FogDensity", scene.fogDensity);
            }
        }

        // Depth is kept beside each camera only for the sort at the end.
        std::vector<std::pair<float, TextureCamera>> textureCameras; // by depth
        for (const auto& [id, object] : byID)
        {
            if (object.value("class", "") != "GameObject")
                continue;
            const json fields = fieldsOf(id);
            if (!fields.value("m_IsActive", 1))
                continue;
            // From component kind to object id. Presence is tested with contains before indexing,
            // as indexing a missing kind would add it with id 0.
            std::map<int, int> components;
            for (const json& pair : fields.value("m_Component", json::array()))
                components[pair.value("first", 0)] = pair.value("second", 0);
            if (!components.contains(kTransform))
                continue;
            const Matrix world = worldOf(components[kTransform]);
            if (components.contains(kCamera))
            {
                const json camera = fieldsOf(components[kCamera]);
                // Cameras look along +z; GL's eye space looks along -z.
                Matrix flip {};
                // The view matrix first brings the world into the camera's space, then negates z.
                // For an unrotated camera at z -10, the world's origin comes to z 10 and then -10,
                // which is in front of a GL eye.
                flip[0] = flip[5] = flip[15] = 1;
                flip[10] = -1;
                // A camera without a target, or with one that is not a texture read above, counts
                // as the main camera. If there are several of those, the one with the highest id
                // sets the scene's view.
                const auto target = textureIndex.find(camera.value("m_TargetTexture", 0));
                if (target != textureIndex.end())
                {
                    TextureCamera c;
                    c.background = ReadColor(camera, "m_BackGroundColor", c.background);
                    c.fieldOfView = camera.value("field of view", c.fieldOfView);
                    c.nearClip = camera.value("near clip plane", c.nearClip);
                    c.farClip = camera.value("far clip plane", c.farClip);
                    // Without a mask every bit is set, so the camera sees all layers.
                    c.cullingMask = camera.value("m_CullingMask", ~0U);
                    c.view = Multiply(flip, RigidInverse(world));
                    c.texture = target->second;
                    textureCameras.emplace_back(camera.value("m_Depth", 0.0F), c);
                }
                else
                {
                    scene.background = ReadColor(camera, "m_BackGroundColor", scene.background);
                    scene.fieldOfView = camera.value("field of view", scene.fieldOfView);
                    scene.nearClip = camera.value("near clip plane", scene.nearClip);
                    scene.farClip = camera.value("far clip plane", scene.farClip);
                    scene.view = Multiply(flip, RigidInverse(world));
                }
            }
            if (components.contains(kLight))
            {
                const json light = fieldsOf(components[kLight]);
                Light l;
                l.type = light.value("m_Type", l.type);
                l.color = ReadColor(light, "m_Color", l.color);
                l.intensity = light.value("m_Intensity", l.intensity);
                l.range = light.value("m_Range", l.range);
                l.position = { world[12], world[13], world[14] };
                // A light shines along its own +z, so its -z turned into the world points back
                // towards it. The w of 0 keeps the position out, and normalising removes any
                // scale.
                l.toLight = Normalized(Transform(world, { 0, 0, -1 }, 0));
                l.spotAngle = light.value("m_SpotAngle", l.spotAngle);
                scene.lights.push_back(l);
            }
            if (components.contains(kMeshFilter) && components.contains(kMeshRenderer))
            {
                const auto mesh = byID.find(fieldsOf(components[kMeshFilter]).value("m_Mesh", 0));
                // An object whose mesh is not in the description is passed over, while a mesh with
                // an unknown primitive fails the whole read below.
                if (mesh == byID.end() || !mesh->second.contains("mesh"))
                    continue;
                DrawnObject drawn;
                drawn.name = fields.value("m_Name", "");
                drawn.world = world;
                drawn.layer = fields.value("m_Layer", 0);
                if (!MakePrimitive(mesh->second["mesh"].value("primitive", ""), drawn.mesh))
                {
                    error = drawn.name + " has no primitive mesh";
                    return false;
                }
                const json materials = fieldsOf(components[kMeshRenderer]).value("m_Materials", json::array());
                // Only the first material counts. With none, id 0 gives empty fields and the
                // object keeps DrawnObject's default material values.
                const json material = fieldsOf(materials.empty() ? 0 : materials[0].get<int>());
                // A numeric shader is the id of a shader object in the description; in other cases
                // the name stays empty.
                if (material.contains("m_Shader") && material["m_Shader"].is_number())
                    drawn.shader = fieldsOf(material["m_Shader"].get<int>()).value("m_Name", "");
                const json properties = material.value("m_SavedProperties", json::object());
                for (const json& entry : properties.value("m_TexEnvs", json::array()))
                    if (entry["first"].value("name", "") == "_MainTex")
                    {
                        const json& env = entry["second"];
                        const auto texture = textureIndex.find(env.value("m_Texture", 0));
                        drawn.texture = texture != textureIndex.end() ? texture->second : -1;
                        // Scale in the first two numbers, offset in the last two.
                        drawn.textureST = { env["m_Scale"].value("x", 1.0F), env["m_Scale"].value("y", 1.0F),
                                            env["m_Offset"].value("x", 0.0F), env["m_Offset"].value("y", 0.0F) };
                    }
                    else if (entry["first"].value("name", "") == "_Detail")
                    {
                        const auto texture = textureIndex.find(entry["second"].value("m_Texture", 0));
                        drawn.detailTexture = texture != textureIndex.end() ? texture->second : -1;
                    }
                for (const json& entry : properties.value("m_Floats", json::array()))
                    if (entry["first"].value("name", "") == "_Cutoff")
                        drawn.cutoff = entry.value("second", drawn.cutoff);
                for (const json& entry : properties.value("m_Colors", json::array()))
                    if (entry["first"].value("name", "") == "_Color")
                        drawn.tint = ReadColor(entry, "second", drawn.tint);
                // The bounds start inside out, so the first vertex sets both ends on every axis.
                drawn.boundsMin = { 1e30F, 1e30F, 1e30F };
                drawn.boundsMax = { -1e30F, -1e30F, -1e30F };
                for (const Vector3f& p : drawn.mesh.positions)
                {
                    // Every vertex is moved into the world, rather than the corners of a local
                    // box, which keeps the bounds tight for a rotated mesh.
                    const Vec3 w = Transform(world, { p.x, p.y, p.z }, 1);
                    for (int i = 0; i < 3; ++i)
                    {
                        drawn.boundsMin[i] = std::min(drawn.boundsMin[i], w[i]);
                        drawn.boundsMax[i] = std::max(drawn.boundsMax[i], w[i]);
                    }
                }
                scene.objects.push_back(std::move(drawn));
            }
        }
        // An overlay is an enabled MonoBehaviour whose script object names the class OverlayQuad.
        // Its texture goes through the same index as the materials' textures.
        for (const auto& [id, object] : byID)
        {
            const json fields = fieldsOf(id);
            if (object.value("class", "") != "MonoBehaviour" || !fields.value("m_Enabled", true) ||
                fieldsOf(fields.value("m_Script", 0)).value("m_ClassName", "") != "OverlayQuad")
                continue;
            Overlay overlay;
            // A missing area, or a missing part of it, takes the defaults given here and not the
            // zeros of Overlay.
            const json area = fields.value("area", json::object());
            overlay.x = area.value("x", 0.05F);
            overlay.y = area.value("y", 0.05F);
            overlay.width = area.value("width", 0.2F);
            overlay.height = area.value("height", 0.2F);
            overlay.bottom = ReadColor(fields, "bottomColor", overlay.bottom);
            overlay.top = ReadColor(fields, "topColor", overlay.top);
            const json properties = fieldsOf(fields.value("material", 0)).value("m_SavedProperties", json::object());
            for (const json& entry : properties.value("m_TexEnvs", json::array()))
                if (entry["first"].value("name", "") == "_MainTex")
                {
                    const auto texture = textureIndex.find(entry["second"].value("m_Texture", 0));
                    overlay.texture = texture != textureIndex.end() ? texture->second : -1;
                }
            scene.overlays.push_back(overlay);
        }
        // Lower depths draw first. The stable sort keeps cameras of equal depth in id order, so
        // the result is the same on every run.
        std::stable_sort(textureCameras.begin(), textureCameras.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, camera] : textureCameras)
            scene.textureCameras.push_back(camera);
        return true;
    }
}
