/*
 * Runs a bonus round from the shuffle to the next level. OnEnable starts Shuffle, which sets
 * Data::IsBoxClick at its end to let the boxes take taps. onBoxClick grows the key box and then
 * KeyNumShow draws and offers the keys; a watched video or the close button goes through
 * LeaveAfter to Hide, while the next button calls Hide directly. `_leaving` blocks further answers
 * to the offer once one has been accepted, and OnEnable clears it for the next showing.
 */
#include "game/bonus/BounsLevel.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/shell/Data.h"
#include "game/shell/controller/OrgUIManager.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace game {
namespace {

// With nine boxes the shuffle takes 2 + 9 * 0.1 + 0.3 + 9 * 0.1 = 4.1 s. The gap equals the flight
// time, so one box lands as the next one starts.
constexpr float kStartWait = 2.0f;
constexpr float kFlightSeconds = 0.1f;
constexpr float kFlightGap = 0.1f;
constexpr float kGatheredPause = 0.3f;
constexpr float kLeaveDelay = 1.0f;
constexpr float kShowBoxScale = 3.0f;
constexpr float kShowBoxSeconds = 0.3f;
constexpr float kRightSeconds = 0.8f;

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void BounsLevel::Register(engine::TypeBuilder<BounsLevel>& t) {
  t.Field("nineItems", &BounsLevel::nineItems)
      .Field("nineMasks", &BounsLevel::nineMasks)
      .Field("midPos", &BounsLevel::midPos)
      .Field("boxs", &BounsLevel::boxs)
      .Field("showBox", &BounsLevel::showBox)
      .Field("AdvButton", &BounsLevel::AdvButton)
      .Field("keyNumString", &BounsLevel::keyNumString)
      .Field("keyNum", &BounsLevel::keyNum)
      .Field("nextBtn", &BounsLevel::nextBtn)
      .Field("others", &BounsLevel::others)
      .Field("right", &BounsLevel::right)
      .Method("onBoxClick", &BounsLevel::onBoxClick)
      .Method("onAdvButtonClick", &BounsLevel::onAdvButtonClick)
      .Method("onCloseBtnClk", &BounsLevel::onCloseBtnClk)
      .Method("onNextBtnClk", &BounsLevel::onNextBtnClk)
      .Method("showRight", &BounsLevel::showRight)
      .Method("Hide", &BounsLevel::Hide);
}

// Records the home slots once, before any flight moves a box. An empty handle still adds a zero
// position, which keeps the indices of both lists aligned.
void BounsLevel::Awake() {
  nineItemsInitPoses.clear();
  for (const auto& item : nineItems) {
    engine::RectTransform* rect = item.Get();
    nineItemsInitPoses.push_back(rect ? rect->anchoredPosition : engine::Vector2{});
  }
  // A wrong count is only logged. The loops below limit themselves to the entries that exist, so
  // the round still runs with fewer boxes.
  if (nineItems.size() != 9 || nineMasks.size() != 9)
    engine::Log::Error("BounsLevel " + GetGameObject().Path() + ": expected nine boxes and nine covers, found " +
                       std::to_string(nineItems.size()) + " and " + std::to_string(nineMasks.size()));
}

void BounsLevel::OnEnable() {
  _leaving = false;
  // Taps must be off before the routine starts, as they stay off until the last box is home.
  Data::IsBoxClick = false;
  for (const auto& o : others) SetShown(o, false);
  StartCoroutine(Shuffle());
}

void BounsLevel::OnDisable() {
  // The routine dies with the deactivation; the boxes must not stay half-dealt for the next
  // showing, and taps must not reach boxes of a hidden round.
  Data::IsBoxClick = false;
  for (size_t i = 0; i < nineItems.size() && i < nineItemsInitPoses.size(); ++i)
    if (engine::RectTransform* rect = nineItems[i].Get()) {
      // The flight is stopped before the position is written; otherwise a running tween could move
      // the box off its slot again.
      engine::tween::Kill(engine::ObjectHandle(rect));
      rect->anchoredPosition = nineItemsInitPoses[i];
    }
}

namespace {
// Resumes once scaled time reaches `at`. The shuffle waits for points of one timeline rather
// than chaining short waits, so frame rounding never adds up over its eighteen steps.
struct WaitForScaledTime {
  double at;
  // The small tolerance lets a frame count as on time when summing the gaps has left its clock a
  // rounding error short of `at`.
  bool Poll(const engine::Time& time) const { return time.ScaledTime() >= at - 1e-9; }
};
}  // namespace

engine::Routine BounsLevel::Shuffle() {
  // `at` moves on by fixed amounts, whatever frame the routine resumes in. Started at 10.0 with
  // nine boxes, it gathers from 12.0, deals from 13.2 and opens the boxes at 14.1.
  double at = GetEngine().GetTime().ScaledTime() + kStartWait;
  co_await WaitForScaledTime{at};
  const size_t count = std::min(nineItems.size(), nineItemsInitPoses.size());
  for (size_t i = 0; i < count; ++i) {
    if (engine::RectTransform* rect = nineItems[i].Get()) {
      // The cover is captured by value as a handle, so the callback outlives this loop step. A box
      // without a matching cover gets an empty handle, which SetShown ignores.
      engine::Handle<engine::GameObject> mask = i < nineMasks.size() ? nineMasks[i] : engine::Handle<engine::GameObject>{};
      engine::tween::AnchorPos(*rect, midPos, kFlightSeconds)
          ->SetLink(engine::ObjectHandle(this))
          ->OnComplete([mask] { SetShown(mask, true); });
    }
    at += kFlightGap;
    co_await WaitForScaledTime{at};
  }
  at += kGatheredPause;
  co_await WaitForScaledTime{at};
  const int slots = static_cast<int>(count);
  // The test for zero slots avoids drawing from an empty range.
  _rotation = slots > 0 ? engine::Random::Range(0, slots) : 0;
  for (int k = 0; k < slots; ++k) {
    // Slot k receives box (_rotation + k) % slots. With nine slots and a rotation of 3, slot 0
    // gets box 3, slot 5 gets box 8 and slot 6 wraps round to box 0, so each slot gets exactly one
    // box.
    if (engine::RectTransform* rect = nineItems[size_t((_rotation + k) % slots)].Get())
      engine::tween::AnchorPos(*rect, nineItemsInitPoses[size_t(k)], kFlightSeconds)->SetLink(engine::ObjectHandle(this));
    at += kFlightGap;
    co_await WaitForScaledTime{at};
  }
  Data::IsBoxClick = true;
}

void BounsLevel::onBoxClick() {
  for (const auto& b : boxs) SetShown(b, false);
  SetShown(showBox, true);
  engine::GameObject* box = showBox.Get();
  // Without a key box there is no growth to wait for, so the offer appears at once.
  if (!box) {
    KeyNumShow();
    return;
  }
  // An earlier growth is stopped and the scale set back to 1 first, so that two tweens never
  // compete and the box always grows from 1 to 3.
  if (_showBoxTween) _showBoxTween->Kill();
  box->GetTransform().SetLocalScale({1, 1, 1});
  engine::Handle<BounsLevel> self(this);
  _showBoxTween = engine::tween::Scale(box->GetTransform(), kShowBoxScale, kShowBoxSeconds)
                      ->SetLink(engine::ObjectHandle(this))
                      ->OnComplete([self] {
                        if (BounsLevel* level = self.Get()) level->KeyNumShow();
                      });
}

void BounsLevel::KeyNumShow() {
  SetShown(AdvButton, true);
  getKey();
}

// Over the fifteen equally likely draws this averages (8 * 1 + 3 * 0.5 + 2 * 1.5 + 2 * 2) / 15 =
// 1.1 keys.
float BounsLevel::KeysForDraw(int r) {
  if (r < 8) return 1.0f;
  if (r <= 10) return 0.5f;
  if (r <= 12) return 1.5f;
  return 2.0f;
}

// The draw is kept in `keyNum` because videoCallback pays that same value later; the label and the
// payment must agree.
void BounsLevel::getKey() {
  keyNum = KeysForDraw(engine::Random::Range(0, 15));
  if (engine::Text* label = keyNumString.Get()) label->text = "X " + OrgUIManager::KeyText(keyNum);
}

void BounsLevel::onAdvButtonClick() {
  OrvelNS::RdmSdkAdvertisement* ads = OrvelNS::RdmSdkAdvertisement::instance;
  if (!ads || _leaving) return;
  // The video's callback can arrive after the round has been destroyed, so it holds a handle and
  // looks the level up again.
  engine::Handle<BounsLevel> self(this);
  ads->ShowRewardVideo(kVideoPlacement, [self] {
    if (BounsLevel* level = self.Get()) level->videoCallback();
  });
}

// onAdvButtonClick doesn't set `_leaving`, so several videos may be requested before one reports
// back. The first callback to get here pays, and LeaveAfter then shuts out the rest.
void BounsLevel::videoCallback() {
  if (_leaving) return;  // one offer pays once
  if (OrgUIManager* controller = OrgUIManager::instance.Get()) controller->updateKeyNum(keyNum);
  SetShown(AdvButton, false);
  LeaveAfter(kLeaveDelay);
}

void BounsLevel::onCloseBtnClk() {
  if (_leaving) return;
  SetShown(AdvButton, false);
  LeaveAfter(kLeaveDelay);
}

void BounsLevel::LeaveAfter(float seconds) {
  _leaving = true;
  engine::Handle<BounsLevel> self(this);
  // The timer service (not a routine) so that the leave also happens while the round's object
  // is being hidden by something else; the handle makes it a no-op once the round is gone.
  _leaveTimer = GetEngine().Timers().After(seconds, [self] {
    // If the object is already switched off when the timer fires, Hide is skipped, so the next
    // level isn't entered a second time.
    if (BounsLevel* level = self.Get())
      if (level->GetGameObject().ActiveSelf()) level->Hide();
  });
}

void BounsLevel::onNextBtnClk() { Hide(); }

// Cancels a pending leave first, so that leaving by the next button isn't followed by a second
// Hide. Switching the object off lets OnDisable stop the shuffle and send the boxes home. Entering
// the next level comes last, when the round has been put back in order.
void BounsLevel::Hide() {
  GetEngine().Timers().Cancel(_leaveTimer);
  GetGameObject().SetActive(false);
  bonusReset();
  // Restore what the item box and the key offer changed, so the next showing starts alike.
  for (const auto& b : boxs) SetShown(b, true);
  showNextBtn(false);  // only the item box shows it
  if (engine::GameObject* box = showBox.Get()) {
    if (_showBoxTween) _showBoxTween->Kill();
    box->GetTransform().SetLocalScale({1, 1, 1});
    box->SetActive(false);
  }
  SetShown(AdvButton, false);
  if (OrgUIManager* controller = OrgUIManager::instance.Get()) controller->EnterNextLevel();
}

// Undoes OnEnable's hiding of `others` and removes the covers that the gathering flights switched
// on.
void BounsLevel::bonusReset() {
  for (const auto& o : others) SetShown(o, true);
  for (const auto& m : nineMasks) SetShown(m, false);
}

void BounsLevel::showNextBtn(bool isShow) { SetShown(nextBtn, isShow); }

void BounsLevel::showRight() {
  engine::GameObject* mark = right.Get();
  if (mark) {
    mark->SetActive(true);
    if (_rightTween) _rightTween->Kill();
    mark->GetTransform().SetLocalScale({1, 1, 1});
    // The mark grows for 0.8 s, and the timer below hides it after the same 0.8 s. The tween is
    // linked to the mark rather than to the level.
    _rightTween = engine::tween::Scale(mark->GetTransform(), engine::Vector3{1.5f, 1.5f, 0.0f}, kRightSeconds)
                      ->SetLink(engine::ObjectHandle(mark));
    engine::Handle<engine::GameObject> markHandle(mark);
    GetEngine().Timers().After(kRightSeconds, [markHandle] { SetShown(markHandle, false); });
  }
  if (OrgUIManager* controller = OrgUIManager::instance.Get()) controller->ShowFireworks();
}

}  // namespace game
