// The mailbox drawn over the city in a real window on a virtual display of the test's own
// (Xvfb), as `gameclient --window` draws it: the lines with their state icons and dots, and the
// reading page of an item mail with its items. The picture is kept under
// build/test/views_pictures/.

#include <gtest/gtest.h>

#include "views/city/city_fixture.h"
#include "views/city/mail/mail_view.h"
#include "window_pictures.h"

namespace {

Value mail(int64_t id, int64_t type, int64_t state, const char* subject) {
    return makeMap({{"id", id},
                    {"type", type},
                    {"state", state},
                    {"subject", subject},
                    {"from", "Demo Server"},
                    {"content", "Thank you for playing. Here is a small gift."},
                    {"date", "2026-03-03 10:00:00"}});
}

class MailPictures : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    test::WindowPictures pictures_;
};

TEST_F(MailPictures, TheMailboxWithAnItemMailOpen) {
    Value gift = mail(9, 1, 0, "Login gift");
    gift.set("items", makeMap({{"10002", 100}, {"10001", 2000}}));
    startServer(makeMap(
        {{"mail/getMailList",
          makeMap({{"data", makeMap({{"mailList", makeList({gift, mail(7, 0, 0, "Welcome"),
                                                            mail(3, 0, 1, "Maintenance")})}})}})},
         {"mail/read", makeMap({{"code", 0}})}}));
    openCity();
    const engine::ImageData city = pictures_.shoot("city.mail.mail.before");
    ui_->stackUI(MailView::kViewName, {Value(int64_t{1})});
    advance(0.5);
    ASSERT_TRUE(settle());
    advance(1);
    auto* view = dynamic_cast<MailView*>(ui_->getStackTopView());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->list().getItems().size(), 3u);
    const engine::ImageData shot = pictures_.shoot("city.mail.mail");
    const engine::Vec2 title =
        view->getResourceNode("panel_mail.panel_content.panel_read")->convertToWorldSpaceAR({0, 0});
    EXPECT_NE(test::WindowPictures::pixel(city, title), test::WindowPictures::pixel(shot, title));
}

}  // namespace
