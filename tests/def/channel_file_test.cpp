/*
 * Checks the reader that turns a small subset of XML property lists into a table of values. Most
 * tests hand text straight to parseChannelFile, with plist supplying the frame around the entries.
 * readChannelFile does the same for a file on disk and puts the path and byte position in front of
 * a parse error's message. Whatever falls outside the subset has to be refused with a position,
 * not skipped.
 */
#include "def/channel_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "case_folder.h"

namespace {

// The body goes inside the single top-level dict, so it must consist of key and value pairs. Text
// that has to break the frame itself is written out in full by the cases below.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

TEST(ChannelFile, ReadsEveryValueKindOfTheSubset) {
    auto r = app::parseChannelFile(plist(R"(
        <!-- the build's channel -->
        <key>chan</key> <string>test_channel</string>
        <key>chan_child</key><string/>
        <key>lan</key><string></string>
        <key>zone</key><string>a &lt;&amp;&gt; b</string>
        <key>fbi</key><integer>-3</integer>
        <key>ratio</key><real>1.5</real>
        <key>on</key><true/>
        <key>off</key><false/>
    )"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    const Value& v = *r;
    EXPECT_EQ(v.getString("chan"), "test_channel");
    // Both spellings of an empty string, the self-closing tag here and the open and close pair of
    // lan, give an empty text and not nil. The key is therefore present.
    EXPECT_EQ(v.get("chan_child"), Value(""));
    EXPECT_EQ(v.get("lan"), Value(""));
    EXPECT_EQ(v.getString("zone"), "a <&> b");
    EXPECT_EQ(v.get("fbi"), Value(-3));
    EXPECT_EQ(v.get("ratio"), Value(1.5));
    EXPECT_EQ(v.get("on"), Value(true));
    EXPECT_EQ(v.get("off"), Value(false));
    // Eight keys went in; the comment and the white space between elements add no entries.
    EXPECT_EQ(v.asTable().size(), 8u);
}

// The text starts with the three bytes of the UTF-8 byte order mark, which must be passed over
// before the declaration. One comment sits between a key and its value and must not break up the
// pair.
TEST(ChannelFile, TheDeclarationADoctypeAndCommentsMayAppear) {
    auto r = app::parseChannelFile(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"p.dtd\">\n<!-- a -->"
        "<plist version=\"1.0\"><!-- b --><dict><key>a</key><!-- c --><true/></dict></plist>\n"
        "<!-- d -->\n");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->get("a"), Value(true));
}

TEST(ChannelFile, ShippedFileNamesTheTestChannel) {
    auto r = app::readChannelFile(GAME_RES_DIR "/channel.plist");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->getString("chan"), "test_channel");
    EXPECT_EQ(r->getString("lan"), "en");
}

TEST(ChannelFile, AnythingOutsideTheSubsetIsAnErrorWithAPosition) {
    // A repeated key is an error, so neither value silently wins. An outside DOCTYPE is accepted
    // elsewhere, but it makes no further entities known: &nbsp; still fails after it, and a
    // DOCTYPE that declares its own entity is refused as well.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no plist", "<dict></dict>"},
        {"nested dict", plist("<key>a</key><dict></dict>")},
        {"array", plist("<key>a</key><array></array>")},
        {"duplicate key", plist("<key>a</key><true/><key>a</key><false/>")},
        {"key without value", plist("<key>a</key>")},
        {"value without key", plist("<string>x</string>")},
        {"real in integer", plist("<key>a</key><integer>1.5</integer>")},
        {"text in real", plist("<key>a</key><real>fast</real>")},
        {"unknown entity", plist("<key>a</key><string>&nbsp;</string>")},
        {"unterminated comment", plist("<!-- <key>a</key><true/>")},
        {"unclosed string", plist("<key>a</key><string>x</key>")},
        {"text after plist", plist("") + "<plist/>"},
        {"attributes on dict", "<plist><dict a=\"1\"></dict></plist>"},
        {"boolean with an end tag", plist("<key>a</key><true></true>")},
        {"comment inside a string", plist("<key>a</key><string>x<!-- c --></string>")},
        {"CDATA", plist("<key>a</key><string><![CDATA[x]]></string>")},
        {"processing instruction", plist("<?skip x?><key>a</key><true/>")},
        {"entity declared in the DOCTYPE",
         "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><dict><key>a</key><string>&e;</string>"
         "</dict></plist>"},
        {"unknown entity after an outside DOCTYPE",
         "<!DOCTYPE plist SYSTEM \"p.dtd\"><plist><dict><key>a</key><string>&nbsp;</string>"
         "</dict></plist>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = app::parseChannelFile(c.text);
        // ASSERT stops at the first text that is wrongly accepted, because error() is meaningful
        // only on a failed result.
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().hasPosition());
        // The position may equal the size, since input can end too early. For the empty text this
        // leaves 0 as the sole valid position.
        EXPECT_LE(r.error().position, c.text.size());
    }
    auto missing = app::readChannelFile(GAME_RES_DIR "/no_such.plist");
    EXPECT_FALSE(missing.ok());
}

TEST(ChannelFile, AFileErrorNamesTheFileAndTheBytePosition) {
    // A nested dict, which the parser refuses, so the file can be read but not parsed.
    const std::string text = plist("<key>a</key><dict></dict>");
    const std::string path = (test::caseFolder("channel") / "channel.plist").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode keeps line ends unchanged, so byte positions on disk
    // match those in the text.
    std::ofstream(path, std::ios::binary) << text;
    // Parsing the same text in memory supplies the expected position and message, so the test does
    // not fix either by hand and checks only how the path is joined to them.
    auto parsed = app::parseChannelFile(text);
    ASSERT_FALSE(parsed.ok());
    auto r = app::readChannelFile(path);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, path + ": byte " + std::to_string(parsed.error().position) + ": " +
                                     parsed.error().message);
}

}  // namespace
