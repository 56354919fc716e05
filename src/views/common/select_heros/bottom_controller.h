#pragma once
// BottomController: the hero selection screen's bar and fire button. A plain object owned by its
// screen (SelectHerosScreen), made when the screen opens. It holds the choice (the pioneers, the
// world boss's backups and the trick), draws the bar (slot locks, the pioneers' heads, their
// combat power, the trick cell), keeps the peak arena's three teams, and on the fire button
// checks the choice, pays for a rented garrison hero, saves the team through the team store and
// hands the screen to the battle launcher.
//
// Model:
// - Construction resets the team store for the screen's instance and reads the starting team
//   (initData); the screen restores it into the choice once its grid is built
//   (change2CommonState). Every change of the choice goes through the screen's tap rule
//   (onSelectHero), which calls selectOneHero.
// - The choice lists keep the order heroes were chosen or restored in; a restored set keeps the
//   order of the list it came from, and a saved world boss team comes back with its
//   reinforcements after its other heroes, so its backups return as backups.
// - The fire chain is asynchronous: the rent ("guildCamp/rentGarrison"), then the save, then the
//   launch, each step from the previous reply. Every request passes the screen as its
//   ReplyOwner and every box callback holds the screen weakly, so nothing runs once the screen
//   is gone.
// Engine thread only.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>

#include "base/ref.h"
#include "base/value.h"
#include "views/common/select_heros/select_heros_data.h"
#include "views/common/select_heros/select_heros_screen.h"

namespace engine {
class Widget;
}

class BottomController {
public:
    using Key = select_heros::Key;
    using KeyList = select_heros::KeyList;

    // The peak arena's teams.
    static constexpr size_t kPeakTeams = 3;
    // The heads of the bar: their scale, the gap between them, and their slide and fade-in.
    static constexpr double kHeadScale = 1.15;
    static constexpr double kHeadGap = 25;
    static constexpr double kHeadSlideSeconds = 0.2;
    static constexpr double kHeadFadeSeconds = 0.3;
    // The draw group of the slot backgrounds.
    static constexpr int kSlotDrawTag = 1;
    // The action tag of a head's slide.
    static constexpr int kSlideTag = 41;

    // What a tap did: the hero chosen (else taken out), as a pioneer, and the pioneers then.
    struct TapResult {
        bool isSelected = false;
        bool isXF = false;
        size_t count = 0;
    };

    explicit BottomController(SelectHerosScreen& screen);
    BottomController(const BottomController&) = delete;
    BottomController& operator=(const BottomController&) = delete;

    void initUI();
    // Clears the bar and the choice, reads the starting team again, wires the fire button and
    // draws the slot locks.
    void initSelected();
    void initData();

    // Applies a tap on a cell; nothing when the tap is refused (no hero, or the limit reached:
    // "tip_dwym").
    std::optional<TapResult> selectOneHero(engine::Node* cell);
    bool isSelectedThisHero(Key key) const;
    // Whether a pioneer is a rented hero.
    bool haveZJHero() const;

    void refreshHerosAndSoOn();
    void resetTrick(const Value& trickId);
    void refreshTrick();
    // A tap on the head of the key: the screen's tap rule for its cell, not by touch.
    void removeOneHero(Key key);

    // Remembers the current choice, then loads the given one (each part empty when absent).
    void change2TeamState(const std::optional<KeyList>& heroKeys = std::nullopt,
                          const std::optional<Value>& plan = std::nullopt,
                          const std::optional<KeyList>& extraKeys = std::nullopt);
    // Loads the given choice, each part falling back to the remembered one.
    void change2CommonState(const std::optional<KeyList>& heroKeys = std::nullopt,
                            const std::optional<Value>& plan = std::nullopt,
                            const std::optional<KeyList>& extraKeys = std::nullopt);
    // Replaces the choice: the current pioneers and backups off, then the hero keys and the extra
    // keys on, each through the screen's tap rule (a key without a cell is skipped).
    void resetSelected(const KeyList& heroKeys, const Value& plan, const KeyList& extraKeys);
    // Peak arena: the current team restored, the other two marked with their flags.
    void setMoreTeamCommonState();

    void btnFireHandler();
    void moreTeamNoFightJustSave();
    void fightAndSave();
    void goToFight();

    // The team record to save: the own heroes ascending, the trick, the own backups as
    // `reinforcements` and the heroes in team order as `posIds`.
    Value saveDataHandler() const;
    // Peak arena: {heros (own, ascending), plan}.
    Value getCurTeamData() const;
    // Peak arena: the current choice stored as team `teamNumber`, the other teams without the
    // heroes it took; copies of the three teams keyed "1" to "3".
    Value saveCurTeamData(int teamNumber);
    // Peak arena: all three teams and the choice emptied.
    void cleanAllTeamData();
    // {name "", heros = the pioneers' ids, plan = the remembered plan, extra = the backups' ids}.
    Value getCurrSelectedData() const;

    size_t getMaxSelect() const { return maxSelect_; }
    // min(own candidates, MaxSelect).
    size_t getMaxSelect2() const;
    size_t getCurrIdLen() const { return currId_.size(); }
    size_t getCurrExtraLen() const { return currExtraId_.size(); }
    size_t getTotalSelectedLen() const { return currId_.size() + currExtraId_.size(); }
    size_t getCurHerosNum() const { return currNode_.size(); }

    const KeyList& currId() const { return currId_; }
    const KeyList& currExtraId() const { return currExtraId_; }
    const Value& currPlan() const { return currPlan_; }
    bool isMoreTeam() const { return isMoreTeam_; }
    // The peak arena's team (1 to 3): {heros, plan}.
    Value moreTeam(int teamNumber) const;
    bool isInMoreTeams(int64_t heroId) const { return moreTeamHashTb_.count(heroId) > 0; }
    const std::optional<select_heros_data::TeamStore>& store() const { return store_; }
    // The head of a pioneer's key; null when it has none.
    engine::Widget* headOf(Key key) const;

    // Empties the trick cell, the combat power (0) and the head row.
    void clean();
    void cleanAll() {}

private:
    struct Rented {
        Key key = 0;
        Value garrisonId;
        Value heroId;
        double cp = 0;
    };

    bool isWorldBoss() const;
    bool fightParam() const;
    Ref<engine::Widget> makeHead(Key key);
    void placeHeads(const std::set<Key>& created);
    void drawSlotLocks();
    void setCombatPower(double cp);
    // The own hero ids of a key list, in its order.
    Value ownIds(const KeyList& keys) const;
    void stackNaming();
    void rentAndSave(const Rented& rented);
    void save();
    // Runs fn while the screen lives (the bar lives as long as its screen).
    std::function<void()> whileScreenLives(std::function<void()> fn);

    SelectHerosScreen& screen_;
    std::optional<select_heros_data::TeamStore> store_;

    KeyList currId_;
    KeyList currExtraId_;
    Value currPlan_;
    Value plan_;
    KeyList selectedId_;
    KeyList selectedExtraId_;
    std::map<Key, Ref<engine::Widget>> currNode_;
    std::map<Key, double> headX_;
    size_t maxSelect_ = SelectHerosScreen::Config::MaxSelect;

    bool isMoreTeam_ = false;
    std::array<Value, kPeakTeams> moreTeamTb_;
    std::set<int64_t> moreTeamHashTb_;
    bool moreTeamInited_ = false;

    bool restoring_ = false;
    bool restoredOnce_ = false;
};
