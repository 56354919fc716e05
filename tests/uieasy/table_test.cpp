/*
 * Checks the table through which the kit's members are found by name, and the module list that
 * fills it. Small made-up modules first show how load order decides who owns a name and how
 * lookups fail. The later tests use the real modules: they compare the rows with the source files
 * on disk, and a written list of members with the loaded table. Tests that fill the shared table
 * clear it at the end.
 */
#include "uieasy/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/error_hook.h"
#include "uieasy/include.h"
#include "utils/foo/str.h"

namespace {

using uieasy::Module;
using uieasy::Table;

// Two modules that define "sortHerosInTeam", the first also calling it through the table, as the
// kit's members call each other.
void addEarlier(Table& t) {
    t.setFunction("arrange_easy", "sortHerosInTeam", [](Args) { return Value("arrange_easy"); });
    // Looks the name up in the table when it runs, not when it is added, so it reaches whichever
    // definition is current by then. The table is captured by reference and must outlive the
    // function.
    t.setFunction("arrange_easy", "sortAll", [&t](Args) { return t.call("sortHerosInTeam"); });
}
void addLater(Table& t) {
    t.setFunction("process_data_easy", "sortHerosInTeam",
                  [](Args) { return Value("process_data_easy"); });
    // A plain table value among the functions; it is used below to show what calling a
    // non-function does.
    t.set("process_data_easy", "collection", makeMap({{"page", 1}}));
}

TEST(UieasyTable, TheModuleLoadedLastDefinesANameForEveryCaller) {
    Table t;
    // The middle row has a name but no function to add members, and load must pass over it without
    // calling anything. The array order is the load order.
    const Module order[] = {
        {"arrange_easy", addEarlier}, {"unbuilt_easy"}, {"process_data_easy", addLater}};
    uieasy::load(t, order);
    EXPECT_EQ(t.moduleOf("sortHerosInTeam"), "process_data_easy");
    // Both modules set this name, and the second replaced the first. The next line gets the same
    // answer through "sortAll", although that function came from the earlier module.
    EXPECT_EQ(t.call("sortHerosInTeam"), Value("process_data_easy"));
    EXPECT_EQ(t.call("sortAll"), Value("process_data_easy"));
    // The names come back sorted, and the one that was defined twice appears once.
    EXPECT_EQ(t.names(), (std::vector<std::string>{"collection", "sortAll", "sortHerosInTeam"}));
    EXPECT_TRUE(t.get("collection").isTable());

    // A new load starts from an empty table.
    const Module earlierOnly[] = {{"arrange_easy", addEarlier}};
    uieasy::load(t, earlierOnly);
    // With the later module gone, "sortAll" finds the earlier definition again. Had the table kept
    // its old contents, "collection" would still be there.
    EXPECT_EQ(t.call("sortAll"), Value("arrange_easy"));
    EXPECT_FALSE(t.has("collection"));

    // Reading an unknown name is harmless: get gives nil and moduleOf an empty string. Calling is
    // strict and throws ClientError, both for an unknown name and for a value that isn't a
    // function.
    EXPECT_TRUE(t.get("noSuchMember").isNil());
    EXPECT_EQ(t.moduleOf("noSuchMember"), "");
    EXPECT_THROW(t.call("noSuchMember"), ClientError);
    EXPECT_THROW(t.call("collection"), ClientError);
}

TEST(UieasyTable, TheKitsModulesFillTheTableUnderTheirNames) {
    // Without arguments, load fills the table that uieasy::table() returns, which is shared by the
    // whole program.
    uieasy::load();
    struct Case {
        const char* member;
        const char* module;
    };
    // Only the first element spells out Case. That fixes the element type of the list, which the
    // bare braces after it could not do by themselves.
    for (const Case& c : {Case{"setUILabelStr", "txt_easy"},
                          {"isHaveCard", "log_easy"},
                          {"sortOwnCard", "arrange_easy"},
                          {"playMusic", "sound_easy"},
                          {"createHeroSpine", "card_spine_easy"},
                          {"preloadPlistFiles", "preload_easy"},
                          {"getTimeAgoStr", "time_easy"},
                          {"getCardSkills", "process_data_easy"}}) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(uieasy::table().moduleOf(c.member), c.module);
        EXPECT_TRUE(uieasy::table().get(c.member).isFunction());
    }
    // Leaves the shared table empty so that later tests don't depend on this one having run.
    uieasy::table().clear();
}

