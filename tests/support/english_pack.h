#pragma once
// The shipped pack with its texts read in English, whatever language an earlier case left.

#include <string>

#include "def/app_def.h"
#include "store_fixture.h"

namespace fixture {

class EnglishShippedPack : public ShippedPack {
protected:
    void SetUp() override {
        ShippedPack::SetUp();
        language_ = app::LANGUAGE;
        app::LANGUAGE = "en";
    }
    void TearDown() override {
        app::LANGUAGE = language_;
        ShippedPack::TearDown();
    }

private:
    std::string language_;
};

}  // namespace fixture
