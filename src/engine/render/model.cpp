/*
 * Samples keyframed channels and writes the results into node poses. RestPoses sizes the pose list
 * to the nodes and fills it; Apply then overwrites just the properties its channels drive, so it
 * can follow RestPoses or another Apply on the same list. Name searches are linear and take the
 * first match.
 */
#include "engine/render/model.h"

#include <algorithm>

namespace engine {

Vector4 AnimationChannel::Sample(float time) const {
    if (times.empty() || values.size() < times.size()) return Vector4(0.0f);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values[times.size() - 1];
    // Finds the first key later than time. The ends are handled above, so next is at least 1 and
    // below times.size(). Keys at 0, 1 and 3 sampled at 2 give prev 1, next 2 and t 0.5.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t next = static_cast<std::size_t>(after - times.begin());
    const std::size_t prev = next - 1;
    if (step) return values[prev];
    const float span = times[next] - times[prev];
    const float t = span > 0.0f ? (time - times[prev]) / span : 0.0f;
    if (property != AnimatedProperty::Rotation) return glm::mix(values[prev], values[next], t);
    // The Quaternion constructor takes w first, while the keys store x, y, z, w.
    const Quaternion a(values[prev].w, values[prev].x, values[prev].y, values[prev].z);
    const Quaternion b(values[next].w, values[next].x, values[next].y, values[next].z);
    const Quaternion q = Nlerp(a, b, t);
    return Vector4(q.x, q.y, q.z, q.w);
}

int Model::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const ModelAnimation* Model::FindAnimation(std::string_view name) const {
    for (const ModelAnimation& animation : animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

void Model::Apply(const ModelAnimation& animation, float time, std::vector<NodePose>& poses) {
    for (const AnimationChannel& channel : animation.channels) {
        // A channel whose node lies outside poses is skipped, so a shorter list is never written
        // past its end.
        if (channel.node < 0 || static_cast<std::size_t>(channel.node) >= poses.size()) continue;
        NodePose& pose = poses[static_cast<std::size_t>(channel.node)];
        const Vector4 v = channel.Sample(time);
        switch (channel.property) {
            case AnimatedProperty::Translation:
                pose.translation = Vector3(v);
                break;
            case AnimatedProperty::Rotation:
                pose.rotation = glm::normalize(Quaternion(v.w, v.x, v.y, v.z));
                break;
            case AnimatedProperty::Scale:
                pose.scale = Vector3(v);
                break;
        }
    }
}

void Model::RestPoses(std::vector<NodePose>& poses) const {
    poses.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        poses[i] = {nodes[i].translation, nodes[i].rotation, nodes[i].scale};
}

}  // namespace engine
