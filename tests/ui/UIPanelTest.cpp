// Panel show/hide steps, arguments, callbacks and the companion widget binding.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/ui/PanelFixture.h"
#include "ui/UIPanelComponents.h"

namespace ui {
namespace {

using testing::ProbePanel;

class UIPanelTest : public testing::PanelFixture {};

TEST_F(UIPanelTest, FirstShowCreatesThePanelThenEachShowRunsLShow) {
  ProbePanel* panel = AddPanel<ProbePanel>("Panel", nullptr, false);
  // The panel was created inactive, so not even awake has run yet. It runs inside the first Show,
  // ahead of "show".
  EXPECT_TRUE(panel->trace.empty());
  panel->Show({1});
  EXPECT_EQ(panel->trace, std::vector<std::string>({"awake", "show"}));
  EXPECT_TRUE(panel->isShowIng);
  EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(panel->panelRect.Get(), panel->GetGameObject().GetRectTransform());

  panel->Show();  // on a showing panel: LShow again
  panel->Hide(std::string("done"));
  // "awake" appears once although Show ran twice: creation belongs to the first activation, while
  // LShow belongs to each Show.
  EXPECT_EQ(panel->trace, std::vector<std::string>({"awake", "show", "show", "hide"}));
  EXPECT_FALSE(panel->isShowIng);
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
  EXPECT_EQ(std::any_cast<std::string>(panel->hideArg), "done");
}

TEST_F(UIPanelTest, EmptyShowKeepsTheEarlierArguments) {
  ProbePanel* panel = AddPanel<ProbePanel>("Panel", nullptr, false);
  panel->Show({std::string("PayPal"), 2.5});
  // An argument-less Show leaves Args alone, so a panel can be reopened with what it was last
  // given.
  panel->Show();
  ASSERT_EQ(panel->Args.size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(panel->Args[0]), "PayPal");
  // A non-empty list replaces the old one as a whole: two entries become one, and nothing is
  // merged.
  panel->Show({7});
  ASSERT_EQ(panel->Args.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(panel->Args[0]), 7);
}

TEST_F(UIPanelTest, HideCallbackSetAfterShowRunsOnceWithTheHideArgument) {
  ProbePanel* panel = AddPanel<ProbePanel>("Panel", nullptr, false);
  std::vector<std::string> results;
  // The has_value check comes first because any_cast on an empty any throws, and a Hide without an
  // argument passes an empty one.
  auto record = [&](const std::any& a) { results.push_back(a.has_value() ? std::any_cast<std::string>(a) : "none"); };

  // Show clears the callbacks at its start, so callers must attach theirs to the panel that Show
  // returns.
  panel->OnPanelHide(record);  // before Show: lost
  panel->Show().OnPanelHide(record);
  panel->Hide(std::string("collected"));
  // The first Hide used up the callback, so this one has nothing to call and "again" is never
  // recorded.
  panel->Hide(std::string("again"));  // one result per Show
  EXPECT_EQ(results, std::vector<std::string>({"collected"}));

  // Show clears a callback that was set and never run.
  panel->Show().OnPanelHide(record);
  // This second Show drops the recorder attached above, so the Hide after it adds nothing and the
  // count stays at one.
  panel->Show();
  panel->Hide();
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(UIPanelTest, HideCallbackMayReopenThePanelWithANewCallback) {
  ProbePanel* panel = AddPanel<ProbePanel>("Panel", nullptr, false);
  int second = 0;
  // The callback replaces itself while it is running. Hide must therefore detach it before the
  // call and leave the panel's state alone afterwards, or the reopened panel would be closed again
  // or lose its new callback.
  panel->Show().OnPanelHide([&](const std::any&) { panel->Show().OnPanelHide([&](const std::any&) { ++second; }); });
  panel->Hide();
  EXPECT_TRUE(panel->isShowIng);
  // The Hide that ran the outer callback must not go on to run the one attached inside it.
  EXPECT_EQ(second, 0);
  panel->Hide();
  EXPECT_EQ(second, 1);
}

TEST_F(UIPanelTest, ShowCallbackRunsOnlyWhenThePanelInvokesIt) {
  ProbePanel* panel = AddPanel<ProbePanel>("Panel", nullptr, false);
  int shown = 0;
  panel->Show().OnPanelShow([&] { ++shown; });
  EXPECT_EQ(shown, 0);
  // Show only stores the show callback. The panel decides when it counts as shown, for instance at
  // the end of an opening animation, and calls InvokeShowAction then.
  panel->InvokeShowAction();
  EXPECT_EQ(shown, 1);
  panel->Show();
  panel->InvokeShowAction();
  // The callback belongs to one showing: after a new Show without one, invoking the action again
  // does nothing.
  EXPECT_EQ(shown, 1);
}

// A companion in the generated style, and its concrete panel.
class DemoPanelComponents : public UIPanel, public IUIPanelComponents {
 public:
  engine::Handle<engine::Button> CloseBtnBtn;
  // The lookup needs the panel the path starts from, so the accessor passes *this and ChildWidget
  // keeps only the path and the cached result.
  engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }
  engine::Text* TitleText() { return _titleText.Get(*this); }
  engine::InputField* MailInput() { return _mailInput.Get(*this); }
  engine::RectTransform* BackRect() { return _backRect.Get(*this); }
  // The order matters: the button handle must be filled before BindButtonEvent runs, since the
  // override reads it to attach its listener. The call is virtual and made from Awake, not from a
  // constructor, so it reaches the concrete panel.
  void Awake() override {
    UIPanel::Awake();
    CloseBtnBtn = BindButton(*this, "Back/CloseBtn");
    BindButtonEvent();
  }

 private:
  ChildWidget<engine::Image> _closeBtnImg{"Back/CloseBtn"};
  ChildWidget<engine::Text> _titleText{"Back/TopBar/Title"};
  ChildWidget<engine::InputField> _mailInput{"Back/Mail"};
  ChildWidget<engine::RectTransform> _backRect{"Back"};
};

class DemoPanel : public DemoPanelComponents {
 public:
  int bindCalls = 0;
  void BindButtonEvent() override {
    ++bindCalls;
    // A layout without the button leaves the handle empty, and the listener is then skipped. The
    // lambda keeps a bare this, so the panel has to be alive whenever the button is pressed.
    if (engine::Button* b = CloseBtnBtn.Get()) b->onClick.AddListener([this] { OnCloseBtnBtnClick(); });
  }
  void OnCloseBtnBtnClick() { Hide(std::string("closed")); }
};

TEST_F(UIPanelTest, CompanionBindsButtonsAtCreationAndOtherWidgetsOnFirstUse) {
  engine::GameObject* go = d.engine.CreateGameObject("Demo", nullptr, engine::TransformKind::Rect, false);
  engine::GameObject* back = d.engine.CreateGameObject("Back", go, engine::TransformKind::Rect);
  engine::GameObject* close = d.engine.CreateGameObject("CloseBtn", back, engine::TransformKind::Rect);
  close->AddComponent<engine::Image>();
  auto* button = close->AddComponent<engine::Button>();
  engine::GameObject* bar = d.engine.CreateGameObject("TopBar", back, engine::TransformKind::Rect);
  auto* title = d.engine.CreateGameObject("Title", bar, engine::TransformKind::Rect)->AddComponent<engine::Text>();
  // The object is still inactive, so adding the component does not run Awake. Binding waits for
  // the first Show, when the whole layout exists.
  auto* panel = go->AddComponent<DemoPanel>();
  EXPECT_EQ(panel->bindCalls, 0);  // nothing bound before the object is first active

  std::any result;
  panel->Show().OnPanelHide([&](const std::any& a) { result = a; });
  EXPECT_EQ(panel->bindCalls, 1);
  EXPECT_EQ(panel->CloseBtnBtn.Get(), button);
  EXPECT_EQ(panel->CloseBtnImg(), close->GetComponent<engine::Image>());
  EXPECT_EQ(panel->TitleText(), title);
  EXPECT_EQ(panel->BackRect(), back->GetRectTransform());

  // A cached widget that died is looked up again by its path.
  engine::GameObject* titleObject = &title->GetGameObject();
  // Only the component is destroyed and its object stays in place, so the cached handle goes dead
  // while the path "Back/TopBar/Title" still leads to the replacement.
  d.engine.DestroyImmediate(title);
  auto* newTitle = titleObject->AddComponent<engine::Text>();
  EXPECT_EQ(panel->TitleText(), newTitle);

  engine::LogCapture log;
  // A missing child gives null and a log line naming the panel and the path, so users of these
  // accessors must expect null.
  EXPECT_EQ(panel->MailInput(), nullptr);  // the layout lacks "Back/Mail"
  EXPECT_TRUE(log.Contains("Panel \"Demo\": no child at \"Back/Mail\""));

  // The whole chain runs within Press: the listener calls OnCloseBtnBtnClick, which hides with
  // "closed", and that value reaches the hide callback.
  button->Press();
  EXPECT_EQ(std::any_cast<std::string>(result), "closed");
  EXPECT_FALSE(go->ActiveSelf());
}

}  // namespace
}  // namespace ui
