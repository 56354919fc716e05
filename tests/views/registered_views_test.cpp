// Every registered screen builds headless from its layout, finds every node it names and loads
// every picture, sheet and skeleton its layout asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "fake_view_app.h"
#include "log_capture.h"
#include "mvc/ui_module.h"
#include "mvc/view_registry.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

class RegisteredView : public UiFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(RegisteredView, BuildsHeadlessWithEveryNodeItNames) {
    const mvc::ViewEntry* entry = mvc::findView(GetParam());
    ASSERT_NE(entry, nullptr);
    test::FakeViewApp app;
    test::LogCapture log;
    Ref<ViewBase> view;
    try {
        view = mvc::createRegisteredView(GetParam(), &app, nullptr, nullptr);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    ASSERT_TRUE(view);
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warn), 0u);
    EXPECT_EQ(view->getResourceNode() != nullptr, !entry->layout.empty());
    EXPECT_TRUE(entry->layout.empty() || entry->layout.starts_with("ui_")) << entry->layout;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Views, RegisteredView, ::testing::ValuesIn(mvc::viewNames()), testName);

// The screens' library is linked whole: its registrations are not dropped by the linker.
TEST(ViewRegistry, TheScreensAndModulesOfTheLibraryAreRegistered) {
    for (const char* name : {"common.message_box", "common.error_box", "city.topui", "city.view"})
        EXPECT_NE(mvc::findView(name), nullptr) << name;
    for (const char* name : {"common.newbie_guide", "common.red_dot_manager"})
        EXPECT_NO_THROW((void)mvc::loadModule(name)) << name;
}

}  // namespace
