#pragma once
// The UI kit's official rank helpers (module guanpin_easy): the ladder's constants and the level
// icons and title images of the ladder, the guild's member screens and the result panels.

#include <cstdint>
#include <string>

#include "base/ref.h"
#include "base/value.h"
#include "uieasy/table.h"

namespace engine {
class Node;
}  // namespace engine

namespace uieasy {

struct GPConfig {
    int64_t BuyChallengeID = 10126;    // daily counter of challenge purchases
    int64_t ChallengeTimesID = 10125;  // daily counter of challenges
    std::string GPIconPath = "guanpin_yq/%s_alphatest.astc";
    std::string GPTextPath = "guanpin_yq/guanpin_%s.astc";
    int64_t JSInstanceId = 10091;  // the promotion battle
    int64_t TZInstanceId = 10092;  // the challenge battle and the official rank team
    int64_t MaxLevel = 15;
    // The official level that opens hero training (`openOfficial` of function 132); 99999
    // without one.
    int64_t OpenPYLevel = 99999;
};
// The constants; OpenPYLevel is read from the loaded tables on the first call and again after a
// reload (resetGuanpinConfig).
const GPConfig& getGPConfig();
void resetGuanpinConfig();

// The level clamped to 0..MaxLevel; anything that is no number counts 0.
int64_t clampGPLevel(const Value& level);
std::string gpLevelIconPath(const Value& level);
std::string gpLevelTextPath(const Value& level);

// A sprite of the clamped level's icon.
Ref<engine::Node> createGPLevelIcon(const Value& level);
// Loads the clamped level's icon into the image widget and gives it back; null for null.
engine::Node* loadGPLevelIcon(engine::Node* widget, const Value& level);
// A sprite of the clamped level's title image.
Ref<engine::Node> createGPLevelText(const Value& level);
// Loads the clamped level's title image into the image widget; nothing for null.
void loadGPLevelText(engine::Node* widget, const Value& level);

// The module's members in the table.
void addGuanpinEasy(Table& table);

}  // namespace uieasy
