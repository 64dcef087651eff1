/*
 * Posts one name to three observers that change the observer list while it is being called, then
 * posts again. The shared vector records who was called, so its order and length show which
 * changes counted at once.
 */
#include "Platform/Host/NotificationCenter.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    TEST(NotificationCenter, AnObserverRemovedDuringAPostHearsNoMoreOfIt)
    {
        host::NotificationCenter center;
        std::vector<std::string> heard;
        // The second observer's owner goes during the first's call, as a singleton destroyed by a
        // notification's handler does.
        auto owner = std::make_unique<std::string>("second");
        int second = 0;
        // The id is captured by reference because it is set when the second AddObserver returns,
        // after this lambda is made but before the Post that reads it.
        center.AddObserver("turned", [&] {
            heard.push_back("first");
            center.RemoveObserver(second);
            owner.reset();
        });
        second = center.AddObserver("turned", [&] { heard.push_back(*owner); });
        center.AddObserver("turned", [&] {
            heard.push_back("third");
            center.AddObserver("turned", [&] { heard.push_back("added"); });
        });
        center.Post("turned");
        EXPECT_EQ(heard, (std::vector<std::string> { "first", "third" })) << "one added hears the next post";
        heard.clear();
        center.Post("turned");
        EXPECT_EQ(heard, (std::vector<std::string> { "first", "third", "added" }));
    }
}
