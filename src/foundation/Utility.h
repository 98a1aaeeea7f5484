#pragma once
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "foundation/Random.h"

namespace Quillhaven {

struct Utility {
    // The primary button went down this frame, or the first touch began.
    static bool MouseDown() {
        using Engine::Input;
        return Input::GetMouseButtonDown(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == Engine::TouchPhase::Began);
    }
    // The primary button went up this frame, or the first touch ended.
    static bool MouseUp() {
        using Engine::Input;
        return Input::GetMouseButtonUp(0) || (Input::TouchCount() > 0 && Input::GetTouch(0).phase == Engine::TouchPhase::Ended);
    }
    // The first touch's position; the mouse is not read, so (0, 0) without a touch.
    static Engine::Vector2 MousePosition() {
        using Engine::Input;
        return Input::TouchCount() > 0 ? Input::GetTouch(0).position : Engine::Vector2{0, 0};
    }

    // Milliseconds (with their fraction) from 1970-01-01 00:00 UTC to now.
    static double SystemTimeInMilliseconds();

    static float WorldWidth(const Engine::Camera& cam) { return 2 * cam.orthographicSize * cam.Aspect(); }
    static float WorldHeight(const Engine::Camera& cam) { return 2 * cam.orthographicSize; }

    // A weighted index; with all weights 0 (or a draw at the very top) the last index.
    static int RandomChoose(const std::vector<float>& probs) { return RandomChoose(probs, Random::Value()); }
    // The same with the uniform draw in [0, 1] given.
    static int RandomChoose(const std::vector<float>& probs, float uniform);

    // Unsigned angle in degrees, 0..180.
    static float Vector3AngleWith180(Engine::Vector3 v1, Engine::Vector3 v2);
    // Sign of (fwd x targetDir) . up: 1, -1 or 0.
    static int AngleDir(Engine::Vector3 fwd, Engine::Vector3 targetDir, Engine::Vector3 up);
    // 0..360, turning the way the world's up axis says.
    static float Vector3AngleWith360(Engine::Vector3 v1, Engine::Vector3 v2);
    static bool IsFront(Engine::Vector3 p1, Engine::Vector3 p2) { return Vector3AngleWith180(p1, p2) <= 90; }

    // Copies every public member of source into target (C++ copies them all at once); a failure
    // is written to the error log.
    template <class T>
    static void CopyAllTo(const T& source, T& target) {
        try {
            target = source;
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("CopyAllTo failed: ") + e.what());
        }
    }

    // An empty list has nothing to choose: an error rather than a read past its end.
    template <class T>
    static const T& RandomValueFrom(const std::vector<T>& values) {
        if (values.empty()) throw std::out_of_range("RandomValueFrom of an empty list");
        return values[static_cast<std::size_t>(Random::Range(0, static_cast<int>(values.size())))];
    }

    static Engine::Vector3 Cross(Engine::Vector3 a, Engine::Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Dot(Engine::Vector3 a, Engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

}  // namespace Quillhaven
