/*
 * Turns a channel property list into a flat table of keys and values, or into one error with a
 * byte position. Expat gets the whole text in a single call and reports tags and text to handlers
 * that drive a small state machine. Expat has already matched the tags, so the handlers check only
 * order and content. Keys and values alternate: a closed <key> is parked until the next element
 * closes, and then the pair goes into the table. The first error ends the parse and is the one
 * returned.
 */
#include "def/channel_file.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "base/file.h"
#include "base/number.h"

namespace app {

namespace {

// Expat reads the XML (well-formedness, entities, comments, the declaration and the DOCTYPE);
// this reader keeps the subset on top of its events: the element structure, the value kinds,
// no attributes but on <plist>, no nested content, and every error at a byte offset.
class PlistReader {
public:
    // The text is viewed, not copied, so it has to outlive the reader. Naming "UTF-8" here
    // overrides the encoding in the XML declaration.
    explicit PlistReader(std::string_view text) : s_(text), parser_(XML_ParserCreate("UTF-8")) {
        XML_Parser p = parser_.get();
        // The parser keeps this address for its callbacks, so the reader must not be moved before
        // read() has finished.
        XML_SetUserData(p, this);
        XML_SetElementHandler(
            p,
            [](void* self, const XML_Char* name, const XML_Char** attributes) {
                static_cast<PlistReader*>(self)->start(name, attributes);
            },
            [](void* self, const XML_Char* name) { static_cast<PlistReader*>(self)->end(name); });
        XML_SetCharacterDataHandler(p, [](void* self, const XML_Char* text, int length) {
            static_cast<PlistReader*>(self)->characters(
                std::string_view(text, static_cast<size_t>(length)));
        });
        // Inside a text element a comment would split the text into two runs that characters()
        // would join unnoticed. Between elements comments are let through.
        XML_SetCommentHandler(p, [](void* self, const XML_Char*) {
            auto* r = static_cast<PlistReader*>(self);
            if (r->state_ == State::Text) r->fail("a comment inside <" + r->element_ + ">");
        });
        XML_SetStartCdataSectionHandler(p, [](void* self) {
            static_cast<PlistReader*>(self)->fail("unsupported CDATA section");
        });
        XML_SetProcessingInstructionHandler(p, [](void* self, const XML_Char*, const XML_Char*) {
            static_cast<PlistReader*>(self)->fail("unsupported processing instruction");
        });
        XML_SetStartDoctypeDeclHandler(
            p, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int internal) {
                if (internal) static_cast<PlistReader*>(self)->fail("unsupported DOCTYPE subset");
            });
        // With a DOCTYPE naming an outside definition, Expat skips entities it does not know.
        XML_SetSkippedEntityHandler(p, [](void* self, const XML_Char*, int) {
            static_cast<PlistReader*>(self)->fail("unknown entity");
        });
    }

    Result<Value> read() {
        if (!parser_) return Error::at(0, "out of memory");
        // XML_Parse takes its length as an int, so a larger size would not survive the cast below.
        if (s_.size() > static_cast<size_t>(INT_MAX)) return Error::at(0, "channel file too large");
        XML_Status status = XML_Parse(parser_.get(), s_.data(), static_cast<int>(s_.size()), 1);
        // This goes before the status check: after fail() Expat reports only that parsing was
        // aborted, while err_ holds the reason.
        if (err_) return *err_;
        if (status != XML_STATUS_OK) {
            return Error::at(offset(), XML_ErrorString(XML_GetErrorCode(parser_.get())));
        }
        if (state_ != State::Done) return Error::at(s_.size(), "malformed channel file");
        return out_;
    }

private:
    // Where the reader is: before <plist>, inside it before and after the <dict>, inside the
    // <dict>, inside a text element (<key>, <string>, <integer>, <real>) or a boolean, or past
    // </plist>.
    enum class State { Top, Plist, Dict, Text, Flag, AfterDict, Done };

    struct ParserFree {
        void operator()(XML_Parser p) const { XML_ParserFree(p); }
    };

    // Expat gives a negative index when it has no current event. The text goes in as one buffer,
    // so the index is also a position in s_.
    size_t offset() const {
        XML_Index at = XML_GetCurrentByteIndex(parser_.get());
        return at < 0 ? 0 : std::min(static_cast<size_t>(at), s_.size());
    }
    void fail(std::string msg) { failAt(offset(), std::move(msg)); }
    void failAt(size_t at, std::string msg) {
        // Expat can still deliver a callback after XML_StopParser, such as the end of an empty
        // element. The first error must survive that, and start(), end() and characters() return
        // early for the same reason.
        if (err_) return;
        err_ = Error::at(at, std::move(msg));
        XML_StopParser(parser_.get(), XML_FALSE);
    }
    // The current start tag was written as <name/>.
    bool emptyTag() const {
        // Expat reports <true/> and <true></true> through the same callbacks, so the source bytes
        // decide. For <true/> at byte 40 the count is 7 and s_[45] is '/'; for <true> the count is
        // 6 and s_[44] is 'e'.
        size_t at = offset();
        int count = XML_GetCurrentByteCount(parser_.get());
        return count >= 2 && at + static_cast<size_t>(count) <= s_.size() &&
               s_[at + static_cast<size_t>(count) - 2] == '/';
    }

