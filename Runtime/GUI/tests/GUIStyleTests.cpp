#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    enum State
    {
        kNormal,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover,
        kOnActive,
        kOnFocused
    };

    // A style whose listed states have a background: a live texture; the others have none.
    class GUIStyleStateTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            SetGUIEnabled(true);
            for (Texture2D* texture : m_Textures)
                Object::DestroyAndUnregister(texture);
        }

        GUIStyle StyleWith(std::initializer_list<State> backgrounds)
        {
            GUIStyle style;
            for (State state : backgrounds)
            {
                Texture2D* texture = ProduceTyped<Texture2D>();
                m_Textures.push_back(texture);
                style.GetValues().states[state].background = texture->GetInstanceID();
            }
            return style;
        }

        std::vector<Texture2D*> m_Textures;
    };
}

// A state other than normal is drawn only when it has a background; normal is the last resort.
TEST_F(GUIStyleStateTest, TheDrawnStateFollowsTheFlagsAndTheBackgrounds)
{
    struct Case
    {
        const char* what;
        std::initializer_list<State> backgrounds;
        bool hover, active, on, focus, enabled;
        int expected;
    } cases[] = {
        { "hover without a background", { kNormal, kActive }, true, false, false, false, true, kNormal },
        { "hover", { kHover }, true, false, false, false, true, kHover },
        { "active needs hover too", { kHover, kActive }, false, true, false, false, true, kNormal },
        { "active", { kHover, kActive }, true, true, false, false, true, kActive },
        { "focus borrows hover", { kHover }, false, false, false, true, true, kHover },
        { "focus", { kHover, kFocused }, true, false, false, true, true, kFocused },
        { "active beats focus", { kActive, kFocused }, true, true, false, true, true, kActive },
        { "disabled draws normal", { kHover, kActive }, true, true, false, false, false, kNormal },
        { "on", { kOnNormal }, false, false, true, false, true, kOnNormal },
        { "on hover", { kOnNormal, kOnHover }, true, false, true, false, true, kOnHover },
        { "on without backgrounds", { kHover }, true, false, true, false, true, kNormal },
        { "disabled on", { kOnNormal, kOnHover, kOnActive, kOnFocused }, true, true, true, true, false, kOnNormal },
    };
    for (const Case& c : cases)
    {
        GUIStyle style = StyleWith(c.backgrounds);
        SetGUIEnabled(c.enabled);
        EXPECT_EQ(c.expected, style.GetStateForDraw(c.hover, c.active, c.on, c.focus)) << c.what;
    }
}

TEST_F(GUIStyleStateTest, ABackgroundWhoseTextureIsGoneCountsAsNone)
{
    GUIStyle style = StyleWith({ kHover });
    Object::DestroyAndUnregister(m_Textures.back());
    m_Textures.pop_back();
    EXPECT_EQ(kNormal, style.GetStateForDraw(true, false, false, false));
}

TEST_F(GUIStyleStateTest, ANewStyleHasBlackTextAndNoBackgrounds)
{
    GUIStyle style;
    for (const GUIStyleValues::State& state : style.GetValues().states)
    {
        EXPECT_EQ(0, state.background);
        EXPECT_EQ(0.0f, state.textColor.r);
        EXPECT_EQ(0.0f, state.textColor.g);
        EXPECT_EQ(0.0f, state.textColor.b);
        EXPECT_EQ(1.0f, state.textColor.a);
    }
}
