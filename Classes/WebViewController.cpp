#include "Classes/WebViewController.h"
#include <cstdio>

WebViewController::WebViewController(std::function<void()> resume)
    : m_Resume(std::move(resume)), m_webView(MakeLiveWebPage())
{
    if (!m_webView)
        return;
    m_webView->SetDelegate(this);
    m_webView->SetFrame(kPageFrame.x, kPageFrame.y, kPageFrame.width, kPageFrame.height);
    m_webView->SetHidden(true);
}

WebViewController::~WebViewController()
{
    if (m_webView)
        m_webView->SetDelegate(nullptr);
}

void WebViewController::load(const std::string& url)
{
    m_Shown = true;
    m_StatusBarHidden = false;
    if (!m_webView)
    {
        std::printf("No web view to show %s in\n", url.c_str());
        return;
    }
    m_webView->SetHidden(false);
    m_webView->Load(url, nullptr);
}

void WebViewController::action()
{
    if (m_webView)
    {
        m_webView->StopLoading();
        m_webView->SetHidden(true);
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
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + text + "</font></center></html>";
}

void WebViewController::DidFailLoad(const std::string& error, const std::string&)
{
    if (m_webView)
        m_webView->LoadHtml(ErrorPage(error));
}
