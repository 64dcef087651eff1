/*
 * Keeps the pointer to the installed services, starting at a built-in default object so that
 * callers need no null check.
 */
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    EngineServices s_DefaultServices;
    EngineServices* s_Services = &s_DefaultServices;
}

// The object is not owned here and must outlive its installation.
void SetEngineServices(EngineServices* services) { s_Services = services != nullptr ? services : &s_DefaultServices; }

EngineServices& GetEngineServices() { return *s_Services; }

bool EngineServices::ShowWebPage(const std::string& url)
{
    LogStringAt("No page viewer to show " + url + " in", __FILE__, __LINE__);
    return false;
}
