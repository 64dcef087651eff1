#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stands in for the device's web view: a WebKitGTK page in an off-screen window, whose pictures
// the player draws into its frame and to which it hands touches and keys. It needs a display (a
// window system or Xvfb): without one, Create answers null and says why. Navigations, load events
// and the page's alert and confirm panels go to the handlers; GTK's events are dispatched by Pump,
// which the owner calls from its run loop. WebKitGTK and its closure come with the view library
// beside the program, opened with the first view made (or the first IsAvailable). Main thread only.
namespace webview
{
    struct Handlers
    {
        // False refuses a navigation of the page.
        std::function<bool(const std::string& address)> shouldNavigate;
        std::function<void()> started, finished;
        std::function<void(const std::string& error, const std::string& address)> failed;
        std::function<void(const std::string& message)> alert;
        // The page waits for the answer, given at once or later; once at most counts, and a view
        // destroyed first answers no.
        using Answer = std::function<void(bool accepted)>;
        std::function<void(const std::string& message, Answer answer)> confirm;
    };

    struct Picture
    {
        int width = 0, height = 0;
        // Rows top first, RGBA, unpremultiplied.
        std::vector<uint8_t> pixels;
    };

    class OffscreenWebView
    {
    public:
        static std::unique_ptr<OffscreenWebView> Create(int width, int height, Handlers handlers, std::string& error);
        ~OffscreenWebView();
        OffscreenWebView(const OffscreenWebView&) = delete;
        OffscreenWebView& operator=(const OffscreenWebView&) = delete;

        void Load(const std::string& address);
        // A POST of form fields ("a=1&b=2", unescaped) to the address.
        void PostForm(const std::string& address, const std::string& fields);
        void LoadFile(const std::string& path);
        // A page of the text given, with no base address.
        void LoadHtml(const std::string& html);
        void RunScript(const std::string& script);
        void Stop();
        void Resize(int width, int height);
        std::string GetAddress() const;
        bool IsLoading() const;

        // The page's picture as last drawn; false while none was drawn yet.
        bool TakeSnapshot(Picture& picture, double timeoutSeconds = 5.0);
        // Touches in page coordinates; typing and keys go to the focused element, as a keyboard's do.
        void Click(double x, double y);
        void TypeText(const std::string& text);
        enum Key
        {
            kDeleteBackward,
            // A line break in a multi-line field, the form's submission in a one-line one.
            kReturn,
        };
        void PressKey(Key key);

        // Dispatches what GTK and the page's processes have delivered.
        static void Pump();

        struct State;

    private:
        OffscreenWebView() = default;
        std::unique_ptr<State> m_State;
    };

    // Whether a web view can be made here (a display is open or can be opened).
    bool IsAvailable(std::string& error);
}
