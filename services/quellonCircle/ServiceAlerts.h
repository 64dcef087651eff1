#pragma once
#include <functional>
#include <string>
#include <vector>

// The alerts the services put up: kept until answered, each answer passed to its handler with the
// button's index (the cancel button is 0). Each is also written to the console as it shows. The
// shell presents them over the frame. Main thread only.
namespace quellon
{
    struct ServiceAlert
    {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        int tag = 0;
        std::function<void(int button)> answered;
    };

    void ShowAlert(ServiceAlert alert);
    const std::vector<ServiceAlert>& GetShownAlerts();
    // Answers the oldest alert shown with a tag (any tag for -1); false when none is shown.
    bool AnswerAlert(int tag, int button);
    void ClearAlerts();
}
