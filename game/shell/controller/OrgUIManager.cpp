/*
 * Runs the game screen from two stored values, the saved level number and the key balance, which
 * are read from the preferences whenever they are needed. Start wires the buttons, checks that the
 * texts loaded, fills the HUD through LoadGameData and asks LevelManager for the level. After a
 * solved level ShowGamePassPanel shows one of two pass panels, and the way on leads through
 * EnterNextLevel or the bonus object. Video rewards come back in callbacks that hold handles,
 * because the controller may be gone by then.
 */
#include "game/shell/controller/OrgUIManager.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/prefs/FloatText.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LocaleFormat.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/LevelManager.h"
#include "game/shell/LevelSet.h"
#include "game/shell/TagIDs.h"
#include "game/shell/TitelManager.h"
#include "game/shell/UiText.h"
#include "game/shell/controller/RdmSdkManager.h"
#include "game/shell/services/VibratorManager.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace game {

// Set in Start, while the IOrgUIManager reference is already set in Awake. Code that runs between
// the two has to use the interface.
engine::Handle<OrgUIManager> OrgUIManager::instance;

namespace {

// Without a saved value the player is on level 1. In the pass panel this number is already one
// past the level just solved.
int SavedLevel() { return engine::Prefs::Shared().GetInt(TagIDs::savedLevelNum, 1); }

// A label the scene leaves unbound is skipped, so callers need no check of their own; SetShown
// treats objects the same way.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (auto* t = label.Get()) t->text = text;
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

bool IsShown(const engine::Handle<engine::GameObject>& object) {
  auto* o = object.Get();
  return o && o->ActiveSelf();
}

// Plays a rewarded video; `reward` runs only when the video earned it. Without the ad service
// (or a ready video) nothing happens.
void ShowRewardVideo(std::function<void()> reward) {
  auto* ads = OrvelNS::RdmSdkAdvertisement::instance;
  if (!ads) {
    engine::Log::Warning("No ad service in the scene: rewarded video skipped");
    return;
  }
  ads->ShowRewardVideo(OrgUIManager::kVideoPlacement, std::move(reward));
}

void ShowInter() {
  if (auto* ads = OrvelNS::RdmSdkAdvertisement::instance) ads->ShowInter();
}

}  // namespace

