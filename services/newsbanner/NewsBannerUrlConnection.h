#pragma once
#include <string>

// The banner server's client: the init request (device, game and the impressions since the last
// report), then the data request when the server's update stamp differs from the cached document's;
// its reply is stored and applied. It also builds the click-log parameters a banner's links carry.
// Main thread only.
class NewsBannerUrlConnection
{
public:
    static NewsBannerUrlConnection& shared();
    static void destroyBannerUrlConnection();

    void initalizeConnection();
    void requestDataConnection();
    std::string makeInitalizeParam() const;
    std::string makeRequestDataParam() const;
    std::string makeClickLogParam() const;
    // The reply's handling, whichever request it answers.
    void connectionDidFinishLoading(const std::string& body);

private:
    void Send(const std::string& url, const std::string& parameters);
    unsigned m_Generation = 0;
};
