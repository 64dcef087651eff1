#pragma once
#include "Runtime/Graphics/Texture2D.h"

// A texture made as code makes one (produced, then reset), destroyed with the holder.
class TestTexture
{
public:
    TestTexture() : m_Texture(static_cast<Texture2D*>(Object::Produce(kTexture2DClassID))) { m_Texture->Reset(); }
    ~TestTexture() { Object::DestroyAndUnregister(m_Texture); }
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;
    Texture2D* operator->() const { return m_Texture; }
    Texture2D& operator*() const { return *m_Texture; }

private:
    Texture2D* m_Texture;
};
