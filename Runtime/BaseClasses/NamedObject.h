#pragma once
#include "Runtime/BaseClasses/EditorExtension.h"

// Base of every asset that carries a name.
class NamedObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(NamedObject, EditorExtension, kNamedObjectClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    NamedObject(MemoryLabel memoryLabel, ObjectCreationMode mode) : EditorExtension(memoryLabel, mode) {}

    std::string GetName() const override { return m_Name; }
    const std::string& GetNameRef() const { return m_Name; }
    // Leaves the string untouched when the name is the same.
    void SetName(const std::string& name) override;

protected:
    ~NamedObject() override {}

private:
    std::string m_Name;
};
