/*
 * Runs HasWordInList over a table and expects a hit only when the word fills a whole
 * space-separated entry; null or empty arguments give false.
 */
#include "Runtime/Utilities/GLExtensions.h"
#include <gtest/gtest.h>

TEST(GLExtensions, AWordCountsOnlyWhole)
{
    struct Case
    {
        const char* list;
        const char* word;
        bool found;
    };
    // The fourth row needs the search to go on after a partial hit: the name turns up inside
    // GL_X_GL_OES_depth24 first and stands alone only later.
    const Case cases[] = {
        { "GL_OES_texture_npot GL_EXT_blend_minmax", "GL_OES_texture_npot", true },
        { "GL_OES_texture_npot GL_EXT_blend_minmax", "GL_EXT_blend_minmax", true },
        { "GL_OES_texture_npot_extra GL_EXT_blend_minmax", "GL_OES_texture_npot", false },
        { "GL_X_GL_OES_depth24 GL_OES_depth24", "GL_OES_depth24", true },
        { "GL_X_GL_OES_depth24", "GL_OES_depth24", false },
        { "GL_A GL_B", "GL_A GL_B", false },
        { "GL_A", "", false },
        { "GL_A", nullptr, false },
        { nullptr, "GL_A", false },
        { "", "GL_A", false },
        { "GL_A ", "GL_A", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasWordInList(c.list, c.word), c.found)
            << (c.list ? c.list : "(null)") << " / " << (c.word ? c.word : "(null)");
}
