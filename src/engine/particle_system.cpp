/*
 * Builds emitters that hold a file name and run settings, either from a plist name that must be in
 * the content or as a copy of an existing emitter.
 */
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
    p->particleProps_.file = std::string(plistFile);
    return p;
}

Ref<Node> ParticleSystem::clone() const {
    auto copy = makeRef<ParticleSystem>();
    copy->copyNodeState(*this);
    // This includes the active flag, so cloning a stopped emitter gives a stopped one.
    copy->particleProps_ = particleProps_;
    copy->cloneChildrenFrom(*this);
    return copy;
}

}  // namespace engine
