#pragma once

namespace game {

// Registers every level script type (and the toolkit and shell types their levels use). Safe to
// call more than once.
void RegisterLevelScriptComponents();

}  // namespace game
