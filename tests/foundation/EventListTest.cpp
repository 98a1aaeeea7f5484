/*
 * Checks the order in which an event list calls its handlers, which entry a removal takes, and
 * what happens when a handler changes the list while it is being raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EventList.h"

using namespace Quillhaven;

namespace {

// Listeners share one log through the pointer, so the order of calls across several of them can be
// compared. An entry reads like "x.A1": listener, handler, value.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnA(int v) { Note("A", v); }
    void OnB(int v) { Note("B", v); }
    void Note(const char* what, int v) {
        std::string line = name;
        line.append(".").append(what).append(std::to_string(v));
        log->push_back(line);
    }
};

}  // namespace

TEST(EventList, OrderAndRemovalOfTheMostRecentEqualEntry) {
    std::vector<std::string> log;
    Listener x{&log, "x"}, y{&log, "y"};
    EventList<int> e;
    e.Invoke(0);  // nothing subscribed: nothing happens
    e.Add(&x, &Listener::OnA);
    e.Add(&y, &Listener::OnA);
    e.Add(&x, &Listener::OnB);
    e.Add(&x, &Listener::OnA);
    e.Remove(&x, &Listener::OnA);  // the last x.A, not the first
    e.Remove(&y, &Listener::OnB);  // not subscribed: nothing
    // Had the first x.A been removed instead, y.A1 would come first in the log.
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A1", "y.A1", "x.B1"}));
}

TEST(EventList, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    std::vector<std::string> log;
    Listener x{&log, "x"};
    EventList<int> e;
    int token = 0;
    e.Add(&token, [&](int v) {
        log.push_back(std::string("t").append(std::to_string(v)));
        e.Remove(&token);
        e.Add(&x, &Listener::OnA);
    });
    // The handler added during this raise is not called until the next one, so no "x.A1" appears.
    // The token handler has removed itself, so the second raise reaches x alone.
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"t1", "x.A2"}));
}
