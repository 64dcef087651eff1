/*
 * Schedules, cancels and looks up by-name script calls as delayed calls that carry their own copy
 * of the method name, with the address of InvokeCallback marking them among the behaviour's
 * delayed calls and HasName narrowing a match to one name.
 */
#include "Runtime/Mono/InvokeDelayed.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include <cstring>

namespace
{
    const int kInvokeMode = kDelayedCallFixedStep | kDelayedCallAfterUpdate;
    const float kSmallestRepeatRate = 0.00001f;

    void InvokeCallback(Object* object, void* userData)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        // The method is looked up only now, when the delay is over, so a behaviour without an
        // instance at this moment is skipped.
        if (behaviour != nullptr && behaviour->GetInstance() != nullptr)
            behaviour->CallMethodByNameNoArguments(static_cast<const char*>(userData));
    }

    void FreeName(void* userData) { delete[] static_cast<char*>(userData); }

    bool HasName(void* userData, void* name)
    {
        return std::strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0;
    }
}

void InvokeDelayed(MonoBehaviour& behaviour, const std::string& methodName, float delay, float repeatRate)
{
    // Written as a negated acceptance so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(repeatRate > kSmallestRepeatRate || repeatRate == 0.0f))
    {
        RaiseZiruzException("Invoke repeat rate has to be larger than 0.00001F)");
        return;
    }
    // The terminator is copied too: "Fire" takes 5 bytes.
    char* name = new char[methodName.size() + 1];
    std::memcpy(name, methodName.c_str(), methodName.size() + 1);
    CallDelayed(&InvokeCallback, &behaviour, delay, name, repeatRate, &FreeName, kInvokeMode);
}

void CancelInvoke(MonoBehaviour& behaviour)
{
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &InvokeCallback);
}

void CancelInvoke(MonoBehaviour& behaviour, const std::string& methodName)
{
    // HasName only compares the text, so nothing is written through the cast.
    GetDelayedCallManager().CancelCallDelayed(behaviour.GetInstanceID(), &InvokeCallback, &HasName,
                                              const_cast<char*>(methodName.c_str()));
}

bool IsInvoking(MonoBehaviour& behaviour)
{
    return GetDelayedCallManager().HasDelayedCall(behaviour.GetInstanceID(), &InvokeCallback);
}

bool IsInvoking(MonoBehaviour& behaviour, const std::string& methodName)
{
    return GetDelayedCallManager().HasDelayedCall(behaviour.GetInstanceID(), &InvokeCallback, &HasName,
                                                  const_cast<char*>(methodName.c_str()));
}
