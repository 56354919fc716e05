/*
 * Walks a Value depth first and appends its MessagePack bytes to a single string. write chooses
 * the form by kind, and table calls it back for each key and element with a depth one greater,
 * which bounds the recursion. A container's count stands before its contents, so it must equal the
 * number of entries that follow.
 */
#include "base/msgpack.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

class Writer {
public:
    // Keeps a reference, so the string must outlive the writer.
    explicit Writer(std::string& out) : out_(out) {}

    void write(const Value& v, size_t depth) {
        switch (v.kind()) {
            case ValueKind::Boolean:
                byte(v.asBool() ? 0xc3 : 0xc2);
                return;
            case ValueKind::Integer:
                integer(v.asInt());
                return;
            case ValueKind::Real:
                real(v.asNumber());
                return;
            case ValueKind::String:
                string(v.asString());
                return;
            case ValueKind::Table:
                table(v.asTable(), depth);
                return;
            // One nil byte still fills the place of an element that has no form of its own, which
            // keeps the container's count true.
            default:
                byte(0xc0);
                return;
        }
    }

private:
    static bool writableKey(const Value& k) { return k.isString() || k.isNumber(); }

    void byte(unsigned b) { out_.push_back(static_cast<char>(b)); }
    // Big-endian, as the format wants.
    template <class T>
    void big(T v) {
        // The highest byte goes first: a uint16_t 0x012c gives 01, then 2c. The shift must be
        // signed, or the test for >= 0 would never end the loop.
        for (int shift = (sizeof(T) - 1) * 8; shift >= 0; shift -= 8)
            byte(static_cast<unsigned>((static_cast<uint64_t>(v) >> shift) & 0xff));
    }

    // A type byte fixes the width of what follows: 127 is the single byte 7f, 200 is cc c8, 300 is
    // cd 01 2c and -200 is d1 ff 38.
    void integer(int64_t i) {
        if (i >= 0) {
            const auto u = static_cast<uint64_t>(i);
            if (u < 0x80) {
                byte(static_cast<unsigned>(u));
            } else if (u <= 0xff) {
                byte(0xcc);
                big(static_cast<uint8_t>(u));
            } else if (u <= 0xffff) {
                byte(0xcd);
                big(static_cast<uint16_t>(u));
            } else if (u <= 0xffffffff) {
                byte(0xce);
                big(static_cast<uint32_t>(u));
            } else {
                byte(0xcf);
                big(u);
            }
        } else if (i >= -32) {
            // From -32 to -1 the two's complement byte is the whole encoding: -1 is ff and -32 is
            // e0.
            byte(static_cast<unsigned>(static_cast<uint8_t>(static_cast<int8_t>(i))));
        } else if (i >= std::numeric_limits<int8_t>::min()) {
            byte(0xd0);
            big(static_cast<uint8_t>(static_cast<int8_t>(i)));
        } else if (i >= std::numeric_limits<int16_t>::min()) {
            byte(0xd1);
            big(static_cast<uint16_t>(static_cast<int16_t>(i)));
        } else if (i >= std::numeric_limits<int32_t>::min()) {
            byte(0xd2);
            big(static_cast<uint32_t>(static_cast<int32_t>(i)));
        } else {
            byte(0xd3);
            big(static_cast<uint64_t>(i));
        }
    }

    void real(double d) {
        byte(0xcb);
        // Copies the bits, so 3.0 stays a real and is not shortened to an integer.
        big(std::bit_cast<uint64_t>(d));
    }

    void string(std::string_view s) {
        const size_t n = s.size();
        if (n < 32) {
            // The length, counted in bytes, sits in the low five bits: "abc" starts with a3.
            byte(0xa0 | static_cast<unsigned>(n));
        } else if (n <= 0xff) {
            byte(0xd9);
            big(static_cast<uint8_t>(n));
        } else if (n <= 0xffff) {
            byte(0xda);
            big(static_cast<uint16_t>(n));
        } else {
            byte(0xdb);
            big(static_cast<uint32_t>(n));
        }
        out_.append(s);
    }

    // fixarray / fixmap below 16 entries, else the 16- or 32-bit count.
    void header(size_t n, unsigned fix, unsigned c16, unsigned c32) {
        if (n < 16) {
            // The count sits in the low four bits: an array of three starts with 93, a map of two
            // with 82.
            byte(fix | static_cast<unsigned>(n));
        } else if (n <= 0xffff) {
            byte(c16);
            big(static_cast<uint16_t>(n));
        } else {
            byte(c32);
            big(static_cast<uint32_t>(n));
        }
    }

    void table(const Table& t, size_t depth) {
        // The root table has depth 0, so 1024 nested tables pass and the next one throws.
        if (depth >= kMsgpackMaxDepth)
            throw ValueKindError("msgpack encode: nesting too deep (a cycle?)");
        if (t.isSequence()) {
            header(t.length(), 0x90, 0xdc, 0xdd);
            t.forEachIndex([&](int64_t, const Value& v) { write(v, depth + 1); });
            return;
        }
        // Counts first with the same test that the writing pass uses. If the two differed, a
        // reader would take the bytes after the map as part of it, or the map's last entries as
        // what follows it.
        size_t n = 0;
        t.forEach([&](const Value& k, const Value&) { n += writableKey(k); });
        header(n, 0x80, 0xde, 0xdf);
        t.forEach([&](const Value& k, const Value& v) {
            if (!writableKey(k)) return;
            write(k, depth + 1);
            write(v, depth + 1);
        });
    }

    std::string& out_;
};

}  // namespace

std::string msgpackEncode(const Value& v) {
    std::string out;
    Writer(out).write(v, 0);
    return out;
}
