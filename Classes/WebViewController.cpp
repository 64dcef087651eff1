#include "Classes/WebViewController.h"
#include "Platform/Host/DeviceInfo.h"
#include "Runtime/Utilities/Console.h"

WebViewController::WebViewController(std::function<void()> resume, float screenWidth, float screenHeight)
    : m_Resume(std::move(resume)), m_PageFrame { 0, kStatusBarHeight, screenWidth,
                                                 screenHeight - kStatusBarHeight - kCloseButtonHeight },
      m_CloseButtonFrame { 0, screenHeight - kCloseButtonHeight, screenWidth, kCloseButtonHeight }
{
}

WebViewController::~WebViewController()
{
    if (m_webView)
        m_webView->SetDelegate(nullptr);
}

bool WebViewController::load(const std::string& url)
{
    // A file or another program's scheme would show what the game never meant to show.
    if (!host::IsWebAddress(url))
    {
        std::string shown = url.substr(0, 200);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = '?';
        PrintConsole("The page viewer opens web pages only, not \"%s\"\n", shown.c_str());
        return false;
    }
    if (!Open(url))
        return false;
    m_webView->Load(url, nullptr);
    return true;
}

bool WebViewController::showNotice(const std::string& reason)
{
    if (!Open("the notice"))
        return false;
    m_webView->LoadHtml(ErrorPage(reason));
    return true;
}

bool WebViewController::Open(const std::string& what)
{
    if (!m_webView)
    {
        m_webView = MakeLiveWebPage();
        if (m_webView)
        {
            m_webView->SetDelegate(this);
            m_webView->SetFrame(m_PageFrame.x, m_PageFrame.y, m_PageFrame.width, m_PageFrame.height);
        }
    }
    // Without a page the frame alone would stand over the game and take every touch.
    if (!m_webView)
    {
        PrintConsole("No web view to show %s in\n", what.c_str());
        return false;
    }
    m_Shown = true;
    m_StatusBarHidden = false;
    m_webView->SetHidden(false);
    return true;
}
void WebViewController::action()
{
    if (m_webView)
    {
        m_webView->StopLoading();
        m_webView->SetHidden(true);
        m_webView->SetDelegate(nullptr);
        m_webView.reset();
    }
    m_Shown = false;
    m_StatusBarHidden = true;
    if (m_Resume)
        m_Resume();
}

std::string WebViewController::ErrorPage(const std::string& description)
{
    // The description may quote the failing address: it is text, never markup.
    std::string text;
    for (char c : description)
        switch (c)
        {
        case '&': text += "&amp;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '"': text += "&quot;"; break;
        case '\'': text += "&#39;"; break;
        default: text += c;
        }
    // A notice a player reads at the page's own width, the reason small beneath it, rather than the
    // reason alone in giant red letters cut at both edges.
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><meta name='viewport' content='width=device-width'>"
           "<style>body{margin:24px;font:16px sans-serif;color:#222;background:#fff;overflow-wrap:anywhere}"
           "h1{font-size:20px}.why{color:#777;font-size:13px}</style></head><body>"
           "<h1>This page cannot be shown now</h1>"
           "<p>The game could not reach it: the device may be offline, or the site away for a while. "
           "Close goes back to the game; try again later.</p>"
           "<p class='why'>" +
           text + "</p></body></html>";
}

void WebViewController::DidFailLoad(const std::string& error, const std::string&)
{
    if (m_webView)
        m_webView->LoadHtml(ErrorPage(error));
}

void WebViewController::DidFinishLoad()
{
    if (m_webView && m_Shown)
        PrintConsole("The page viewer shows %s\n", m_webView->GetAddress().c_str());
}
