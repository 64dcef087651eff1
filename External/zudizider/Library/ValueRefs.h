#pragma once
#include "External/zudizider/Library/PropertySheet.h"

namespace ZudiziDer
{
    // A render-state value: a constant, or a property read from the drawing sheet (then the constant is 0).
    struct FloatRef
    {
        float value = 0;
        FastPropertyName name;

        float Evaluate(const PropertySheet* properties) const
        {
            return name.index == -1 ? value : ResolveFloatProperty(properties, name);
        }
    };

    // Four channels, or one whole-vector property, which wins over the channels.
    struct ColorRef
    {
        FloatRef channel[4];
        FastPropertyName whole;

        static ColorRef Constant(float r, float g, float b, float a)
        {
            ColorRef color;
            color.channel[0].value = r;
            color.channel[1].value = g;
            color.channel[2].value = b;
            color.channel[3].value = a;
            return color;
        }

        Vector4 Evaluate(const PropertySheet* properties) const
        {
            if (whole.index != -1)
                return ResolveVectorProperty(properties, whole);
            return { channel[0].Evaluate(properties), channel[1].Evaluate(properties), channel[2].Evaluate(properties),
                     channel[3].Evaluate(properties) };
        }
    };
}
