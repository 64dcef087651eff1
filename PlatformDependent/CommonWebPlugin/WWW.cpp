/*
 * Watches the start of a download for a web stream header and, once it is complete, passes the
 * bytes on to a ZiruzWebStream that this object holds one reference to. The transport calls
 * FeedZiruzWebStream as data arrives; until the header is complete each call parses again from the
 * first byte, and an invalid header ends the attempts, so the download stays a plain one.
 */
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include "Runtime/Threads/Thread.h"

WWW::WWW(bool cached, int cacheVersion)
    : m_ZiruzWebStream(nullptr), m_DidParseZiruzWebStream(false), m_StreamBytesFed(0), m_Cached(cached),
      m_CacheVersion(cacheVersion), m_ThreadPriority(Thread::kNormalPriority)
{
}

WWW::~WWW()
{
    if (m_ZiruzWebStream != nullptr)
        m_ZiruzWebStream->Release();
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_ZiruzWebStream != nullptr)
        m_ZiruzWebStream->SetThreadPriority(priority);
}

uint32_t WWW::GetWebStreamCompleteSize()
{
    if (m_ZiruzWebStream == nullptr || !m_ZiruzWebStream->IsHeaderParsed())
        return 0;
    return m_ZiruzWebStream->GetHeader().completeFileSize;
}

void WWW::FeedZiruzWebStream(bool isDone)
{
    if (!m_DidParseZiruzWebStream)
    {
        ZiruzWebStreamHeader header;
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const ParseWebStreamResult result = ParseZiruzWebStreamHeader(header, data, data + GetPartialSize());
        UnlockPartialData();
        if (result == kWebStreamHeaderComplete)
        {
            // A null URL makes the stream keep its files in memory instead of the disk cache.
            m_ZiruzWebStream = m_Cached ? new ZiruzWebStream(GetUrl(), m_CacheVersion) : new ZiruzWebStream(nullptr, 0);
            m_ZiruzWebStream->SetThreadPriority(m_ThreadPriority);
            m_ZiruzWebStream->Retain();
            m_DidParseZiruzWebStream = true;
        }
        else if (result == kWebStreamHeaderInvalid)
            m_DidParseZiruzWebStream = true;
    }
    if (m_ZiruzWebStream == nullptr)
        return;
    LockPartialData();
    const uint32_t size = GetPartialSize();
    // The first feed starts at byte 0, header included. With 1000 bytes fed and 1500 arrived, it
    // passes 500 from offset 1000. The call is made even without new bytes, because isDone must
    // reach the stream.
    m_ZiruzWebStream->FeedDownloadData(GetPartialData() + m_StreamBytesFed, size - m_StreamBytesFed, isDone);
    m_StreamBytesFed = static_cast<int32_t>(size);
    UnlockPartialData();
}
