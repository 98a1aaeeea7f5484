/*
 * Builds a new vector from the given component and the remaining old ones; arguments are taken by
 * value, so the caller's vector is unchanged and the result must be used.
 */
#pragma once
#include "engine/Math.h"

namespace Quillhaven {

// Copies with one component replaced.
struct VectorExtension {
    static Engine::Vector3 NewX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static Engine::Vector3 NewY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static Engine::Vector3 NewZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static Engine::Vector2 NewX(Engine::Vector2 v, float x) { return {x, v.y}; }
    static Engine::Vector2 NewY(Engine::Vector2 v, float y) { return {v.x, y}; }
};

}  // namespace Quillhaven