// These strings are the names scene files use for the fields, so a renamed string loses its
// binding. Values that exist only at run time, such as keyNum, tip and isUnlockTip, are left out.
void OrgUIManager::Register(engine::TypeBuilder<OrgUIManager>& t) {
  t.Field("levelText", &OrgUIManager::levelText)
      .Field("keyText", &OrgUIManager::keyText)
      .Field("questionText", &OrgUIManager::questionText)
      .Field("hintButton", &OrgUIManager::hintButton)
      .Field("jumpButton", &OrgUIManager::jumpButton)
      .Field("vibrateButton", &OrgUIManager::vibrateButton)
      .Field("storeButton", &OrgUIManager::storeButton)
      .Field("setBtn", &OrgUIManager::setBtn)
      .Field("tipPanel", &OrgUIManager::tipPanel)
      .Field("tipText", &OrgUIManager::tipText)
      .Field("tipNeedKeysText", &OrgUIManager::tipNeedKeysText)
      .Field("unlockHintButton", &OrgUIManager::unlockHintButton)
      .Field("closetipPanelButton", &OrgUIManager::closetipPanelButton)
      .Field("noKeyPnl", &OrgUIManager::noKeyPnl)
      .Field("closeNoKeyPnl", &OrgUIManager::closeNoKeyPnl)
      .Field("gamePassPanel", &OrgUIManager::gamePassPanel)
      .Field("fireworks", &OrgUIManager::fireworks)
      .Field("nextButton", &OrgUIManager::nextButton)
      .Field("ADButton", &OrgUIManager::ADButton)
      .Field("passedText", &OrgUIManager::passedText)
      .Field("title", &OrgUIManager::title)
      .Field("amazon", &OrgUIManager::amazon)
      .Field("amazonBar", &OrgUIManager::amazonBar)
      .Field("amazonLevelTexts", &OrgUIManager::amazonLevelTexts)
      .Field("amazonCheckMarks", &OrgUIManager::amazonCheckMarks)
      .Field("amazonRankText", &OrgUIManager::amazonRankText)
      .Field("iphoneEntryBtn", &OrgUIManager::iphoneEntryBtn)
      .Field("bonusLevel", &OrgUIManager::bonusLevel)
      .Field("storePanel", &OrgUIManager::storePanel)
      .Field("storeCloseButton", &OrgUIManager::storeCloseButton)
      .Field("setBG", &OrgUIManager::setBG)
      .Field("flyBtn", &OrgUIManager::flyBtn)
      .Field("flyPath", &OrgUIManager::flyPath)
      .Field("flyPathDuration", &OrgUIManager::flyPathDuration)
      .Field("ADTimeLimitBtn", &OrgUIManager::ADTimeLimitBtn)
      .Field("errorPanel", &OrgUIManager::errorPanel)
      .Field("errorText", &OrgUIManager::errorText);
  // Methods that can be bound by name. Some of them, such as onSetCloseBtnClk and onPpClaimBtnClk,
  // are not wired in ButtonRegister and depend on this list to be reached from the scene.
  t.Method("ShowFireworks", &OrgUIManager::ShowFireworks)
      .Method("ShowGamePassPanel", &OrgUIManager::ShowGamePassPanel)
      .Method("LoadGameData", &OrgUIManager::LoadGameData)
      .Method("EnterNextLevel", &OrgUIManager::EnterNextLevel)
      .Method("updateKeyNum", &OrgUIManager::updateKeyNum)
      .Method("ShowtipPanel", &OrgUIManager::ShowtipPanel)
      .Method("ClosetipPanel", &OrgUIManager::ClosetipPanel)
      .Method("UnlockHint", &OrgUIManager::UnlockHint)
      .Method("OpenVibrate", &OrgUIManager::OpenVibrate)
      .Method("JumpLevel", &OrgUIManager::JumpLevel)
      .Method("getKeyAndPass", &OrgUIManager::getKeyAndPass)
      .Method("onStoreBtnClk", &OrgUIManager::onStoreBtnClk)
      .Method("onStoreCloseBtnClk", &OrgUIManager::onStoreCloseBtnClk)
      .Method("CloseNoKeyPanel", &OrgUIManager::CloseNoKeyPanel)
      .Method("onSetBtnClk", &OrgUIManager::onSetBtnClk)
      .Method("onSetCloseBtnClk", &OrgUIManager::onSetCloseBtnClk)
      .Method("onGetKeyBtnClick", &OrgUIManager::onGetKeyBtnClick)
      .Method("onPpClaimBtnClk", &OrgUIManager::onPpClaimBtnClk)
      .Method("onAmazonClaimBtnClk", &OrgUIManager::onAmazonClaimBtnClk)
      .Method("onMergePanelCloseBtnClk", &OrgUIManager::onMergePanelCloseBtnClk)
      .Method("onFlyBtnClk", &OrgUIManager::onFlyBtnClk)
      .Method("showAmazonProgress", &OrgUIManager::showAmazonProgress);
}

// The level flow (CorrectManager) finds the controller as soon as the scene is built, before
// any Start has run.
void OrgUIManager::Awake() { IOrgUIManager::SetInstance(this, engine::ObjectHandle(this)); }

// Both references are cleared only while they still point to this object, so destroying an old
// controller does not unhook a newer one.
void OrgUIManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
  if (IOrgUIManager::instance() == this) IOrgUIManager::SetInstance(nullptr, {});
}

void OrgUIManager::Start() {
  if (auto* ads = OrvelNS::RdmSdkAdvertisement::instance) ads->ShowBanner();
  // The first controller to start keeps the slot as long as it lives; a later one does not replace
  // it.
  if (!instance.Get()) instance = engine::Handle<OrgUIManager>(this);
  ButtonRegister();
  // A path needs at least two points; with fewer, the button stays where the scene put it.
  if (auto* fly = flyBtn.Get(); fly && flyPath.size() >= 2) {
    _flyTween = engine::tween::LocalPath(fly->GetTransform(), flyPath, flyPathDuration, engine::PathType::CatmullRom)
                    ->SetLoops(-1, engine::LoopType::Restart);
  }
  // When the texts are missing, Start ends here: no HUD is filled and no level is created, and the
  // error panel stays in front.
  if (!TextsReady()) return;
  LoadGameData();
  if (LevelManager* levels = LevelManager::instance.Get())
    levels->InstantiateNewLevel(LevelManager::curLevelNum);
  else
    engine::Log::Error("OrgUIManager on \"" + GetGameObject().Path() + "\": no LevelManager in the scene");
  if (auto* timeLimit = ADTimeLimitBtn.Get()) ADBtnStartPos = timeLimit->GetTransform().Position();
  noKeyAD = false;
}

