/*
 * Checks when ShaderCache builds programs and who shares them. The table is built as a whole,
 * either by init() or by the first plain lookup, and plain lookups then hand out shared states. A
 * fresh lookup builds one more program that the table does not keep, so size() and buildCount()
 * drift apart.
 */
#include "utils_ui/cache/shader_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShaderCacheTest, PlainLookupsShareOneStateAndFreshOnesDoNot) {
    ShaderCache cache;
    EXPECT_TRUE(cache.empty());
    auto a = cache.getShader("gray");
    // The first plain lookup builds the whole table, once.
    EXPECT_EQ(cache.size(), 19u);
    EXPECT_EQ(cache.buildCount(), 19u);
    auto b = cache.getShader("gray");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.buildCount(), 19u);
    // Both lookups gave the same state, so a uniform set through one is read through the other.
    a->setUniform("x", 1);
    EXPECT_EQ(b->getUniform("x").asInt(), 1);

    auto f1 = cache.getShader("gray", Fresh::Yes);
    auto f2 = cache.getShader("gray", Fresh::Yes);
    ASSERT_TRUE(f1 && f2);
    EXPECT_NE(f1, f2);
    EXPECT_NE(f1, a);
    EXPECT_EQ(f1->getProgramName(), "gray");
    // A fresh state starts without the values set on the shared one.
    EXPECT_TRUE(f1->getUniform("x").isNil());
    EXPECT_EQ(cache.size(), 19u);  // fresh programs stay outside the cache

    // An unknown name gives null in both modes and builds nothing, as the count below confirms: 19
    // + 2 = 21.
    EXPECT_FALSE(cache.getShader("sepia"));
    EXPECT_FALSE(cache.getShader("sepia", Fresh::Yes));
    cache.init();
    EXPECT_EQ(cache.buildCount(), 21u);  // the two fresh ones; init found the table built
}

TEST(ShaderCacheTest, EveryProgramNamesItsFilesAndUniforms) {
    ShaderCache cache;
    cache.init();
    const struct {
        const char* name;
        const char* fragment;
        std::vector<std::string> uniforms;
    } cases[] = {
        {"hsl", "res/shader/hsl_shader.fsh", {"fhue", "saturation", "brightness"}},
        {"cutout", "res/shader/cut_out_shader.fsh", {"u_mask_texture", "u_mask_uv"}},
        {"gblur", "res/shader/gaussian_blur.fsh", {"iResolution"}},
        {"normal", "res/shader/normal_shader.fsh", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ShaderProgram* p = cache.getProgram(c.name);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->getVertexFile(), "res/shader/shader.vsh");
        EXPECT_EQ(p->getFragmentFile(), c.fragment);
        // The names are compared as a list, so their order counts too.
        EXPECT_EQ(p->getUniformNames(), c.uniforms);
    }
}

}  // namespace
