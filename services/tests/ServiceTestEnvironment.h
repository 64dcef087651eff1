#pragma once
#include "Platform/Host/CellularProvider.h"
#include "Platform/Host/LocalNotifications.h"
#include "Platform/Host/UserDefaults.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/ScopedEnvironment.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Platform/Host/DeviceFolders.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceHttp.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// A fresh user for each test: its data, caches and preferences in a temporary folder, the settings
// at their defaults, no carrier, English, and an "xdg-open" that writes the addresses it is given
// to opened.txt instead of opening them.
class ServiceTestEnvironment
{
public:
    ServiceTestEnvironment()
        : m_Data("XDG_DATA_HOME", m_Folder / "data"), m_Caches("XDG_CACHE_HOME", m_Folder / "caches"),
          m_Language("LANGUAGE", "en-US"), m_Path("PATH", m_Folder.Path() + ":" + getenv("PATH"))
    {
        host::ResetStandardUserDefaults();
        host::ResetLocalNotificationCenter();
        host::SetCellularProvider(std::nullopt);
        quellon::SetKeychainPath("");
        quellon::ClearAlerts();
        quellonCircle::ResetSettings();
        quellonCircle::SetKeyChainGroup("Q7RT5M2W8N.quellonGames");
        const std::string opener = m_Folder / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (m_Folder / "opened.txt") << "'\n";
        chmod(opener.c_str(), 0700);
    }
    ~ServiceTestEnvironment()
    {
        host::ResetStandardUserDefaults();
        host::ResetLocalNotificationCenter();
    }

    const TemporaryFolder& Folder() const { return m_Folder; }

    // Points a server setting at a loopback port.
    static void UseServer(quellonCircle::Server server, const std::string& address)
    {
        quellon::SaveString(std::string("QuellonServer.") + quellonCircle::ServerName(server),
                            quellonCircle::MakeStoredAddress(address));
    }

    // The addresses handed to the desktop's opener so far (it runs on a thread of its own).
    std::vector<std::string> Opened(size_t atLeast = 0, double timeoutSeconds = 5) const
    {
        std::vector<std::string> lines;
        quellon::GetServiceRunLoop().RunUntil(
            [&] {
                lines.clear();
                std::ifstream file(m_Folder / "opened.txt");
                for (std::string line; std::getline(file, line);)
                    lines.push_back(line);
                return lines.size() >= atLeast;
            },
            timeoutSeconds);
        return lines;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    TemporaryFolder m_Folder;
    ScopedEnvironment m_Data, m_Caches, m_Language, m_Path;
};

// The test servers of PublisherTestServers.py.
inline std::string PublisherServerScript() { return ZIRUZ_PUBLISHER_TEST_SERVERS; }
