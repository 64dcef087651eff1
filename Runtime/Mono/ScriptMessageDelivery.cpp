/*
 * Turns a message's native argument into a managed object and hands it to SendMessage. Conversion
 * is recursive: Convert builds one value and goes back through MessageArgumentToManaged for each
 * array element, so the nesting check there covers every level. Both run in the current Mono
 * domain.
 */
#include "Runtime/Mono/ScriptMessageDelivery.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
    const int kMaximumDepth = 10;
    int s_Depth = 0; // main thread only, as delivery is

    MonoObject* Convert(const MessageArgument& argument)
    {
        MonoDomain* domain = mono_domain_get();
        switch (argument.kind)
        {
        case MessageArgument::kInteger: {
            int32_t value = argument.integer;
            return mono_value_box(domain, mono_get_int32_class(), &value);
        }
        case MessageArgument::kFloat: {
            float value = argument.floatValue;
            return mono_value_box(domain, mono_get_single_class(), &value);
        }
        case MessageArgument::kString: return reinterpret_cast<MonoObject*>(MonoStringNew(argument.string));
        case MessageArgument::kArray: {
            MonoArray* array = mono_array_new(domain, mono_get_object_class(), argument.array.size());
            for (size_t i = 0; i < argument.array.size(); ++i)
                mono_array_setref(array, i, MessageArgumentToManaged(argument.array[i]));
            return reinterpret_cast<MonoObject*>(array);
        }
        default: return nullptr;
        }
    }
}

MonoObject* MessageArgumentToManaged(const MessageArgument& argument)
{
    ++s_Depth;
    // The outermost argument is converted at depth 1 and its elements at depth 2. An array at
    // depth 10 is still made, but its elements arrive at depth 11 and become null, numbers and
    // strings included.
    MonoObject* result = s_Depth > kMaximumDepth ? nullptr : Convert(argument);
    --s_Depth;
    return result;
}

bool DeliverScriptMessage(GameObject& gameObject, const std::string& methodName, const MessageArgument& argument)
{
    return SendMessage(gameObject, methodName, MessageArgumentToManaged(argument));
}
