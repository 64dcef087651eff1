/*
 * Creates and ends the single PhysicsSDK, routes Bullet's aligned allocations through the caller's
 * allocator, and owns the scenes and the parameters they share. CreatePhysicsSDK installs two
 * global hooks: the allocation pair, and CombineMaterials, through which Bullet lets a new
 * contact's friction and restitution be set. These hooks and the statics behind them serve the
 * whole process, so a second SDK is refused until the first is released. A parameter change is
 * stored, then each scene is told to apply it.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace physicskit
{
    namespace
    {
        BulletSDK* s_SDK = nullptr;
        UserAllocator* s_Allocator = nullptr;

        // Each block records who gave it, so that a block Bullet took before the SDK existed (or keeps
        // after it went) goes back where it came from.
        struct BlockHeader
        {
            void* base;
            UserAllocator* from;
        };

        // Over-allocates so that the header always fits just below the aligned address, where
        // AlignedFree looks for it. With a 16-byte header, 100 bytes at alignment 16 take 132:
        // from base 0x1008, start is 0x1018, the result 0x1020 and the header sits at 0x1010. The
        // mask needs a power-of-two alignment.
        void* AlignedAllocate(size_t size, int alignment)
        {
            size_t align = size_t(alignment < 16 ? 16 : alignment);
            size_t total = size + align + sizeof(BlockHeader);
            UserAllocator* from = s_Allocator;
            void* base = from != nullptr ? from->malloc(total) : std::malloc(total);
            if (base == nullptr)
                return nullptr;
            uintptr_t start = reinterpret_cast<uintptr_t>(base) + sizeof(BlockHeader);
            uintptr_t aligned = (start + align - 1) & ~(uintptr_t(align) - 1);
            BlockHeader header { base, from };
            std::memcpy(reinterpret_cast<void*>(aligned - sizeof(BlockHeader)), &header, sizeof(header));
            return reinterpret_cast<void*>(aligned);
        }

        void AlignedFree(void* memory)
        {
            if (memory == nullptr)
                return;
            BlockHeader header;
            std::memcpy(&header, static_cast<char*>(memory) - sizeof(BlockHeader), sizeof(header));
            // Goes by the header, not s_Allocator, which may have changed since. A user allocator
            // must therefore outlive every block it gave.
            if (header.from != nullptr)
                header.from->free(header.base);
            else
                std::free(header.base);
        }

        float Combine(float a, float b, CombineMode mode)
        {
            switch (mode)
            {
            case kCombineMin: return std::fmin(a, b);
            case kCombineMultiply: return a * b;
            case kCombineMax: return std::fmax(a, b);
            case kCombineAverage: break;
            }
            // Average lands here, as would a value outside the enum. For 0.8 and 0.2: average 0.5,
            // minimum 0.2, multiply 0.16, maximum 0.8.
            return (a + b) * 0.5F;
        }

        // A mesh's triangle stands in a wrapper of its own, inside the mesh shape's.
        const BulletShape* ShapeOf(const btCollisionObjectWrapper* wrapper)
        {
            for (; wrapper != nullptr; wrapper = wrapper->m_parent)
                if (void* shape = wrapper->getCollisionShape()->getUserPointer())
                    return static_cast<const BulletShape*>(shape);
            return nullptr;
        }

        // Surface values of a new contact from the two shapes' materials: the mode of higher rank
        // (average < minimum < multiply < maximum) decides how they combine.
        bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                              const btCollisionObjectWrapper* wrapper1, int, int)
        {
            const BulletShape* shape0 = ShapeOf(wrapper0);
            const BulletShape* shape1 = ShapeOf(wrapper1);
            // Without a shape on both sides there are no materials to combine, and the point keeps
            // the values it came with.
            if (shape0 == nullptr || shape1 == nullptr)
                return false;
            const BulletScene& scene = shape0->GetBulletActor().GetScene();
            const MaterialDesc& m0 = scene.GetMaterialDesc(shape0->getMaterial());
            const MaterialDesc& m1 = scene.GetMaterialDesc(shape1->getMaterial());
            // Taking the larger enum value works only while the enumerators are declared in order
            // of rank. Average against multiply picks multiply, so 0.5 and 0.4 give 0.2.
            CombineMode friction = std::max(m0.frictionCombineMode, m1.frictionCombineMode);
            CombineMode restitution = std::max(m0.restitutionCombineMode, m1.restitutionCombineMode);
            bool frictionless = ((m0.flags | m1.flags) & kDisableFriction) != 0;
            point.m_combinedFriction = frictionless ? 0.0F : Combine(m0.dynamicFriction, m1.dynamicFriction, friction);
            point.m_combinedRestitution = Combine(m0.restitution, m1.restitution, restitution);
            return true;
        }

        void SetDefaults(float* parameters)
        {
            for (int i = 0; i < kParameterCount; ++i)
                parameters[i] = 0.0F;
            parameters[kSkinWidth] = 0.025F;
            // The sleep thresholds are kept squared, 0.0225 and 0.0196 here, so values passed to
            // setParameter must be squared too.
            parameters[kDefaultSleepLinVelSquared] = 0.15F * 0.15F;
            parameters[kDefaultSleepAngVelSquared] = 0.14F * 0.14F;
            parameters[kBounceThreshold] = -2.0F;
            parameters[kMaxAngularVelocity] = 7.0F;
            parameters[kCCDEpsilon] = 0.01F;
            parameters[kImprovedSpringSolver] = 1.0F;
        }
    }

    PhysicsSDK* CreatePhysicsSDK(UserAllocator* allocator, UserOutputStream* output)
    {
        if (s_SDK != nullptr)
            return nullptr;
        // Set before the hooks and the constructor, so that whatever Bullet allocates from then on
        // comes from this allocator; null means std::malloc.
        s_Allocator = allocator;
        btAlignedAllocSetCustomAligned(&AlignedAllocate, &AlignedFree);
        gContactAddedCallback = &CombineMaterials;
        s_SDK = new BulletSDK(allocator, output);
        return s_SDK;
    }

    BulletSDK::BulletSDK(UserAllocator*, UserOutputStream* output) : m_Output(output) { SetDefaults(m_Parameters); }

    BulletSDK::~BulletSDK()
    {
        // Scenes go first, while the callback and allocator are still in place. The mesh lists are
        // destroyed after this body, when s_Allocator is already null; their blocks still find
        // their giver through the header.
        m_Scenes.clear();
        gContactAddedCallback = nullptr;
        s_Allocator = nullptr;
        s_SDK = nullptr;
    }

    void BulletSDK::release() { delete this; }

    void BulletSDK::ReportError(int code, const char* message, const char* file, int line) const
    {
        if (m_Output != nullptr)
            m_Output->reportError(code, message, file, line);
    }

    void BulletSDK::setParameter(Parameter parameter, float value)
    {
        // Index 0 is refused as well, and so are NaN and infinity. The old value then stays and no
        // scene is touched.
        if (parameter <= 0 || parameter >= kParameterCount || !std::isfinite(value))
        {
            ReportError(1, "setParameter: parameter or value out of range", __FILE__, __LINE__);
            return;
        }
        m_Parameters[parameter] = value;
        for (const std::unique_ptr<BulletScene>& scene : m_Scenes)
            scene->ApplyParameters();
    }

    float BulletSDK::getParameter(Parameter parameter) const
    {
        // An unknown parameter reads as 0, the same as one whose value is 0.
        return parameter > 0 && parameter < kParameterCount ? m_Parameters[parameter] : 0.0F;
    }

    Scene* BulletSDK::createScene(const SceneDesc& desc)
    {
        m_Scenes.push_back(std::make_unique<BulletScene>(*this, desc));
        return m_Scenes.back().get();
    }

    void BulletSDK::releaseScene(Scene& scene)
    {
        for (size_t i = 0; i < m_Scenes.size(); ++i)
            if (m_Scenes[i].get() == &scene)
            {
                // Erasing shifts the later scenes down, so the loop must end here. A scene not in
                // the list is ignored.
                m_Scenes.erase(m_Scenes.begin() + ptrdiff_t(i));
                return;
            }
    }
} // namespace physicskit
