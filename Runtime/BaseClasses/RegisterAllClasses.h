#pragma once

// Registers every native class of the player with the class registry; engine start-up calls it
// once, right before Object::InitializeAllClassTables.
void RegisterAllClasses();
