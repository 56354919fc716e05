#pragma once
// The hero handbook's data rules, free of nodes: the heroes of each tab (kept per load of the
// design tables), the name's blank, the fragment progress towards the next star step and the
// hero's weapon.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace handbook_data {

// A hero without a star-1 qualification counts as 14.
inline constexpr int64_t kDefaultQualification = 14;

// The heroes of the tab (0: every one; else the star-1 qualification), ascending: the handbook
// rows with `isOpen` 1 or 2.
std::vector<int64_t> tabHeroes(const Value& handbook, int64_t qualification,
                               const std::function<Value(int64_t)>& starOneQualification);

// The tab lists, worked out on first use and kept until the handbook table is loaded again.
const std::vector<int64_t>& cachedTabHeroes(
    int64_t qualification, const std::function<Value(int64_t)>& starOneQualification);
// Drops the kept lists (reload, tests).
void resetTabCache();

// A name of exactly six bytes gets a blank between its first and last three bytes.
std::string spacedName(std::string name);

struct FragmentProgress {
    bool atMaxStar = false;
    double held = 0;
    double cost = 0;
    double percent = 0;  // held / cost x 100, at most 100; 0 without a cost
};
// The owned hero's star and step (nothing: star 1, step 0); the next step is capped at the star's
// `maxStarStep`; starAttr is the hero's `card_star_attr` of its qualification and classes
// (star -> step -> row).
FragmentProgress fragmentProgress(std::optional<std::pair<int64_t, int64_t>> starAndStep,
                                  const Value& starAttr, double held, int64_t maxStar);

// The weapon of the hero: the lowest weapon id (1-based in the sequence) whose row is not hidden
// and names the hero; nothing without one.
std::optional<int64_t> heroWeapon(const Value& weapons, int64_t heroId);

}  // namespace handbook_data
