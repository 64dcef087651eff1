#include "Runtime/Misc/EngineServices.h"

namespace
{
    EngineServices s_DefaultServices;
    EngineServices* s_Services = &s_DefaultServices;
}

void SetEngineServices(EngineServices* services) { s_Services = services != nullptr ? services : &s_DefaultServices; }

EngineServices& GetEngineServices() { return *s_Services; }