// The files a module row names are there, start with the module's name, and belong to no other
// row; every file of the folder named after a module belongs to a row.
TEST(UieasyModules, EachRowNamesItsOwnFiles) {
    namespace fs = std::filesystem;
    // Reaches the sources from the resource folder, so the test needs GAME_RES_DIR from the build
    // and the source tree beside that folder at run time.
    const fs::path folder = fs::path(GAME_RES_DIR) / ".." / "src" / "uieasy";
    // Gathers the file names from the rows; the second half of the test compares the folder
    // against it, so the loop over the rows must come first.
    std::set<std::string> named;
    for (const Module& m : uieasy::modules()) {
        SCOPED_TRACE(std::string(m.name));
        // A row names files exactly when it has a function to add members. A module that isn't
        // built has neither.
        EXPECT_EQ(m.addMembers == nullptr, m.files.empty());
        const std::vector<std::string> files =
            m.files.empty() ? std::vector<std::string>{} : string::split(m.files, " ");
        if (!files.empty()) {
            // The main source comes first in a row; further files of the module follow it.
            EXPECT_EQ(files.front(), std::string(m.name) + ".cpp");
        }
        for (const std::string& f : files) {
            EXPECT_TRUE(f.starts_with(m.name)) << f;
            EXPECT_TRUE(fs::exists(folder / f)) << f;
            // insert reports false when the name is already in the set, which catches a repeat
            // within one row as well as a file claimed by two rows.
            EXPECT_TRUE(named.insert(f).second) << f << " is named twice";
        }
    }
    // The opposite direction: a source file added to the folder but forgotten in its row is found
    // here.
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string f = e.path().filename().string();
        if (e.path().extension() != ".cpp") continue;
        for (const Module& m : uieasy::modules()) {
            const std::string name(m.name);
            // The character after the name must be a dot or an underscore. For "card_easy" that
            // takes in card_easy.cpp and names beginning "card_easy_", but not a longer word such
            // as "card_easyx.cpp". A file that fits no module is left unchecked.
            if (f.starts_with(name + ".") || f.starts_with(name + "_")) {
                EXPECT_TRUE(named.count(f)) << f << " is not in the row of " << name;
            }
        }
    }
}

