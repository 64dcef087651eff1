/*
 * Builds two looping clips from sine formulas and times how long one frame of sampling and
 * blending takes, once through Animation components and once in a loop over plain arrays. Both
 * sides draw their keys from KeyPosition and KeyRotation through SmoothCurve, and both start
 * character i at 0.013 * i seconds, so their poses can be compared. The plain benchmark leaves its
 * time per frame in a static that the engine benchmark reads for its ratio, so it has to run
 * first. The engine benchmark builds an EngineScene for each run, and after the timed loop it
 * checks a sample of bone positions against PlainCurve.
 */
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <time.h>
#include <vector>

// 500 characters of 30 bones, each playing two clips blended half and half, one frame of 1/60 s per
// iteration. Every bone has a rotation and a position curve of 16 keys per clip, so a frame
// evaluates 500 x 2 x 60 curves. The engine's side samples through the Animation components into
// the bones' transforms; the reference evaluates the same keys with the same Hermite segments in a
// plain loop over arrays, blends them the same way and writes the poses to arrays.
namespace
{
    const int kCharacters = 500;
    const int kBones = 30;
    const int kClips = 2;
    const int kKeys = 16;
    const float kClipLength = 1.0F;
    const double kFrame = 1.0 / 60.0;
    // 500 * 2 * 30 * 2 = 60000; the last factor counts the rotation and the position curve of each
    // bone.
    const double kCurvesPerFrame = double(kCharacters) * kClips * kBones * 2;
    // Written at the end of each plain run and read by the engine run. Zero means that no plain
    // run has finished in this process, and the ratio is then not reported.
    double s_PlainSecondsPerFrame = 0.0;

    // CPU time of this thread: the machine is shared, and waiting for a core is not the work's.
    double ThreadSeconds()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    // Bone b's pose in clip c at key k: a sway that differs per bone and clip.
    Vector3f KeyPosition(int c, int b, int k)
    {
        // The division is done in float and by kKeys - 1, so key 0 has phase 0 and key 15 a full
        // turn. The first and last keys therefore hold the same pose up to rounding, and the clip
        // repeats without a jump.
        const float phase = float(k) / (kKeys - 1) * 6.2831853F + float(b) * 0.3F + float(c);
        return Vector3f(0.1F * std::sin(phase), 0.5F + 0.05F * std::cos(phase), 0.02F * float(b));
    }
    Quaternionf KeyRotation(int c, int b, int k)
    {
        // The angle swings at most half a radian either way and, like the position's phase, is
        // back at its start at key 15.
        const float angle = 0.5F * std::sin(float(k) / (kKeys - 1) * 6.2831853F + float(b) * 0.2F + float(c) * 0.7F);
        // The axis (0.6, 0.8, 0) has length 1, since 0.36 + 0.64 = 1, so the quaternion is a unit
        // one without normalising.
        return Quaternionf(std::sin(angle / 2) * 0.6F, std::sin(angle / 2) * 0.8F, 0.0F, std::cos(angle / 2));
    }
    // Keys lie 1/15 s apart, with key 0 at 0 and key 15 exactly at the clip's length.
    float KeyTime(int k) { return float(k) / (kKeys - 1) * kClipLength; }

    // Builds the path from the character down to bone b by walking up a binary tree in which the
    // parent of b is (b - 1) / 2. Bone 5 gives "bone5", then "bone2/bone5", then
    // "bone0/bone2/bone5". For bone 0 the loop doesn't run and the path is just "bone0".
    // EngineScene parents its transforms by the same formula; if the two differ, the curves no
    // longer name existing bones.
    std::string BonePath(int b)
    {
        std::string path = "bone" + std::to_string(b);
        for (int parent = (b - 1) / 2; b > 0; b = parent, parent = (b - 1) / 2)
            path = "bone" + std::to_string(parent) + "/" + path;
        return path;
    }

    // Takes a function from key index to value, so one body serves rotations and positions. The
    // tangents are set in a second pass, when each key already has its neighbours in the curve.
    template<class T, class KeyValue>
    AnimationCurve<T> SmoothCurve(KeyValue value)
    {
        std::vector<Keyframe<T>> keys;
        for (int k = 0; k < kKeys; ++k)
            keys.emplace_back(KeyTime(k), value(k));
        AnimationCurve<T> curve;
        curve.Assign(keys.data(), keys.data() + keys.size());
        for (int k = 0; k < kKeys; ++k)
            curve.SmoothTangents(k, 0.0F);
        return curve;
    }