// Reports one error at a time, the language table's first. The heading comes from UiText, which
// falls back to the key itself, so the panel has something to show even if that table is missing
// too.
bool OrgUIManager::TextsReady() {
  std::string error = LanguageManager::LoadError();
  if (error.empty()) error = TitelManager::LoadError();
  if (error.empty()) return true;
  engine::Log::Error("The game cannot start: " + error);
  SetText(errorText, UiText("Error.TextsNotLoaded") + "\n\n" + error);
  SetShown(errorPanel, true);
  return false;
}

void OrgUIManager::ButtonRegister() {
  engine::Handle<OrgUIManager> self(this);
  // Connects one button to one member function. An unbound button is passed over, and the handle
  // check drops clicks that arrive after the controller is destroyed.
  auto wire = [&](const engine::Handle<engine::Button>& button, void (OrgUIManager::*handler)()) {
    if (auto* b = button.Get())
      b->onClick.AddListener([self, handler] {
        if (auto* c = self.Get()) (c->*handler)();
      });
  };
  wire(hintButton, &OrgUIManager::ShowtipPanel);
  wire(closetipPanelButton, &OrgUIManager::ClosetipPanel);
  wire(unlockHintButton, &OrgUIManager::UnlockHint);
  wire(vibrateButton, &OrgUIManager::OpenVibrate);
  wire(jumpButton, &OrgUIManager::JumpLevel);
  // The plain pass panel leads into the bonus round too, so it plays with the reward mode closed.
  wire(nextButton, &OrgUIManager::EnterBonusOrNextLevel);
  wire(ADButton, &OrgUIManager::getKeyAndPass);
  wire(storeButton, &OrgUIManager::onStoreBtnClk);
  wire(storeCloseButton, &OrgUIManager::onStoreCloseBtnClk);
  wire(closeNoKeyPnl, &OrgUIManager::CloseNoKeyPanel);
  wire(setBtn, &OrgUIManager::onSetBtnClk);
}

float OrgUIManager::tipNeed() const { return SavedLevel() <= 40 ? 1.5f : 2.5f; }

// Twelve levels share a rank: n = 30 gives s = 2, shown as number 3 with the title key
// "Rank.Beginner". From n = 72 on s is held at 6, the last entry, because 84 / 12 = 7 would
// already run past the array.
std::string OrgUIManager::RankTitle(int n) const {
  int s = n / 12;
  if (s < 0) s = 0;
  if (s >= static_cast<int>(_stageNames.size())) s = static_cast<int>(_stageNames.size()) - 1;
  return UiText("Rank.Title", {s + 1, UiText(std::string("Rank.") + _stageNames[static_cast<size_t>(s)])});
}

std::string OrgUIManager::KeyText(float value) { return engine::FormatFloat(value); }

float OrgUIManager::ReadKeyNum() {
  // A missing preference yields the default text, which parses like a stored value, so a new
  // player causes no error log.
  const std::string text = engine::Prefs::Shared().GetString(kSavedKeyNum, kDefaultKeyText);
  if (auto value = engine::ParseFloat(text, engine::DecimalSeparator::PointOrComma)) return *value;
  engine::Log::Error("Preference \"" + std::string(kSavedKeyNum) + "\": expected a decimal number, got \"" + text +
                     "\"; using " + kDefaultKeyText);
  // Must stay equal to kDefaultKeyText, which the log line names as the value in use. The
  // unreadable text is left in the store.
  return 1.5f;
}

// Shown in the language's number format ("X1,5" in French); stored as invariant text.
std::string OrgUIManager::ShownKeys(float value) { return "X" + engine::FormatNumber(value, 0, 6, false); }

void OrgUIManager::SetKeyText(float value) { SetText(keyText, ShownKeys(value)); }

// Resets the screen to the saved level, with the hint locked again: an unlock lasts until the next
// call. The level itself is not created here; Start and EnterNextLevel ask LevelManager for that.
void OrgUIManager::LoadGameData() {
  if (_flyTween) _flyTween->Pause();
  const int n = SavedLevel();
  SetText(levelText, UiText("Hud.Level", {n}));
  keyNum = ReadKeyNum();
  SetKeyText(keyNum);
  SetText(questionText, LanguageManager::GetText(n, "Question"));
  // The real hint is kept aside in tip, and the label shows question marks until UnlockHint has
  // taken the keys.
  tip = LanguageManager::GetText(n, "Tip");
  SetText(tipText, "? ? ?");
  isUnlockTip = false;
  ShowTipUnlockState();
  SetText(passedText, LanguageManager::GetText(n, "Passed"));
  if (auto* vb = vibrateButton.Get()) close = engine::Handle<engine::GameObject>(vb->GetGameObject().FindChild("VibrateClose"));
  VibratorManager::SetVibratorEnable(engine::Prefs::Shared().GetInt(VibratorManager::kPrefKey, 1) == 1);
  ShowVibrateState();
}

