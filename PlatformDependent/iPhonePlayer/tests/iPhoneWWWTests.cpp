#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/Threads/Thread.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    LocalHttpServer* s_Server = nullptr;
    TemporaryFolder* s_Files = nullptr;

    class iPhoneWWWTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            s_Files = new TemporaryFolder();
            s_Server = new LocalHttpServer(s_Files->Path());
        }
        static void TearDownTestSuite()
        {
            delete s_Server;
            delete s_Files;
        }
    };

    struct Released
    {
        void operator()(WWW* www) const { www->Release(); }
    };
    typedef std::unique_ptr<WWW, Released> Download;

    Download Start(const std::string& path, const char* body = nullptr, int length = -1,
                   const WWW::Headers& headers = {})
    {
        const std::string url = path.find("://") == std::string::npos ? s_Server->Url(path) : path;
        WWW* www = WWW::Create(url.c_str(), body, length, headers, false, 0);
        www->Retain();
        return Download(www);
    }

    Download Fetch(const std::string& path, const char* body = nullptr, int length = -1,
                   const WWW::Headers& headers = {})
    {
        Download www = Start(path, body, length, headers);
        WaitForWWWDownload(*www);
        return www;
    }

    std::string Text(WWW& www) { return std::string(reinterpret_cast<const char*>(www.GetData()), www.GetSize()); }

    std::vector<uint8_t> Pattern(size_t n)
    {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = uint8_t(i % 251);
        return bytes;
    }
}

TEST_F(iPhoneWWWTest, DownloadsBodiesWithAndWithoutALength)
{
    for (const char* kind : { "/bytes/", "/nolength/", "/redirect/bytes/" })
        for (size_t size : { size_t(0), size_t(1), size_t(300000) })
        {
            Download www = Fetch(kind + std::to_string(size));
            SCOPED_TRACE(testing::Message() << kind << size);
            EXPECT_EQ(nullptr, www->GetError());
            EXPECT_TRUE(www->IsDone());
            EXPECT_EQ(Pattern(size), std::vector<uint8_t>(www->GetData(), www->GetData() + www->GetSize()));
            const bool announced = std::string(kind) != "/nolength/" && size > 0;
            EXPECT_FLOAT_EQ(announced ? 1.0f : 0.0f, www->GetProgress());
            EXPECT_FLOAT_EQ(1.0f, www->GetUploadProgress());
            EXPECT_EQ(0.0, www->GetETA());
            EXPECT_EQ(1, www->GetType());
            EXPECT_EQ(1, www->GetSecurityPolicy());
        }
}

TEST_F(iPhoneWWWTest, FailuresCarryTheirStatusOrTransportError)
{
    struct Case
    {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        { "/status/404", "404 not found" },
        { "/status/500", "500 internal server error" },
        { "/status/204", "204 success" },
        { "/redirect/status/403", "403 forbidden" },
    };
    for (const Case& c : cases)
    {
        Download www = Fetch(c.path);
        ASSERT_NE(nullptr, www->GetError()) << c.path;
        EXPECT_STREQ(c.error, www->GetError()) << c.path;
        EXPECT_TRUE(www->IsDone()) << c.path;
    }
    Download broken = Fetch("/broken/1000");
    EXPECT_NE(nullptr, broken->GetError());
    Download refused = Fetch("http://127.0.0.1:1/");
    EXPECT_NE(nullptr, refused->GetError());
    EXPECT_TRUE(refused->IsDownloadingDone());
}

TEST_F(iPhoneWWWTest, ResponseHeadersAreTheLastResponsesOwn)
{
    Download www = Fetch("/redirect/bytes/5");
    const std::string headers = www->GetResponseHeaders();
    EXPECT_EQ(0u, headers.find("HTTP/1.")) << headers;
    EXPECT_EQ(std::string::npos, headers.find("302")) << headers;
    EXPECT_NE(std::string::npos, headers.find("Content-Length: 5")) << headers;
}

TEST_F(iPhoneWWWTest, PostsBodyAndHeadersButHeadersOnlyWithABody)
{
    const std::string body = "a=1&b=2";
    Download post = Fetch("/echo", body.data(), int(body.size()), { { "X-Test", "yes" } });
    const std::string echoed = Text(*post);
    EXPECT_EQ(0u, echoed.find("POST\n")) << echoed;
    EXPECT_NE(std::string::npos, echoed.find("X-Test: yes")) << echoed;
    EXPECT_NE(std::string::npos, echoed.find("Content-Length: 7")) << echoed;
    EXPECT_EQ(body, echoed.substr(echoed.size() - body.size()));

    Download get = Fetch("/echo", nullptr, -1, { { "X-Test", "yes" } });
    EXPECT_EQ(0u, Text(*get).find("GET\n"));
    EXPECT_EQ(std::string::npos, Text(*get).find("X-Test"));
}

