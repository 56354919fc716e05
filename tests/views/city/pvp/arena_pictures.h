#pragma once
// The arena screens' pictures: the city over the test server in a real window on a virtual
// display of the test's own (Xvfb), with the shipped content, and the pixels of a shot.

#include "engine/touch_injection.h"
#include "scoped_env.h"
#include "utils/easy/config.h"
#include "views/city/city_fixture.h"
#include "window_pictures.h"

namespace test {

class ArenaPicturesFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        startServer();
        openCity();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        CityFixture::TearDown();
    }
    static engine::Color3B pixel(const engine::ImageData& shot, engine::Vec2 world) {
        return WindowPictures::pixel(shot, world);
    }
    static int brightness(engine::Color3B c) { return c.r + c.g + c.b; }
    static engine::Vec2 centre(const engine::Node& n) { return engine::touch::centreOf(n); }

    ScopedEnv tz_{"TZ", "UTC"};
    WindowPictures pictures_;
};

}  // namespace test
