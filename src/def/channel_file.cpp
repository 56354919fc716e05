#include "def/channel_file.h"

#include <optional>

#include "base/file.h"
#include "base/number.h"

namespace app {

namespace {

class PlistReader {
public:
    explicit PlistReader(std::string_view text) : s_(text) {}

    Result<Value> read() {
        skipProlog();
        if (err_ || !expectTag("plist", Open)) return fail();
        if (!expectTag("dict", Open)) return fail();
        Value out = makeTable();
        while (!err_) {
            skipSpace();
            if (peekTag("/dict")) break;
            std::optional<std::string> key = textElement("key");
            if (!key) return fail();
            if (out.asTable().has(Value(*key))) {
                return Error::at(pos_, "duplicate key \"" + *key + "\"");
            }
            Value v = value();
            if (err_) return fail();
            out.set(*key, std::move(v));
        }
        if (!expectTag("dict", Close) || !expectTag("plist", Close)) return fail();
        skipSpace();
        if (pos_ != s_.size()) return Error::at(pos_, "text after </plist>");
        return out;
    }

private:
    enum TagKind { Open, Close, Empty };

    Error fail() { return err_ ? *err_ : Error::at(pos_, "malformed channel file"); }
    void setError(std::string msg) {
        if (!err_) err_ = Error::at(pos_, std::move(msg));
    }

    void skipSpace() {
        for (;;) {
            while (pos_ < s_.size() &&
                   (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
                ++pos_;
            if (s_.substr(pos_, 4) != "<!--") return;
            size_t end = s_.find("-->", pos_ + 4);
            if (end == std::string_view::npos) {
                setError("unterminated comment");
                pos_ = s_.size();
                return;
            }
            pos_ = end + 3;
        }
    }

    // The XML declaration and a DOCTYPE line, both optional.
    void skipProlog() {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        skipSpace();
        if (s_.substr(pos_, 5) == "<?xml") skipPast("?>");
        skipSpace();
        if (s_.substr(pos_, 9) == "<!DOCTYPE") skipPast(">");
    }
    void skipPast(std::string_view end) {
        size_t e = s_.find(end, pos_);
        if (e == std::string_view::npos) {
            setError("unterminated declaration");
            pos_ = s_.size();
        } else {
            pos_ = e + end.size();
        }
    }

    bool peekTag(std::string_view name) const {
        std::string_view rest = s_.substr(pos_);
        return rest.size() > name.size() + 1 && rest[0] == '<' &&
               rest.substr(1, name.size()) == name &&
               (rest[name.size() + 1] == '>' || rest[name.size() + 1] == '/' ||
                rest[name.size() + 1] == ' ');
    }

    // Reads one tag; attributes are accepted on an opening <plist> only.
    std::optional<std::pair<std::string, TagKind>> tag() {
        skipSpace();
        if (err_) return std::nullopt;
        if (pos_ >= s_.size() || s_[pos_] != '<') {
            setError("expected a tag");
            return std::nullopt;
        }
        size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) {
            setError("unterminated tag");
            return std::nullopt;
        }
        std::string_view body = s_.substr(pos_ + 1, end - pos_ - 1);
        TagKind kind = Open;
        if (!body.empty() && body.front() == '/') {
            kind = Close;
            body.remove_prefix(1);
        } else if (!body.empty() && body.back() == '/') {
            kind = Empty;
            body.remove_suffix(1);
        }
        size_t nameEnd = body.find(' ');
        std::string name(body.substr(0, nameEnd));
        if (nameEnd != std::string_view::npos && !(name == "plist" && kind == Open)) {
            setError("unexpected attributes on <" + name + ">");
            return std::nullopt;
        }
        pos_ = end + 1;
        return std::pair{name, kind};
    }

    bool expectTag(std::string_view name, TagKind kind) {
        size_t at = pos_;
        auto t = tag();
        if (!t) return false;
        if (t->first != name || t->second != kind) {
            pos_ = at;
            setError(std::string("expected <") + (kind == Close ? "/" : "") + std::string(name) +
                     ">");
            return false;
        }
        return true;
    }

    // The decoded text up to the next '<'.
    std::optional<std::string> text() {
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '<') {
            char c = s_[pos_];
            if (c != '&') {
                out.push_back(c);
                ++pos_;
                continue;
            }
            size_t semi = s_.find(';', pos_);
            std::string_view ent =
                semi == std::string_view::npos ? "" : s_.substr(pos_ + 1, semi - pos_ - 1);
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
            bool known = false;
            for (const auto& [n, ch] : kEntities) {
                if (ent == n) {
                    out.push_back(ch);
                    known = true;
                }
            }
            if (!known) {
                setError("unknown entity");
                return std::nullopt;
            }
            pos_ = semi + 1;
        }
        return out;
    }

    std::optional<std::string> textElement(std::string_view name) {
        auto t = tag();
        if (!t) return std::nullopt;
        if (t->first != name) {
            setError("expected <" + std::string(name) + ">");
            return std::nullopt;
        }
        if (t->second == Empty) return std::string();
        if (t->second != Open) {
            setError("expected <" + std::string(name) + ">");
            return std::nullopt;
        }
        std::optional<std::string> body = text();
        if (!body || !expectTag(name, Close)) return std::nullopt;
        return body;
    }

    Value value() {
        skipSpace();
        size_t at = pos_;
        if (peekTag("true")) {
            return expectTag("true", Empty) ? Value(true) : Value();
        }
        if (peekTag("false")) {
            return expectTag("false", Empty) ? Value(false) : Value();
        }
        if (peekTag("string")) {
            std::optional<std::string> t = textElement("string");
            return t ? Value(*t) : Value();
        }
        for (std::string_view kind : {"integer", "real"}) {
            if (!peekTag(kind)) continue;
            std::optional<std::string> t = textElement(kind);
            if (!t) return {};
            std::optional<Value> n = parseFiniteNumber(*t);
            if (!n || (kind == "integer" && !n->isInt())) {
                pos_ = at;
                setError("not a number in <" + std::string(kind) + ">");
                return {};
            }
            return *n;
        }
        setError("unsupported value (the channel file holds texts, numbers and booleans)");
        return {};
    }

    std::string_view s_;
    size_t pos_ = 0;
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
        e.message = path + at + ": " + e.message;
        return e;
    }
    return r;
}

}  // namespace app
