/*
 * Signs records with a salted double MD5 and converts bytes to and from Base64 text. For a
 * signature, signText joins the record's values, md5Hex hashes the text, and signMD5 hashes that
 * digest again with the salt appended. The Base64 pair is independent of the signing, and no
 * function keeps state between calls.
 */
#include "net/encrpyt.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "base/json.h"
#include "base/value_order.h"

namespace encrpyt {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The key serves the error text only, so member names never enter the signed text. A nested table
// adds nothing, and a kind without a case throws.
void appendSignValue(std::string& out, const Value& key, const Value& v) {
    switch (v.kind()) {
        case ValueKind::String:
        case ValueKind::Integer:
        case ValueKind::Real:
            out += signedValueText(v);
            return;
        case ValueKind::Table:
            return;
        default:
            throw ValueKindError("signMD5: member " + key.describe() + " holds a " + v.kindName() +
                                 ", which has no signed form");
    }
}

}  // namespace

std::string signedValueText(const Value& v) {
    if (v.isString()) return std::string(v.asString());
    if (!v.isNumber())
        throw ValueKindError(std::string("signedValueText: a ") + v.kindName() +
                             " has no signed form");
    // The server signs what it decodes from the wire: a number signs as the writer sends it
    // (integers in full, reals in 14 significant digits).
    return jsonNumberText(v);
}

std::string md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // EVP_Digest returns 1 on success and sets size to 16 for MD5, which gives 32 hex characters.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("md5Hex: the MD5 digest is not available");
    }
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0F];
    }
    return out;
}

// A record that is not a table gives an empty text. Values are joined without separators, so the
// order from sortedKeys decides the result.
std::string signText(const Value& record) {
    std::string joined;
    if (const Table* t = record.tablePtr()) {
        for (const Value& key : sortedKeys(*t))
            appendSignValue(joined, key, t->get(key));
    }
    std::string out;
    out.reserve(joined.size());
    for (size_t i = 0; i < joined.size(); ++i) {
        // Each "{}" becomes "[]", even when the braces come from two adjacent values: "{{}}" turns
        // into "{[]}". The length stays the same.
        if (joined[i] == '{' && i + 1 < joined.size() && joined[i + 1] == '}') {
            out += "[]";
            ++i;
        } else {
            out += joined[i];
        }
    }
    return out;
}

std::string signMD5(const Value& record, std::string_view salt) {
    // The second hash covers the lowercase hex text followed by the salt, not the raw digest
    // bytes.
    std::string first = md5Hex(signText(record));
    first += salt;
    return md5Hex(first);
}

std::string base64encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Without the unsigned casts, bytes from 0x80 up could sign-extend and spoil the
        // neighbouring bits.
        uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One leftover byte gives two characters and "==", two give three and "=": "M" becomes "TQ==",
    // "Ma" becomes "TWE=".
    if (rest > 0) {
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        int v = base64Value(static_cast<unsigned char>(ch));
        // Padding, line breaks and other characters outside the alphabet are skipped without an
        // error.
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        // At most 6 bits wait between rounds, so one character completes at most one byte. For
        // "TQ==", 19 and 16 make 1232 with 12 bits; shifting right by 4 gives 77, "M", and the
        // last 4 bits are dropped.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace encrpyt
