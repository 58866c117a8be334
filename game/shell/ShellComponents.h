#pragma once
// Registers the game-shell components (LevelManager, CorrectManager, LevelSet, PinTips,
// WrongClick, LanguageManager, TitelManager) and the MyLanguage enum for scene files, and
// installs the UI text table as the resolver of Text's "textKey".
// Call once at start-up, after the engine's and the panel framework's registrations; calling
// again is harmless.

namespace game {

void RegisterShellComponents();

}  // namespace game
