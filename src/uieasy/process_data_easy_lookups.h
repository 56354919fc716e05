#pragma once
// The UI kit's data lookups (members of module process_data_easy): the wire and display forms of
// free texts, the avatar split, the order of heroes in a team, skill costs and limits, talent and
// attribute texts, owned frames, time-limited gifts, and hero, item and fragment lookups. They
// answer at once from the design tables and the player's data through the screen host, with a
// neutral value for anything missing.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"
#include "uieasy/table.h"

namespace uieasy {

// Free text travels with "a" appended so that the reply's number conversion leaves it a text;
// a key of `trans_string` travels unmarked. getRealMemo gives the display form.
std::string processMemo(const Value& text);
std::string getRealMemo(const Value& text);
// A guild's stored declaration as shown: "" for none, "0" or ""; the text of a string key; else
// the text without the marker letter added for the wire.
std::string getGuildNotice(const Value& text);
// True for no text, "" or blanks only.
bool isStringAllSpaceOrEmpty(const Value& text);

// The hero card id, the frame id, and for a skin picture the skin item id.
struct AvatarSplit {
    Value cardId;
    Value frameId;
    Value skinItemId;
};
std::optional<AvatarSplit> getAvatarSeprateId(const Value& avatarId);

// game::RETURN_CODE: 1 when a key of old is missing, false or changed in new; else 0 when new has
// a key that old lacks; else -1.
int64_t compareDataSingleDeep(const Value& oldRecord, const Value& newRecord);

// The team order of two card ids: true when a stands before b. Heroes with a card row before
// those without, those with an attack range before those without, the smaller range first, and
// then the larger card id, so the order is a strict weak ordering.
bool sortHerosInTeamByCardId(const Value& a, const Value& b);

// The attribute's name text and the value written as the attribute shows it; nothing for an
// unknown attribute type. With a value type (2 a percentage) the value is written by that type.
std::optional<std::pair<std::string, std::string>> getAttrNameAndValue(
    const Value& attrTypeId, const Value& value, const Value& valueType = Value());

// Silver to raise a skill of the slot from the level; nothing for another slot or no level.
std::optional<double> getSkillLevelUpCost(const Value& slot, const Value& level);
// The hero level less the slot's offset of HERO_MAX_SKILL_CLEVEL; 1 when that is not above 0.
double getSkillMaxLevel(const Value& slot, const Value& heroLevel);

// The `card_masteries` row of the card's talent at index (1); nil when any part is missing.
Value getTalentCfg(const Value& cardId, const Value& index = Value());
std::string getTalentDetailByCfg(const Value& row);

// The head frames the player may wear (the frame record and VIP level through the host).
Value getOwnFrames();
// Gift id -> its indexes on offer, ascending.
Value getLimitGiftIds();

// The next reward of the online-time activity 124: the first entry of its list not claimed
// (activity record 12's `rewardLine`), with the seconds online it needs; nothing when all are.
struct OnlineReward {
    int64_t index = 0;
    double seconds = 0;
    Value rewards;
};
std::optional<OnlineReward> getActivity124Data();

// Whether the player id is in the followed list `watch` of the focus record (module 17).
bool judegIsWatch(const Value& playerId);

// The stage of a chapter's stage index in a dungeon type (the derived `instance` lookup) and its
// `instance` row; id -1 and no row when there is none.
struct StageInfo {
    Value id = Value(int64_t{-1});
    Value row;
};
StageInfo getBattleInfoByChapterIdx(const Value& dungeonType, const Value& chapter,
                                    const Value& stageIndex);

// The servers the account has roles on: the server of every player id of its `recordPlayer`
// map, as the keys of a set record.
Value getHasRoleServerId();

// The value as the attribute shows it ("+24", "12.5%"); nothing for an unknown attribute.
std::optional<std::string> getAttrValueAccName(const Value& attrName, double value);

// Ids above 400 and below 500 and the small item types; nothing for another id without a row.
std::optional<bool> isMiniItem(const Value& itemId);
// Whether an Equipment item is wearable: true for the ids 201 to 399, false for 401 to 499 (kept
// as material), nothing for any other id.
std::optional<bool> type26IsEquipment(const Value& itemId);
// Whether the player owns the hero of a hero item or fragment, or has activated the weapon of a
// weapon item or fragment.
bool isOwnCardOrShenBing(const Value& itemId);
// Whether the derived `skin` lookup lists a skin of the hero; nothing without its entry.
std::optional<bool> haveAnySkin(const Value& cardId);
// The fragments that summon the hero; -1 without its star rows, nothing without an id.
Value getFragCountAccCardId(const Value& cardId);
// The fragments the hero of a fragment item needs next: for an owned hero below the top star
// this fragment's count in its cached star-up cost (-1 without a count, 0 when not in it), for a
// hero not owned the summon count, else 0.
Value getCurrShowCardFrag(const Value& fragmentItemId);
// The fragments a duplicate hero of that star turns into (`split` of the `card_star` row of the
// hero's qualification and star), and those of a duplicate weapon (`split` of its `weapon` row);
// 0 when the tables lack them.
double getCard2CardFragCount(const Value& cardId, const Value& star);
double getWeapon2WeaponFragCount(const Value& weaponId);

// Registers these members in the module's table (called by addProcessDataEasy).
void addDataLookups(Table& table);

}  // namespace uieasy
