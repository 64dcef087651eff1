/*
 * Downloads a queue of images one at a time and stores each under its own file name. Callers set
 * the delegate and add the images, then call start; each stored image starts the next request, and
 * the delegate hears once at the end or at the first failure. The static functions work on one
 * shared connection, made on first use and dropped by destroy.
 */
#include "services/newsbanner/NewsImageURLConnection.h"
#include "services/newsbanner/NewsBannerStore.h"
#include "services/quellonCircle/ServiceHttp.h"
#include <memory>

namespace
{
    std::unique_ptr<NewsImageURLConnection>& SharedImageConnection()
    {
        static std::unique_ptr<NewsImageURLConnection> instance;
        return instance;
    }
    // Lives outside the connection so that numbers go on across destroy: after connection 1 is
    // destroyed the next is 2, and a late reply for 1 is dropped.
    unsigned s_ImageConnectionGeneration = 0;
}

NewsImageURLConnection& NewsImageURLConnection::shared()
{
    if (!SharedImageConnection())
    {
        SharedImageConnection() = std::make_unique<NewsImageURLConnection>();
        SharedImageConnection()->m_Generation = ++s_ImageConnectionGeneration;
    }
    return *SharedImageConnection();
}

// The delegate is not owned, so it must outlive the connection or be replaced with null. A
// connection made after destroy needs it set again.
void NewsImageURLConnection::setDelegate(NewsImageURLConnectionDelegate* delegate) { shared().delegate = delegate; }

void NewsImageURLConnection::getNewsImageFromHttp(const std::string& url, const std::string& fileName)
{
    shared().addImageFormHttpObjectwithUrl(url, fileName);
}

void NewsImageURLConnection::start() { shared().downFileIndex(0); }

void NewsImageURLConnection::destroy() { SharedImageConnection().reset(); }

void NewsImageURLConnection::clear()
{
    eState = kIdle;
    urlList.clear();
    filenameList.clear();
    mCurrentFile = 0;
}

void NewsImageURLConnection::addImageFormHttpObjectwithUrl(const std::string& url, const std::string& fileName)
{
    // Both lists grow together, since one index serves for the address and its file name.
    urlList.push_back(url);
    filenameList.push_back(fileName);
}

void NewsImageURLConnection::downFileIndex(int index)
{
    // An empty queue returns without telling the delegate.
    if (urlList.empty() || index < 0 || index >= int(urlList.size()))
        return;
    eState = kDownloading;
    mTotalBytes = mCurrentBytes = 0;
    // The reply captures the number instead of this, as the connection may be gone when it
    // arrives.
    const unsigned generation = m_Generation;
    quellon::SendHttpRequest(urlList[size_t(index)], nullptr, news::kImageLimit,
                             [generation](const quellon::HttpReply& reply) {
                                 if (!SharedImageConnection() || SharedImageConnection()->m_Generation != generation)
                                     return;
                                 if (reply.failed)
                                     SharedImageConnection()->Failed(reply.error);
                                 else
                                     SharedImageConnection()->Finished(reply.body);
                             });
}

void NewsImageURLConnection::Failed(const std::string& error)
{
    eState = kFailed;
    // The delegate is called last, after the state is set, and no member is touched afterwards.
    if (delegate != nullptr)
        delegate->NewsImageURLdidFailWithError(error);
}

void NewsImageURLConnection::Finished(const std::string& body)
{
    mCurrentBytes = mTotalBytes = int(body.size());
    // A body that cannot be stored ends the whole run; images stored earlier stay, and later ones
    // are not requested.
    if (!news::StoreImage(filenameList[size_t(mCurrentFile)], body))
    {
        Failed("the image of " + urlList[size_t(mCurrentFile)] + " is no PNG or JPEG image");
        return;
    }
    // With three images, indexes 0 and 1 go on to the next and 2 falls through to the finish.
    if (mCurrentFile < int(urlList.size()) - 1)
    {
        ++mCurrentFile;
        downFileIndex(mCurrentFile);
        return;
    }
    eState = kDone;
    if (delegate != nullptr)
        delegate->NewsImageURLDidFinishDownLoading();
}
