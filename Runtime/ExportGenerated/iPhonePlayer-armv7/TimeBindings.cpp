#include "Runtime/ExportGenerated/iPhonePlayer-armv7/TimeBindings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/ScriptingExceptions.h"

TimeManager* TimeManagerForScripts()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
    if (time == nullptr)
        RaiseNullReferenceExceptionFormat("There is no time manager: the player is not running.");
    return time;
}
