#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"

namespace Engine {

class Node;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// The shared state of one animation (a single value animation or a sequence). Use it through
// the Tween and Sequence handles. Tweens play automatically from the next frame unless paused,
// advance once per frame after the per-frame step, and never run a callback inside the call that
// created or started them.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<AnimationCurve> curve;  // used instead of ease when set
    bool autoKill = true;
    bool unscaledTime = false;
    int loops = 1;  // -1 = forever
    LoopType loopType = LoopType::Restart;

    std::function<void()> onStart, onPlay, onUpdate, onComplete, onRewind, onKill, onPause, onStepComplete;

    // state
    bool isPlaying = true;
    bool isBackwards = false;
    bool isComplete = false;
    bool killed = false;
    bool startupDone = false;
    bool playedOnce = false;
    bool delayComplete = false;
    float elapsedDelay = 0;
    float position = 0;  // time within the current loop, delay excluded
    int completedLoops = 0;
    bool isRewound = true;
    bool updating = false;  // inside a frame's advance (own or the parent sequence's)
    TweenCore* sequenceParent = nullptr;
    std::weak_ptr<bool> link;  // killed when this expires
    bool hasLink = false;
    std::weak_ptr<bool> target;  // the animated object; killed silently when it is gone
    bool hasTarget = false;

    float FullDuration() const { return loops < 0 ? 1e30f : duration * static_cast<float>(loops); }
    float ElapsedTotal() const { return duration * static_cast<float>(completedLoops) + position; }

    // Advances by dt seconds (called by the manager or the owning sequence).
    void Update(float dt);
    // Moves to a total time (0 .. FullDuration), applying values and firing callbacks.
    void Goto(float totalTime, bool withCallbacks = true);

    void Play();
    void PlayForward();
    void PlayBackwards();
    void Pause();
    void Rewind(bool includeDelay = true);
    void Restart(bool includeDelay = true);
    void Complete();
    void Kill(bool complete = false);
    bool TargetAlive() const;
    // Options of a value animation, whatever its value kind; a sequence has none and ignores them.
    virtual void SetRelative(bool /*value*/) {}
    virtual void SetFrom() {}

protected:
    virtual void Startup() {}
    // Applies the animation at local time t of one loop (0..duration), eased by the owner.
    virtual void ApplyAt(float loopTime, float previousLoopTime, bool forward) = 0;
    float EasedFraction(float loopTime) const;
    void EnsureStartup();
};

template <class T>
class ValueTweenCore final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue{};
    bool relative = false;
    bool from = false;
    bool snapping = false;

    void SetRelative(bool value) override { relative = value; }
    void SetFrom() override { from = true; }

protected:
    void Startup() override {
        T current = getter();
        if (from) {
            startValue = endValue;
            endValue = current;
        } else {
            startValue = current;
            if (relative) endValue = Add(current, endValue);
        }
    }
    void ApplyAt(float loopTime, float, bool) override {
        if (!TargetAlive()) return;
        setter(Lerp(startValue, endValue, EasedFraction(loopTime)));
    }

private:
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
    static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
    static float Add(float a, float b) { return a + b; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    struct Item {
        std::shared_ptr<TweenCore> tween;  // empty for a callback
        std::function<void()> callback;
        float start = 0;
    };
    std::vector<Item> items;
    float lastAppendStart = 0;

    void Add(std::shared_ptr<TweenCore> t, float at);

protected:
    void ApplyAt(float loopTime, float previousLoopTime, bool forward) override;
};

// A handle to an animation. An empty handle ignores every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> c) : core(std::move(c)) {}

    Tween& SetEase(Ease e);
    Tween& SetEase(AnimationCurve c);
    Tween& SetDelay(float seconds);
    Tween& SetAutoKill(bool value);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool useUnscaledTime);
    // Killed together with the node.
    Tween& SetLink(Node* node);
    Tween& SetRelative(bool value = true);
    Tween& From();
    Tween& OnStart(std::function<void()> f);
    Tween& OnPlay(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);
    Tween& OnRewind(std::function<void()> f);
    Tween& OnKill(std::function<void()> f);
    Tween& OnStepComplete(std::function<void()> f);

    Tween& Play();
    Tween& PlayForward();
    Tween& PlayBackwards();
    Tween& Pause();
    Tween& Rewind(bool includeDelay = true);
    Tween& Restart(bool includeDelay = true);
    Tween& Complete();
    Tween& Goto(float time, bool andPlay = false);
    void Kill(bool complete = false);

    bool IsActive() const { return core && !core->killed; }
    bool IsPlaying() const { return IsActive() && core->isPlaying; }
    bool IsComplete() const { return IsActive() && core->isComplete; }
    bool IsBackwards() const { return IsActive() && core->isBackwards; }
    float Duration() const { return core ? core->duration : 0; }
    float Elapsed() const { return core ? core->ElapsedTotal() : 0; }
    float ElapsedPercentage() const { return core && core->duration > 0 ? core->position / core->duration : 0; }
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return core == o.core; }

    std::shared_ptr<TweenCore> core;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> c) : Tween(std::move(c)) {}
    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);
    Sequence& Insert(float at, const Tween& t);
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);

private:
    SequenceCore* Seq() const { return static_cast<SequenceCore*>(core.get()); }
};

// The library's global settings and update list (one per scene).
class TweenManager {
public:
    static inline bool defaultAutoKill = true;
    static inline Ease defaultEase = Ease::OutQuad;
    static void SetTweensCapacity(int tweeners, int sequences);

    void Add(const std::shared_ptr<TweenCore>& t);
    void Remove(TweenCore* t);
    // Advances every playing tween (called by the frame loop after the per-frame step).
    void Update(float dt, float unscaledDt);
    void KillAll();
    std::size_t ActiveCount() const;
    // Kills every tween whose target or link is the given token.
    int KillTweensOf(const std::weak_ptr<bool>& token);

private:
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> scratch;
    bool dirty = false;
};

namespace Tweens {
// A generic animation between the getter's value at start and `end`.
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, const std::weak_ptr<bool>& target = {});
Sequence NewSequence();
}  // namespace Tweens

}  // namespace Engine

#include "engine/Scene.h"

namespace Engine::Tweens {
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, const std::weak_ptr<bool>& target) {
    auto c = std::make_shared<ValueTweenCore<T>>();
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->endValue = end;
    c->duration = duration;
    c->ease = TweenManager::defaultEase;
    c->autoKill = TweenManager::defaultAutoKill;
    if (!target.expired()) {
        c->target = target;
        c->hasTarget = true;
    }
    Scene::Current().Tweens().Add(c);
    return Tween(c);
}
}  // namespace Engine::Tweens
