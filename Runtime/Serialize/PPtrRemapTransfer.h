#pragma once
#include "Runtime/Serialize/TransferBase.h"
#include <vector>

// Answers the new instance ID for a reference; metaFlags are the flags accumulated down to it.
class GenerateIDFunctor
{
public:
    virtual int GenerateInstanceID(int oldInstanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};

// Visits every object reference of an object and passes it to the functor; with write-back the
// answer replaces the reference. Plain data costs nothing: it is skipped at compile time.
class PPtrRemapTransfer : public TransferBase
{
public:
    PPtrRemapTransfer(GenerateIDFunctor& functor, bool writeBack, uint32_t flags)
        : TransferBase(flags), m_Functor(functor), m_WriteBack(writeBack)
    {
        m_MetaFlags.reserve(4);
        m_MetaFlags.push_back(0);
    }

    static constexpr bool IsRemapPPtrTransfer() { return true; }

    uint32_t GetMetaFlags() const { return m_MetaFlags.back(); }
    bool IsWriteBack() const { return m_WriteBack; }
    void PushMetaFlag(uint32_t flags) { m_MetaFlags.push_back(m_MetaFlags.back() | flags); }
    void PopMetaFlag() { m_MetaFlags.pop_back(); }

    // The functor's answer for a stored reference; the caller stores it only under write-back.
    int GenerateInstanceID(int instanceID) { return m_Functor.GenerateInstanceID(instanceID, GetMetaFlags()); }

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template<class T>
    void TransferBasicData(T&)
    {
    }

    template<class Traits, class Container>
    void TransferSTLStyleArray(Container& data)
    {
        if constexpr (Traits::kMightContainPPtr)
            for (auto& element : data)
                Transfer(element, "data");
    }

    // Keys of sets and maps are immutable in place: under write-back the elements are taken out,
    // remapped and put back.
    template<class Traits, class Container>
    void TransferSTLStyleMap(Container& data)
    {
        if constexpr (Traits::kMightContainPPtr)
        {
            std::vector<typename Traits::element_type> elements(data.begin(), data.end());
            for (auto& element : elements)
                Transfer(element, "data");
            if (m_WriteBack)
                data = Container(elements.begin(), elements.end());
        }
    }

    void Align() {}
    void TransferTypeless(uint32_t*, const char*, uint32_t = 0) {}
    void TransferTypelessData(uint32_t, void*) {}

private:
    GenerateIDFunctor& m_Functor;
    bool m_WriteBack;
    std::vector<uint32_t> m_MetaFlags;
};
