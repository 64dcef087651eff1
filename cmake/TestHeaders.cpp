// The program that makes the test programs' precompiled header: the header is all it compiles.
