#pragma once
// Help > "About": the software's name in a plain box. The version is in the main
// window's caption.

namespace tarvix {

class DialogService;

inline constexpr const char* kAboutText = "Tarvix System Control Software";

void ShowAboutBox(DialogService& dialogs);

}  // namespace tarvix
