#pragma once
// The menu items that store the unit's settings or load them into the panel again:
// Recipe > Save #1 to #6 queue "SR n" and load nothing; Recipe > Recall #1 to #6 ask the
// deferred queue for a recall ("LR n" at its next tick with no poll running, then the
// whole configuration pass); Recipe > Recall > Default 0 sends "LR 0" at once and runs
// the pass at once; Tools > Refresh runs the pass. The unit keeps the recipes: the panel
// stores none of their data.

#include <QObject>
#include <array>
#include <functional>

class QAction;

namespace tarvix {

struct PanelContext;

struct RecipeMenuItems {
  std::array<QAction*, 6> Save;    // Save11 to Save61: recipes 1 to 6
  std::array<QAction*, 6> Recall;  // Recall11 to Recall61: recipes 1 to 6
  QAction* Default0;               // Default01
  QAction* Refresh;                // Refresh1
};

class RecipeMenu : public QObject {
  Q_OBJECT
 public:
  // Asks the deferred queue for the recall of recipe n (1 to 6).
  using RecallRequest = std::function<void(int recipe)>;

  RecipeMenu(PanelContext& context, const RecipeMenuItems& items, RecallRequest requestRecall);

  void SaveClick(int recipe);
  void RecallClick(int recipe);
  void Default01Click();
  void Refresh1Click();

 private:
  PanelContext& context_;
  RecallRequest requestRecall_;
};

}  // namespace tarvix