    // The two names must differ, because EngineScene adds the clips and looks up their states by
    // name. AwakeAfterLoad comes last, when all curves are in place.
    AnimationClip* MakeClip(int c)
    {
        AnimationClip* clip = ProduceTyped<AnimationClip>();
        clip->SetName(c == 0 ? "walk" : "run");
        clip->SetWrapMode(kWrapRepeat);
        for (int b = 0; b < kBones; ++b)
        {
            // The reference points into the clip's own list and is used only until the next curve
            // is appended to that list, which could move its elements.
            QuaternionCurve& rotation = clip->GetRotationCurves().emplace_back();
            rotation.path = BonePath(b);
            rotation.curve = SmoothCurve<Quaternionf>([&](int k) { return KeyRotation(c, b, k); });
            Vector3Curve& position = clip->GetPositionCurves().emplace_back();
            position.path = BonePath(b);
            position.curve = SmoothCurve<Vector3f>([&](int k) { return KeyPosition(c, b, k); });
        }
        clip->AwakeAfterLoad(kAwakeDefault);
        return clip;
    }

    // The characters with their skeletons and Animation components, for one run.
    struct EngineScene
    {
        std::vector<GameObject*> characters;
        std::vector<Animation*> animations;
        // Character i's bone b at i * kBones + b.
        std::vector<Transform*> bones;
        // Starts as null pointers; the constructor fills it before the first character is made.
        AnimationClip* clips[kClips] = {};

        // The managers go into the context before any clip or component is created. The library
        // may call a benchmark function several times to settle its iteration count, so this
        // constructor can run repeatedly in one process, each time after the destructor has undone
        // the last scene.
        EngineScene()
        {
            StartObjectModelOnce();
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            SetManagerInContext(ManagerContext::kAnimationManager, ProduceTyped<AnimationManager>());
            SetWorldPlaying(true);
            for (int c = 0; c < kClips; ++c)
                clips[c] = MakeClip(c);
            for (int i = 0; i < kCharacters; ++i)
            {
                GameObject& character = CreateGameObject("character", { "Transform", "Animation" });
                // Hides the member of the same name on purpose: inside this loop an index is the
                // bone's number within one character. The finished skeleton is appended to the
                // member afterwards, which gives the i * kBones + b layout.
                std::vector<Transform*> bones;
                for (int b = 0; b < kBones; ++b)
                {
                    GameObject& bone = CreateGameObject("bone" + std::to_string(b), { "Transform" });
                    // (b - 1) / 2 is smaller than b for every b above 0, so the parent has already
                    // been pushed. Bone 5 hangs under bones[2], and bone 0 under the character
                    // itself.
                    Transform* parent = b == 0 ? character.QueryComponent<Transform>() : bones[size_t(b - 1) / 2];
                    bone.QueryComponent<Transform>()->SetParent(parent);
                    bones.push_back(bone.QueryComponent<Transform>());
                }
                this->bones.insert(this->bones.end(), bones.begin(), bones.end());
                Animation* animation = character.QueryComponent<Animation>();
                for (AnimationClip* clip : clips)
                    animation->AddClip(*clip, clip->GetName());
                for (AnimationClip* clip : clips)
                {
                    AnimationState* state = animation->GetState(clip->GetName());
                    state->SetEnabled(true);
                    state->SetWeight(0.5F);
                    // Spreads the characters over the clip so that they don't all evaluate the
                    // same segment. Character 100 starts at 1.3 s, which wraps to 0.3 s. The plain
                    // loop uses the same offsets, and the check after the engine's run relies on
                    // them.
                    state->SetTime(0.013 * i);
                }
                characters.push_back(&character);
                animations.push_back(animation);
            }
        }
        // Takes the scene down in the reverse order of its making: the characters, whose
        // components were given the clips, go before the clips, and the managers go last. Each
        // manager is fetched from its context slot before that slot is cleared, since the slot is
        // where this class finds it again.
        ~EngineScene()
        {
            for (GameObject* character : characters)
                DestroyObjectImmediately(character);
            for (AnimationClip* clip : clips)
                Object::DestroyAndUnregister(clip);
            SetWorldPlaying(false);
            Object::DestroyAndUnregister(GetManagerPtrFromContext(ManagerContext::kAnimationManager));
            Object::DestroyAndUnregister(GetManagerPtrFromContext(ManagerContext::kTimeManager));
            SetManagerInContext(ManagerContext::kAnimationManager, nullptr);
            SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        }
    };

