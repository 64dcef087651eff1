#pragma once
#include <functional>
#include <memory>
#include <string>

// The web view the portal's pages and the in-app page viewer show in. The player's is WebKitGTK's,
// drawn into the frame; without one (no display, or a build without it) nothing can be shown. Main
// thread only; the page tells its delegate from inside the services' run loop.
class LiveWebPage
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // False refuses the navigation (the bridge has taken it).
        virtual bool ShouldStartLoad(const std::string& address) = 0;
        virtual void DidStartLoad() {}
        virtual void DidFinishLoad() {}
        virtual void DidFailLoad(const std::string& error, const std::string& failingAddress) {}
        // The page's own panels, as the player's alerts.
        virtual void RunAlert(const std::string& message) {}
        // The page waits for the answer, which may come later.
        virtual void RunConfirm(const std::string& message, std::function<void(bool accepted)> answer)
        {
            answer(false);
        }
    };

    virtual ~LiveWebPage() = default;
    void SetDelegate(Delegate* delegate) { m_Delegate = delegate; }
    Delegate* GetDelegate() const { return m_Delegate; }

    // A GET, or a POST of the body's UTF-8 text when one is given.
    virtual void Load(const std::string& address, const std::string* body) = 0;
    virtual void LoadFile(const std::string& path) = 0;
    // A page of the text given, with no base address.
    virtual void LoadHtml(const std::string& html) = 0;
    virtual void RunScript(const std::string& script) = 0;
    virtual void StopLoading() = 0;
    // Where the page lies in the frame, in points, and whether it shows.
    virtual void SetFrame(float x, float y, float width, float height) = 0;
    virtual void SetHidden(bool hidden) = 0;
    // The address of the page shown, empty for none.
    virtual std::string GetAddress() const = 0;

private:
    Delegate* m_Delegate = nullptr;
};

// Makes the player's web views; none installed, or one that answers null, means no web view.
using LiveWebPageFactory = std::function<std::unique_ptr<LiveWebPage>()>;
void SetLiveWebPageFactory(LiveWebPageFactory factory);
std::unique_ptr<LiveWebPage> MakeLiveWebPage();
