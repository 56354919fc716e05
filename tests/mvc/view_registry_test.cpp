// The view registry's stand-ins: a test's stub screen replaces a registered screen for the
// test's lifetime, records how it was opened and closes on any tap; afterwards the real screen
// is back and a name that had none is gone.

#include "mvc/view_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch_injection.h"
#include "fake_view_app.h"
#include "stub_views.h"
#include "utils_ui/ui/ui_fixture.h"

namespace {

class RealView final : public ViewBase {
public:
    const char* typeName() const override { return "RealView"; }
};

class StandIns : public UiFixture {};

TEST_F(StandIns, AStubStandsForItsNameUntilTheRegistryEnds) {
    static const mvc::ViewRegistration<RealView> kReal{"test.real_screen"};
    test::FakeViewApp app;
    {
        test::StubViews stubs({"test.real_screen", "test.not_built"});
        for (const char* name : {"test.real_screen", "test.not_built"}) {
            Ref<ViewBase> view = mvc::createRegisteredView(name, &app, nullptr, nullptr);
            EXPECT_STREQ(view->typeName(), "StubView") << name;
            view->setViewName(name);
            scene().addChild(view);
            view->init({Value(7), Value("x")});
            view->init({Value(8)});  // a rebuild records nothing new
        }
        EXPECT_EQ(stubs.openedLines(),
                  (std::vector<std::string>{"test.real_screen 7 x", "test.not_built 7 x"}));

        // Any tap on its panel closes it.
        Ref<test::StubView> stub(dynamic_cast<test::StubView*>(scene().getChildren().back().get()));
        ASSERT_TRUE(stub);
        EXPECT_EQ(stub->args().size(), 1u);
        engine::touch::tap({100, 100});
        EXPECT_EQ(stub->getParent(), nullptr);
    }
    Ref<ViewBase> real = mvc::createRegisteredView("test.real_screen", &app, nullptr, nullptr);
    EXPECT_STREQ(real->typeName(), "RealView");
    EXPECT_EQ(mvc::findView("test.not_built"), nullptr);
}

}  // namespace
