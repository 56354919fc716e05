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

    const std::string& getFile() const { return particleProps_.file; }
    void setPositionType(PositionType t) { particleProps_.positionType = t; }
    PositionType getPositionType() const { return particleProps_.positionType; }
    // Stopped systems emit nothing new; reset starts emitting again.
    void stopSystem() { particleProps_.active = false; }
    void resetSystem() { particleProps_.active = true; }
    bool isActive() const { return particleProps_.active; }
    void setAutoRemoveOnFinish(bool remove) { particleProps_.autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return particleProps_.autoRemove; }

    std::optional<std::string> inspectPicture() const override { return particleProps_.file; }

private:
    // What clone() copies of the particle system, in one assignment.
    struct Props {
        std::string file;
        PositionType positionType = PositionType::Relative;
        bool active = true;
        bool autoRemove = false;
    };
    Props particleProps_;
};

}  // namespace engine
