#pragma once
// Dotted version texts of the content and the application ("1.0.12"): their comparison and the
// form a version text from outside must have before it enters an address or a folder name.

#include <string_view>

// True when a is newer than b. Both are split at "."; components 1 to 4 are compared as numbers
// in turn, a component missing on either side (or not a number) passes on to the next, and the
// first pair of different numbers decides. A fifth component is never compared.
bool isVersionNewer(std::string_view a, std::string_view b);

// True for digits with up to three further ".digits" ("1", "1.0.2", "1.2.3.4"), each component
// at most nine digits.
bool isVersionText(std::string_view text);
