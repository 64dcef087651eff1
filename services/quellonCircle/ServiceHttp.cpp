#include "services/quellonCircle/ServiceHttp.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include <memory>

namespace quellon
{
    const char kServiceUserAgent[] = "Mozilla/4.0 (compatible;)";

    namespace
    {
        const double kPollPeriod = 0.005;
        int s_Pending = 0;

        struct Request
        {
            WWW* download;
            size_t limit;
            HttpAnswer answer;
        };

        void Poll(std::shared_ptr<Request> request)
        {
            UpdateWWWTransfers();
            WWW& download = *request->download;
            if (!download.IsDone() && download.GetPartialSize() <= request->limit)
            {
                GetServiceRunLoop().PerformAfterDelay(kPollPeriod, "quellon.http", [request] { Poll(request); });
                return;
            }
            HttpReply reply;
            if (!download.IsDone() || download.GetSize() > request->limit)
            {
                download.Cancel();
                reply.failed = true;
                reply.error = "the reply is larger than " + std::to_string(request->limit) + " bytes";
            }
            else if (const char* error = download.GetError())
            {
                reply.failed = true;
                reply.error = error;
            }
            else
                reply.body.assign(reinterpret_cast<const char*>(download.GetData()), download.GetSize());
            download.Release();
            --s_Pending;
            request->answer(reply);
        }
    }

    void SendHttpRequest(const std::string& url, const std::string* body, size_t bodyLimit, HttpAnswer answer)
    {
        WWW::Headers headers;
        if (body != nullptr)
            headers["User-Agent"] = kServiceUserAgent;
        WWW* download = WWW::Create(url.c_str(), body != nullptr ? body->data() : nullptr,
                                    body != nullptr ? int(body->size()) : 0, headers, false, 0);
        download->Retain();
        ++s_Pending;
        auto request = std::make_shared<Request>(Request { download, bodyLimit, std::move(answer) });
        GetServiceRunLoop().PerformAfterDelay(0, "quellon.http", [request] { Poll(request); });
    }

    int GetPendingHttpRequests() { return s_Pending; }
}
