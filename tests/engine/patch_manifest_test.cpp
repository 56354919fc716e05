// The patch manifest's reading and its path rules, the digest and the signature check.

#include "engine/patch_manifest.h"

#include <gtest/gtest.h>

#include <string>

#include "patch_sign.h"

namespace {

// The digest test checks that this is the SHA-256 of the four-byte text "test", which is why
// manifestWith gives the asset a size of 4.
constexpr const char* kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

std::string manifestWith(const std::string& path) {
    return R"({"version": "1.0.1", "appVersion": "1.0.0", "assets": {")" + path +
           R"(": {"sha256": ")" + kDigest + R"(", "size": 4}}})";
}

TEST(PatchManifest, AManifestWithAnyUnsafePathIsRefusedWhole) {
    struct Case {
        std::string path;
        bool accepted;
    };
    // A path is refused if it is absolute, has an empty, "." or ".." part, or holds a backslash or
    // a zero byte. The manifest's own name, its signature's name and the .staging folder are
    // reserved at the root only: "project.manifest" is refused but "res/project.manifest" passes.
    // Spaces are allowed.
    const Case cases[] = {
        {"res/config/data/string_map.json", true},
        {"res/a b.txt", true},
        {"../x", false},
        {"res/../../x", false},
        {"/abs", false},
        {"./res/x", false},
        {"res//x", false},
        {"res/x/", false},
        {"res\\\\x", false},
        {"res/\\u0000x", false},
        {".staging/1.0.1/x", false},
        {"project.manifest", false},
        {"project.manifest.sig", false},
        {"res/project.manifest", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Result<engine::PatchManifest> m = engine::readPatchManifest(manifestWith(c.path));
        // The message is read only from a failed result, so a path that was wrongly accepted
        // prints an empty text after its trace.
        EXPECT_EQ(m.ok(), c.accepted) << (m ? "" : m.error().message);
    }
}

TEST(PatchManifest, TheVersionAndEachAssetMustHaveTheirForm) {
    // The sixth text names "assets" twice, as a list and then as a number. Neither is an object,
    // so it is refused whichever of the two the JSON reader keeps. The size cases show that a
    // negative or fractional size fails even beside a well-formed digest.
    const char* refused[] = {
        "not json",
        "[]",
        R"({"appVersion": "1.0.0"})",
        R"({"version": 2})",
        R"({"version": "1.0/../2"})",
        R"({"version": "1.0.1", "assets": []  , "x": 1, "assets2": 1, "assets": 5})",
        R"({"version": "1.0.1", "assets": {"a": {"sha256": "ABC", "size": 1}}})",
        R"({"version": "1.0.1", "assets": {"a": {"sha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "size": -1}}})",
        R"({"version": "1.0.1", "assets": {"a": {"sha256": "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "size": 1.5}}})",
        R"({"version": "1.0.1", "assets": {"a": "x"}})",
    };
    for (const char* text : refused)
        EXPECT_FALSE(engine::readPatchManifest(text).ok()) << text;
    Result<engine::PatchManifest> good =
        engine::readPatchManifest(R"({"version": "1.0.1", "appVersion": "1.0.0", "assets": {}})");
    // This must stop the test on failure, since the next lines read through the result.
    ASSERT_TRUE(good);
    EXPECT_EQ(good->version, "1.0.1");
    EXPECT_EQ(good->appVersion, "1.0.0");
    EXPECT_TRUE(good->assets.empty());
}

TEST(PatchManifest, TheDigestIsLowerCaseHexOfSha256) {
    EXPECT_EQ(engine::sha256Hex("test"), kDigest);
    EXPECT_EQ(engine::sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(PatchManifest, Base64ReadsBackWhatItWroteAndRefusesOtherTexts) {
    // Lengths 0 to 3 go through both kinds of padding and none. The last text needs its explicit
    // length of 3, because it starts with a zero byte and would otherwise be taken as empty.
    for (std::string bytes : {std::string(""), std::string("a"), std::string("ab"),
                              std::string("abc"), std::string("\0\xff\x10", 3)}) {
        const std::string text = engine::base64Encode(bytes);
        // Empty bytes are encoded but not read back, since the decoder refuses an empty text, as
        // the list below shows.
        if (bytes.empty()) continue;
        EXPECT_EQ(engine::base64Decode(text), bytes) << text;
    }
    // These are an empty text, a length that is not a multiple of four, a character outside the
    // alphabet, and a space inside the text.
    for (const char* bad : {"", "abc", "ab$=", "a b="})
        EXPECT_FALSE(engine::base64Decode(bad)) << bad;
}

TEST(PatchManifest, OnlyTheRightKeysSignatureOverTheExactBytesHolds) {
    const patchsign::Key key = patchsign::makeKey();
    const patchsign::Key other = patchsign::makeKey();
    const std::string message = manifestWith("res/x.txt");
    const std::string signature = patchsign::sign(key, message);
    // A line break after the signature is tolerated, as a signature file may end with one. The
    // cases below must fail, so this passing call shows that the key, message and signature they
    // start from are good.
    EXPECT_TRUE(engine::verifyPatchSignature(message, signature + "\n", key.publicBase64));
    struct Case {
        const char* what;
        std::string message, signature, key;
    };
    // Most cases change a single argument of the good call. "abcd" is well-formed Base64 for three
    // bytes, so those cases are refused for what it decodes to and not for its spelling.
    const Case cases[] = {
        {"another key", message, signature, other.publicBase64},
        {"bytes changed after signing", message + " ", signature, key.publicBase64},
        {"signed by another key", message, patchsign::sign(other, message), key.publicBase64},
        {"no signature", message, "", key.publicBase64},
        {"a malformed signature", message, "abcd", key.publicBase64},
        {"a malformed key", message, signature, "abcd"},
        {"no key", message, signature, ""},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(engine::verifyPatchSignature(c.message, c.signature, c.key)) << c.what;
}

}  // namespace