void OrgUIManager::ShowVibrateState() { SetShown(close, !VibratorManager::VibratorEnable()); }

// Leaves tipText alone, so reopening the panel shows the hint if it was already unlocked on this
// level. The cost is worked out at each opening because it depends on the saved level.
void OrgUIManager::ShowtipPanel() {
  SetShown(tipPanel, true);
  SetText(tipNeedKeysText, ShownKeys(tipNeed()));
  ShowTipUnlockState();
}

void OrgUIManager::ShowTipUnlockState() {
  engine::Button* unlock = unlockHintButton.Get();
  if (!unlock) return;
  // A paid hint cannot be bought again; UnlockHint checks the same flag for calls that do not come
  // from the button.
  unlock->interactable = !isUnlockTip;
  engine::GameObject& button = unlock->GetGameObject();
  if (auto* label = button.FindChild("Label"))
    if (auto* text = label->GetComponent<engine::Text>()) text->textKey = isUnlockTip ? "Tip.Unlocked" : "Tip.Unlock";
  if (auto* icon = button.FindChild("KeyIcon")) icon->SetActive(!isUnlockTip);
  if (auto* cost = tipNeedKeysText.Get()) cost->GetGameObject().SetActive(!isUnlockTip);
}

// Counts the levels left to the next rank: n = 30 has s = 2, so 12 * 3 - 30 = 6 remain to
// "Amateur". From n = 72 on there is no next entry, and the top-rank text is used, which also
// keeps the index inside the array.
std::string OrgUIManager::RankProgressText(int n) const {
  const int s = std::max(0, n / 12);
  if (s + 1 >= static_cast<int>(_stageNames.size())) return UiText("Pass.TopRank");
  return UiText("Pass.Progress",
                {12 * (s + 1) - n, UiText(std::string("Rank.") + _stageNames[static_cast<size_t>(s + 1)])});
}

void OrgUIManager::ClosetipPanel() { SetShown(tipPanel, false); }

// Pays for the hint and shows it. With too few keys, attempts alternate: the first opens the
// no-key panel and sets noKeyAD, the next clears it and starts a rewarded video. Closing the panel
// does not clear the flag.
void OrgUIManager::UnlockHint() {
  keyNum = ReadKeyNum();
  const float need = tipNeed();
  if (isUnlockTip) return;
  // An exact balance is enough: 1.5 keys at level 40 pay the 1.5 and leave 0.
  if (keyNum >= need) {
    keyNum -= need;
    engine::Prefs& prefs = engine::Prefs::Shared();
    // The reduced balance is written before the hint appears, because the next read takes the
    // store's value and not keyNum.
    prefs.SetString(kSavedKeyNum, KeyText(keyNum));
    prefs.Save();
    SetKeyText(keyNum);
    SetText(tipText, tip);
    isUnlockTip = true;
    ShowTipUnlockState();
    engine::Log::Info("UnlockTip");
    // True for the last nine levels before each multiple of 50, such as 41 to 49 and 91 to 99.
    // Level 50 itself gives 0 and is left out.
    if (SavedLevel() % 50 > 40) {
      engine::Log::Info("show");
      if (LevelManager* levels = LevelManager::instance.Get())
        if (engine::Transform* level = levels->curLevelTrans())
          if (auto* set = level->GetGameObject().GetComponent<LevelSet>()) set->showTip();
    }
    return;
  }
  if (noKeyAD) {
    noKeyAD = false;
    onGetKeyBtnClick();
  } else {
    SetShown(noKeyPnl, true);
    noKeyAD = true;
  }
}

void OrgUIManager::CloseNoKeyPanel() { SetShown(noKeyPnl, false); }

// The key is added in the reward callback, so a video that did not earn it changes nothing.
void OrgUIManager::onGetKeyBtnClick() {
  engine::Handle<OrgUIManager> self(this);
  ShowRewardVideo([self] {
    engine::Log::Info("主菜单看视频获取钥匙");
    if (auto* c = self.Get()) c->updateKeyNum(1.0f);
  });
}

