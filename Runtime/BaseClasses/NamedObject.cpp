/*
 * Serialises the name after the base class's fields, and assigns a new name only when it differs
 * from the stored one.
 */
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_ABSTRACT_CLASS(NamedObject)
IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name", kMetaHidden);
}

void NamedObject::SetName(const std::string& name)
{
    if (name != m_Name)
        m_Name = name;
}