TEST_F(iPhoneWWWTest, RefusesHeadersThatCouldSmuggleLines)
{
    const std::string body = "x";
    for (const WWW::Headers& headers : std::vector<WWW::Headers> {
             { { "X-A", "1\r\nX-B: 2" } }, { { "X-A\n", "1" } }, { { "X-A: 1\r\nX", "1" } }, { { "", "1" } } })
    {
        Download www = Start("/echo", body.data(), 1, headers);
        EXPECT_TRUE(www->IsDownloadingDone());
        ASSERT_NE(nullptr, www->GetError());
        EXPECT_NE(std::string::npos, std::string(www->GetError()).find("is malformed"));
        EXPECT_EQ(0u, www->GetSize());
    }
}

TEST_F(iPhoneWWWTest, CredentialsGoToTheirHostOnly)
{
    const std::string withUser = "http://user:secret@127.0.0.1:" + std::to_string(s_Server->Port());
    Download www = Fetch(withUser + "/auth");
    EXPECT_EQ(s_Server->Url("/auth"), www->GetUrl()) << "the URL is kept without its credentials";
    EXPECT_EQ(nullptr, www->GetError());
    EXPECT_EQ("Basic dXNlcjpzZWNyZXQ=", Text(*www));

    Download elsewhere = Fetch(withUser + "/otherhost/auth");
    EXPECT_STREQ("401 unauthorized", elsewhere->GetError());

    // An '@' after the host is part of the path.
    Download path = Fetch("/echo?who=a@b");
    EXPECT_EQ(s_Server->Url("/echo?who=a@b"), path->GetUrl());
}

TEST_F(iPhoneWWWTest, CancelAndStallEndTheTransfer)
{
    Download cancelled = Start("/slow/1000");
    for (int i = 0; i < 5; ++i)
    {
        UpdateWWWTransfers();
        Thread::Sleep(0.02);
    }
    EXPECT_FALSE(cancelled->IsDone());
    EXPECT_FLOAT_EQ(0.0f, cancelled->GetProgress());
    cancelled->Cancel();
    EXPECT_TRUE(cancelled->IsDone());
    EXPECT_NE(nullptr, cancelled->GetError());

    SetWWWStallTimeout(1.0);
    Download stalled = Fetch("/slow/1000");
    SetWWWStallTimeout(60.0);
    ASSERT_NE(nullptr, stalled->GetError());
    EXPECT_NE(std::string::npos, std::string(stalled->GetError()).find("too slow")) << stalled->GetError();
}

TEST_F(iPhoneWWWTest, WebStreamDownloadsDecompressWhileTheyArrive)
{
    const std::vector<WebStreamFile> files = { { "CustomAssetBundle-a", Pattern(400000) },
                                               { "CustomAssetBundle-b", Pattern(1000) } };
    for (bool compressed : { false, true })
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteWebStreamFile(files, compressed, bytes));
        s_Files->WriteFile("bundle", std::string(bytes.begin(), bytes.end()));
        Download www = Fetch("/files/bundle");
        www->WaitForZiruzWebStream();
        ZiruzWebStream* stream = www->GetZiruzWebStream();
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ("", stream->GetError());
        EXPECT_TRUE(www->IsDone());
        EXPECT_EQ(bytes.size(), www->GetWebStreamCompleteSize());
        ASSERT_EQ(2u, stream->GetFileStream()->GetEntries().size());
        EXPECT_EQ(bytes, std::vector<uint8_t>(www->GetData(), www->GetData() + www->GetSize()))
            << "the bytes stay readable as plain data";
    }
    Download plain = Fetch("/bytes/100");
    EXPECT_EQ(nullptr, plain->GetZiruzWebStream());
}

TEST_F(iPhoneWWWTest, ThreadPriorityReachesAStreamMadeLater)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteWebStreamFile({ { "CustomAssetBundle", Pattern(10) } }, false, bytes));
    s_Files->WriteFile("small", std::string(bytes.begin(), bytes.end()));
    Download www = Start("/files/small");
    www->SetThreadPriority(Thread::kLowPriority);
    WaitForWWWDownload(*www);
    www->WaitForZiruzWebStream();
    ASSERT_NE(nullptr, www->GetZiruzWebStream());
    EXPECT_EQ(Thread::kLowPriority, www->GetThreadPriority());
    EXPECT_TRUE(www->GetZiruzWebStream()->IsReady());
}
