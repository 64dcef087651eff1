#pragma once
#include "Runtime/Graphics/Texture2D.h"

// A texture made as code makes one (produced, then reset), destroyed with the holder.
template<class T>
class TestTextureOf
{
public:
    TestTextureOf() : m_Texture(static_cast<T*>(Object::Produce(T::kClassID))) { m_Texture->Reset(); }
    ~TestTextureOf() { Object::DestroyAndUnregister(m_Texture); }
    TestTextureOf(const TestTextureOf&) = delete;
    TestTextureOf& operator=(const TestTextureOf&) = delete;
    T* operator->() const { return m_Texture; }
    T& operator*() const { return *m_Texture; }

private:
    T* m_Texture;
};

using TestTexture = TestTextureOf<Texture2D>;
