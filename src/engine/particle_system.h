#pragma once
// ParticleSystem: a particle emitter from a ".plist" description. Headless it records its file
// and its run state; being a node it moves with its parent. Particles stay in the emitter's
// space (Relative, the default), follow its group (Grouped) or stay in world space (Free).

#include <optional>
#include <string>
#include <string_view>

#include "engine/node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    ParticleSystem() = default;
    // Null when the file is not in the content.
    static Ref<ParticleSystem> create(std::string_view plistFile);
    const char* typeName() const override { return "ParticleSystem"; }
    Ref<Node> clone() const override;

    const std::string& getFile() const { return file_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // Stopped systems emit nothing new; reset starts emitting again.
    void stopSystem() { active_ = false; }
    void resetSystem() { active_ = true; }
    bool isActive() const { return active_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    std::optional<std::string> inspectPicture() const override { return file_; }

private:
    std::string file_;
    PositionType positionType_ = PositionType::Relative;
    bool active_ = true;
    bool autoRemove_ = false;
};

}  // namespace engine
