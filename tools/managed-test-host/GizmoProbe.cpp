/*
 * Replaces gizmo natives with functions that write each drawing as a line of text. The colour and
 * matrix setters only change shared state, which Keep copies into the text of every drawing that
 * follows, until a new recording resets it.
 */
#include "tools/managed-test-host/GizmoProbe.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"
#include <cstdio>
#include <string>
#include <vector>
#include <mono/metadata/loader.h>

namespace
{
    bool s_Recording = false;
    ColorRGBAf s_Color(1.0f, 1.0f, 1.0f, 1.0f);
    Matrix4x4f s_Matrix = Matrix4x4f::identity;
    std::vector<std::string> s_Drawn;

    void Keep(const char* kind, const Vector3f& a, const Vector3f& b)
    {
        if (!s_Recording)
            return;
        std::string text = kind;
        char number[32];
        const float values[] = { a.x, a.y, a.z, b.x, b.y, b.z, s_Color.r, s_Color.g, s_Color.b, s_Color.a };
        for (float value : values)
        {
            // Nine significant digits are enough to get the same float back from the text.
            snprintf(number, sizeof number, " %.9g", value);
            text += number;
        }
        for (float value : s_Matrix.m_Data)
        {
            snprintf(number, sizeof number, " %.9g", value);
            text += number;
        }
        s_Drawn.push_back(text);
    }

    void DrawLine(Vector3f* from, Vector3f* to) { Keep("line", *from, *to); }
    void DrawCube(Vector3f* center, Vector3f* size) { Keep("cube", *center, *size); }
    void DrawWireCube(Vector3f* center, Vector3f* size) { Keep("wirecube", *center, *size); }
    // Colour and matrix are followed even while recording is off; RecordProbeGizmos resets them
    // before a recording starts.
    void SetColor(ColorRGBAf* value) { s_Color = *value; }
    void SetMatrix(Matrix4x4f* value) { s_Matrix = *value; }
}

void RegisterGizmoRecorder()
{
    // The names must match the managed declarations exactly, and the functions take pointers
    // because the structs are passed by reference.
    mono_add_internal_call("VarurIzorov.Gizmos::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&DrawLine));
    mono_add_internal_call("VarurIzorov.Gizmos::INTERNAL_CALL_DrawCube", reinterpret_cast<const void*>(&DrawCube));
    mono_add_internal_call("VarurIzorov.Gizmos::INTERNAL_CALL_DrawWireCube",
                           reinterpret_cast<const void*>(&DrawWireCube));
    mono_add_internal_call("VarurIzorov.Gizmos::INTERNAL_set_color", reinterpret_cast<const void*>(&SetColor));
    mono_add_internal_call("VarurIzorov.Gizmos::INTERNAL_set_matrix", reinterpret_cast<const void*>(&SetMatrix));
}

void RecordProbeGizmos(bool on)
{
    s_Recording = on;
    s_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    s_Matrix = Matrix4x4f::identity;
    s_Drawn.clear();
}

MonoObject* TakeProbeGizmos()
{
    // The array is built before the list is emptied. Colour and matrix stay, so later drawings
    // still carry them.
    MonoArray* drawn = StringListToMonoArray(s_Drawn);
    s_Drawn.clear();
    return reinterpret_cast<MonoObject*>(drawn);
}
