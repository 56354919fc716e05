#pragma once
// encrpyt: the signature that the game server checks on account posts and WebSocket openings,
// and standard Base64 (RFC 4648) for the passwords that the login screens send.

#include <string>
#include <string_view>

#include "base/value.h"

namespace encrpyt {

// MD5 (RFC 1321) of the bytes, as 32 lower-case hexadecimal characters.
std::string md5Hex(std::string_view bytes);

// The text that a record's signature hashes: the values of its members in sorted key order
// (numbers ascending, then texts in byte order), lists and records skipped, joined without
// separators, with every "{}" of the joined text written "[]". Numbers take the text the JSON
// writer sends (jsonNumberText). A signed record holds only texts, numbers, lists and records;
// any other member kind throws ValueKindError.
std::string signText(const Value& record);

// The text a text or number member contributes: a text unchanged, a number as the JSON writer
// sends it, so the server's check over the decoded record signs the same text. Other kinds throw
// ValueKindError.
std::string signedValueText(const Value& v);

// The signature: md5Hex(md5Hex(signText(record)) + salt). The salt is the build's shared secret
// (32 hexadecimal characters), taken as given, upper-case letters included.
std::string signMD5(const Value& record, std::string_view salt);

// Base64 with the standard alphabet; the last group is filled with "=".
std::string base64encode(std::string_view bytes);
// Characters outside the alphabet and "=" are ignored (spaces, line breaks); "=" gives no bits;
// trailing bits that do not fill a byte are dropped.
std::string base64decode(std::string_view text);

}  // namespace encrpyt
