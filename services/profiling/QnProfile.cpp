#include "services/profiling/QnProfile.h"
#include "Platform/Host/CellularProvider.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/profiling/Socket.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

QnProfile& QnProfile::shared()
{
    static QnProfile profile;
    return profile;
}

bool QnProfile::CheckKoreaArea()
{
    const std::optional<host::CellularProvider>& carrier = host::GetCellularProvider();
    if (carrier && !carrier->mobileCountryCode.empty())
        return carrier->mobileCountryCode == "450";
    return quellonCircle::getCurrentLanguage().value_or("") == "ko";
}

void QnProfile::makeTermsView(int type, int gameId, int saleCode)
{
    hostType = type;
    GID = gameId;
    SalesCode = saleCode;
    Auth_Terms = Info_Terms = false;
    m_Shown = true;
}

void QnProfile::ACCPET_BTClick()
{
    if (!IsAcceptEnabled())
    {
        quellon::ShowAlert(
            { "약관 동의", "서비스 이용약관 및 개인정보 수집 및 이용안내에 동의해 주세요.", { "OK" }, 0, nullptr });
        return;
    }
    quellon::SaveInt(std::string(quellon::ApplicationInfo::kBundleIdentifier) + "_TermsAccept", 1);
    SendProfile(hostType, GID, SalesCode);
    host::GetNotificationCenter().Post("QNTERMS_ACCEPT_CLICK");
    Destory();
}

int QnProfile::SendProfile(int hostType, int gameId, int saleCode)
{
    const bool test = quellonCircle::GetTestHost();
    quellonCircle::Server server;
    int port;
    if (quellonCircle::GetLinePlatform())
    {
        std::puts("LINE PROFILE");
        server = test ? quellonCircle::kAwcProfileTest : quellonCircle::kAwcProfileLive;
        port = 26380;
    }
    else if (hostType != 0)
    {
        std::puts(test ? "PROFILE\nIDC_HOST TEST PROFILE" : "PROFILE\nIDC_HOST PROFILE");
        server = test ? quellonCircle::kIdcProfileTest : quellonCircle::kIdcProfileLive;
        port = test ? 32010 : 11040;
    }
    else
    {
        std::puts(test ? "PROFILE\nAWC_HOST TEST PROFILE" : "PROFILE\nAWC_HOST PROFILE");
        server = test ? quellonCircle::kAwcProfileTest : quellonCircle::kAwcProfileLive;
        port = 26380;
    }
    const auto [host, resolvedPort] = quellonCircle::HostAndPort(quellonCircle::ServerAddress(server), port);
    return Socket::sendProfileDataWithHost(host, resolvedPort, gameId, saleCode);
}

QnProfile::Layout QnProfile::TermsLayout(bool landscape, bool tablet, bool tall)
{
    // Columns: tablet landscape, phone landscape tall and short, tablet portrait, phone portrait tall
    // and short. A tablet's pieces are twice a phone's; the two documents stand side by side in
    // landscape and one under the other in portrait. The accept button is given by its centre.
    struct Column
    {
        float scale, screenWidth, textWidth, textHeight, acceptX, acceptY;
    };
    static const Column kColumns[6] = {
        { 2, 1024, 472, 430, 512, 694 }, { 1, 568, 264, 165, 240, 287.5f }, { 1, 480, 220, 165, 240, 287.5f },
        { 2, 768, 728, 300, 384, 967 },  { 1, 320, 300, 170, 160, 531.5f }, { 1, 320, 300, 130, 160, 447.5f },
    };
    const Column& c = kColumns[landscape ? (tablet ? 0 : tall ? 1 : 2) : (tablet ? 3 : tall ? 4 : 5)];
    const float s = c.scale, margin = 10 * s;
    // A document's heading, its text below it and the tick below the text.
    const auto document = [&](float x, float y, Rect& heading, float headingWidth, Rect& text, Rect& tick) {
        heading = { x, y, headingWidth * s, 14 * s };
        text = { x, y + 20 * s, c.textWidth, c.textHeight };
        tick = { x, text.y + c.textHeight + 5 * s, 78 * s, 22 * s };
    };
    Layout layout;
    layout.titleBar = { 0, 0, c.screenWidth, 38 * s };
    layout.logo = { margin, 0, 103.5f * s, 38 * s };
    document(margin, 48 * s, layout.heading1, 82.5f, layout.text1, layout.tick1);
    if (landscape)
        document(margin + c.textWidth + 2 * margin, 48 * s, layout.heading2, 131.5f, layout.text2, layout.tick2);
    else
        document(margin, layout.tick1.y + layout.tick1.height + 13 * s, layout.heading2, 131.5f, layout.text2,
                 layout.tick2);
    const float acceptWidth = 123 * s, acceptHeight = 32.5f * s;
    layout.accept = { c.acceptX - acceptWidth / 2, c.acceptY - acceptHeight / 2, acceptWidth, acceptHeight };
    return layout;
}

std::string QnProfile::DocumentText(const std::string& page)
{
    std::string text;
    const auto add = [&text](char c) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank && (text.empty() || text.back() == ' ' || text.back() == '\n'))
            return;
        text += blank ? ' ' : c;
    };
    const auto endLine = [&text] {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    };
    static const std::pair<const char*, char> kEntities[] = {
        { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&#39;", '\'' }, { "&nbsp;", ' ' },
    };
    // Inside the head, a style or a script, only its own end tag counts.
    std::string hiddenUntil;
    for (size_t i = 0; i < page.size();)
    {
        const size_t end = page[i] == '<' ? page.find('>', i) : std::string::npos;
        if (page[i] == '<' && end == std::string::npos)
            break;
        if (page[i] == '<')
        {
            std::string tag = page.substr(i + 1, end - i - 1);
            for (char& c : tag)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            const std::string name = tag.substr(0, tag.find_first_of(" /\t", 1));
            if (!hiddenUntil.empty())
            {
                const bool closes = name == hiddenUntil;
                if (closes)
                    hiddenUntil.clear();
                i = closes ? end + 1 : i + 1;
                continue;
            }
            if (name == "head" || name == "style" || name == "script")
                hiddenUntil = "/" + name;
            else if (name == "br" || name == "/p" || name == "/div" || name == "/li" ||
                     (name.size() == 3 && name[0] == '/' && name[1] == 'h' &&
                      std::isdigit(static_cast<unsigned char>(name[2]))))
                endLine();
            i = end + 1;
            continue;
        }
        if (!hiddenUntil.empty())
        {
            ++i;
            continue;
        }
        bool entity = false;
        for (const auto& [code, letter] : kEntities)
            if (page.compare(i, std::strlen(code), code) == 0)
            {
                add(letter);
                i += std::strlen(code);
                entity = true;
                break;
            }
        if (!entity)
            add(page[i++]);
    }
    endLine();
    return text;
}
