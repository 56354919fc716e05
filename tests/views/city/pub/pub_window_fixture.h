#pragma once
// The draw screens drawn in a real window on a virtual display of the test's own (Xvfb): the
// draw fixture with its pictures, kept under build/test/views_pictures/.

#include "pub_fixture.h"
#include "window_pictures.h"

namespace test {

class PubWindowFixture : public PubFixture {
public:
    void SetUp() override {
        PubFixture::SetUp();
        pictures_.open();
    }
    void TearDown() override {
        pictures_.close();
        PubFixture::TearDown();
    }
    static engine::Vec2 centre(const engine::Node& node) { return engine::touch::centreOf(node); }

    WindowPictures pictures_;
};

}  // namespace test