    void start(std::string_view name, const XML_Char** attributes) {
        if (err_) return;
        const bool hasAttributes = attributes[0] != nullptr;
        if (hasAttributes && !(name == "plist" && state_ == State::Top)) {
            return fail("unexpected attributes on <" + std::string(name) + ">");
        }
        switch (state_) {
            case State::Top:
                if (name != "plist" || emptyTag()) return fail("expected <plist>");
                state_ = State::Plist;
                return;
            case State::Plist:
                // <dict/> is refused, while <dict></dict> passes and gives an empty table.
                if (name != "dict" || emptyTag()) return fail("expected <dict>");
                state_ = State::Dict;
                return;
            case State::Dict:
                break;
            case State::AfterDict:
                return fail("expected </plist>");
            default:
                return fail("unexpected <" + std::string(name) + "> inside <" + element_ + ">");
        }
        element_ = std::string(name);
        // Kept for endElement(), because offset() points at the closing tag by then.
        elementStart_ = offset();
        text_.clear();
        if (!key_) {
            if (name != "key") return fail("expected <key>");
            state_ = State::Text;
            return;
        }
        if (name == "true" || name == "false") {
            if (!emptyTag()) return fail("expected <" + std::string(name) + "/>");
            state_ = State::Flag;
            return;
        }
        if (name == "string" || name == "integer" || name == "real") {
            state_ = State::Text;
            return;
        }
        fail("unsupported value (the channel file holds texts, numbers and booleans)");
    }

    void end(std::string_view name) {
        if (err_) return;
        switch (state_) {
            case State::Text:
            case State::Flag:
                return endElement();
            case State::Dict:
                if (key_) return fail("key \"" + *key_ + "\" without a value");
                state_ = State::AfterDict;
                return;
            case State::AfterDict:
                state_ = State::Done;
                return;
            // <plist></plist> ends up here, since no <dict> has moved the state on from Plist.
            default:
                fail("unexpected </" + std::string(name) + ">");
        }
    }

    void endElement() {
        state_ = State::Dict;
        if (!key_) {
            // Tested as the key closes, before its value is read, so a repeated key cannot
            // overwrite the earlier value.
            if (out_.asTable().has(Value(text_))) {
                return failAt(elementStart_, "duplicate key \"" + text_ + "\"");
            }
            key_ = std::move(text_);
            return;
        }
        Value v;
        if (element_ == "true" || element_ == "false") {
            v = Value(element_ == "true");
        } else if (element_ == "string") {
            v = Value(text_);
        } else {
            std::optional<Value> n = parseFiniteNumber(text_);
            // <real> keeps whichever number kind the parse returns; only <integer> insists on an
            // integer.
            if (!n || (element_ == "integer" && !n->isInt())) {
                return failAt(elementStart_, "not a number in <" + element_ + ">");
            }
            v = *n;
        }
        out_.set(*key_, std::move(v));
        key_.reset();
    }

    void characters(std::string_view text) {
        if (err_) return;
        if (state_ == State::Text) {
            // Expat may hand over one text in several pieces, for instance around an entity or a
            // line break, so they are appended.
            text_.append(text);
            return;
        }
        // Outside text elements only the whitespace that lays out the file is accepted.
        if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) fail("unexpected text");
    }

    std::string_view s_;
    std::unique_ptr<XML_ParserStruct, ParserFree> parser_;
    State state_ = State::Top;
    std::string element_;  // the open element inside the <dict>
    size_t elementStart_ = 0;
    std::string text_;
    std::optional<std::string> key_;  // a key that waits for its value
    Value out_ = makeTable();
    std::optional<Error> err_;
};

}  // namespace

Result<Value> parseChannelFile(std::string_view text) {
    return PlistReader(text).read();
}

Result<Value> readChannelFile(const std::string& path) {
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes) return bytes.error();
    Result<Value> r = parseChannelFile(*bytes);
    if (!r) {
        Error e = r.error();
        const std::string at = e.hasPosition() ? ": byte " + std::to_string(e.position) : "";
        // The message becomes, for example, "res/channel.plist: byte 57: expected <key>". The
        // position stays in the error as well.
        e.message = path + at + ": " + e.message;
        return e;
    }
    return r;
}

}  // namespace app
