/*
 * Runs the desktop versions of two native calls that open a store link, with xdg-open replaced by
 * scripts or absent, and checks the answer sent back. A call starts work on worker threads, and
 * its answer arrives in a message queue shared by the process. A test therefore waits for the
 * workers before it reads the queue or the recorded program calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/DesktopExternalAppOpener.h"
#include "platform/device/DesktopStoreReview.h"
#include "platform/device/FakePrograms.h"
#include "platform/device/MessageQueue.h"
#include "platform/device/WorkerJobs.h"

namespace Platform {
namespace {

using Extras = std::map<std::string, std::string>;

// Puts the receiver and its two callback names in front, the order in which both calls expect
// them.
NativeArguments WithAnswer(NativeArguments rest) {
    NativeArguments arguments{std::string("Receiver#ABCD"), std::string("OnSuccess"),
                              std::string("OnError")};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return arguments;
}

// A native call with its arguments and expected results: openedAnswer when xdg-open succeeds,
// loggedAnswer when there is none and the link is logged.
struct Opener {
    const char* name;
    NativeMethods methods;
    const char* method;
    NativeArguments arguments;
    const char* link;
    const char* openedAnswer;
    const char* loggedAnswer;
};

// The review call is given its link ready-made. The other call gets just an application id and
// must build the link from it.
std::vector<Opener> Openers() {
    const std::string text = "text";
    return {
        {"review", DesktopStoreReview::Methods(), "AskForReview",
         WithAnswer({text, text, text, text, text, std::string("market://details?id=a.b")}),
         "market://details?id=a.b", "YesButtonSelected", "LaterButtonSelected"},
        {"external app", DesktopExternalAppOpener::Methods(), "callExternalApp",
         WithAnswer({std::string("com.other.app"), Extras{{"k", "v"}}}),
         "market://details?id=com.other.app", "store", "none"},
    };
}

// Every answer sent once the workers are done.
std::vector<NativeMessage> Answers() {
    // Taking the messages first could miss an answer that a worker has yet to send.
    WorkerJobs::WaitAll();
    return MessageQueue::TakeAll();
}

TEST(DesktopLinkOpenersTest, EachCallAnswersExactlyOnceOnEveryPath) {
    struct Path {
        const char* name;
        const char* script;       // null: no xdg-open on PATH
        const char* interpreter;  // a missing one makes the spawn fail
        bool success;
    };
    // A missing xdg-open counts as success, with its own answer. A present one that exits with 4
    // or cannot be started is an error.
    const Path paths[] = {
        {"opened", "exit 0", "/bin/sh", true},
        {"xdg-open fails", "exit 4", "/bin/sh", false},
        {"spawn fails", "exit 0", "/nonexistent/interpreter", false},
        {"no xdg-open", nullptr, nullptr, true},
    };
    // Discards messages left by earlier tests, which would upset the count of one.
    MessageQueue::TakeAll();
    for (const Opener& opener : Openers()) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(opener.name) + ", " + path.name);
            Testing::FakePrograms programs;
            if (path.script != nullptr) {
                programs.Add("xdg-open", path.script, path.interpreter);
            }
            opener.methods.at(opener.method)(opener.arguments);
            const std::vector<NativeMessage> answers = Answers();
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].objectName, "Receiver#ABCD");
            EXPECT_EQ(answers[0].methodName, path.success ? "OnSuccess" : "OnError");
            if (path.success) {
                EXPECT_EQ(answers[0].argument,
                          path.script != nullptr ? opener.openedAnswer : opener.loggedAnswer);
            } else {
                EXPECT_FALSE(answers[0].argument.empty());
            }
        }
    }
}

TEST(DesktopLinkOpenersTest, TheLinkIsOpenedAsOneArgumentOrLogged) {
    MessageQueue::TakeAll();
    for (const Opener& opener : Openers()) {
        SCOPED_TRACE(opener.name);
        {
            Testing::FakePrograms programs;
            programs.Add("xdg-open");
            opener.methods.at(opener.method)(opener.arguments);
            // Called for the wait: the script has to finish before its recorded calls are read.
            Answers();
            EXPECT_EQ(programs.Calls("xdg-open"), std::vector<std::string>{opener.link});
        }
        // The block above ends the first set of programs before this empty one begins, so xdg-open
        // is no longer found.
        Testing::FakePrograms empty;
        LogCapture log;
        opener.methods.at(opener.method)(opener.arguments);
        Answers();
        EXPECT_EQ(log.Count(LogLevel::Info, opener.link), 1);
    }
}

TEST(DesktopLinkOpenersTest, ArgumentsOutOfOrderAreRejectedWithoutAnAnswer) {
    MessageQueue::TakeAll();
    Testing::FakePrograms programs;
    // The map and the id are swapped. The error goes to the caller as an exception, so no answer
    // may be queued.
    EXPECT_THROW(DesktopExternalAppOpener::Methods().at("callExternalApp")(
                     WithAnswer({Extras{}, std::string("com.other.app")})),
                 NativeCallError);
    EXPECT_TRUE(Answers().empty());
}

}  // namespace
}  // namespace Platform
