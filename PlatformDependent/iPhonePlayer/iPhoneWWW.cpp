/*
 * Runs web downloads over libcurl without threads of its own. Constructing a download opens the
 * library, sets up one easy handle and adds it to the shared multi handle, but bytes move only
 * while UpdateWWWTransfers is called, directly or through WaitForWWWDownload. Curl then calls back
 * into OnHeader, which notes the announced length, and OnData, which appends to a growing buffer,
 * and OnFinished settles the final error. A setup failure leaves an object that is already
 * finished, with an error and no handle. The helpers Curl and Multi need the library opened, so
 * code that can run before the first download checks for it first.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Platform/Host/CurlLibrary.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/mman.h>

namespace
{
    const char* const kIPhoneWWWFile = "PlatformDependent/iPhonePlayer/iPhoneWWW.cpp";
    // An announced length can be hostile: the buffer grows to it in one step only up to this much.
    const uint32_t kMaximumPreallocation = 64 * 1024 * 1024;
    // In seconds, read while a download is constructed, so a change reaches later downloads but
    // not running ones.
    double s_StallTimeout = 60.0;

    // Seconds on the steady clock, which setting the system time does not move. The origin is
    // arbitrary, so just differences mean something.
    double Now()
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }

    // Opened by the first download: before it there is nothing to tend.
    const host::CurlLibrary& Curl() { return *host::GetOpenedCurlLibrary(); }

    // Made on first use and kept for the life of the process. The initialiser goes through Curl,
    // so the library must be open by then.
    CURLM* Multi()
    {
        static CURLM* multi = Curl().multi_init();
        return multi;
    }

    // The returned count is the answer to curl: a number other than the bytes offered stops the
    // transfer with a write error, which is how OnData refuses data.
    size_t WriteCallback(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<iPhoneWWW*>(self)->OnData(data, size * count);
    }
    size_t HeaderCallback(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<iPhoneWWW*>(self)->OnHeader(data, size * count);
    }

    // Exact codes come first, then the class: 418 gives "client error", 507 "server error" and 302
    // "redirected". This chooses wording alone; the callers decide what counts as a failure.
    const char* StatusPhrase(long status)
    {
        switch (status)
        {
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 410: return "no longer exists";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        }
        if (status >= 500)
            return "server error";
        if (status >= 400)
            return "client error";
        if (status >= 300)
            return "redirected";
        return "success";
    }

    // A break inside a header would end it early and start another line of the request.
    bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

    // A large body is written into huge pages where the system offers them: faulting in and clearing
    // a small page for every 4 KB received costs more than copying the bytes.
    void PreferHugePages(uint8_t* data, size_t size)
    {
#ifdef MADV_HUGEPAGE
        const uintptr_t kHugePage = uintptr_t(2) << 20;
        // The start rounds up and the end down to 2 MB borders, so that only whole huge pages
        // inside the buffer are named. A 6 MB buffer at address 3 MB gives 4 MB to 8 MB; one of
        // half a megabyte there gives 4 MB to 2 MB, which the test below drops.
        const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
        const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
        if (end > start)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
        (void)data;
        (void)size;
#endif
    }
}

// The count starts at 0, so the creator has to Retain the object to hold it. Failures do not
// throw: each goes through Fail and returns, and the finished flag then keeps Cancel away from the
// null handle.
iPhoneWWW::iPhoneWWW(const char* url, const char* postData, int postLength, const Headers& headers, bool cached,
                     int cacheVersion)
    : WWW(cached, cacheVersion), m_Handle(nullptr), m_RequestHeaders(nullptr), m_Url(url != nullptr ? url : ""),
      m_Counter(0), m_Finished(false), m_UploadFinished(false), m_Aborted(false), m_Data(nullptr),
      m_ETA(std::numeric_limits<double>::infinity()), m_EstimatedSize(0), m_AllocSize(2), m_Size(0), m_StartTime(Now())
{
    m_ErrorBuffer[0] = 0;
    m_Data = static_cast<uint8_t*>(calloc(m_AllocSize, 1));

    std::string unavailable;
    const host::CurlLibrary* library = host::OpenCurlLibrary(unavailable);
    if (library == nullptr)
    {
        Fail("WWW: no network library: " + unavailable);
        return;
    }
    const host::CurlLibrary& curl = *library;
    m_Url = RemoveURLUserInfo(m_Url, &m_User, &m_Password);
    m_User.resize(std::min<size_t>(m_User.size(), 255));
    m_Password.resize(std::min<size_t>(m_Password.size(), 255));

    curl_slist* list = nullptr;
    // Headers are sent only along with a body. Without one the list stays null, which further down
    // also means that no post options are set and curl makes a plain GET.
    if (postData != nullptr && postLength > 0)
    {
        for (const auto& header : headers)
        {
            if (HasLineBreak(header.first) || HasLineBreak(header.second) || header.first.empty() ||
                header.first.find(':') != std::string::npos)
            {
                // The list is not yet in m_RequestHeaders, so the destructor would not free it.
                curl.slist_free_all(list);
                Fail(FormatString("Request header '%s' is malformed (a line break or colon).",
                                  header.first.substr(0, 64).c_str()));
                return;
            }
            list = curl.slist_append(list, (header.first + ": " + header.second).c_str());
        }
        // Without it curl waits for a "100 Continue" before a large body.
        list = curl.slist_append(list, "Expect:");
    }
    // Curl keeps the pointer and does not copy the list, so it belongs to the object until the
    // handle is gone.
    m_RequestHeaders = list;

    m_Handle = curl.easy_init();
    if (m_Handle == nullptr)
    {
        Fail("WWW: out of memory");
        return;
    }
    curl.easy_setopt(m_Handle, CURLOPT_URL, m_Url.c_str());
    // UpdateWWWTransfers gets back from a finished handle to its object by this pointer.
    curl.easy_setopt(m_Handle, CURLOPT_PRIVATE, this);
    curl.easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl.easy_setopt(m_Handle, CURLOPT_WRITEDATA, this);
    curl.easy_setopt(m_Handle, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl.easy_setopt(m_Handle, CURLOPT_HEADERDATA, this);
    // Curl writes its detailed message here during the transfer, so the buffer is a member and
    // lives as long as the handle.
    curl.easy_setopt(m_Handle, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    curl.easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(m_Handle, CURLOPT_MAXREDIRS, 16L);
    curl.easy_setopt(m_Handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Set apart from the first request's schemes, so a redirect cannot lead to another scheme such
    // as file.
    curl.easy_setopt(m_Handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, since their handlers belong to the whole
    // process.
    curl.easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    // Fewer, larger reads: a chunk fills most of one web stream block.
    curl.easy_setopt(m_Handle, CURLOPT_BUFFERSIZE, 131072L);
    // Curl takes whole seconds: 2.9 becomes 2, and 0.5 would become 0, which does not mean "at
    // once" to curl but switches the low speed check off. Hence the minimum of 1.
    const long stall = std::max(1L, long(s_StallTimeout));
    curl.easy_setopt(m_Handle, CURLOPT_CONNECTTIMEOUT, stall);
    curl.easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, stall);
    if (!m_User.empty() || !m_Password.empty())
    {
        curl.easy_setopt(m_Handle, CURLOPT_USERNAME, m_User.c_str());
        curl.easy_setopt(m_Handle, CURLOPT_PASSWORD, m_Password.c_str());
        curl.easy_setopt(m_Handle, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    if (list != nullptr)
    {
        curl.easy_setopt(m_Handle, CURLOPT_HTTPHEADER, list);
        // The size must be set before the copy below; otherwise curl would measure the body as
        // text and cut it at its first zero byte.
        curl.easy_setopt(m_Handle, CURLOPT_POSTFIELDSIZE, long(postLength));
        curl.easy_setopt(m_Handle, CURLOPT_COPYPOSTFIELDS, postData);
    }
    curl.multi_add_handle(Multi(), m_Handle);
}

// The handle leaves the multi handle before its cleanup, and the header list is freed after both
// because the handle still refers to it. After a finish or a Cancel the removal happens a second
// time, which curl accepts.
iPhoneWWW::~iPhoneWWW()
{
    if (m_Handle != nullptr)
    {
        Curl().multi_remove_handle(Multi(), m_Handle);
        Curl().easy_cleanup(m_Handle);
    }
    if (m_RequestHeaders != nullptr)
        Curl().slist_free_all(static_cast<curl_slist*>(m_RequestHeaders));
    free(m_Data);
}

WWW* WWW::Create(const char* url, const char* postData, int postLength, const Headers& headers, bool cached,
                 int cacheVersion)
{
    return new iPhoneWWW(url, postData, postLength, headers, cached, cacheVersion);
}

int iPhoneWWW::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    return ++m_Counter;
}

int iPhoneWWW::Release()
{
    int count;
    {
        Mutex::AutoLock lock(m_Mutex);
        count = --m_Counter;
    }
    // Deleted after the lock's scope has ended, because the mutex is a member and must not be
    // destroyed while held.
    if (count < 1)
        delete this;
    return count;
}

// Infinite until the first chunk has been measured, and 0 once finished, also after a failure.
double iPhoneWWW::GetETA() { return m_Finished ? 0.0 : m_ETA; }

// Does nothing on a finished download, so its result and error stay. Once removed from the multi
// handle, the transfer gets no completion message, so OnFinished does not follow.
void iPhoneWWW::Cancel()
{
    if (m_Finished)
        return;
    // The transfer stops at once rather than at its next chunk, so a stalled one ends too.
    m_Aborted = true;
    Curl().multi_remove_handle(Multi(), m_Handle);
    Fail("Download aborted.");
}

// With a web stream the answer depends on the stream, not on the network: the last byte may have
// arrived while this is still false. IsDownloadingDone tells of the transfer alone.
bool iPhoneWWW::IsDone()
{
    if (ZiruzWebStream* stream = GetZiruzWebStream())
        return stream->IsReady() || stream->HasError();
    return m_Finished;
}

float iPhoneWWW::GetProgress() { return m_EstimatedSize > 0 ? float(m_Size) / float(m_EstimatedSize) : 0.0f; }

void iPhoneWWW::WaitForZiruzWebStream()
{
    if (ZiruzWebStream* stream = GetZiruzWebStream())
        stream->WaitForThreadAndUpdate();
}

uint32_t iPhoneWWW::GetExpectedTotalSize()
{
    return m_EstimatedSize != 0 ? m_EstimatedSize : GetWebStreamCompleteSize();
}

// Ends the download without touching the curl handle; Cancel has to remove that itself. An
// existing web stream gets its last feed here, as OnFinished would give it.
void iPhoneWWW::Fail(const std::string& error)
{
    m_Error = error;
    m_Finished = true;
    if (GetZiruzWebStream() != nullptr)
        FeedZiruzWebStream(true);
}

size_t iPhoneWWW::OnHeader(const char* data, size_t length)
{
    std::string line(data, length);
    // Each response of a redirect or an authentication starts anew; the last one's headers stay.
    if (line.compare(0, 5, "HTTP/") == 0)
        m_ResponseHeaders.clear();
    m_ResponseHeaders += line;
    // The blank line closes one response's headers. This happens for a redirect's response too, so
    // the last response's length is the one that remains.
    if (line == "\r\n" || line == "\n")
    {
        curl_off_t announced = -1;
        Curl().easy_getinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // Unknown (-1), 0 and lengths beyond 32 bits, such as 5000000000, all become 0, meaning no
        // estimate.
        m_EstimatedSize = announced > 0 && announced <= UINT32_MAX ? uint32_t(announced) : 0;
        m_UploadFinished = true;
    }
    return length;
}

size_t iPhoneWWW::OnData(const char* data, size_t length)
{
    if (length == 0)
        return 0;
    long status = 0;
    Curl().easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &status);
    // The body of another status is not kept. Returning 0 stops the transfer, and the text set
    // here, such as "404 not found", is the one OnFinished leaves in place.
    if (status != 200)
    {
        m_Error = FormatString("%ld %s", status, StatusPhrase(status));
        return 0;
    }
    {
        // Growing may move the buffer, so a reader of the partial data must hold this lock for as
        // long as it uses the pointer.
        Mutex::AutoLock lock(m_PartialDataMutex);
        // Written as a subtraction because the 32-bit sum could wrap; past this test m_Size + n
        // cannot.
        if (length > UINT32_MAX - m_Size)
        {
            ErrorStringAt("WWW: out of memory", kIPhoneWWWFile, __LINE__);
            return 0;
        }
        const uint32_t n = uint32_t(length);
        if (m_Size + n > m_AllocSize)
        {
            const uint32_t expected = GetExpectedTotalSize();
            const double grown = double(n) + 1.5 * double(m_AllocSize);
            uint32_t size = 0;
            // With 1000000 bytes expected, a first chunk of 16384 takes the buffer from 2 bytes
            // straight to 1000000. With nothing expected it grows to 16384 + 3 = 16387, and the
            // next such chunk to 40964. The first condition also keeps the subtraction in the
            // second from going below zero.
            if (uint64_t(expected) >= uint64_t(n) + m_AllocSize && expected - m_Size <= kMaximumPreallocation)
                size = expected;
            else
                size = uint32_t(std::min<double>(grown, UINT32_MAX));
            uint8_t* grownData = size >= m_Size + n ? static_cast<uint8_t*>(realloc(m_Data, size)) : nullptr;
            if (grownData == nullptr)
            {
                ErrorStringAt("WWW: out of memory", kIPhoneWWWFile, __LINE__);
                return 0;
            }
            // Replaced only after success: a failed realloc leaves the old block valid, and the
            // destructor still frees it.
            m_Data = grownData;
            m_AllocSize = size;
            PreferHugePages(m_Data, size);
        }
        memcpy(m_Data + m_Size, data, n);
        m_Size += n;
    }
    // The average since construction, over at least 0.1 s so that an early chunk does not divide
    // by almost nothing. 1000000 of 3000000 bytes after 2 s make 500000 a second, so 4 s remain.
    // Without an announced length the remainder is 0.
    const double rate = m_Size / std::max(Now() - m_StartTime, 0.1);
    m_ETA = float(std::max(double(m_EstimatedSize) - m_Size, 0.0) / rate);
    FeedZiruzWebStream(false);
    return m_Aborted ? 0 : length;
}

// Curl's detailed message is preferred to its general text for the code. The status is tested
// again because a response without a body, such as an empty 404, never reaches OnData.
void iPhoneWWW::OnFinished(int result)
{
    long status = 0;
    Curl().easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &status);
    // An error set by the data callback, which stopped the transfer, stays.
    if (m_Error.empty() && result != CURLE_OK)
        m_Error = m_ErrorBuffer[0] != 0 ? m_ErrorBuffer : Curl().easy_strerror(CURLcode(result));
    else if (m_Error.empty() && status != 200)
        m_Error = FormatString("%ld %s", status, StatusPhrase(status));
    m_Finished = true;
    // A success is fed even when no stream exists yet; a failure only ends one that is already
    // there.
    if (m_Error.empty() || GetZiruzWebStream() != nullptr)
        FeedZiruzWebStream(true);
}

void UpdateWWWTransfers()
{
    if (host::GetOpenedCurlLibrary() == nullptr)
    {
        UpdateAllZiruzWebStreams();
        return;
    }
    int running = 0;
    Curl().multi_perform(Multi(), &running);
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(Multi(), &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* self = nullptr;
        Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &self);
        // Copied out first, since removing the handle invalidates the message.
        CURLcode result = message->data.result;
        Curl().multi_remove_handle(Multi(), message->easy_handle);
        static_cast<iPhoneWWW*>(self)->OnFinished(result);
    }
    // Updated after the transfers, so the streams see this frame's data in the same frame.
    UpdateAllZiruzWebStreams();
}

// Waits for the transfer, not for a web stream's processing. Other running downloads move on as
// well, and the poll returns early on socket activity or after 50 ms.
void WaitForWWWDownload(WWW& download)
{
    while (!download.IsDownloadingDone())
    {
        int ready = 0;
        if (host::GetOpenedCurlLibrary() != nullptr)
            Curl().multi_poll(Multi(), nullptr, 0, 50, &ready);
        UpdateWWWTransfers();
    }
}

void SetWWWStallTimeout(double seconds) { s_StallTimeout = seconds; }
