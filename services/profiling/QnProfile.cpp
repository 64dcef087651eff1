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
    // and short. The accept button is given by its size and centre.
    struct Column
    {
        Rect titleBar, logo, heading1, text1, tick1, heading2, text2, tick2;
        float acceptWidth, acceptHeight, acceptX, acceptY;
    };
    static const Column kColumns[6] = {
        { { 0, 0, 1024, 76 },
          { 20, 0, 207, 76 },
          { 20, 96, 165, 28 },
          { 20, 136, 472, 430 },
          { 20, 576, 156, 44 },
          { 532, 96, 263, 28 },
          { 532, 136, 472, 430 },
          { 532, 576, 156, 44 },
          246,
          65,
          512,
          694 },
        { { 0, 0, 568, 38 },
          { 10, 0, 103.5f, 38 },
          { 10, 48, 82.5f, 14 },
          { 10, 68, 264, 165 },
          { 10, 238, 78, 22 },
          { 294, 48, 131.5f, 14 },
          { 294, 68, 264, 165 },
          { 294, 238, 78, 22 },
          123,
          32.5f,
          240,
          287.5f },
        { { 0, 0, 480, 38 },
          { 10, 0, 103.5f, 38 },
          { 10, 48, 82.5f, 14 },
          { 10, 68, 220, 165 },
          { 10, 238, 78, 22 },
          { 250, 48, 131.5f, 14 },
          { 250, 68, 220, 165 },
          { 250, 238, 78, 22 },
          123,
          32.5f,
          240,
          287.5f },
        { { 0, 0, 768, 76 },
          { 20, 0, 207, 76 },
          { 20, 96, 165, 28 },
          { 20, 136, 728, 300 },
          { 20, 446, 156, 44 },
          { 20, 516, 263, 28 },
          { 20, 556, 728, 300 },
          { 20, 866, 156, 44 },
          246,
          65,
          384,
          967 },
        { { 0, 0, 320, 38 },
          { 10, 0, 103.5f, 38 },
          { 10, 48, 82.5f, 14 },
          { 10, 68, 300, 170 },
          { 10, 243, 78, 22 },
          { 10, 278, 131.5f, 14 },
          { 10, 298, 300, 170 },
          { 10, 473, 78, 22 },
          123,
          32.5f,
          160,
          531.5f },
        { { 0, 0, 320, 38 },
          { 10, 0, 103.5f, 38 },
          { 10, 48, 82.5f, 14 },
          { 10, 68, 300, 130 },
          { 10, 203, 78, 22 },
          { 10, 238, 131.5f, 14 },
          { 10, 258, 300, 130 },
          { 10, 393, 78, 22 },
          123,
          32.5f,
          160,
          447.5f },
    };
    const int index = landscape ? (tablet ? 0 : tall ? 1 : 2) : (tablet ? 3 : tall ? 4 : 5);
    const Column& c = kColumns[index];
    Layout layout { c.titleBar, c.logo, c.heading1, c.text1, c.tick1, c.heading2, c.text2, c.tick2, {} };
    layout.accept = { c.acceptX - c.acceptWidth / 2, c.acceptY - c.acceptHeight / 2, c.acceptWidth, c.acceptHeight };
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
