// The library that makes the engine libraries' precompiled header: the header is all it compiles.
