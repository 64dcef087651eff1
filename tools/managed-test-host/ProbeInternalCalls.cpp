#include "tools/managed-test-host/ProbeInternalCalls.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <string>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

namespace
{
    int Probe_Add(int a, int b) { return a + b; }

    MonoString* Probe_Echo(MonoString* text)
    {
        if (text == nullptr)
        {
            mono_runtime_set_pending_exception(mono_get_exception_argument_null("text"), false);
            return nullptr;
        }
        char* utf8 = mono_string_to_utf8(text);
        MonoString* result = mono_string_new(mono_domain_get(), (std::string("native:") + utf8).c_str());
        mono_free(utf8);
        return result;
    }

    // Raised the way engine bindings raise: pending, then a normal return, so native destructors run.
    void Probe_ThrowOutOfRange(int index)
    {
        mono_runtime_set_pending_exception(mono_get_exception_argument_out_of_range("index"), false);
    }

    MonoBoolean Probe_IsInternalCallRegistered(MonoString* key)
    {
        return IsInternalCallRegistered(MonoStringToCpp(key).c_str()) ? 1 : 0;
    }

    const InternalCall kProbeCalls[] = {
        { "Ziruz.Testing.NativeProbe::Add", reinterpret_cast<const void*>(&Probe_Add) },
        { "Ziruz.Testing.NativeProbe::Echo", reinterpret_cast<const void*>(&Probe_Echo) },
        { "Ziruz.Testing.NativeProbe::ThrowOutOfRange", reinterpret_cast<const void*>(&Probe_ThrowOutOfRange) },
        { "Ziruz.Testing.EngineProbe::IsInternalCallRegistered",
          reinterpret_cast<const void*>(&Probe_IsInternalCallRegistered) },
    };
}

void RegisterProbeInternalCalls() { RegisterInternalCalls(kProbeCalls); }