    // One curve's keys as plain arrays, components side by side.
    template<int N>
    struct PlainCurve
    {
        float times[kKeys];
        float values[kKeys][N];
        float inSlopes[kKeys][N];
        float outSlopes[kKeys][N];

        // Copies the finished tangents as well as the values, so both sides interpolate from
        // identical numbers.
        template<class T>
        explicit PlainCurve(const AnimationCurve<T>& curve)
        {
            for (int k = 0; k < kKeys; ++k)
            {
                const Keyframe<T>& key = curve.GetKey(k);
                times[k] = key.time;
                for (int i = 0; i < N; ++i)
                {
                    values[k][i] = CurveValue<T>::At(key.value, i);
                    inSlopes[k][i] = CurveValue<T>::At(key.inSlope, i);
                    outSlopes[k][i] = CurveValue<T>::At(key.outSlope, i);
                }
            }
        }

        void Evaluate(float t, float* out) const
        {
            // Searches only keys 1 to 14, so right is between 1 and 15 and left is a valid index
            // for any t. A time at or past the last key uses the last segment, one before the
            // first key uses the first. For t = 0.5 the first later key is 8, at 0.533, so left is
            // 7 and s is 0.5.
            const int right = int(std::upper_bound(times + 1, times + kKeys - 1, t) - times);
            const int left = right - 1;
            const float dt = times[right] - times[left];
            const float s = (t - times[left]) / dt;
            // Slopes are per second while s runs from 0 to 1 over the segment, hence the factor dt
            // on both.
            for (int i = 0; i < N; ++i)
                out[i] = HermiteInterpolate(s, values[left][i], outSlopes[left][i] * dt, inSlopes[right][i] * dt,
                                            values[right][i]);
        }
    };

    // Curve b of clip c sits at c * kBones + b in both vectors. Everything is allocated and filled
    // before the clock is read, so the timed part only evaluates, blends and stores.
    void SampleAndBlendPlain(benchmark::State& state)
    {
        std::vector<PlainCurve<4>> rotations;
        std::vector<PlainCurve<3>> positions;
        for (int c = 0; c < kClips; ++c)
            for (int b = 0; b < kBones; ++b)
            {
                rotations.emplace_back(SmoothCurve<Quaternionf>([&](int k) { return KeyRotation(c, b, k); }));
                positions.emplace_back(SmoothCurve<Vector3f>([&](int k) { return KeyPosition(c, b, k); }));
            }
        std::vector<float> posePositions(size_t(kCharacters) * kBones * 3),
            poseRotations(size_t(kCharacters) * kBones * 4);
        std::vector<double> times(kCharacters);
        for (int i = 0; i < kCharacters; ++i)
            times[size_t(i)] = 0.013 * i;
        const double begin = ThreadSeconds();
        for (auto _ : state)
        {
            for (int i = 0; i < kCharacters; ++i)
            {
                times[size_t(i)] += kFrame;
                // The running time is kept in double and wrapped afresh each frame, so rounding in
                // the wrapped float doesn't build up.
                const float t = Repeat(float(times[size_t(i)]), kClipLength);
                for (int b = 0; b < kBones; ++b)
                {
                    float q[kClips][4], p[kClips][3];
                    for (int c = 0; c < kClips; ++c)
                    {
                        rotations[size_t(c * kBones + b)].Evaluate(t, q[c]);
                        positions[size_t(c * kBones + b)].Evaluate(t, p[c]);
                    }
                    // Half and half: positions averaged, rotations added on one hemisphere and normalised.
                    const float sign = q[0][0] * q[1][0] + q[0][1] * q[1][1] + q[0][2] * q[1][2] + q[0][3] * q[1][3] < 0
                                           ? -1.0F
                                           : 1.0F;
                    float* outQ = &poseRotations[(size_t(i) * kBones + size_t(b)) * 4];
                    float length = 0.0F;
                    for (int k = 0; k < 4; ++k)
                    {
                        // A quaternion and its negative are the same rotation. Flipping the second
                        // one when their dot product is negative keeps the sum from cancelling
                        // out, so the length divided by below stays well above zero.
                        outQ[k] = 0.5F * q[0][k] + 0.5F * sign * q[1][k];
                        length += outQ[k] * outQ[k];
                    }
                    const float inverse = 1.0F / std::sqrt(length);
                    for (int k = 0; k < 4; ++k)
                        outQ[k] *= inverse;
                    float* outP = &posePositions[(size_t(i) * kBones + size_t(b)) * 3];
                    for (int k = 0; k < 3; ++k)
                        outP[k] = 0.5F * p[0][k] + 0.5F * p[1][k];
                }
            }
            // The poses are never read afterwards; handing the arrays to the library keeps the
            // compiler from dropping the work that fills them.
            benchmark::DoNotOptimize(posePositions.data());
            benchmark::DoNotOptimize(poseRotations.data());
        }
        const double seconds = ThreadSeconds() - begin;
        s_PlainSecondsPerFrame = seconds / double(state.iterations());
        state.counters["ms_per_frame"] = s_PlainSecondsPerFrame * 1000.0;
        // A frame of 6 ms, for example, is 100 ns per curve.
        state.counters["ns_per_curve"] = s_PlainSecondsPerFrame * 1e9 / kCurvesPerFrame;
    }

