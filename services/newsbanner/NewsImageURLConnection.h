#pragma once
#include <string>
#include <vector>

// What the image queue tells the banner manager.
class NewsImageURLConnectionDelegate
{
public:
    virtual ~NewsImageURLConnectionDelegate() = default;
    virtual void NewsImageURLDidFinishDownLoading() = 0;
    virtual void NewsImageURLdidFailWithError(const std::string& error) = 0;
};

// The strip banners' image queue: fetched one after the other and stored by banner id; a failure
// (including a reply that is no PNG or JPEG image, or too large) stops the batch. Main thread only.
class NewsImageURLConnection
{
public:
    enum State
    {
        kIdle = 0,
        kDownloading = 1,
        kDone = 2,
        kFailed = 3
    };

    static NewsImageURLConnection& shared();
    static void setDelegate(NewsImageURLConnectionDelegate* delegate);
    static void getNewsImageFromHttp(const std::string& url, const std::string& fileName);
    static void start();
    static void destroy();

    void clear();
    void addImageFormHttpObjectwithUrl(const std::string& url, const std::string& fileName);
    void downFileIndex(int index);
    int getTotalFiles() const { return int(urlList.size()); }
    int GetState() const { return eState; }
    int GetCurrentFile() const { return mCurrentFile; }

private:
    void Finished(const std::string& body);
    void Failed(const std::string& error);

    int eState = kIdle;
    int mCurrentBytes = 0;
    int mTotalBytes = 0;
    std::vector<std::string> urlList;
    std::vector<std::string> filenameList;
    int mCurrentFile = 0;
    NewsImageURLConnectionDelegate* delegate = nullptr;
    // Drops the answers of a queue destroyed while a download ran.
    unsigned m_Generation = 0;
};