// Every member that callers reach by name (the screens' table calls, the SDK entry point), by the
// module that holds it once the table is loaded: sortHerosInTeam and sortHerosDataInTeam are
// process_data_easy's, which replace arrange_easy's. Names are separated by blanks.
struct ModuleMembers {
    std::string_view module;
    // Adjacent literals are joined without a separator, so a line that continues must end in a
    // blank. Without it, the last name of one line and the first of the next would merge into one
    // unknown name.
    std::string_view members;
};
// Rows are matched to modules by name, so their order here carries no meaning. When a member moves
// to another module, its name has to move to that module's row.
constexpr ModuleMembers kListedMembers[] = {
    {"ani_easy",
     "barProgressAni CYNBurstIntoOneAni delayAni FadeInOut openBoxAni playAdaptConfigAction "
     "playCommonPopupAni playPopupWinCommonAni1 RotateFadeAni screenShake screenShakeInPub "
     "shakerSettings shockScreenAni shockScreenAniY showActiveAni showApertureAni "
     "showHandAni showLoadingAni stripViewEnterAni zongZhanLiAni"},
    {"box_easy",
     "createClip createSprite9BG showAwards showAwards2 showAwardsSmall showCardDetail "
     "showDetailByProp showItemDetail showMessageBox showPaoMaDengNotice "
     "showPaoMaDengNoticeInView showPingJiaBox showTip showTips showZDLChange"},
    {"btn_easy", "addDefBtnEffect btnTheChosenOne setBtnStateND"},
    {"txt_easy", "fmtServerPushStr setUILabelStr showAttrChangeInfo"},
    {"common_easy",
     "addBlackLayer checkAutoGuide checkGuide checkHasDungeonGuide checkJuqing "
     "checkNewDungeon createProgressBar createTableView getBlurBg getLevelExpPer "
     "getLevelExpTotalUp getRandomName getRealDataByTableList getSplicingString "
     "getSplicingStringConfig getWeaponWashAttrQuality hideListItemsOnScroll "
     "hideOffScreenViewItems hideOffScreenViewItemsSC hideSCItemsOnScroll "
     "playCoinIconFlyAnimate playReplay printAllChildren randomTable rgbToHex startGuide "
     "startJuqing syncLocalSettings widthlimitArray"},
    {"arrange_easy",
     "arrangeItemsForScrollView arrangeItemsHorizontal arrangeItemsTop2Bottom "
     "arrangeMulChildInHorCenter centerDistributeItems moveAllChildren moveThatNodes "
     "nodesCenter setMoreNodeCenter setNodesInOneLine setNodesInOneLineCenter sortOwnCard"},
    {"process_data_easy",
     "buySomethingTimesCheck compareDataSingleDeep functionTimesCheck getActivity124Data "
     "getActualServerID getActualServerIDString getAttrNameAndValue getAttrValueAccName "
     "getAvatarID getAvatarSeprateId getBattleInfoByChapterIdx getCard2CardFragCount "
     "getCardComboTypes getCardFragInfo getCardQualAccItemId getCardSkills "
     "getCurrShowCardFrag getEquipFragInfo getFmtValueAccType getFragCountAccCardId "
     "getFunctionTimesData getHasRoleServerId getHeroIDAFrameID getLastTimeById "
     "getLimitGiftIds getModelModulesData getNextAddFunctionTimesNeedVip getOwnFrameData "
     "getPriceByID getPriceByTime getRealMemo getSkillLevelUpCost getSkillMaxLevel "
     "getTalentCfg getTalentDetail getTalentDetailByCfg getTreasureFragInfo "
     "getWeapon2WeaponFragCount haveAnySkin isFrameOrTitleLimit isItemOfThisType isMiniItem "
     "isOwnCardOrShenBing isOwnTheSB isStringAllSpaceOrEmpty judegIsWatch priceCheck "
     "processMemo showTimesNotEnough sortHerosDataInTeam sortHerosInTeam "
     "sortHerosInTeamByCardId type26IsEquipment"},
    {"star_easy",
     "arrangeStars createHeroAbilityStars createHeroOwnStars createHeroStars "
     "createStarsCommon"},
    {"sound_easy",
     "openMusic openSound playCardSound playClickSoud playMusic playSelectHeroSound "
     "playSound setMusicVolume setSoundVolume"},
    {"currency_easy",
     "checkCurrencyEnoughAndCall checkGoldEnoughAndCall createCYNCommonUI "
     "createMoneyAndCountSprite createShopCost getAbbrNumber getCommaNumber getCurrencyCount "
     "getCurrencyName getCurrencyOrItemCount getCYNDisplayStyle isCurrencyEnough "
     "isItemIdGold isItemIdLingShi isThingEnough justBuyNotEnoughAndCall showCurrencyAccess "
     "whetherOwnCountMoreThanNeed whetherOwnCountMoreThanNeed2 "
     "whetherSomeOwnCountMoreThanNeed whetherSomeOwnCountMoreThanNeed1"},
    {"head_easy",
     "createCommonTitle createHeadFrame createHeroHead createHeroHeadBase "
     "createHeroHeadByServerData createHeroHeadShow createKuangItem createOtherHeroHead "
     "createOwnHeroHead createPlayerHead createPlayerName createSimpleClippingNode"},
    {"log_easy", "isHaveCard"},
    {"tips_easy",
     "createEquipAttrs createFullScreenLayer createFullScreenLayerForTips getTipsAccType "
     "showItemInfoCommonStyle showItemInfoStyle1 showItemInfoStyle2 showItemInfoStyle3 "
     "showItemInfoStyle4 showItemInfoStyleLR showTipsPopup showTipsView"},
    {"card_spine_easy",
     "createBigHeroSpine createCardSpine createCommonSpine createHeroSpine createWeaponSpine"},
    {"item_easy",
     "changeSelectedOnlyOneItem createEveryGemAttr createIconWithNumber "
     "createIconWithNumberInTask createIconWithTotalandCost createItem "
     "createItemDarkTickMask createItemWithFirstDrop getGemUIRes itemDarkCommon "
     "itemYaAnEnabled loadAllIconPlist"},
    {"card_easy",
     "combo2ComboAdd createHeroCombo createHeroComboNew createHeroPosSign createHeroTalent "
     "createOneHearoTalent createSkillItem getCardBodyArea getCardConfig "
     "getCardQualification getCardResConfig getQualificationAlphabet getQualificationString "
     "getSortQuality loadItemQualityImage loadQualificationImage setColorByQuality "
     "setQualityLab"},
    {"select_heros_easy", "SHjudgeLocalData SHTeamDataFormat"},
    {"preload_easy",
     "on2CityAsync onBattleCleanThen2CityAsync onClean2BattleAsync preloadCfgEasy "
     "preloadLoadingSpines preloadMusics preloadPlistFiles preloadPlistFilesAsync"},
    {"skin_easy", "getSkinQualityName"},
    {"function_enter_easy",
     "functionEnterMainView functionOn functionOnTrace isFBIOpenFunc openPlayerInfoPanel"},
    {"time_easy", "getDayOrTimeAccStamp getDayOrTimeAccStampForMall getTimeAgoStr"},
    {"equip_easy", "createEquipIcon getSynthEquipTree"},
    {"gem_easy",
     "gemCreateGemItemUI gemGetAllAttr gemGetAttrRelated gemGetData gemGetExpToTheLv "
     "gemGetOneData gemGetOneDataAllActiveAttr gemGetUpCostExp gemIsEmpty gemIsMaxLv "
     "gemRefreshAttr gemRefreshAttrArrange gemSort"},
    {"trick_easy",
     "trickDataHandler trickGetConfig trickGetOneData trickGetTrickDataAndPartIndex "
     "trickGetTricksAccType trickPartAddition trickPartDataHandler trickPartIcon "
     "trickRefreshAddition trickRefreshIcon trickSetEffectDetail trickShowPartAddition"},
    {"treasure_easy",
     "treasureCanPartBeSynthesized treasureCheckEuqipLevel treasureGetAddtion "
     "treasureGetBWDataAccPos treasureGetBWDataInCard treasureGetBWLocalDataAccPos "
     "treasureGetConfig treasureGetData treasureGetOneData treasureGetQHData "
     "treasureGetSuitData treasureSetIconAndName treasureSetStarUp treasureSetSuitAddition "
     "treasureSort treasureSuitViewItemUI"},
    {"guanpin_easy",
     "createGPLevelIcon createGPLevelText getGPConfig loadGPLevelIcon loadGPLevelText"},
    {"condition_easy", "checkWeaponStrengthen"},
    {"chat_easy",
     "chatMsgHandler chatSortData getAllTypeChatData getGuildTansuoContent getRepalyContent"},
    {"shop_easy",
     "createObjectPool getM74FmtData mysteryShopCanShow mysteryShopIsActive shopGetGoodsCost "
     "shopGetRefreshToken shopGetUnlockCost shopPlayRightDialogAni shopRefreshCost "
     "shopRefreshGoods shopRefreshNeedItems shopShowItemLogic"},
};

