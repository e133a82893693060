#include "subsystems/RecipeMenu.h"

#include <QAction>
#include <string>

#include "subsystems/PanelContext.h"
#include "link/Communication.h"
#include "link/ErrorGuard.h"
#include "link/LinkWorker.h"

namespace tarvix {

RecipeMenu::RecipeMenu(PanelContext& context, const RecipeMenuItems& items, RecallRequest requestRecall)
    : context_(context), requestRecall_(std::move(requestRecall)) {
  ErrorGuard& guard = context_.Guard;
  for (int n = 1; n <= 6; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    // The recipe number is captured by value, since n changes with every turn of the loop; recipe
    // 1 sits at index 0.
    connect(items.Save[i], &QAction::triggered, this, [this, &guard, n] { guard.Run([this, n] { SaveClick(n); }); });
    connect(items.Recall[i], &QAction::triggered, this,
            [this, &guard, n] { guard.Run([this, n] { RecallClick(n); }); });
  }
  connect(items.Default0, &QAction::triggered, this, [this, &guard] { guard.Run([this] { Default01Click(); }); });
  connect(items.Refresh, &QAction::triggered, this, [this, &guard] { guard.Run([this] { Refresh1Click(); }); });
}

void RecipeMenu::SaveClick(int recipe) { context_.Commands.QueuedCommandToPort("SR " + std::to_string(recipe)); }

void RecipeMenu::RecallClick(int recipe) { requestRecall_(recipe); }

void RecipeMenu::Default01Click() {
  // At once, not through the queue; the pass that follows wipes its echo.
  context_.Link.Post([](Communication& comm) { comm.SendCommand("LR 0"); });
  context_.Shell.Initialize();
}

void RecipeMenu::Refresh1Click() { context_.Shell.Initialize(); }

}  // namespace tarvix
