#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include <string>

// A block of text or raw bytes of the game's data, kept exactly as stored, with its path name; the
// base of the assets whose content is source text (scripts, shaders).
class TextAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(TextAsset, NamedObject, kTextAssetClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    TextAsset(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    // Text that is not valid UTF-8 keeps only its bytes up to 126 (control characters and zero bytes
    // included), unless it is raw; raw content is kept as given. Always true.
    virtual bool SetContent(const std::string& text, bool raw);
    virtual void SetText(const std::string& text) { SetContent(text, false); }
    // The name the content declares; a plain text asset declares none.
    virtual std::string GetDeclaredClassName() const { return std::string(); }

    const std::string& GetScript() const { return m_Script; }
    // Without the validation of SetContent.
    void SetScriptDirect(const std::string& text) { m_Script = text; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

protected:
    ~TextAsset() override {}

private:
    std::string m_Script;
    std::string m_PathName;
};