    // Only the UpdateAnimation calls lie between the two clock readings; building the scene, the
    // binding frame and the comparison stay outside.
    void SampleAndBlendEngine(benchmark::State& state)
    {
        EngineScene scene;
        double now = 0.0;
        // The first frame binds the curves to the bones; a game pays that once per character.
        for (Animation* animation : scene.animations)
            animation->UpdateAnimation(now);
        const double begin = ThreadSeconds();
        for (auto _ : state)
        {
            now += kFrame;
            for (Animation* animation : scene.animations)
                animation->UpdateAnimation(now);
        }
        const double seconds = ThreadSeconds() - begin;
        // The bones must stand where the plain loop's half-and-half blend of the same keys puts them.
        std::vector<PlainCurve<3>> positions;
        for (int c = 0; c < kClips; ++c)
            for (int b = 0; b < kBones; ++b)
                positions.emplace_back(SmoothCurve<Vector3f>([&](int k) { return KeyPosition(c, b, k); }));
        // Takes every 37th character, 0 to 481, which makes 14 of them with different start times.
        for (int i = 0; i < kCharacters; i += 37)
        {
            // Each state began at 0.013 * i and has since advanced by the whole of now, so this is
            // the clip time of the last frame.
            const float t = Repeat(float(0.013 * i + now), kClipLength);
            for (int b = 0; b < kBones; ++b)
            {
                float p[kClips][3];
                for (int c = 0; c < kClips; ++c)
                    positions[size_t(c * kBones + b)].Evaluate(t, p[c]);
                const Vector3f& engine = scene.bones[size_t(i * kBones + b)]->GetLocalPosition();
                // The tolerance leaves room for rounding in times that the two sides add up
                // differently, yet is only a hundredth of the 0.1 sway in x.
                for (int k = 0; k < 3; ++k)
                    if (std::fabs(engine[k] - (0.5F * p[0][k] + 0.5F * p[1][k])) > 1e-3F)
                    {
                        // Returning here leaves the counters unset, so a run with wrong poses
                        // reports an error instead of a speed.
                        state.SkipWithError("the engine's bones stand elsewhere than the plain blend's");
                        return;
                    }
            }
        }
        const double perFrame = seconds / double(state.iterations());
        state.counters["ms_per_frame"] = perFrame * 1000.0;
        state.counters["ns_per_curve"] = perFrame * 1e9 / kCurvesPerFrame;
        // Values above 1 mean that the engine takes longer than the plain loop.
        if (s_PlainSecondsPerFrame > 0.0)
            state.counters["x_plain"] = perFrame / s_PlainSecondsPerFrame;
    }
} // namespace

// Benchmarks run in the order they are registered, so the plain one stays above the engine's. A
// filter that leaves it out only costs the x_plain counter.
BENCHMARK(SampleAndBlendPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleAndBlendEngine)->Unit(benchmark::kMillisecond);