TEST(UieasyModules, TheLoadedTableHoldsEveryListedMemberUnderItsModule) {
    uieasy::load();
    // A reference to the shared table, not a copy, so its contents are gone after the clear at the
    // end.
    const Table& t = uieasy::table();
    size_t walked = 0;
    for (const Module& m : uieasy::modules()) {
        for (const ModuleMembers& listed : kListedMembers) {
            // A module without a row in the list passes through the inner loop unnoticed, so the
            // check runs from the list to the table. A member that the table holds but the list
            // lacks isn't reported either.
            if (listed.module != m.name) continue;
            ++walked;
            for (const std::string& name : string::split(listed.members, " ")) {
                SCOPED_TRACE(name);
                // moduleOf gives the module that set the name last. A name listed under a module
                // whose definition was replaced fails here, even though the member exists.
                EXPECT_EQ(t.moduleOf(name), m.name);
                // The one listed member that holds settings instead of a function; its type and
                // length are checked after the loops.
                if (name != "shakerSettings") {
                    EXPECT_TRUE(t.get(name).isFunction());
                }
            }
        }
    }
    // Every module of the list is in the order.
    EXPECT_EQ(walked, std::size(kListedMembers));
    EXPECT_TRUE(t.get("shakerSettings").isTable());
    EXPECT_EQ(t.get("shakerSettings").asTable().length(), 6u);
    uieasy::table().clear();
}

}  // namespace
