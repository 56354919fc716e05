#include "uieasy/sound_easy.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/format.h"
#include "base/log.h"
#include "base/value_order.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/resource_manifest.h"
#include "settings/gvars.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "utils/foo/time.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "sound_easy";
constexpr std::string_view kTag = "[uieasy]";
constexpr double kSoundOnVolume = 0.7;
constexpr std::string_view kVoiceName = "voice/%s";
constexpr std::string_view kReadySuffix = "_ready";

struct KeyLess {
    bool operator()(const Value& a, const Value& b) const { return keyOrderLess(a, b); }
};

struct VoiceLine {
    int effect = 0;
    int64_t start = 0;
};
// kind -> hero id -> the line last started.
using VoiceRecords = std::map<std::string, std::map<Value, VoiceLine, KeyLess>, std::less<>>;

VoiceRecords& voiceRecords() {
    static VoiceRecords records;
    return records;
}

std::string soundFile(std::string_view name) {
    return formatText(ui::SOUND_PATH, name);
}

int64_t serverSeconds() {
    return static_cast<int64_t>(std::floor(timetool::getTime()));
}

}  // namespace

void openMusic(bool on) {
    engine::AudioEngine::instance().setMusicVolume(on ? 1 : 0);
}

void openSound(bool on) {
    engine::AudioEngine::instance().setEffectsVolume(on ? kSoundOnVolume : 0);
}

void setMusicVolume(double volume) {
    engine::AudioEngine::instance().setMusicVolume(std::clamp(volume, 0.0, 1.0));
}

void setSoundVolume(double volume) {
    engine::AudioEngine::instance().setEffectsVolume(std::clamp(volume, 0.0, 1.0));
}

void playMusic(std::string_view name, Loop loop) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (name == GVARS.lastPalyMusic && audio.isMusicPlaying()) return;
    if (!ui::DISPLAY_SETTINGS.musicOn) return;
    const std::string file = soundFile(name);
    if (!engine::contentAvailable(file)) {
        logf(LogLevel::Warn, kTag, "playMusic: no music {}", name);
        return;
    }
    if (audio.playMusic(file, loop)) GVARS.lastPalyMusic = std::string(name);
}

std::optional<int> playSound(std::string_view name, Loop loop) {
    if (!ui::DISPLAY_SETTINGS.soundOn) return std::nullopt;
    const std::string file = soundFile(name);
    if (!engine::contentAvailable(file)) return std::nullopt;
    const int id = engine::AudioEngine::instance().playEffect(file, loop);
    if (id <= 0) return std::nullopt;
    return id;
}

void playClickSoud() {
    playSound(ui::SOUND_NAME["click"]);
}

void playSelectHeroSound(const Value& cardId) {
    if (cardId.isNil()) return;
    const Value ani = tsv::commonRow("card", cardId).get("cardAni");
    if (!ani.isString() || ani.asString().empty()) return;
    playSound(std::string(ani.asString()) + std::string(kReadySuffix));
}

void playCardSound(const Value& cardId, std::string_view kind, double delay, StopAll stopAll,
                   WaitPlayDone waitPlayDone) {
    const Value file = tsv::dataRow("card_voice", cardId).get(Value(kind));
    if (!file.isString() || file.asString().empty()) return;
    VoiceRecords& records = voiceRecords();
    if (stopAll == StopAll::Yes) {
        if (auto it = records.find(kind); it != records.end()) {
            for (const auto& [hero, line] : it->second)
                engine::AudioEngine::instance().stopEffect(line.effect);
            records.erase(it);
        }
    }
    const Value hero = cardId.normalizedKey();
    if (waitPlayDone == WaitPlayDone::Yes) {
        if (auto it = records.find(kind); it != records.end()) {
            auto line = it->second.find(hero);
            if (line != it->second.end() &&
                serverSeconds() - line->second.start < kVoiceRepeatSeconds)
                return;
        }
    }
    engine::Node* timers = host().timerNode ? host().timerNode() : nullptr;
    if (!timers) {
        logf(LogLevel::Warn, kTag, "playCardSound: no timer node, {} of {} not played", kind,
             cardId.describe());
        return;
    }
    engine::performWithDelay(
        *timers,
        [hero, kind = std::string(kind), name = formatText(kVoiceName, file)] {
            if (std::optional<int> id = playSound(name))
                voiceRecords()[kind][hero] = VoiceLine{*id, serverSeconds()};
        },
        delay);
}

void clearVoiceRecords() {
    voiceRecords().clear();
}

void addSoundEasy(Table& table) {
    table.setFunction(kModule, "playMusic",
                      [](Args args) { playMusic(margs::at(args, 0).toString()); });
    table.setFunction(kModule, "playSound", [](Args args) -> Value {
        // Loops only for exactly true.
        const bool loop = margs::at(args, 1).isBool() && margs::at(args, 1).asBool();
        std::optional<int> id =
            playSound(margs::at(args, 0).toString(), loop ? Loop::Yes : Loop::No);
        return id ? Value(*id) : Value();
    });
    table.setFunction(kModule, "playClickSoud", [](Args) { playClickSoud(); });
    table.setFunction(kModule, "playSelectHeroSound",
                      [](Args args) { playSelectHeroSound(margs::at(args, 0)); });
    table.setFunction(kModule, "openMusic",
                      [](Args args) { openMusic(margs::at(args, 0).truthy()); });
    table.setFunction(kModule, "openSound",
                      [](Args args) { openSound(margs::at(args, 0).truthy()); });
    table.setFunction(kModule, "setMusicVolume",
                      [](Args args) { setMusicVolume(margs::at(args, 0).toNumber()); });
    table.setFunction(kModule, "setSoundVolume",
                      [](Args args) { setSoundVolume(margs::at(args, 0).toNumber()); });
    // (cardId, kind, delay = 0.2, stopAll, waitPlayDone)
    table.setFunction(kModule, "playCardSound", [](Args args) {
        playCardSound(margs::at(args, 0), margs::at(args, 1).toString(),
                      margs::at(args, 2).toNumber(kVoiceDelay),
                      margs::at(args, 3).truthy() ? StopAll::Yes : StopAll::No,
                      margs::at(args, 4).truthy() ? WaitPlayDone::Yes : WaitPlayDone::No);
    });
}

}  // namespace uieasy
