#include "engine/particle_system.h"

#include "base/log.h"
#include "engine/resource_manifest.h"

namespace engine {

Ref<ParticleSystem> ParticleSystem::create(std::string_view plistFile) {
    if (!contentAvailable(plistFile)) {
        logf(LogLevel::Warn, "[Particle]", "no particle file {}", plistFile);
        return nullptr;
    }
    auto p = makeRef<ParticleSystem>();
    p->file_ = std::string(plistFile);
    return p;
}

Ref<Node> ParticleSystem::clone() const {
    auto copy = makeRef<ParticleSystem>();
    copy->copyNodeState(*this);
    copy->file_ = file_;
    copy->positionType_ = positionType_;
    copy->active_ = active_;
    copy->autoRemove_ = autoRemove_;
    copy->cloneChildrenFrom(*this);
    return copy;
}

}  // namespace engine
