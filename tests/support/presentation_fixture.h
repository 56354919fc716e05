#pragma once
// A fixture for the engine's presentation: the Director fixture, the content read from the
// package (the shipped resource manifest, layouts, skeletons and fonts), and what a reload keeps
// but a test may not (every cache, the manifest, audio and the font metric) back to its first
// state. Text is measured with the fixed test metric
// (engine/text_metrics.h: each character advances half the font size).

#include <string>

#include "director_fixture.h"
#include "engine/audio_engine.h"
#include "engine/bitmap_font.h"
#include "engine/content_files.h"
#include "engine/resource_manifest.h"
#include "engine/skeleton_data.h"
#include "engine/sprite_frame_cache.h"
#include "engine/text_metrics.h"
#include "engine/texture_cache.h"

class PresentationFixture : public DirectorFixture {
public:
    void SetUp() override {
        DirectorFixture::SetUp();
        engine::content::setRoot(std::string(GAME_RES_DIR) + "/..");
        engine::content::setSource({});
        clearCaches();
        engine::ResourceManifest::instance().reset();
        engine::AudioEngine::instance().reset();
        engine::setFontMetrics(nullptr);
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        clearCaches();
        engine::ResourceManifest::instance().reset();
    }

    static void clearCaches() {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        engine::BitmapFontCache::instance().clear();
        engine::SkeletonCache::instance().clear();
    }
};
