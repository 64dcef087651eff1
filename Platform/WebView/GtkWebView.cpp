/*
 * Runs web pages in offscreen GTK windows and offers them to the player through a table of plain
 * functions, which the exported entry point at the end hands out. Create builds a window and a
 * WebKit view and ties WebKit's signals to the caller's handlers; the loads, scripts and snapshots
 * it is asked for proceed as GLib's main context is run, by Pump or by TakeSnapshot's own waiting.
 * The handlers are thus called from inside those calls. GTK is started once per process, on the
 * first availability check, and the outcome is remembered. Since GTK and WebKit change the
 * thread's EGL state, calls that may draw hold a guard that puts the caller's context back.
 */
#include "Platform/WebView/WebViewLibrary.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <EGL/egl.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace webview
{
    // A confirm panel's answer to come.
    struct PendingAnswer
    {
        // Usable during the signal without a reference of its own; once the panel is kept,
        // OnScriptDialog's reference holds it until CloseDialog.
        WebKitScriptDialog* dialog = nullptr;
        // inSignal is true while the confirm handler is still being called. An answer arriving
        // then is merely recorded here, and OnScriptDialog applies it.
        bool inSignal = true, answered = false, accepted = false;
    };

    // One page's state. Its address is the data pointer of the signal handlers, so it must stay
    // where it is from Create until Destroy has disconnected them.
    struct LibraryPage
    {
        GtkWidget* window = nullptr;
        WebKitWebView* view = nullptr;
        Handlers handlers;
        // The size last asked for, by Create or Resize.
        int width = 0, height = 0;
        // The confirm panels the page waits on; the answers look for theirs here.
        std::shared_ptr<std::vector<std::shared_ptr<PendingAnswer>>> waiting =
            std::make_shared<std::vector<std::shared_ptr<PendingAnswer>>>();
    };

    namespace
    {
        // Makes text fit for a quoted HTML attribute. It goes through the input once, so the
        // ampersands it adds are not escaped again: a&"b becomes a&amp;&quot;b. Bytes of
        // multi-byte UTF-8 characters pass unchanged.
        std::string HtmlEscape(const std::string& text)
        {
            std::string escaped;
            for (char c : text)
                switch (c)
                {
                case '&': escaped += "&amp;"; break;
                case '<': escaped += "&lt;"; break;
                case '>': escaped += "&gt;"; break;
                case '"': escaped += "&quot;"; break;
                case '\'': escaped += "&#39;"; break;
                default: escaped += c;
                }
            return escaped;
        }

        // Returning TRUE says the decision has been made here, FALSE leaves it to WebKit's
        // default. Just navigations and new windows are judged; decisions on responses go to the
        // default.
        gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer data)
        {
            auto* state = static_cast<LibraryPage*>(data);
            if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
                return FALSE;
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            WebKitURIRequest* request = webkit_navigation_action_get_request(action);
            const char* uri = webkit_uri_request_get_uri(request);
            // Copied, so the address stays valid whatever becomes of the request once the decision
            // is made.
            const std::string address = uri != nullptr ? uri : "";
            // The page's own picture of a form post is ours.
            if (address.rfind("data:", 0) == 0 || address == "about:blank")
                return FALSE;
            // Without a handler every address is allowed.
            if (state->handlers.shouldNavigate && !state->handlers.shouldNavigate(address))
            {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
            {
                // A page's new window opens in the same view.
                webkit_policy_decision_ignore(decision);
                // This load comes back through the same handler as an ordinary navigation, so
                // shouldNavigate may be asked about the address a second time.
                webkit_web_view_load_uri(state->view, address.c_str());
                return TRUE;
            }
            return FALSE;
        }

        // Passes on the start and the end of a load; redirects and commits go unreported. WebKit
        // reports a load as finished after an error too, so finished can follow failed.
        void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
        {
            auto* state = static_cast<LibraryPage*>(data);
            if (event == WEBKIT_LOAD_STARTED && state->handlers.started)
                state->handlers.started();
            else if (event == WEBKIT_LOAD_FINISHED && state->handlers.finished)
                state->handlers.finished();
        }

        gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
        {
            auto* state = static_cast<LibraryPage*>(data);
            // A navigation the bridge refused is no failure.
            if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                                WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
                g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
                return TRUE;
            // The handler takes the message first and the address second, with empty strings
            // standing in for nulls. Returning TRUE keeps WebKit from showing its own error page.
            if (state->handlers.failed)
                state->handlers.failed(error != nullptr ? error->message : "", uri != nullptr ? uri : "");
            return TRUE;
        }

        void OnProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data)
        {
            auto* state = static_cast<LibraryPage*>(data);
            // The loss of the process is told through the same handler as a failed load, with an
            // empty address. Whatever the reason, if it is not a crash it gets the second text.
            if (state->handlers.failed)
                state->handlers.failed(reason == WEBKIT_WEB_PROCESS_CRASHED ? "the page's process crashed"
                                                                            : "the page's process ended",
                                       "");
        }

        // For kept panels only: the unref gives back the reference OnScriptDialog took. The answer
        // has to be set before the close, which lets the page's script go on with it.
        void CloseDialog(WebKitScriptDialog* dialog, bool accepted)
        {
            webkit_script_dialog_confirm_set_confirmed(dialog, accepted ? TRUE : FALSE);
            webkit_script_dialog_close(dialog);
            webkit_script_dialog_unref(dialog);
        }

        // Returning TRUE keeps WebKit from showing a dialog of its own. Unless a reference is
        // taken first, the dialog closes when the signal ends and the script continues.
        gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
        {
            auto* state = static_cast<LibraryPage*>(data);
            const char* message = webkit_script_dialog_get_message(dialog);
            switch (webkit_script_dialog_get_dialog_type(dialog))
            {
            case WEBKIT_SCRIPT_DIALOG_ALERT:
                if (state->handlers.alert)
                    state->handlers.alert(message != nullptr ? message : "");
                // The page's script resumes as soon as the alert handler has returned; nothing
                // waits for a user here.
                return TRUE;
            case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
                // With nobody to ask, the page gets a refusal instead of waiting for good.
                if (!state->handlers.confirm)
                {
                    webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
                    return TRUE;
                }
                // An answer given during the call is the signal's own; a later one, while the player
                // runs on and the page waits, closes the panel kept for it.
                auto answer = std::make_shared<PendingAnswer>();
                answer->dialog = dialog;
                // Weak, because the handler may hold the answer function longer than the page
                // lives. Once the page is deleted the lock fails and a late answer does nothing.
                std::weak_ptr<std::vector<std::shared_ptr<PendingAnswer>>> waiting = state->waiting;
                state->handlers.confirm(message != nullptr ? message : "", [waiting, answer](bool accepted) {
                    // The first answer counts; later calls are ignored.
                    if (answer->answered)
                        return;
                    answer->answered = true;
                    answer->accepted = accepted;
                    const auto still = waiting.lock();
                    // Three cases stop here: the signal is still running and will use the recorded
                    // answer, the page is gone, or Destroy has already emptied the list and closed
                    // the panel.
                    if (answer->inSignal || !still || std::find(still->begin(), still->end(), answer) == still->end())
                        return;
                    // Taken off the list before closing, so that Destroy cannot close the same
                    // panel again.
                    std::erase(*still, answer);
                    CloseDialog(answer->dialog, accepted);
                });
                // From here on an answer has to close the panel itself.
                answer->inSignal = false;
                if (answer->answered)
                {
                    webkit_script_dialog_confirm_set_confirmed(dialog, answer->accepted ? TRUE : FALSE);
                    return TRUE;
                }
                // Keeps the dialog open past the signal, with the script waiting. CloseDialog
                // gives the reference back, from the answer or from Destroy.
                webkit_script_dialog_ref(dialog);
                state->waiting->push_back(answer);
                return TRUE;
            }
            default:
                // Prompts and leave-page questions are answered as cancelled.
                return TRUE;
            }
        }

        // GTK and WebKit make GL contexts of their own current while they draw: the caller's context
        // is current again once they are done.
        class KeepCurrentContext
        {
        public:
            // Records the bound API, display, surfaces and context, so the guard must be declared
            // before the GTK or WebKit call whose effects it is to undo. Guards may nest, as in
            // Destroy, where Pump has one of its own: the outermost restores the caller's context
            // last.
            KeepCurrentContext()
                : m_Api(eglQueryAPI()), m_Display(eglGetCurrentDisplay()), m_Draw(eglGetCurrentSurface(EGL_DRAW)),
                  m_Read(eglGetCurrentSurface(EGL_READ)), m_Context(eglGetCurrentContext())
            {
            }
            ~KeepCurrentContext()
            {
                // WebKit binds desktop GL for its own contexts: the caller's API comes back first.
                eglBindAPI(m_Api);
                // The caller had no context to give back, so the API binding is all that is
                // restored.
                if (m_Context == EGL_NO_CONTEXT)
                    return;
                // Released first: made current again while still current on EGL's books, the context
                // would not take the thread's GL calls back from GTK's.
                eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                // The draw and read surfaces are put back separately, as they may differ.
                eglMakeCurrent(m_Display, m_Draw, m_Read, m_Context);
            }

        private:
            EGLenum m_Api;
            EGLDisplay m_Display;
            EGLSurface m_Draw, m_Read;
            EGLContext m_Context;
        };

        // Shared by all pages of the process: GTK is started at most once, and a failure and its
        // reason are repeated to later callers.
        bool s_Initialised = false;
        bool s_Available = false;
        std::string s_Why;

        bool IsAvailable(std::string& error)
        {
            if (!s_Initialised)
            {
                // Set before the attempt, so a failed start is not tried again.
                s_Initialised = true;
                // WebKit's DMA-BUF renderer brings up an EGL display of its own, which takes the player's
                // surfaceless one down with it: the pages are handed over through shared memory instead.
                setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
                // JavaScriptCore takes SIGUSR1 for its collector unless told another signal, over the
                // player's own handler (a second start's call to come forward) and with a notice on
                // the log: it takes one of the real-time signals nothing here uses.
                setenv("JSC_SIGNAL_FOR_GC", std::to_string(SIGRTMAX - 1).c_str(), 0);
                // Comes after the variables above, which must be in place before WebKit starts;
                // their last argument of 0 leaves a value already in the environment alone. Unlike
                // gtk_init, this call returns on failure instead of ending the program.
                s_Available = gtk_init_check(nullptr, nullptr);
                if (!s_Available)
                    s_Why = "no display for the web view (GTK cannot open one)";
            }
            // Empty on success, so an earlier message in the caller's string is cleared.
            error = s_Why;
            return s_Available;
        }

        // Delivers what is waiting without blocking. At most 64 events are handled per call, so a
        // busy page cannot hold up the caller; the rest wait for the next call.
        void Pump()
        {
            if (!s_Available)
                return;
            const KeepCurrentContext keep;
            for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i)
            {
            }
        }

        // Returns null with the reason in error when GTK cannot start. The page returned belongs
        // to the caller and must go back through Destroy.
        LibraryPage* Create(int width, int height, Handlers handlers, std::string& error)
        {
            if (!IsAvailable(error))
                return nullptr;
            const KeepCurrentContext keep;
            // On the heap, since the signals connected below keep its address.
            auto* made = new LibraryPage();
            LibraryPage& state = *made;
            state.handlers = std::move(handlers);
            state.width = width;
            state.height = height;
            // An offscreen window is drawn into memory and never appears on the display.
            state.window = gtk_offscreen_window_new();
            state.view = WEBKIT_WEB_VIEW(webkit_web_view_new());
            WebKitSettings* settings = webkit_web_view_get_settings(state.view);
            webkit_settings_set_enable_developer_extras(settings, FALSE);
            webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
            webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
            webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
            // The offscreen window takes its size from what the view requests, so this sets the
            // page's size; Resize works the same way.
            gtk_widget_set_size_request(GTK_WIDGET(state.view), width, height);
            // The window now owns the view, and destroying the window in Destroy takes the view
            // with it.
            gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.view));
            g_signal_connect(state.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &state);
            g_signal_connect(state.view, "load-changed", G_CALLBACK(OnLoadChanged), &state);
            g_signal_connect(state.view, "load-failed", G_CALLBACK(OnLoadFailed), &state);
            g_signal_connect(state.view, "script-dialog", G_CALLBACK(OnScriptDialog), &state);
            g_signal_connect(state.view, "web-process-terminated", G_CALLBACK(OnProcessTerminated), &state);
            // The view has to be shown, offscreen or not, to be laid out and drawn.
            gtk_widget_show_all(state.window);
            return made;
        }

        // The order matters. Waiting panels are refused while the view still exists, then the
        // signals are disconnected so that no handler runs on a page being taken down, then the
        // window goes. The page is deleted last.
        void Destroy(LibraryPage* page)
        {
            if (page->window != nullptr)
            {
                const KeepCurrentContext keep;
                // The list is emptied before the first panel closes, so an answer arriving
                // meanwhile finds nothing and cannot close a panel twice.
                for (const std::shared_ptr<PendingAnswer>& answer : std::exchange(*page->waiting, {}))
                    CloseDialog(answer->dialog, false);
                g_signal_handlers_disconnect_by_data(page->view, page);
                gtk_widget_destroy(page->window);
                // Lets GTK work off events left by the teardown, up to Pump's limit.
                Pump();
            }
            delete page;
        }

        void Load(LibraryPage* page, const std::string& address)
        {
            webkit_web_view_load_uri(page->view, address.c_str());
        }

        // Builds a page with one hidden input per field and a script that submits it at once.
        void PostForm(LibraryPage* page, const std::string& address, const std::string& fields)
        {
            // WebKit's request object carries no body: a page of our own posts the fields as a form.
            std::string html =
                "<!DOCTYPE html><html><body><form id=\"f\" method=\"post\" action=\"" + HtmlEscape(address) + "\">";
            size_t start = 0;
            // For a=1&b the first field ends at 3 and the next starts at 4; it ends at the
            // string's length, 5, and a start of 6 stops the loop. Empty fields, as in an empty
            // string or between two ampersands, are skipped.
            while (start <= fields.size())
            {
                size_t end = fields.find('&', start);
                if (end == std::string::npos)
                    end = fields.size();
                const std::string field = fields.substr(start, end - start);
                // Split at the first equals sign: a=b=c gives the name a and the value b=c. A
                // field without one becomes a name with an empty value.
                const size_t equals = field.find('=');
                if (!field.empty())
                    html += "<input type=\"hidden\" name=\"" + HtmlEscape(field.substr(0, equals)) + "\" value=\"" +
                            HtmlEscape(equals == std::string::npos ? "" : field.substr(equals + 1)) + "\">";
                start = end + 1;
            }
            html += "</form><script>document.getElementById('f').submit();</script></body></html>";
            const KeepCurrentContext keep;
            // The target address also serves as the generated page's base address.
            webkit_web_view_load_html(page->view, html.c_str(), address.c_str());
        }

        void LoadFile(LibraryPage* page, const std::string& path)
        {
            const KeepCurrentContext keep;
            // Null for a path that is not absolute; then nothing is loaded and no handler is
            // called. g_free accepts the null.
            gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
            if (uri != nullptr)
                webkit_web_view_load_uri(page->view, uri);
            g_free(uri);
        }

        void LoadHtml(LibraryPage* page, const std::string& html)
        {
            const KeepCurrentContext keep;
            // Without a base address the page is about:blank, which OnDecidePolicy lets through
            // unasked.
            webkit_web_view_load_html(page->view, html.c_str(), nullptr);
        }

        // Returns before the script has run. No callback is given, so its result and any exception
        // are dropped.
        void RunScript(LibraryPage* page, const std::string& script)
        {
            const KeepCurrentContext keep;
            webkit_web_view_evaluate_javascript(page->view, script.c_str(), gssize(script.size()), nullptr, nullptr,
                                                nullptr, nullptr, nullptr);
        }

        void Stop(LibraryPage* page)
        {
            const KeepCurrentContext keep;
            webkit_web_view_stop_loading(page->view);
        }

        // Queues the new size; the page is laid out anew as the main context runs.
        void Resize(LibraryPage* page, int width, int height)
        {
            page->width = width;
            page->height = height;
            const KeepCurrentContext keep;
            gtk_widget_set_size_request(GTK_WIDGET(page->view), width, height);
        }

        std::string GetAddress(const LibraryPage* page)
        {
            // Null until something has been loaded, given back as an empty string.
            const char* uri = webkit_web_view_get_uri(page->view);
            return uri != nullptr ? uri : "";
        }

        bool IsLoading(const LibraryPage* page) { return webkit_web_view_is_loading(page->view); }

        // Shared by TakeSnapshot and WebKit's callback, either of which may finish last.
        struct SnapshotWait
        {
            // Freed by TakeSnapshot when it arrives in time, by the callback when it comes too
            // late.
            cairo_surface_t* surface = nullptr;
            bool done = false;
        };

        void OnSnapshot(GObject* source, GAsyncResult* result, gpointer data)
        {
            auto* wait = static_cast<SnapshotWait*>(data);
            // Null when the snapshot failed. done is set all the same, so the wait ends at once
            // instead of running out its time.
            wait->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            wait->done = true;
        }

        // Turns WebKit's asynchronous snapshot into a blocking call by running the main context
        // until it arrives or the time is up. Page handlers can be called meanwhile. On failure
        // the picture is left as it was.
        bool TakeSnapshot(LibraryPage* page, Picture& picture, double timeoutSeconds)
        {
            auto wait = std::make_shared<SnapshotWait>();
            // The wait outlives a timed-out call: the callback still finds it.
            auto* held = new std::shared_ptr<SnapshotWait>(wait);
            webkit_web_view_get_snapshot(
                page->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                [](GObject* source, GAsyncResult* result, gpointer data) {
                    auto* shared = static_cast<std::shared_ptr<SnapshotWait>*>(data);
                    OnSnapshot(source, result, shared->get());
                    // A count of 1 means TakeSnapshot has given up and dropped its share, so
                    // nobody else will free the surface.
                    if ((*shared)->surface != nullptr && shared->use_count() == 1)
                        cairo_surface_destroy((*shared)->surface);
                    delete shared;
                },
                held);
            const KeepCurrentContext keep;
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
            // When no event is ready it sleeps a millisecond rather than spin. A timeout of zero
            // or less skips the loop and fails.
            while (!wait->done && std::chrono::steady_clock::now() < end)
                if (!g_main_context_iteration(nullptr, FALSE))
                    g_usleep(1000);
            if (!wait->done || wait->surface == nullptr)
                return false;
            cairo_surface_t* surface = wait->surface;
            // Cairo needs this before its pixels are read directly, so that pending drawing is in
            // memory.
            cairo_surface_flush(surface);
            const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
            // Rows may be padded, so the source steps by stride while the picture is packed at
            // width * 4 bytes a row.
            const int stride = cairo_image_surface_get_stride(surface);
            const uint8_t* data = cairo_image_surface_get_data(surface);
            picture.width = width;
            picture.height = height;
            picture.pixels.resize(size_t(width) * size_t(height) * 4);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // Cairo's ARGB32 is premultiplied, native-endian (B, G, R, A in memory here).
                    const uint8_t* in = data + size_t(y) * size_t(stride) + size_t(x) * 4;
                    uint8_t* out = &picture.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    const uint8_t alpha = in[3];
                    const auto unpremultiply = [alpha](uint8_t c) {
                        // Undoes the premultiplication: 64 at alpha 128 gives 64 * 255 / 128 =
                        // 127. Premultiplied channels do not exceed alpha, so the result fits a
                        // byte; alpha 0 is taken apart to avoid dividing by it.
                        return alpha == 0 ? uint8_t(0) : uint8_t(c * 255 / alpha);
                    };
                    // Red and blue change places, giving R, G, B, A.
                    out[0] = unpremultiply(in[2]);
                    out[1] = unpremultiply(in[1]);
                    out[2] = unpremultiply(in[0]);
                    out[3] = alpha;
                }
            cairo_surface_destroy(surface);
            wait->surface = nullptr;
            return true;
        }

        // Filled by position, in the order Library declares its members. Load, LoadFile, LoadHtml
        // and RunScript share one signature, so two of them swapped would still compile.
        const Library kLibrary = { IsAvailable, Create, Destroy, Load,       PostForm,  LoadFile,     LoadHtml,
                                   RunScript,   Stop,   Resize,  GetAddress, IsLoading, TakeSnapshot, Pump };
    }
}

// C linkage keeps the name unmangled for dlsym, and default visibility exports it even when the
// library hides its symbols. The table is static and stays valid while the library is loaded.
extern "C" __attribute__((visibility("default"))) const webview::Library* ZiruzWebViewLibrary()
{
    return &webview::kLibrary;
}
