#include "services/quellonCircle/ServiceAlerts.h"
#include "Runtime/Utilities/Console.h"

namespace quellon
{
    namespace
    {
        std::vector<ServiceAlert>& Alerts()
        {
            static std::vector<ServiceAlert> alerts;
            return alerts;
        }
    }

    void ShowAlert(ServiceAlert alert)
    {
        PrintConsole("Alert: %s: %s\n", alert.title.c_str(), alert.message.c_str());
        Alerts().push_back(std::move(alert));
    }

    const std::vector<ServiceAlert>& GetShownAlerts() { return Alerts(); }

    bool AnswerAlert(int tag, int button)
    {
        std::vector<ServiceAlert>& alerts = Alerts();
        for (auto it = alerts.begin(); it != alerts.end(); ++it)
            if (tag < 0 || it->tag == tag)
            {
                ServiceAlert alert = std::move(*it);
                alerts.erase(it);
                if (alert.answered)
                    alert.answered(button);
                return true;
            }
        return false;
    }

    void ClearAlerts() { Alerts().clear(); }
}
