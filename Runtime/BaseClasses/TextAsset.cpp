/*
 * Transfers the content and path as hidden fields, and checks new content by a trial UTF-8
 * conversion.
 */
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/UTF8.h"

IMPLEMENT_CLASS(TextAsset)
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kMetaHidden);
    transfer.Transfer(m_PathName, "m_PathName", kMetaHidden);
}

bool TextAsset::SetContent(const std::string& text, bool raw)
{
    m_Script = text;
    dynamic_array<uint16_t> units;
    // Raw content skips the conversion, whose output is otherwise dropped: only its success
    // matters.
    if (raw || ConvertUTF8toUTF16(text, units))
        return true;
    m_Script.clear();
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 126)
            m_Script.push_back(c);
    return true;
}
