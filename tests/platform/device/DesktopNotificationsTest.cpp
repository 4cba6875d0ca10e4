/*
 * Schedules notifications in a temporary folder, then checks what the schedule file keeps, what
 * the native calls answer and what is shown once due. The schedule is often read through a second
 * object on the same folder, which proves that the data went through the file. Showing uses a fake
 * notify-send that records its arguments, and the moment is passed in, so no test waits for real
 * time.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/FakePrograms.h"
#include "platform/device/MessageQueue.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

using Notification = DesktopNotifications::Notification;

// Keeps the stored order, so comparisons with the result check order as well as content.
std::vector<int> Ids(const std::vector<Notification>& notifications) {
    std::vector<int> ids;
    for (const Notification& notification : notifications) {
        ids.push_back(notification.id);
    }
    return ids;
}

// The id is an int and the time a 64-bit integer. That difference in type is what lets a swap of
// the two be detected.
NativeArguments ScheduleArguments(int id, std::int64_t time) {
    return {std::string("Receiver#1234"),
            std::string("OnSuccess"),
            std::string("OnError"),
            id,
            time,
            std::string("Title"),
            std::string("Text"),
            std::string("tarrowind://home")};
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    // The queue outlives a single test, so leftovers are dropped before answers are counted.
    DesktopNotificationsTest() { MessageQueue::TakeAll(); }

    // Declared first because the schedule below is built from its path, and the methods in turn
    // from the schedule.
    TempFolder data;
    std::shared_ptr<DesktopNotifications> notifications =
        std::make_shared<DesktopNotifications>(data.Path());
    NativeMethods methods = DesktopNotifications::Methods(notifications);
};

TEST_F(DesktopNotificationsTest, ScheduleSurvivesInTheFileAndRemovalTakesOnlyTheGivenIds) {
    const Notification first{7, 1800000000, "Come back", "Your world \"misses\" you",
                             "tarrowind://home?trigger=notification&notificationId=7"};
    ASSERT_TRUE(notifications->Schedule(first, nullptr));
    ASSERT_TRUE(notifications->Schedule({8, 1800000100, "b", "c", "d"}, nullptr));
    ASSERT_TRUE(notifications->Schedule({9, 1800000200, "e", "f", "g"}, nullptr));
    // Id 8 is scheduled a second time. The new entry replaces the old one and goes to the end,
    // which gives the order 7, 9, 8.
    ASSERT_TRUE(notifications->Schedule({8, 1800000300, "again", "c", "d"}, nullptr));

    const std::vector<Notification> read = DesktopNotifications(data.Path()).Scheduled();
    ASSERT_EQ(Ids(read), (std::vector<int>{7, 9, 8}));
    EXPECT_EQ(read[0].dispatchTime, first.dispatchTime);
    EXPECT_EQ(read[0].text, first.text);
    EXPECT_EQ(read[0].deepLink, first.deepLink);
    EXPECT_EQ(read[2].title, "again");

    // Id 42 was not scheduled; it is ignored and does not stop 7 and 8 from being removed.
    methods.at("RemovePendingNotificationIdentifiers")({std::vector<int>{7, 8, 42}});
    EXPECT_EQ(Ids(DesktopNotifications(data.Path()).Scheduled()), std::vector<int>{9});
    // Saving must not leave its temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(data / "NotificationSchedule.json.tmp"));
}

TEST_F(DesktopNotificationsTest, EachScheduleCallAnswersOnceWithTheIdOrTheError) {
    methods.at("ScheduleNotification")(ScheduleArguments(12, 1800000000));
    std::vector<NativeMessage> answers = MessageQueue::TakeAll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].objectName, "Receiver#1234");
    EXPECT_EQ(answers[0].methodName, "OnSuccess");
    EXPECT_EQ(answers[0].argument, "12");
    EXPECT_EQ(Ids(notifications->Scheduled()), std::vector<int>{12});

    // A data folder that is a file cannot hold the schedule.
    std::ofstream(data / "blocked") << "x";
    // Writing must fail here, and the caller has to learn of it through the error callback, with a
    // text that is not empty.
    auto blocked = std::make_shared<DesktopNotifications>(data / "blocked");
    DesktopNotifications::Methods(blocked).at("ScheduleNotification")(ScheduleArguments(13, 1));
    answers = MessageQueue::TakeAll();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].methodName, "OnError");
    EXPECT_FALSE(answers[0].argument.empty());
}

TEST_F(DesktopNotificationsTest, IsAlwaysRegisteredAndRejectsArgumentsOutOfOrder) {
    EXPECT_EQ(methods.at("IsRegisteredForNotifications")({}), NativeValue{true});
    NativeArguments swapped = ScheduleArguments(1, 2);
    // Both values are integers, yet the call must refuse them and not convert one into the other.
    std::swap(swapped[3], swapped[4]);
    EXPECT_THROW(methods.at("ScheduleNotification")(swapped), NativeCallError);
}

TEST_F(DesktopNotificationsTest, DueNotificationsAreShownAsDataAndLeaveTheSchedule) {
    Testing::FakePrograms programs;
    programs.Add("notify-send");
    // The title looks like an option and holds a shell command. It must reach the program
    // unchanged as one argument after "--", and the command must not run.
    ASSERT_TRUE(notifications->Schedule({1, 100, "-t 0 $(touch pwned)", "due", "a"}, nullptr));
    ASSERT_TRUE(notifications->Schedule({2, 200, "Later", "not due", "b"}, nullptr));
    // At 150 the entry for 100 is due and the one for 200 is not, so the first is shown and
    // removed while the second stays.
    notifications->ShowDue(150);
    EXPECT_EQ(
        programs.Calls("notify-send"),
        (std::vector<std::string>{"--app-name=Tarrowind", "--", "-t 0 $(touch pwned)", "due"}));
    EXPECT_FALSE(std::filesystem::exists(programs.Folder() / "pwned"));
    EXPECT_EQ(Ids(notifications->Scheduled()), std::vector<int>{2});
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServiceDueNotificationsStay) {
    // No notify-send is added, so showing fails and the due entry is kept for a later attempt.
    Testing::FakePrograms programs;
    ASSERT_TRUE(notifications->Schedule({1, 100, "t", "x", "a"}, nullptr));
    notifications->ShowDue(150);
    EXPECT_EQ(Ids(notifications->Scheduled()), std::vector<int>{1});
}

TEST_F(DesktopNotificationsTest, AnUnreadableScheduleCountsAsEmpty) {
    std::ofstream(data / "NotificationSchedule.json") << "{ not json";
    LogCapture log;
    EXPECT_TRUE(notifications->Scheduled().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable schedule"), 1);
    // The damaged file must not block new entries: scheduling replaces it, and the new entry is
    // then the sole content.
    ASSERT_TRUE(notifications->Schedule({3, 1, "t", "x", "a"}, nullptr));
    EXPECT_EQ(Ids(notifications->Scheduled()), std::vector<int>{3});
}

}  // namespace
}  // namespace Platform
