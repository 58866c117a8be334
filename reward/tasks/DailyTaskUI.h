#pragma once
// One row of the task centre's daily tab: the task's description, progress and reward, and a
// claim button that pays the reward after a rewarded video.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/rdm/CanShowResult.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace reward {

class RdmTask;

class DailyTaskUI : public engine::Component {
 public:
  engine::Handle<engine::Text> taskDes;
  engine::Handle<engine::Image> taskIcon;
  engine::Handle<engine::Image> progressFill;
  engine::Handle<engine::Text> progressText;
  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::Button> claimBtn;
  engine::Handle<engine::Text> claimBtnText;

  // Shows the task and asks the reward rules for its reward (each update counts as one
  // occurrence of the task's event).
  void UpdateInfo(RdmTask* task);
  // Starts the rewarded video; when it completes the task is claimed and its reward flies in.
  void OnClaimBtnClick();

  RdmTask* Task() const { return _rdmTask; }
  const RdmNS::CanShowResult& Result() const { return _result; }

  static void Register(engine::TypeBuilder<DailyTaskUI>& t);
  std::string TypeName() const override { return "DailyTaskUI"; }
  void Awake() override;

 private:
  void Claim();

  RdmTask* _rdmTask = nullptr;
  RdmNS::CanShowResult _result;
};

// One row of the long tab. Its update takes a group and changes nothing: long rows show their
// layout as designed.
class LongTaskUI : public engine::Component {
 public:
  engine::Handle<engine::Text> taskDes;
  engine::Handle<engine::Text> rewardText;
  engine::Handle<engine::Button> redeemBtn;
  engine::Handle<engine::Text> redeemBtnText;

  void UpdateInfo(class RdmTaskGroup*) {}

  static void Register(engine::TypeBuilder<LongTaskUI>& t);
  std::string TypeName() const override { return "LongTaskUI"; }
};

}  // namespace reward
