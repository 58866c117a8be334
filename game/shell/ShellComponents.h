#pragma once
// Registers the game-shell components (LevelManager, CorrectManager, LevelSet, PinTips,
// WrongClick, LanguageManager, TitelManager) and the MyLanguage enum for scene files.
// Call once at start-up, after the engine's and the panel framework's registrations; calling
// again is harmless.

namespace game {

void RegisterShellComponents();

}  // namespace game
