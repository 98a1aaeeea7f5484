/*
 * Moves tweens along a total elapsed time, which Goto turns into a loop index, a local time, an
 * applied value and callbacks. TweenManager::Update drives the tweens in its list, first through
 * the delay in TweenCore::Update and then through Goto. A sequence takes its children off that
 * list and moves them from its own ApplyAt, so a child has one driver. The Tween and Sequence
 * handles forward to the shared core. Kill just marks a tween; the manager's next update drops it
 * from the list.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace Engine {

namespace {
// Runs a copy: a callback often replaces itself (a screen sets its fade's OnComplete on every
// enter), and the running one must not be destroyed under its own feet.
void Fire(const std::function<void()>& f) {
    if (!f) return;
    auto running = f;
    running();
}
}  // namespace

// ---------------------------------------------------------------- TweenCore

bool TweenCore::TargetAlive() const {
    // The token has to exist and still hold true, so a target that cleared its flag counts as
    // gone. A tween without a target counts as alive.
    if (hasTarget && target.expired()) return false;
    if (hasTarget) {
        auto t = target.lock();
        if (!t || !*t) return false;
    }
    return true;
}

// Reads the start value at the first Goto, not at creation, so a delayed tween begins from
// wherever the property stands once the delay is over.
void TweenCore::EnsureStartup() {
    if (startupDone) return;
    startupDone = true;
    if (TargetAlive()) Startup();
}

// Maps local loop time to eased progress. With no duration there is nothing to divide by, so the
// result jumps between 0 and 1; Goto sets isComplete before applying, which lands a finished
// zero-length tween on its end value.
float TweenCore::EasedFraction(float loopTime) const {
    if (duration <= 0) return isBackwards && !isComplete ? 0.f : (loopTime > 0 || isComplete ? 1.f : 0.f);
    float t = std::clamp(loopTime / duration, 0.f, 1.f);
    if (curve && !curve->Empty()) {
        float start = curve->Keys().front().time, end = curve->Keys().back().time;
        return curve->Evaluate(start + (end - start) * t);
    }
    return EaseValue(ease, t);
}

void TweenCore::Update(float dt) {
    if (killed || !isPlaying) return;
    if (!delayComplete) {
        // The delay holds back forward play only, and time beyond it is carried into the
        // animation: with a delay of 0.5, 0.4 already waited and a dt of 0.2, the tween advances
        // by 0.1.
        if (!isBackwards && delay > 0) {
            elapsedDelay += dt;
            if (elapsedDelay < delay) return;
            dt = elapsedDelay - delay;
        }
        delayComplete = true;
    }
    float total = ElapsedTotal();
    updating = true;
    Goto(isBackwards ? total - dt : total + dt);
    updating = false;
}

void TweenCore::Goto(float to, bool withCallbacks) {
    if (killed) return;
    EnsureStartup();
    float full = FullDuration();
    to = std::clamp(to, 0.f, full);
    float prev = ElapsedTotal();
    bool forward = to >= prev && !(to == prev && isBackwards);
    // OnStart belongs to playing: Rewind, Restart, Complete and Goto never fire it themselves.
    if (forward && !playedOnce && withCallbacks && updating) {
        playedOnce = true;
        Fire(onStart);
        if (killed) return;
    }

    // Splits a total time into loop index and local time. The very end belongs to the last loop,
    // not to a new one: with duration 2 and 3 loops, a total of 6 gives loop 2 at local time 2,
    // while 4 gives loop 2 at 0.
    auto split = [this, full](float total, int& loop) {
        if (duration <= 0) {
            loop = 0;
            return total;
        }
        if (loops >= 0 && total >= full) {
            loop = std::max(0, loops - 1);
            return duration;
        }
        loop = static_cast<int>(std::floor(total / duration));
        return total - duration * static_cast<float>(loop);
    };
    int prevLoop = 0, loop = 0;
    float prevLt = split(prev, prevLoop);
    float lt = split(to, loop);
    // After a loop change the old local time belongs to another loop, so the move is taken to
    // enter the new loop from its edge. A step across several loops applies just the one it lands
    // in.
    if (loop != prevLoop) prevLt = forward ? 0.f : duration;

    bool nowComplete = loops >= 0 && to >= full;
    completedLoops = loop;
    // Keeps ElapsedTotal() == to.
    position = to - duration * static_cast<float>(loop);
    if (duration <= 0) position = to;
    bool wasComplete = isComplete;
    isComplete = nowComplete;
    // Odd yoyo loops play the loop in reverse time, so the ease mirrors too, and a sequence
    // walks its children backwards.
    if (loopType == LoopType::Yoyo && (loop % 2) == 1 && duration > 0)
        ApplyAt(duration - lt, duration - prevLt, !forward);
    else
        ApplyAt(lt, prevLt, forward);
    if (killed) return;
    if (withCallbacks) Fire(onUpdate);
    if (withCallbacks && loop > prevLoop) Fire(onStepComplete);

    // Completion is reported on the change, not on each call at the end. A sequence's child is
    // neither stopped nor killed here, as its parent may run it again. onComplete comes ahead of
    // the onKill of an auto-kill.
    if (nowComplete && !wasComplete) {
        if (!sequenceParent) isPlaying = false;
        if (withCallbacks) Fire(onComplete);
        if (autoKill && !sequenceParent && !killed) Kill();
        isRewound = false;
        return;
    }
    bool nowRewound = to <= 0;
    if (nowRewound && !isRewound) {
        isRewound = true;
        if (isBackwards && !sequenceParent) isPlaying = false;
        if (withCallbacks) Fire(onRewind);
        return;
    }
    isRewound = nowRewound;
}

void TweenCore::Play() {
    // A new tween has isPlaying set already, so Play on it does nothing and onPlay stays quiet.
    // Play also refuses a tween that stands at the end it is heading for.
    if (killed || isPlaying) return;
    if ((!isBackwards && !isComplete) || (isBackwards && ElapsedTotal() > 0)) {
        isPlaying = true;
        // Heading back from its end it is no longer complete: turned forward again before it
        // moved, it plays to its end and completes once more instead of being refused.
        if (isBackwards) isComplete = false;
        Fire(onPlay);
    }
}

void TweenCore::PlayForward() {
    if (killed) return;
    if (isBackwards) {
        // Clearing isPlaying makes Play run its checks and fire onPlay for the new direction, even
        // if the tween was moving. When Play refuses, the tween is left stopped.
        isBackwards = false;
        isPlaying = false;
    }
    Play();
}

void TweenCore::PlayBackwards() {
    if (killed) return;
    if (!isBackwards) {
        isBackwards = true;
        isPlaying = false;
    }
    Play();
}

void TweenCore::Pause() {
    if (killed || !isPlaying) return;
    isPlaying = false;
    Fire(onPause);
}

// Goes back to 0 and stops. A tween that never started is moved too, so its start value is read
// and applied. isBackwards is cleared for the move, or going from 0 to 0 would count as a backward
// step.
void TweenCore::Rewind(bool includeDelay) {
    if (killed) return;
    isPlaying = false;
    if (includeDelay) {
        elapsedDelay = 0;
        delayComplete = false;
    }
    if (ElapsedTotal() > 0 || !startupDone) {
        bool backwards = isBackwards;
        isBackwards = false;
        Goto(0);
        isBackwards = backwards;
    }
    isComplete = false;
}

// The order matters: Rewind clears isPlaying, so the Play that follows takes effect and fires
// onPlay. playedOnce is kept, so onStart does not fire a second time.
void TweenCore::Restart(bool includeDelay) {
    if (killed) return;
    Rewind(includeDelay);
    isBackwards = false;
    Play();
}

void TweenCore::Complete() {
    if (killed || loops < 0) return;
    if (!isComplete) {
        bool backwards = isBackwards;
        isBackwards = false;
        Goto(FullDuration());
        if (!killed) isBackwards = backwards;
        isPlaying = false;
    }
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    if (complete) Complete();
    // With autoKill on, Complete may already have killed the tween and fired onKill; without this
    // second test onKill would run twice.
    if (killed) return;
    killed = true;
    isPlaying = false;
    Fire(onKill);
}

// ---------------------------------------------------------------- SequenceCore

void SequenceCore::Add(std::shared_ptr<TweenCore> t, float at) {
    if (!t) return;
    // From here on the sequence drives the child; left in the manager's list it would advance
    // twice a frame. autoKill goes off so that the child is still there for another loop or a
    // rewind.
    Scene::Current().Tweens().Remove(t.get());
    t->sequenceParent = this;
    t->isPlaying = true;
    t->autoKill = false;
    // A child's delay becomes part of its place in the sequence.
    at += t->delay;
    t->delay = 0;
    t->delayComplete = true;
    items.push_back({std::move(t), nullptr, at});
    const auto& child = items.back();
    duration = std::max(duration, at + child.tween->FullDuration());
}

void SequenceCore::ApplyAt(float loopTime, float previousLoopTime, bool forward) {
    float now = EasedFraction(loopTime) * duration;
    float prev = duration > 0 ? (previousLoopTime <= 0 ? 0.f : EasedFraction(previousLoopTime) * duration) : 0.f;
    auto visit = [&](Item& it) {
        if (!it.tween) {
            if (forward) {
                // A callback runs when a forward step crosses its start: at 1 it fires on the step
                // from 0.9 to 1.1 and not on the next. One at 0 has nothing before it to cross
                // from, so a step that begins at 0 counts.
                bool reached = now >= it.start && (prev < it.start || (it.start == 0 && prev == 0));
                if (reached && it.callback) it.callback();
            }
            return;
        }
        TweenCore& c = *it.tween;
        if (c.killed) return;
        float local = std::clamp(now - it.start, 0.f, c.FullDuration());
        if (forward) {
            if (now < it.start) return;  // not reached yet: starts (and reads its start value) later
        } else {
            if (!c.startupDone) return;
        }
        if (c.startupDone && c.ElapsedTotal() == local && c.isBackwards == !forward) return;
        c.isBackwards = !forward;
        c.updating = updating;
        c.Goto(local);
        c.updating = false;
    };
    // Going back, children are visited in reverse, so where two of them drive one property the
    // earlier one writes last and its value stands.
    if (forward)
        for (auto& it : items) visit(it);
    else
        for (auto it = items.rbegin(); it != items.rend(); ++it) visit(*it);
}

// ---------------------------------------------------------------- handles

Tween& Tween::SetEase(Ease e) {
    if (core) {
        core->ease = e;
        core->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(AnimationCurve c) {
    if (core) core->curve = std::make_shared<AnimationCurve>(std::move(c));
    return *this;
}
Tween& Tween::SetDelay(float s) {
    if (core) {
        core->delay = s;
        core->delayComplete = s <= 0 && core->delayComplete;
    }
    return *this;
}
Tween& Tween::SetAutoKill(bool v) {
    if (core) core->autoKill = v;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (core) {
        core->loops = count == 0 ? 1 : count;
        core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    if (core) core->unscaledTime = unscaled;
    return *this;
}
Tween& Tween::SetLink(Node* node) {
    if (core && node) {
        core->link = node->AliveToken();
        core->hasLink = true;
    }
    return *this;
}
Tween& Tween::SetRelative(bool v) {
    if (core) core->SetRelative(v);
    return *this;
}
Tween& Tween::From() {
    if (core) core->SetFrom();
    return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
    if (core) core->onStart = std::move(f);
    return *this;
}
Tween& Tween::OnPlay(std::function<void()> f) {
    if (core) core->onPlay = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (core) core->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (core) core->onComplete = std::move(f);
    return *this;
}
Tween& Tween::OnRewind(std::function<void()> f) {
    if (core) core->onRewind = std::move(f);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> f) {
    if (core) core->onKill = std::move(f);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> f) {
    if (core) core->onStepComplete = std::move(f);
    return *this;
}

Tween& Tween::Play() {
    if (core) core->Play();
    return *this;
}
Tween& Tween::PlayForward() {
    if (core) core->PlayForward();
    return *this;
}
Tween& Tween::PlayBackwards() {
    if (core) core->PlayBackwards();
    return *this;
}
Tween& Tween::Pause() {
    if (core) core->Pause();
    return *this;
}
Tween& Tween::Rewind(bool d) {
    if (core) core->Rewind(d);
    return *this;
}
Tween& Tween::Restart(bool d) {
    if (core) core->Restart(d);
    return *this;
}
Tween& Tween::Complete() {
    if (core) core->Complete();
    return *this;
}
Tween& Tween::Goto(float time, bool andPlay) {
    if (!core || core->killed) return *this;
    core->isPlaying = false;
    core->Goto(time);
    if (andPlay) core->Play();
    return *this;
}
void Tween::Kill(bool complete) {
    if (core) core->Kill(complete);
}

Sequence& Sequence::Append(const Tween& t) {
    if (!core || !t.core) return *this;
    // Taken before Add grows the duration, so a later Join starts beside this tween: Append 1 s,
    // Join 2 s and Append again start at 0, 0 and 2.
    Seq()->lastAppendStart = Seq()->duration;
    Seq()->Add(t.core, Seq()->duration);
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    if (!core || !t.core) return *this;
    Seq()->Add(t.core, Seq()->lastAppendStart);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
    if (!core || !t.core) return *this;
    Seq()->lastAppendStart = at;
    Seq()->Add(t.core, at);
    return *this;
}
Sequence& Sequence::Prepend(const Tween& t) {
    if (!core || !t.core) return *this;
    // Add will fold the delay into the start, so room for it is made here as well: a 1 s tween
    // with a 0.5 s delay pushes the rest back by 1.5.
    float shift = t.core->delay + t.core->FullDuration();
    for (auto& it : Seq()->items) it.start += shift;
    Seq()->duration += shift;
    Seq()->lastAppendStart = 0;
    Seq()->Add(t.core, 0);
    return *this;
}
// Join places a tween beside whatever was added last: a tween, an interval or a callback.
Sequence& Sequence::AppendInterval(float s) {
    if (!core) return *this;
    Seq()->lastAppendStart = Seq()->duration;
    Seq()->duration += s;
    return *this;
}
Sequence& Sequence::PrependInterval(float s) {
    if (!core) return *this;
    for (auto& it : Seq()->items) it.start += s;
    Seq()->duration += s;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
    if (!core) return *this;
    Seq()->lastAppendStart = Seq()->duration;
    Seq()->items.push_back({nullptr, std::move(f), Seq()->duration});
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    if (!core) return *this;
    Seq()->items.push_back({nullptr, std::move(f), at});
    // The sequence has to last until at, or the playhead would never reach the callback.
    Seq()->duration = std::max(Seq()->duration, at);
    return *this;
}

// ---------------------------------------------------------------- manager

namespace {
int& CapacityHint() {
    static int c = 200;
    return c;
}
}  // namespace

void TweenManager::SetTweensCapacity(int tweeners, int sequences) { CapacityHint() = std::max(8, tweeners + sequences); }

void TweenManager::Add(const std::shared_ptr<TweenCore>& t) {
    if (active.capacity() < static_cast<std::size_t>(CapacityHint())) active.reserve(static_cast<std::size_t>(CapacityHint()));
    active.push_back(t);
}

void TweenManager::Remove(TweenCore* t) {
    auto it = std::find_if(active.begin(), active.end(), [t](auto& p) { return p.get() == t; });
    if (it != active.end()) active.erase(it);
}

void TweenManager::Update(float dt, float unscaledDt) {
    // Works on a copy, since callbacks may add or remove tweens. One added during the pass first
    // advances in the next, and the copied pointers keep removed ones alive meanwhile.
    scratch.assign(active.begin(), active.end());
    bool anyKilled = false;
    for (auto& t : scratch) {
        if (!t->killed && ((t->hasLink && t->link.expired()) || !t->TargetAlive())) t->Kill();
        if (!t->killed) t->Update(t->unscaledTime ? unscaledDt : dt);
        if (t->killed) anyKilled = true;
    }
    scratch.clear();
    if (anyKilled || dirty) {
        active.erase(std::remove_if(active.begin(), active.end(), [](auto& t) { return t->killed; }), active.end());
        dirty = false;
    }
}

void TweenManager::KillAll() {
    // The list is emptied first, so a tween started by an onKill goes into the new list and
    // survives.
    auto all = std::move(active);
    active.clear();
    for (auto& t : all) t->Kill();
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), [](auto& t) { return !t->killed; }));
}

int TweenManager::KillTweensOf(const std::weak_ptr<bool>& token) {
    // Looks at the manager's list alone; children of a sequence left it in SequenceCore::Add.
    // Entries killed here stay listed until the next Update, which dirty tells to clean up.
    int n = 0;
    auto locked = token.lock();
    for (auto& t : active) {
        if (t->killed) continue;
        if ((t->hasTarget && t->target.lock() == locked) || (t->hasLink && t->link.lock() == locked)) {
            t->Kill();
            ++n;
        }
    }
    dirty = dirty || n > 0;
    return n;
}

namespace Tweens {
Sequence NewSequence() {
    auto c = std::make_shared<SequenceCore>();
    c->autoKill = TweenManager::defaultAutoKill;
    Scene::Current().Tweens().Add(c);
    return Sequence(c);
}
}  // namespace Tweens

}  // namespace Engine
