/*
 * Gives the player its web pages without linking to GTK or WebKit: the library holding them is
 * opened with dlopen when first needed, and its table of functions does the work. Create stores
 * that table and the library's page in the object, and most methods just forward to them. Clicks,
 * typing and keys have no entry in the table and are turned into small scripts sent through
 * RunScript. The opened library is shared by all pages, and the outcome of the one attempt to open
 * it is kept.
 */
#include "Platform/WebView/OffscreenWebView.h"
#include "Platform/WebView/WebViewLibrary.h"
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace webview
{
    // The page was made by this table and has to be destroyed through it.
    struct OffscreenWebView::State
    {
        const Library* library = nullptr;
        LibraryPage* page = nullptr;
    };

    namespace
    {
        // The program's own folder, where the build puts the view library beside the player.
        std::string ProgramFolder()
        {
            char path[PATH_MAX];
            // readlink adds no terminating zero, so the string is built from the returned length.
            const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
            if (length <= 0)
                return std::string();
            const std::string program(path, size_t(length));
            // Keeps the last slash: /opt/app/player gives /opt/app/. When the link cannot be read
            // the folder is empty, and dlopen gets a bare name to look up on its own search path.
            return program.substr(0, program.rfind('/') + 1);
        }

        // WebKitGTK and its closure weigh more than the rest of the player: they load with the first page.
        const Library* s_Library = nullptr;
        // Set at the first attempt, whatever comes of it: a failure is reported again later but
        // not retried.
        bool s_Opened = false;
        std::string s_Why;

        const Library* OpenLibrary(std::string& error)
        {
            if (!s_Opened)
            {
                s_Opened = true;
                // The copy beside the program is preferred, then the path set at build time.
                for (const std::string& path :
                     { ProgramFolder() + ZIRUZ_WEBVIEW_LIBRARY_NAME, std::string(ZIRUZ_WEBVIEW_LIBRARY_PATH) })
                {
                    // RTLD_NOW makes an unresolved symbol fail here, where the next path can be
                    // tried, and not at some later call. RTLD_LOCAL keeps the library's symbols
                    // from serving other libraries.
                    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
                    if (handle == nullptr)
                    {
                        const char* why = dlerror();
                        // A second failure overwrites the first, so when both paths fail the
                        // message is about the last one.
                        s_Why =
                            std::string("the web view's library cannot be opened: ") + (why != nullptr ? why : path);
                        continue;
                    }
                    using Entry = const Library* (*)();
                    auto entry = reinterpret_cast<Entry>(dlsym(handle, ZIRUZ_WEBVIEW_LIBRARY_ENTRY));
                    if (entry == nullptr)
                    {
                        s_Why = "the web view's library " + path + " has no " + ZIRUZ_WEBVIEW_LIBRARY_ENTRY;
                        dlclose(handle);
                        continue;
                    }
                    // Kept open for good: GTK and WebKit cannot be unloaded once started.
                    s_Library = entry();
                    break;
                }
            }
            // Cleared on success, even if the first path failed.
            error = s_Library != nullptr ? std::string() : s_Why;
            return s_Library;
        }

        // The text as a script's string literal, control characters escaped: nothing typed ends it.
        std::string ScriptString(const std::string& text)
        {
            std::string quoted = "'";
            // Unsigned, so that UTF-8 bytes above 0x7f are copied as they are; as negative values
            // they would pass for control characters.
            for (unsigned char c : text)
            {
                if (c == '\\' || c == '\'')
                {
                    quoted += '\\';
                    quoted += char(c);
                }
                else if (c < 0x20 || c == 0x7f)
                {
                    char escape[8];
                    // Two hex digits, so a newline becomes \x0a: four characters and the
                    // terminator, within the eight.
                    std::snprintf(escape, sizeof(escape), "\\x%02x", c);
                    quoted += escape;
                }
                else
                    quoted += char(c);
            }
            return quoted + "'";
        }
    }

    // Needs both the library and a display. error holds the reason of whichever step failed.
    bool IsAvailable(std::string& error)
    {
        const Library* library = OpenLibrary(error);
        return library != nullptr && library->isAvailable(error);
    }

    std::unique_ptr<OffscreenWebView> OffscreenWebView::Create(int width, int height, Handlers handlers,
                                                               std::string& error)
    {
        const Library* library = OpenLibrary(error);
        if (library == nullptr)
            return nullptr;
        // A library that opens can still fail here, for want of a display; error then has its
        // reason.
        LibraryPage* page = library->create(width, height, std::move(handlers), error);
        if (page == nullptr)
            return nullptr;
        std::unique_ptr<OffscreenWebView> made(new OffscreenWebView());
        made->m_State = std::make_unique<State>();
        made->m_State->library = library;
        made->m_State->page = page;
        return made;
    }

    OffscreenWebView::~OffscreenWebView()
    {
        // State is null if Create never filled the object in; otherwise the page goes back to the
        // library.
        if (m_State)
            m_State->library->destroy(m_State->page);
    }

    // This and the forwarding methods below rely on the State that Create sets before it hands the
    // object out.
    void OffscreenWebView::Load(const std::string& address) { m_State->library->load(m_State->page, address); }

    void OffscreenWebView::PostForm(const std::string& address, const std::string& fields)
    {
        m_State->library->postForm(m_State->page, address, fields);
    }

    void OffscreenWebView::LoadFile(const std::string& path) { m_State->library->loadFile(m_State->page, path); }

    void OffscreenWebView::LoadHtml(const std::string& html) { m_State->library->loadHtml(m_State->page, html); }

    void OffscreenWebView::RunScript(const std::string& script) { m_State->library->runScript(m_State->page, script); }

    void OffscreenWebView::Stop() { m_State->library->stop(m_State->page); }

    void OffscreenWebView::Resize(int width, int height) { m_State->library->resize(m_State->page, width, height); }

    std::string OffscreenWebView::GetAddress() const { return m_State->library->getAddress(m_State->page); }

    bool OffscreenWebView::IsLoading() const { return m_State->library->isLoading(m_State->page); }

    bool OffscreenWebView::TakeSnapshot(Picture& picture, double timeoutSeconds)
    {
        return m_State->library->takeSnapshot(m_State->page, picture, timeoutSeconds);
    }

    void OffscreenWebView::Click(double x, double y)
    {
        // A click through the page's own event dispatch, at the element under the point.
        char script[256];
        std::snprintf(script, sizeof(script),
                      "(function(){var e=document.elementFromPoint(%f,%f);if(e){e.click();if(e.focus)e.focus();}})();",
                      x, y);
        // elementFromPoint takes coordinates within the visible page and finds nothing outside it,
        // in which case nothing happens. The element is focused after the click, which is what
        // lets TypeText and PressKey reach it.
        RunScript(script);
    }

    // Acts on whatever has the focus, so a field is normally clicked first.
    void OffscreenWebView::TypeText(const std::string& text)
    {
        // The editing command types where the caret is, within the field's limits, and tells the page.
        RunScript("document.execCommand('insertText',false," + ScriptString(text) + ");");
    }

    // Any key but kDeleteBackward is treated as Enter.
    void OffscreenWebView::PressKey(Key key)
    {
        if (key == kDeleteBackward)
        {
            RunScript("document.execCommand('delete');");
            return;
        }
        // In a text area or editable element Enter breaks the line; elsewhere it submits the
        // element's form, if it has one. requestSubmit is preferred because it validates the
        // fields and raises the submit event, which submit() skips.
        RunScript("(function(){var e=document.activeElement;if(!e)return;"
                  "if(e.tagName==='TEXTAREA'||e.isContentEditable){document.execCommand('insertLineBreak');return;}"
                  "if(e.form){if(e.form.requestSubmit)e.form.requestSubmit();else e.form.submit();}})();");
    }

    // One call serves all pages, as the library's main context is shared.
    void OffscreenWebView::Pump()
    {
        // Before the first page nothing of GTK is loaded, and it has nothing to deliver.
        if (s_Library != nullptr)
            s_Library->pump();
    }
}
