#pragma once
#include <mono/metadata/object.h>
#include <type_traits>

// Whether a native written by hand has the signature its managed declaration calls it with: the
// same result and parameters, where a pointer the managed side passes by ref may be read through a
// pointer to const, and a managed bool may be taken as bool or as the runtime's MonoBoolean.
namespace DirectNative
{
    template<typename Actual, typename Expected>
    constexpr bool kMatches = std::is_same_v<Actual, Expected>;
    template<typename T>
    constexpr bool kMatches<const T*, T*> = true;
    template<>
    inline constexpr bool kMatches<MonoBoolean, bool> = true;

    template<typename Actual, typename Expected>
    struct Signature : std::false_type
    {
    };
    template<typename ActualResult, typename... Actual, typename ExpectedResult, typename... Expected>
    struct Signature<ActualResult (*)(Actual...), ExpectedResult(Expected...)>
    {
        static constexpr bool Check()
        {
            if constexpr (sizeof...(Actual) != sizeof...(Expected))
                return false;
            else
                return kMatches<ActualResult, ExpectedResult> && (kMatches<Actual, Expected> && ...);
        }
        static constexpr bool value = Check();
    };
}

template<typename Expected, typename Function>
constexpr bool IsDirectNative(Function)
{
    return DirectNative::Signature<Function, Expected>::value;
}
