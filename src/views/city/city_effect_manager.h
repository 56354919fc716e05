#pragma once
// The city's living scene: drifting clouds, a tree that sways at random intervals, walkers that
// stroll a path once and leave, and scripted characters that stand, jump, pace or cross the
// scene in endless cycles; a tap on a character shows its lines in a speech bubble.
//
// Model:
// - CityEffectManager lives as long as one creation of the city view. It reads the walker
//   paths (npc_config_type1), the scripted rows (npc_config_type2) and the frame table
//   (npc_frames) once, with the frames looked up in the frame cache then.
// - NPC is one character on the scene's animation layer, a sprite whose frames the game
//   switches every 1/15 s. Walkers keep their depth (z-order and scale from y); scripted
//   characters keep the z-order of their row.
// - While a screen is stacked over the city the scripted characters' moves and step timers are
//   paused (their frames go on); the walkers go on walking.
// - A walker that ends its path is replaced only when its figure has no walker left, so the
//   walkers thin out over time.
// - Random draws (figures, paths, pauses, the wind) use easymath's screen generator with salts.
// - The characters stand at their first spots until the device clock moves on from the
//   manager's creation: under a clock that stands still (the developer build's --device-time)
//   the scene is the same in every run.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"
#include "engine/sprite_frame_cache.h"

class ViewBase;
class CityEffectManager;
namespace engine {
class SkeletonAnimation;
class Sprite;
class Text;
}  // namespace engine

// The developer toggles of the city's scene.
class CityTestManager {
public:
    CityTestManager();
    // One toggle by key (nil for an unknown key), or the whole table without a key.
    Value getConfig(std::string_view key = {}) const;
    bool on(std::string_view key) const;
    void flip(std::string_view key);

private:
    std::map<std::string, bool, std::less<>> toggles_;
};

class NPC final : public engine::Node {
public:
    enum class Type { Move = 1, Script = 2 };
    // Called after every completed loop with the animation's name and its loop count.
    using LoopCallback = std::function<void(const std::string& anim, int loops)>;

    static constexpr double kFrameTime = 1.0 / 15;
    static constexpr double kWalkSecondsPerPixel = 0.08;
    static constexpr double kMoveScale = 2;
    static constexpr double kFadeIn = 0.5;
    static constexpr double kFadeOut = 1;
    static constexpr double kLegPause = 2;
    static constexpr double kNextLegDelay = 0.1;
    static constexpr double kBubbleTime = 0.5;
    static constexpr double kBubbleFade = 0.3;
    static constexpr double kDefaultSecondsPerPixel = 50;

    // Null (logged) for a name without frames or a figure whose first frame is missing.
    static Ref<NPC> create(CityEffectManager& manager, Type type, std::string name, int confIndex,
                           Value conf);
    NPC(CityEffectManager& manager, Type type, std::string name, int confIndex, Value conf);
    const char* typeName() const override { return "NPC"; }

    void beginAction();
    // Plays the animation (its frames repeat until another one plays); the callback, when
    // given, replaces the attached one.
    void play(const std::string& anim, LoopCallback callback = {});
    void clearCallback() { callback_ = nullptr; }
    void move(engine::Vec2 offset, std::optional<double> duration, std::function<void()> done);
    void fadeIn(double duration, std::function<void()> done = {});
    void fadeOut(double duration, std::function<void()> done = {});
    void showDialog();
    void onClose();
    void displayZOrder(bool on);
    void displayTouchArea(bool on);
    void updateZOrderLabel();

    Type npcType() const { return type_; }
    const std::string& npcName() const { return name_; }
    int confIndex() const { return confIndex_; }
    int step() const { return step_; }
    bool deepEnable() const { return type_ == Type::Move; }
    const std::string& animName() const { return anim_; }
    int loops() const { return loops_; }
    bool animPlaying() const { return playing_; }
    engine::Sprite* sprite() const { return sprite_; }
    engine::Node* dialogNode() const { return dialog_.get(); }
    int tapCount() const { return taps_; }
    const Value& conf() const { return conf_; }

    // The main direction of a move: "up" or "down" when it is mostly vertical, else "left" or
    // "right"; the standing form with "stand_" in front.
    static std::string getActionName(engine::Vec2 offset, bool standing = false);

private:
    void nextLeg();
    void runStep(int index);
    void playStepAnimation();
    void nextStep();
    void tickFrame();
    void buildDialog();
    engine::Vec2 pointOf(const Value& pos) const;

