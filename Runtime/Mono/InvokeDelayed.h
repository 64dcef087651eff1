#pragma once
#include <string>

class MonoBehaviour;

// Calls of a behaviour's parameterless methods by name after a delay, once or repeating; each
// request is a delayed call that owns its name. A repeat rate is 0 or above 0.00001: any other
// raises ZiruzException into the calling script and schedules nothing.
void InvokeDelayed(MonoBehaviour& behaviour, const std::string& methodName, float delay, float repeatRate);
void CancelInvoke(MonoBehaviour& behaviour);
void CancelInvoke(MonoBehaviour& behaviour, const std::string& methodName);
bool IsInvoking(MonoBehaviour& behaviour);
bool IsInvoking(MonoBehaviour& behaviour, const std::string& methodName);