void OrgUIManager::getKeyAndPass() {
  engine::Handle<OrgUIManager> self(this);
  ShowRewardVideo([self] {
    engine::Log::Info("看视频获取钥匙后进入下一关");
    if (auto* c = self.Get()) {
      // The key is stored first, so the LoadGameData call inside EnterNextLevel reads and shows
      // the new balance.
      c->updateKeyNum(1.0f);
      c->EnterNextLevel();
    }
  });
}

// Adds to the stored balance and not to the keyNum member: "1.5" plus 1 is saved as "2.5". keyNum
// keeps its old value until LoadGameData or UnlockHint reads the store again.
void OrgUIManager::updateKeyNum(float value) {
  const std::string stored = KeyText(ReadKeyNum() + value);
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetString(kSavedKeyNum, stored);
  prefs.Save();
  SetKeyText(ReadKeyNum());
}

void OrgUIManager::JumpLevel() {
  engine::Handle<OrgUIManager> self(this);
  ShowRewardVideo([self] {
    engine::Log::Info("看视频跳过关卡");
    auto* c = self.Get();
    LevelManager* levels = LevelManager::instance.Get();
    // Both objects are checked before either is used, so the skip is done as a whole or not at
    // all.
    if (!c || !levels) return;
    levels->Currect();
    c->EnterNextLevel();
  });
}

void OrgUIManager::ShowFireworks() {
  // The object is switched on before Play, since ShowGamePassPanel leaves it inactive after the
  // previous level.
  SetShown(fireworks, true);
  if (auto* f = fireworks.Get())
    if (auto* particles = f->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// Ends the solved level's display and shows the reward-mode panel when IsFxOpen holds, else the
// plain one. The swap of the buttons and the title come before that choice and happen in both
// cases.
void OrgUIManager::ShowGamePassPanel() {
  ShowInter();
  if (IsShown(tipPanel)) ClosetipPanel();
  SetShown(fireworks, false);
  const int n = SavedLevel();
  auto* next = nextButton.Get();
  auto* video = ADButton.Get();
  // The two buttons trade places at each call, so their order alternates from one solved level to
  // the next. Both are needed; with one missing the other stays put.
  if (next && video) {
    engine::Transform& a = next->GetTransform();
    engine::Transform& b = video->GetTransform();
    const engine::Vector3 pa = a.LocalPosition();
    a.SetLocalPosition(b.LocalPosition());
    b.SetLocalPosition(pa);
  }
  SetText(title, RankTitle(n));
  if (RdmSdkManager::IsFxOpen()) {
    SetShown(amazon, true);
    // Allows one claim for this showing of the panel; onAmazonClaimBtnClk sets the flag again.
    _isAmaClicked = false;
    // Hidden while the reward panel is up; EnterNextLevel and onMergePanelCloseBtnClk bring it
    // back.
    SetShown(iphoneEntryBtn, false);
    RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, n > 3 ? RdmEventName::PassPP : RdmEventName::FreePP,
                                        nullptr);
    showAmazonProgress();
    return;
  }
  SetShown(gamePassPanel, true);
}

// Picks the event as ShowGamePassPanel does, FreePP up to a saved level of 3 and PassPP from 4,
// but passes a callback that moves on to the next level.
void OrgUIManager::onPpClaimBtnClk() {
  const int n = SavedLevel();
  engine::Handle<OrgUIManager> self(this);
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::PayPal, n > 3 ? RdmEventName::PassPP : RdmEventName::FreePP,
                                      [self] {
                                        if (auto* c = self.Get()) c->EnterNextLevel();
                                      });
}

void OrgUIManager::onAmazonClaimBtnClk() {
  if (_isAmaClicked) return;
  _isAmaClicked = true;
  RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName::Amazon, RdmEventName::PassAM, nullptr);
}

void OrgUIManager::onMergePanelCloseBtnClk() {
  SetShown(iphoneEntryBtn, true);
  EnterBonusOrNextLevel();
}

bool OrgUIManager::BonusLevelComesNext() const {
  const int n = SavedLevel();
  // Holds for 5, 10, 15 and so on. As the number must divide by 5, the lower bound matters only
  // for zero and negative values, which would pass the remainder test.
  return n >= 2 && n % 5 == 0 && bonusLevel.Get();
}