    WeakRef<CityEffectManager> manager_;
    Type type_;
    std::string name_;
    int confIndex_ = 0;
    Value conf_;
    int step_ = 0;
    Value currConf_;
    engine::Sprite* sprite_ = nullptr;
    std::string anim_;
    int frameIndex_ = 0;
    int loops_ = 0;
    bool playing_ = false;
    LoopCallback callback_;
    Ref<engine::Node> dialog_;
    engine::Text* dialogText_ = nullptr;
    int taps_ = 0;
};

class CityEffectManager final : public RefCounted {
public:
    using Frames = std::vector<Ref<engine::SpriteFrame>>;

    static constexpr int kWalkersAsked = 16;
    static constexpr double kOffsetX = -20;
    static constexpr double kOffsetY = -30;
    static constexpr double kDepthTop = 1080;
    static constexpr double kBubbleFollow = 0.05;
    static constexpr int kWindMin = 10;
    static constexpr int kWindMax = 20;
    static constexpr const char* kSheet = "res/img/main_build/main_build.plist";
    static constexpr const char* kDefaultFrame = "main_build/NPC_5/NPC_5_left_1.astc";
    // The walker figures, each listed three times.
    static const std::vector<std::string>& walkerNames();

    CityEffectManager(ViewBase& view, const CityTestManager& test);
    ~CityEffectManager() override;

    void asyncLoadEffects();
    // One update: on the one-second schedule and when the last stacked screen closes.
    void onUpdate(int stackSize);

    // z = the given z-order, else kDepthTop - y (the given y or the node's); the node takes it
    // with the scale 0.38 + 0.35 (z - 528) / 552.
    static void setScaleAndZorder(engine::Node& node, std::optional<double> y = {},
                                  std::optional<int> zOrder = {});
    static engine::Vec2 shifted(engine::Vec2 point) {
        return {point.x + kOffsetX, point.y + kOffsetY};
    }
    // Creates up to count walkers at once.
    void createMoveNPC(int count);
    void removeAniNode(NPC& npc, bool close);
    // A path no live walker uses, drawn with the salt; nothing when all are taken.
    std::optional<int> getStartPos(int64_t salt) const;
    Ref<NPC> createScriptNPC(int row);

    const Frames* frames(const std::string& figure, const std::string& anim) const;
    bool hasFigure(const std::string& figure) const { return animations_.contains(figure); }
    // The first frame of the figure's first animation; null when it is not in the frame cache.
    const engine::SpriteFrame* firstFrame(const std::string& figure) const;
    const CityTestManager& test() const { return *test_; }
    engine::Node* animLayer() const { return animLayer_.get(); }
    engine::Node* dialogLayer() const { return dialogLayer_.get(); }
    const std::vector<Ref<NPC>>& moveNPC() const { return moveNPC_; }
    const std::vector<Ref<NPC>>& scriptNPC() const { return scriptNPC_; }
    const Value& paths() const { return paths_; }
    const Value& npcConfs() const { return npcConfs_; }
    int windCDTime() const { return windCDTime_; }
    engine::SkeletonAnimation* tree() const;
    bool coveredByScreen() const;

private:
    // The candidates of createMoveNPC: walker names whose figure has no node on the layer.
    std::vector<std::string> walkerCandidates() const;
    Ref<NPC> createWalker(int64_t salt, std::vector<std::string>& candidates, bool& usedUp);
    void startBubbleFollower();
    static void hold(NPC& npc, bool on);
    void releaseOnceTheClockMoves();

    WeakRef<ViewBase> view_;
    const CityTestManager* test_;
    WeakRef<engine::Node> animLayer_;
    WeakRef<engine::Node> dialogLayer_;
    WeakRef<engine::Node> clouds_;
    WeakRef<engine::Node> trees_;
    Value paths_;
    Value npcConfs_;
    std::map<std::string, std::map<std::string, Frames>, std::less<>> animations_;
    std::vector<Ref<NPC>> moveNPC_;
    std::vector<Ref<NPC>> scriptNPC_;
    int windCDTime_ = 0;
    double createdAt_ = 0;
    bool held_ = true;
    std::optional<int> lastStack_;
    int currStack_ = 0;
};
