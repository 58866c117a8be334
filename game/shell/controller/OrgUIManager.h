#pragma once
// The game screen's controller: the HUD around the current level, the hint and its key cost,
// the key balance, level skips through a rewarded video, the sequence after a solved level
// (fireworks, pass panel, next level), the settings, store and vibration switches.
//
// The key balance lives in the preference store under "savedKeyNum" as decimal text with a
// point (default "1.5"); it is re-read before every use, so other writers (the store, the
// bonus level) need no notification beyond updateKeyNum.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/shell/IOrgUIManager.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class OrgUIManager : public engine::Component, public IOrgUIManager {
 public:
  static constexpr const char* kSavedKeyNum = "savedKeyNum";
  static constexpr const char* kDefaultKeyText = "1.5";
  static constexpr const char* kVideoPlacement = "wheel";

  // HUD
  engine::Handle<engine::Text> levelText, keyText, questionText;
  engine::Handle<engine::Button> hintButton, jumpButton, vibrateButton, storeButton, setBtn;
  // hint
  engine::Handle<engine::GameObject> tipPanel;
  engine::Handle<engine::Text> tipText, tipNeedKeysText;
  engine::Handle<engine::Button> unlockHintButton, closetipPanelButton;
  engine::Handle<engine::GameObject> noKeyPnl;
  engine::Handle<engine::Button> closeNoKeyPnl;
  // pass panel
  engine::Handle<engine::GameObject> gamePassPanel, fireworks;
  engine::Handle<engine::Button> nextButton, ADButton;
  engine::Handle<engine::Text> passedText, title;
  // reward-mode pass panel
  engine::Handle<engine::GameObject> amazon;
  engine::Handle<engine::Image> amazonBar;
  std::vector<engine::Handle<engine::Text>> amazonLevelTexts;
  engine::Handle<engine::Text> amazonRankText;  // what the bar leads to: levels left to the next rank title
  std::vector<engine::Handle<engine::GameObject>> amazonCheckMarks;
  engine::Handle<engine::GameObject> iphoneEntryBtn;
  engine::Handle<engine::GameObject> bonusLevel;
  engine::Handle<engine::GameObject> storePanel;
  engine::Handle<engine::Button> storeCloseButton;
  engine::Handle<engine::GameObject> setBG;
  engine::Handle<engine::GameObject> flyBtn;
  // The fly button's path (local positions, looped); empty: it does not move.
  std::vector<engine::Vector3> flyPath;
  float flyPathDuration = 6.0f;
  engine::Handle<engine::GameObject> ADTimeLimitBtn;
  engine::Vector3 ADBtnStartPos;
  // Shown with the message when the level texts cannot be loaded; the game does not start then.
  engine::Handle<engine::GameObject> errorPanel;
  engine::Handle<engine::Text> errorText;

  float keyNum = 1.5f;
  std::string tip;
  bool isUnlockTip = false;
  bool noKeyAD = false;
  engine::Handle<engine::GameObject> close;

  static engine::Handle<OrgUIManager> instance;

  // The cost of the hint at the saved level: 1.5 keys up to level 40, 2.5 from 41 on.
  float tipNeed() const;
  // "Lv.{s+1} " and the rank title of saved level number n (s = n div 12); numbers past the
  // last rank keep the last title.
  std::string RankTitle(int n) const;
  // Shortest decimal text of a key amount ("1.5", "0", "12").
  static std::string KeyText(float value);
  // The balance in the store ("savedKeyNum", read in either decimal separator).
  static float ReadKeyNum();

  // IOrgUIManager
  void ShowFireworks() override;
  void ShowGamePassPanel() override;

  void LoadGameData();
  void EnterNextLevel();
  // The bonus round when the saved level number n is at least 2 and a multiple of 5 (and the
  // scene has one), else the next level.
  void EnterBonusOrNextLevel();
  bool BonusLevelComesNext() const;
  void updateKeyNum(float value);

  // Wired at start.
  void ShowtipPanel();
  void ClosetipPanel();
  void UnlockHint();
  void OpenVibrate();
  void JumpLevel();
  void getKeyAndPass();
  void onStoreBtnClk();
  void onStoreCloseBtnClk();
  void CloseNoKeyPanel();
  void onSetBtnClk();
  // Bound in the scene.
  void onSetCloseBtnClk();
  void onGetKeyBtnClick();
  void onPpClaimBtnClk();
  void onAmazonClaimBtnClk();
  void onMergePanelCloseBtnClk();
  void onFlyBtnClk() {}
  void showAmazonProgress();

  static void Register(engine::TypeBuilder<OrgUIManager>& t);
  std::string TypeName() const override { return "OrgUIManager"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ButtonRegister();
  void SetKeyText(float value);
  static std::string ShownKeys(float value);
  void ShowVibrateState();
  // The unlock button reads "Unlock" with the cost until the hint is unlocked, then "Unlocked".
  void ShowTipUnlockState();
  // "3 more to Trainee" for the saved level number.
  std::string RankProgressText(int n) const;
  // True when the text tables loaded; otherwise shows their error in place of the game.
  bool TextsReady();

  bool _isAmaClicked = false;
  const std::array<const char*, 7> _stageNames{"Freshman", "Trainee",  "Beginner",  "Amateur",
                                               "Skilled",  "Virtuoso", "Polyhistor"};
  engine::TweenPtr _flyTween;
};

}  // namespace game
