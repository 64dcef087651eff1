#pragma once
#include <functional>
#include <string>

// The services' HTTP requests through the engine's libcurl transport, answered on the services' run
// loop: a POST when a body is given, else a GET. A failed transfer (no connection, a status other
// than 200, a body past the limit) answers with failed set and no body. Main thread only.
namespace quellon
{
    struct HttpReply
    {
        bool failed = false;
        std::string error;
        std::string body;
    };
    using HttpAnswer = std::function<void(const HttpReply& reply)>;

    // The "User-Agent" the services send with a body.
    extern const char kServiceUserAgent[];

    void SendHttpRequest(const std::string& url, const std::string* body, size_t bodyLimit, HttpAnswer answer);
    // Requests still waiting for their answer.
    int GetPendingHttpRequests();
}