// On the bonus path no new level is created and the HUD is not reloaded; the bonus object is
// merely shown in place of the plain pass panel.
void OrgUIManager::EnterBonusOrNextLevel() {
  if (BonusLevelComesNext()) {
    SetShown(gamePassPanel, false);
    SetShown(bonusLevel, true);
    return;
  }
  EnterNextLevel();
}

// Shows progress in groups of eight levels, where n - 1 is the level just passed. For n = 13, q =
// 1 labels the marks 10, 12, 14 and 16, r = 4 fills the bar to 0.35, and the second mark, under
// 12, is shown.
void OrgUIManager::showAmazonProgress() {
  const int n = SavedLevel();
  engine::Log::Info("------" + std::to_string(n - 1));
  const int q = (n - 2) / 8;  // C++ divides towards zero, so n = 1 gives 0
  for (size_t i = 0; i < amazonLevelTexts.size() && i < 4; ++i)
    SetText(amazonLevelTexts[i], std::to_string(8 * q + 2 * static_cast<int>(i + 1)));
  // The position inside the group, 1 to 8 for n from 2 on: n = 9 gives 8 and a full bar, n = 10
  // starts the next group with 1 and an empty one. n = 1 gives 0, for which nothing is filled or
  // marked.
  const int r = (n - 1) - 8 * q;
  static constexpr float kFill[9] = {0.0f, 0.0f, 0.1f, 0.2f, 0.35f, 0.5f, 0.7f, 0.8f, 1.0f};
  if (auto* bar = amazonBar.Get()) bar->fillAmount = (r >= 1 && r <= 8) ? kFill[r] : 0.0f;
  // The mark of the label equal to the level just passed; r is even exactly then.
  const int mark = (r >= 2 && r <= 8 && r % 2 == 0) ? r / 2 - 1 : -1;
  // Runs over all marks, so the one from the previous level is switched off; with mark at -1 none
  // is shown.
  for (size_t i = 0; i < amazonCheckMarks.size(); ++i) SetShown(amazonCheckMarks[i], static_cast<int>(i) == mark);
  SetText(amazonRankText, RankProgressText(n));
}

// Closes whichever pass panel is open and builds the level LevelManager::curLevelNum names. The
// number is not advanced here, so it must already be right when this is called.
void OrgUIManager::EnterNextLevel() {
  if (RdmSdkManager::IsFxOpen()) SetShown(iphoneEntryBtn, true);
  SetShown(amazon, false);
  if (LevelManager* levels = LevelManager::instance.Get()) levels->InstantiateNewLevel(LevelManager::curLevelNum);
  SetShown(gamePassPanel, false);
  if (OrgUIManager* c = instance.Get()) c->LoadGameData();
  engine::Log::Info("插页广告");
  ShowInter();
}

void OrgUIManager::onSetBtnClk() {
  SetShown(setBG, true);
  auto* panel = setBG.Get();
  engine::GameObject* box = panel ? panel->FindChild("SetBG") : nullptr;
  if (!box) return;
  // A closing animation still running would go on shrinking the box and then hide the panel that
  // is being opened.
  engine::tween::Kill(engine::ObjectHandle(&box->GetTransform()));
  // Gives the pop-in the same start each time, even when the last animation was cut off halfway.
  box->GetTransform().SetLocalScale({0.4f, 0.4f, 1});
  engine::tween::Scale(box->GetTransform(), 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
}

void OrgUIManager::onSetCloseBtnClk() {
  auto* panel = setBG.Get();
  engine::GameObject* box = panel ? panel->FindChild("SetBG") : nullptr;
  // Without the box there is no animation whose end could hide the panel, so it is hidden
  // directly.
  if (!box) {
    SetShown(setBG, false);
    return;
  }
  // The callback needs just the panel, so it holds that handle and works without the controller.
  engine::Handle<engine::GameObject> target = setBG;
  engine::tween::Kill(engine::ObjectHandle(&box->GetTransform()));
  engine::tween::Scale(box->GetTransform(), 0.4f, 0.2f)->SetEase(engine::Ease::InBack)->OnComplete([target] {
    SetShown(target, false);
  });
}

void OrgUIManager::OpenVibrate() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  const int a = prefs.GetInt(VibratorManager::kPrefKey, 0);
  prefs.SetInt(VibratorManager::kPrefKey, 1 - a);
  VibratorManager::SetVibratorEnable(a == 0);
  prefs.Save();
  ShowVibrateState();
}

void OrgUIManager::onStoreBtnClk() { SetShown(storePanel, true); }
void OrgUIManager::onStoreCloseBtnClk() { SetShown(storePanel, false); }

}  // namespace game
