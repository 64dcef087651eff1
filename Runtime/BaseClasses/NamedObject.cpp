#include "Runtime/BaseClasses/NamedObject.h"

IMPLEMENT_ABSTRACT_CLASS(NamedObject)

void NamedObject::SetName(const std::string& name)
{
    if (name != m_Name)
        m_Name = name;
}
