#pragma once
#include <optional>
#include <string>

// Install tracking: once a launch, one GET to the tracking server whose parameters (device, carrier,
// versions, times and the game's identifiers, as JSON) travel AES-128-CBC encrypted as hexadecimal
// text, with the key material derived from the request time and the package name; between launches
// the time spent in the foreground adds up in the user defaults. Main thread only.
class QNCPIConnect
{
public:
    static QNCPIConnect& shared();
    static void destroy();
    static void ConnectWithAppKey(const std::string& appKey, const std::string& gameId, const std::string& saleCode,
                                  const std::string& marketCode, const std::string& packageName);
    static void resume() { shared().CPI_resume(); }
    static void suspend() { shared().CPI_suspend(); }

    void CPIConnetWithAppKey(const std::string& appKey, const std::string& gameId, const std::string& saleCode,
                             const std::string& marketCode, const std::string& packageName);
    std::string makeConnectParam() const;
    void CPI_resume();
    void CPI_suspend();
    static std::string getMacAddress();
    // The request's address for a parameter text, key text and IV text; none when encryption fails.
    static std::optional<std::string> RequestAddress(const std::string& parameters, const std::string& ivText,
                                                     const std::string& keyText);
    // Spaces up to the next whole block (1 to 16 of them), then AES-128-CBC.
    static std::optional<std::string> strToAse128withKey(const std::string& keyHex, const std::string& ivHex,
                                                         const std::string& text);
    static std::optional<std::string> ase128ToStrwithKey(const std::string& keyHex, const std::string& ivHex,
                                                         const std::string& cipher);

    double GetStartTime() const { return start_time; }
    double GetPlayTime() const { return play_time; }
    // Milliseconds since 1970.
    static double NowMilliseconds();

private:
    std::string appGID, appKey, saleCode, marketCode, appPackageName;
    double start_time = 0;
    double play_time = 0;
    // No foreground period runs while this is 0.
    double playing_time = 0;
};
